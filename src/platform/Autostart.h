#pragma once
// Starting the program with the user's session. The entry's command is the quoted executable
// path followed by " /startup", which makes the program start hidden in the tray.
#include <QString>

namespace zelvor::platform {

// The name of the autostart entry.
inline constexpr const char* kAutostartName = "Zelvor";

// True when the entry exists and holds a non-empty command.
// Throws core::Error("Invalid data type for 'Zelvor'") when the entry is of an unusable kind.
bool IsAutostartOn();

// On: write the entry for `executablePath`; throws core::Error("Failed to set data for 'Zelvor'")
// when it cannot be written. Off: remove the entry; a failure is not reported.
void SetAutostart(bool on, const QString& executablePath);

// Where the entry lives, for messages and tests.
QString AutostartLocation();

}  // namespace zelvor::platform
