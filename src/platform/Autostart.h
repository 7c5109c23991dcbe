#pragma once
// Starting the program with the user's session. The entry's command is the quoted executable
// path followed by " /startup", which makes the program start hidden in the tray.
#include <optional>

#include <QString>

namespace zelvor::platform {

// The name of the autostart entry.
inline constexpr const char* kAutostartName = "Zelvor";

// True when an entry exists and holds a non-empty command (on Windows the user's or the
// machine-wide one). Throws core::Error("Invalid data type for 'Zelvor'") when the entry is of an
// unusable kind.
bool IsAutostartOn();

// On: write the user's entry for `executablePath`; throws core::Error("Failed to set data for
// 'Zelvor'") when it cannot be written. Off: remove every entry the user may remove; a failure is
// not reported, but where an entry stays because only an administrator may remove it (Windows'
// machine-wide one), its location is returned.
std::optional<QString> SetAutostart(bool on, const QString& executablePath);

// Where the user's entry lives, for messages and tests.
QString AutostartLocation();

// The entry as the settings page sees it, so that a test can answer and observe it without
// touching the session's own.
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;
    // As IsAutostartOn.
    virtual bool isOn() = 0;
    // As SetAutostart.
    virtual std::optional<QString> set(bool on, const QString& executablePath) = 0;
};

// The session's own entry (IsAutostartOn / SetAutostart).
AutostartEntry& SystemAutostartEntry();

}  // namespace zelvor::platform
