#pragma once
// The file operations an import needs beyond whole-file writes: moving a file or folder into
// a name only while nothing has it, making a folder's entries durable, and one import at a
// time per program folder. Qt-free.
#include <filesystem>
#include <memory>
#include <system_error>

namespace zelvor::platform {

// Renames `from` to `to` (a file or a folder) unless something is at `to` already: then false
// with std::errc::file_exists in `error`, and `from` stays. Never replaces anything.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::error_code& error);

// The folder's list of entries (a rename or a new file in it) reaches the disk. Where the
// system keeps that on its own (Windows' journal), nothing to do.
void FlushFolder(const std::filesystem::path& folder);

// Held while one process imports into a program folder: a second waits for it (up to
// `waitSeconds`), so that two imports never clean up each other's work.
class ImportLock {
public:
    // Throws core::Error with the text shown when the lock is still held after the wait or
    // its file cannot be made.
    ImportLock(const std::filesystem::path& file, int waitSeconds);
    ~ImportLock();
    ImportLock(const ImportLock&) = delete;
    ImportLock& operator=(const ImportLock&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zelvor::platform
