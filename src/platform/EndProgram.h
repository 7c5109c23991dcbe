#pragma once
// "End the program at once": tidy up what the system would otherwise keep (the tray icon),
// then end the process without running any further handler.
#include <functional>

namespace zelvor::platform {

// Runs before the process ends (for example: remove the tray icon). The returned token
// takes it back, for owners that go away earlier.
int AddEndFinaliser(std::function<void()> finaliser);
void RemoveEndFinaliser(int token);

// Tests replace the final step: the hook must not return (it throws an exception that is no
// std::exception, so handler guards let it pass). nullptr restores the real exit.
void SetEndProgramHook(std::function<void()> hook);

[[noreturn]] void EndProgramNow();

// What tests throw from their hook.
struct ProgramEnded {};

}  // namespace zelvor::platform
