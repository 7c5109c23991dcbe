#include <cstdint>
#include <string>
#include <vector>

#include "platform/DurableFile.h"

// After the program's own headers, so that theirs come before the system's macros.
#include <windows.h>

namespace zelvor::platform {
namespace {

std::error_code LastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// The file a symbolic link (or a chain of them) leads to; the path itself when it is no link.
std::wstring FinalPath(const std::wstring& path) {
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

// Rights for the user the program runs as, and for nobody else: a protected access list of
// one entry, so that nothing is inherited from the folder.
class OwnerOnlyRights {
public:
    OwnerOnlyRights() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user_.resize(size / sizeof(std::uint64_t) + 1);
        const bool known = GetTokenInformation(token, TokenUser, user_.data(), size, &size);
        CloseHandle(token);
        if (!known) return;
        const PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
        const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
        acl_.resize(aclSize / sizeof(std::uint64_t) + 1);
        auto* acl = reinterpret_cast<ACL*>(acl_.data());
        if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
            !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) ||
            !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) ||
            !SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
            return;
        }
        attributes_ = {sizeof attributes_, &descriptor_, FALSE};
        ready_ = true;
    }
    // Nothing when the rights could not be made (with the reason in GetLastError()).
    SECURITY_ATTRIBUTES* attributes() { return ready_ ? &attributes_ : nullptr; }

private:
    std::vector<std::uint64_t> user_;  // TOKEN_USER, aligned
    std::vector<std::uint64_t> acl_;   // ACL, aligned
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool ready_ = false;
};

}  // namespace

bool ReplaceFileWhole(const std::filesystem::path& path, std::string_view bytes,
                      const ReplaceOptions& options, std::error_code& error) {
    error.clear();
    const std::wstring target = options.followLinks ? FinalPath(path.wstring()) : path.wstring();
    DWORD kept = 0;
    if (options.keepPermissions) {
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
        // The new file carries the old one's attributes from the start (hidden, above all), so
        // the rename does not drop them.
        if (exists) {
            kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        }
    }
    OwnerOnlyRights ownerOnly;
    SECURITY_ATTRIBUTES* rights = nullptr;
    if (options.ownerOnly) {
        rights = ownerOnly.attributes();
        if (!rights) {
            error = LastError();
            return false;
        }
    }

    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = TempPathFor(std::filesystem::path(target)).wstring();
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, rights, CREATE_NEW,
                           kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && (GetLastError() != ERROR_FILE_EXISTS || attempt == 7)) {
            error = LastError();
            return false;
        }
    }
    bool written = WriteAll(file, bytes, error);
    if (written && options.flushToDisk && !FlushFileBuffers(file)) {
        error = LastError();
        written = false;
    }
    CloseHandle(file);
    if (written) {
        const DWORD flags =
            MOVEFILE_REPLACE_EXISTING | (options.flushToDisk ? MOVEFILE_WRITE_THROUGH : 0);
        // About a second in all for a file that another program holds.
        const int attempts = options.retryWhileHeld ? 10 : 0;
        for (int attempt = 0;; ++attempt) {
            if (MoveFileExW(temp.c_str(), target.c_str(), flags)) break;
            const DWORD code = GetLastError();
            if (!IsBrieflyLocked(code) || attempt == attempts) {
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
