#pragma once
#include <optional>

namespace zelvor::platform {

// Makes what the program put on the clipboard outlive the process when it ends at once.
void KeepClipboardAfterExit();

// The program started by KeepClipboardAfterExit to keep the clipboard's text on offer: call it
// first thing in main(). It gives the exit code when this process was started for that, and
// nothing for a normal start.
std::optional<int> ServeClipboardIfAsked(int& argc, char** argv);

}  // namespace zelvor::platform
