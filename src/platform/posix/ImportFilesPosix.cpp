#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/Error.h"
#include "core/TextFile.h"
#include "platform/ImportFiles.h"

namespace zelvor::platform {

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::error_code& error) {
    error.clear();
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        error = {errno, std::generic_category()};
        return false;
    }
    // A file system without the flag: a file is linked to its new name, which fails when the
    // name is taken; a folder is looked for first (nothing else writes there meanwhile, the
    // import's lock sees to that).
    std::error_code status;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(from, status))) {
        if (std::filesystem::exists(std::filesystem::symlink_status(to, status))) {
            error = std::make_error_code(std::errc::file_exists);
            return false;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            error = {errno, std::generic_category()};
            return false;
        }
        return true;
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = {errno, std::generic_category()};
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

void FlushFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

struct ImportLock::State {
    int fd = -1;
};

ImportLock::ImportLock(const std::filesystem::path& file, int waitSeconds)
    : state_(std::make_unique<State>()) {
    state_->fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (state_->fd < 0) {
        throw core::ErrorWithReason("Не удалось создать файл \"" + core::PathToUtf8(file) + "\". ",
                                    {errno, std::generic_category()});
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    while (::flock(state_->fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= until) {
            ::close(state_->fd);
            throw core::Error("Другой импорт в эту папку ещё не закончен.");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ImportLock::~ImportLock() {
    if (state_->fd >= 0) ::close(state_->fd);
}

}  // namespace zelvor::platform
