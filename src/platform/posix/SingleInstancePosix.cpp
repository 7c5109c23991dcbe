#include <memory>

#include <QLockFile>

#include "platform/PrivateFolder.h"
#include "platform/SingleInstance.h"

namespace zelvor::platform {

// The lock file lives in a folder that only the user can write (see InstanceFolder), so no
// other user can plant a lock that keeps the program from starting. Its name is a fixed
// identifier shared by every copy of the program.
struct SingleInstanceGuard::State {
    std::unique_ptr<QLockFile> lock;
};

SingleInstanceGuard::SingleInstanceGuard() : state_(std::make_unique<State>()) {
    const QString folder = InstanceFolder();
    if (folder.isEmpty()) return;
    state_->lock = std::make_unique<QLockFile>(folder + QLatin1String(kInstanceName) +
                                               QStringLiteral(".lock"));
    // Only a lock whose owner is no longer running is stale; age alone never frees it.
    state_->lock->setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire() {
    // Without a safe folder there is no guard, and the program runs.
    if (!state_->lock) return true;
    if (state_->lock->tryLock(0)) return true;
    // Another copy holds it; any other failure (no permission, no folder) lets the program run.
    return state_->lock->error() != QLockFile::LockFailedError;
}

}  // namespace zelvor::platform
