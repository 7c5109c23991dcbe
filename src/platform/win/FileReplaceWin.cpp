#include "platform/FileReplace.h"

#include <string>

#include "core/TextFile.h"

// After the program's own headers, so that Qt's come before the system's macros.
#include <windows.h>

namespace zelvor::platform {
namespace {

std::error_code LastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// The file a symbolic link (or a chain of them) leads to; the path itself when it is no link.
std::wstring FollowLinks(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return path;
    }
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::wstring target(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= target.size()) {
        target.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(file);
    if (length == 0 || length >= target.size()) return path;
    target.resize(length);
    return target;
}

bool WriteAll(HANDLE file, std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        const DWORD chunk =
            bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            error = LastError();
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// A scanner or an editor that has the file open keeps it from being replaced for a moment.
bool IsBrieflyLocked(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_ACCESS_DENIED;
}

}  // namespace

bool ReplaceFileDurably(const std::filesystem::path& path, std::string_view bytes,
                        std::error_code& error) {
    error.clear();
    const std::wstring target = FollowLinks(path.wstring());
    const DWORD old = GetFileAttributesW(target.c_str());
    const bool exists = old != INVALID_FILE_ATTRIBUTES;
    if (exists && (old & FILE_ATTRIBUTE_DIRECTORY)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return false;
    }
    // A read-only file stays as it is, as a write into it would.
    if (exists && (old & FILE_ATTRIBUTE_READONLY)) {
        error = {ERROR_ACCESS_DENIED, std::system_category()};
        return false;
    }
    // The new file carries the old one's attributes from the start (hidden, above all), so the
    // rename does not drop them.
    const DWORD kept = exists ? old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                       FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                              : 0;

    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = core::TempPathFor(std::filesystem::path(target)).wstring();
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && (GetLastError() != ERROR_FILE_EXISTS || attempt == 7)) {
            error = LastError();
            return false;
        }
    }
    bool written = WriteAll(file, bytes, error);
    if (written && !FlushFileBuffers(file)) {
        error = LastError();
        written = false;
    }
    CloseHandle(file);
    if (written) {
        // About a second in all for a file that another program holds.
        for (int attempt = 0;; ++attempt) {
            if (MoveFileExW(temp.c_str(), target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                break;
            }
            const DWORD code = GetLastError();
            if (!IsBrieflyLocked(code) || attempt == 10) {
                error = {static_cast<int>(code), std::system_category()};
                written = false;
                break;
            }
            Sleep(100);
        }
    }
    if (!written) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace zelvor::platform
