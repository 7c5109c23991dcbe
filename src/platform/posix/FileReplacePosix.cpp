#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/TextFile.h"
#include "platform/FileReplace.h"

namespace zelvor::platform {
namespace {

std::error_code Errno() { return {errno, std::generic_category()}; }

bool WriteAll(int fd, std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = Errno();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename itself is kept only once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool ReplaceFileDurably(const std::filesystem::path& path, std::string_view bytes,
                        std::error_code& error) {
    error.clear();
    const std::filesystem::path target = core::FollowLinks(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        error = Errno();
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        error = std::make_error_code(S_ISDIR(old.st_mode) ? std::errc::is_a_directory
                                                          : std::errc::invalid_argument);
        return false;
    }
    // A file its owner made read-only stays as it is, as a write into it would.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        error = Errno();
        return false;
    }

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = core::TempPathFor(target);
        // Only the owner can read the new content until it has the old file's permissions.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 7)) {
            error = Errno();
            return false;
        }
    }
    bool written = WriteAll(fd, bytes, error);
    if (written && exists) {
        // The owner can only be kept by a program allowed to give files away; others make the
        // file theirs, as any editor does.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            error = Errno();
            written = false;
        }
    }
    if (written && ::fsync(fd) != 0) {
        error = Errno();
        written = false;
    }
    if (::close(fd) != 0 && written) {
        error = Errno();
        written = false;
    }
    if (written && ::rename(temp.c_str(), target.c_str()) != 0) {
        error = Errno();
        written = false;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

}  // namespace zelvor::platform
