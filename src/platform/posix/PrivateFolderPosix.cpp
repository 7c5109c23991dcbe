#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/Environment.h"
#include "platform/PrivateFolder.h"

namespace zelvor::platform {
namespace {

QString WithTrailingSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// A folder is the user's alone when it is a real folder (not a link to one), the user owns
// it and nobody else may enter, list or write it.
bool IsOwnClosedFolder(const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Whether other users could rename or remove the entries of `parent`, and so swap a folder
// made in it for one of theirs: a folder others may write, unless it is sticky.
bool OthersCanReplaceEntries(const QByteArray& parent) {
    struct stat info {};
    if (::stat(parent.constData(), &info) != 0) return true;
    if (info.st_uid != ::geteuid() && info.st_uid != 0) return true;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0;
}

// `parent`/`name`, made 0700 when missing; "" when it cannot be made or what stands there
// already is not the user's own closed folder. An existing folder is never loosened or
// taken over: one that is open to others may have been handed out already.
QString OwnFolderIn(const QString& parent, const QString& name) {
    if (parent.isEmpty()) return {};
    const QByteArray parentPath = QFile::encodeName(QDir::cleanPath(parent));
    if (OthersCanReplaceEntries(parentPath)) return {};
    const QByteArray path = parentPath + '/' + QFile::encodeName(name);
    // mkdir never follows a link planted at the name; it fails on any existing entry.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
    if (!IsOwnClosedFolder(path)) return {};
    return WithTrailingSlash(QFile::decodeName(path));
}

}  // namespace

QString PrivateTempFolder() {
    const QString name = QStringLiteral("zelvor-%1").arg(::geteuid());
    // "TEMP" (or the system's temporary folder) is shared by every user: a folder of the
    // user's own inside it; else one in the user's cache folder.
    const QString inTemp = OwnFolderIn(TempFolder(), name);
    if (!inTemp.isEmpty()) return inTemp;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    QDir().mkpath(cache);
    return OwnFolderIn(cache, QStringLiteral("zelvor"));
}

QString InstanceFolder() {
    // Read directly: Qt's own lookup makes a folder in the shared temporary folder when the
    // variable is unset.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) &&
        IsOwnClosedFolder(QFile::encodeName(QDir::cleanPath(runtime)))) {
        return WithTrailingSlash(QDir::cleanPath(runtime));
    }
    return PrivateTempFolder();
}

}  // namespace zelvor::platform
