#pragma once
// One running copy per login session.
#include <memory>

namespace zelvor::platform {

// The name every copy of the program knows the others by: its lock, its mutex and its channel
// are called after it.
inline constexpr char kInstanceName[] = "q7t2-smp-instance";

class SingleInstanceGuard {
public:
    SingleInstanceGuard();
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False only when another running copy holds the guard. A guard left behind by a copy
    // that died counts as free, and so does a guard that cannot be created at all. The guard
    // is held until the process ends.
    bool acquire();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zelvor::platform
