#include "UiTestSupport.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <system_error>

namespace zelvor::testing {

QString FolderInTheWayReason() {
    return QString::fromStdString(std::make_error_code(std::errc::is_a_directory).message());
}

bool PictureFormatsMayBeMissing() { return false; }

// The autostart entry and everything else lie in the folders the environment names.
std::shared_ptr<void> IsolateSystemSettings() { return nullptr; }

QByteArray SystemTempVariable() { return QByteArrayLiteral("TMPDIR"); }

QString ProgramTempFolderIn(const QString& temp) {
    return temp + QStringLiteral("/zelvor-%1/").arg(::geteuid());
}

bool OnlyTheOwnerMayOpen(const QString& file) {
    struct stat info {};
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0) return false;
    return S_ISREG(info.st_mode) && (info.st_mode & 0777) == 0600;
}

bool SpecialFilesPossible() { return true; }

void MakeNamedPipe(const QString& path) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) qFatal("cannot make a pipe");
}

void MakeSymbolicLink(const QByteArray& target, const QString& path) {
    // As given: a relative target stays relative to the link's folder.
    if (::symlink(target.constData(), QFile::encodeName(path).constData()) != 0) {
        qFatal("cannot make a symbolic link");
    }
}

bool FileWritesFail::Possible() { return true; }

FileWritesFail::FileWritesFail() {
    // Past the limit a write fails with EFBIG; the signal that would end the process instead
    // is ignored meanwhile.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    savedLimit_ = limit.rlim_cur;
    limit.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) qFatal("cannot limit the file size");
}

FileWritesFail::~FileWritesFail() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(savedLimit_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler_);
}

}  // namespace zelvor::testing
