#include <QLockFile>

#include "platform/Environment.h"
#include "platform/SingleInstance.h"

namespace zelvor::platform {

// The lock file lives in the user's run-time folder, one per login session. Its name is a
// fixed identifier shared by every copy of the program.
struct SingleInstanceGuard::State {
    QLockFile lock{RuntimeFolder() + QStringLiteral("q7t2-smp-instance.lock")};
};

SingleInstanceGuard::SingleInstanceGuard() : state_(std::make_unique<State>()) {
    // Only a lock whose owner is no longer running is stale; age alone never frees it.
    state_->lock.setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire() {
    if (state_->lock.tryLock(0)) return true;
    // Another copy holds it; any other failure (no permission, no folder) lets the program run.
    return state_->lock.error() != QLockFile::LockFailedError;
}

}  // namespace zelvor::platform
