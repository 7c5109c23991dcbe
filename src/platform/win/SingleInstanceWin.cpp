#include "platform/SingleInstance.h"

// After the program's own headers, so that Qt's come before the system's macros.
#include <windows.h>

namespace zelvor::platform {

// A named mutex in the logon session's own namespace (no "Global\" prefix).
struct SingleInstanceGuard::State {
    HANDLE mutex = nullptr;
};

SingleInstanceGuard::SingleInstanceGuard() : state_(std::make_unique<State>()) {}

// The mutex stays owned until the process ends; the system releases it then.
SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire() {
    state_->mutex = CreateMutexA(nullptr, FALSE, kInstanceName);
    if (!state_->mutex) return true;
    // WAIT_ABANDONED (a copy that died) and WAIT_FAILED let the program run as well.
    return WaitForSingleObject(state_->mutex, 0) != WAIT_TIMEOUT;
}

}  // namespace zelvor::platform
