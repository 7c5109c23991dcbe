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

// A copy killed between making its lock file and writing its process number into it leaves
// the file empty. Nothing then says who holds it, so age alone decides: the few bytes take
// far less than this to write.
constexpr qint64 kUnwrittenLockSeconds = 2;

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
    qint64 pid = 0;
    QString host, application;
    const QFileInfo file(state_->path);
    if (!state_->lock->getLockInfo(&pid, &host, &application) && file.isFile() &&
        !file.isSymLink() &&
        file.lastModified().secsTo(QDateTime::currentDateTime()) >= kUnwrittenLockSeconds) {
        state_->lock->removeStaleLockFile();
        if (state_->lock->tryLock(0)) return true;
        return state_->lock->error() != QLockFile::LockFailedError;
    }
    return false;
}

}  // namespace zelvor::platform
