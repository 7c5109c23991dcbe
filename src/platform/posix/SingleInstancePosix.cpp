#include <memory>

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

#include "platform/PrivateFolder.h"
#include "platform/SingleInstance.h"

namespace zelvor::platform {

// The lock file lives in a folder that only the user can write (see InstanceFolder), so no
// other user can plant a lock that keeps the program from starting. Its name is a fixed
// identifier shared by every copy of the program.
struct SingleInstanceGuard::State {
    std::unique_ptr<QLockFile> lock;
    QString path;
};

namespace {

// A copy killed between making a lock file and writing its process number into it leaves the
// file empty. Nothing then says who holds it, so age alone decides: the few bytes take far
// less than this to write.
constexpr qint64 kUnwrittenLockSeconds = 2;

// Removes the lock file at `path` if it says nobody holds it and is older than a write could
// take; true when it did.
bool RemoveUnwrittenLock(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || file.isSymLink()) return false;
    if (file.lastModified().secsTo(QDateTime::currentDateTime()) < kUnwrittenLockSeconds) {
        return false;
    }
    QLockFile lock(path);
    qint64 pid = 0;
    QString host, application;
    if (lock.getLockInfo(&pid, &host, &application)) return false;
    return lock.removeStaleLockFile();
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard() : state_(std::make_unique<State>()) {
    const QString folder = InstanceFolder();
    if (folder.isEmpty()) return;
    state_->path = folder + QLatin1String(kInstanceName) + QStringLiteral(".lock");
    state_->lock = std::make_unique<QLockFile>(state_->path);
    // Only a lock whose owner is no longer running is stale; age alone never frees it.
    state_->lock->setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire() {
    // Without a safe folder there is no guard, and the program runs.
    if (!state_->lock) return true;
    if (state_->lock->tryLock(0)) return true;
    // Another copy holds it; any other failure (no permission, no folder) lets the program run.
    if (state_->lock->error() != QLockFile::LockFailedError) return true;
    // Qt frees a lock whose owner has died under a second lock, "<name>.rmlock", which a copy
    // killed while making it leaves empty too: until that one is freed, no stale lock is.
    const bool freed = RemoveUnwrittenLock(state_->path + QStringLiteral(".rmlock"));
    if (freed || RemoveUnwrittenLock(state_->path)) {
        if (state_->lock->tryLock(0)) return true;
        return state_->lock->error() != QLockFile::LockFailedError;
    }
    return false;
}

}  // namespace zelvor::platform
