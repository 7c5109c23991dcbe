#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>

#include "platform/BoundedRead.h"

namespace zelvor::platform {

std::optional<QByteArray> ReadOrdinaryFile(const QString& path, qint64 maxBytes) {
    // O_NONBLOCK: opening a pipe with no writer returns at once instead of waiting for one.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> result;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        // The size is checked again while reading: the file may grow meanwhile.
        QByteArray bytes(static_cast<qsizetype>(maxBytes + 1), Qt::Uninitialized);
        qint64 got = 0;
        bool failed = false;
        while (got < maxBytes + 1) {
            const ssize_t n =
                ::read(fd, bytes.data() + got, static_cast<size_t>(maxBytes + 1 - got));
            if (n > 0) {
                got += n;
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                failed = true;
                break;
            }
        }
        if (!failed && got <= maxBytes) {
            bytes.truncate(static_cast<qsizetype>(got));
            result = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

}  // namespace zelvor::platform
