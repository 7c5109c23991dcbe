#pragma once
// The time the program measures short waits by (letters typed one after another make one
// name), so that a test can say how much time has passed instead of waiting for it.
#include <chrono>

namespace zelvor::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
};

// The system's steady clock.
Clock& SystemClock();

}  // namespace zelvor::platform
