#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/DurableFile.h"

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

// The file the new one takes the place of, when it is to keep its permissions: nothing when
// there is none yet, false (with the reason) when it may not be replaced.
bool LookAtOldFile(const std::filesystem::path& target, std::optional<struct stat>& old,
                   std::error_code& error) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        error = Errno();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                           : std::errc::invalid_argument);
        return false;
    }
    // A file its owner made read-only stays as it is, as a write into it would.
    if (::access(target.c_str(), W_OK) != 0) {
        error = Errno();
        return false;
    }
    old = info;
    return true;
}

}  // namespace

bool ReplaceFileWhole(const std::filesystem::path& path, std::string_view bytes,
                      const ReplaceOptions& options, std::error_code& error) {
    error.clear();
    const std::filesystem::path target = options.followLinks ? FollowLinks(path) : path;
    std::optional<struct stat> old;
    if (options.keepPermissions && !LookAtOldFile(target, old, error)) return false;

    // Until it has the old file's permissions, only the owner can read the new content.
    const mode_t mode = options.ownerOnly || old ? 0600 : 0666;
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = TempPathFor(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt == 7)) {
            error = Errno();
            return false;
        }
    }
    bool written = WriteAll(fd, bytes, error);
    if (written && old) {
        // The owner can only be kept by a program allowed to give files away; others make the
        // file theirs, as any editor does.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) errno = 0;
        if (::fchmod(fd, old->st_mode & 07777) != 0) {
            error = Errno();
            written = false;
        }
    }
    if (written && options.flushToDisk && ::fsync(fd) != 0) {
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
    if (options.flushToDisk) SyncFolder(target.parent_path());
    return true;
}

}  // namespace zelvor::platform
