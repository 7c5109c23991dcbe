#pragma once
// "End the program at once": tidy up what the system would otherwise keep (the tray icon),
// then end the process without running any further handler.
#include <functional>

namespace zelvor::platform {

// Runs before the process ends (for example: remove the tray icon). The returned token
// takes it back, for owners that go away earlier.
int AddEndFinaliser(std::function<void()> finaliser);
void RemoveEndFinaliser(int token);

// Runs the finalisers, then ends the process with code 0. Only the program's entry calls it,
// once its event loop has returned or before it ran: a window asks for the end and returns.
[[noreturn]] void EndProgramNow();

}  // namespace zelvor::platform
