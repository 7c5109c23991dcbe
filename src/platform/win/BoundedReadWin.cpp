#include "platform/BoundedRead.h"

// After the program's own headers, so that Qt's come before the system's macros.
#include <windows.h>

namespace zelvor::platform {

std::optional<QByteArray> ReadOrdinaryFile(const QString& path, qint64 maxBytes) {
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than what it leads to.
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ, FILE_SHARE_READ,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<QByteArray> result;
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
        GetFileSizeEx(file, &size) && size.QuadPart <= maxBytes) {
        QByteArray bytes(static_cast<qsizetype>(maxBytes + 1), Qt::Uninitialized);
        qint64 got = 0;
        bool failed = false;
        while (got < maxBytes + 1) {
            DWORD n = 0;
            if (!ReadFile(file, bytes.data() + got, static_cast<DWORD>(maxBytes + 1 - got), &n,
                          nullptr)) {
                failed = true;
                break;
            }
            if (n == 0) break;
            got += n;
        }
        if (!failed && got <= maxBytes) {
            bytes.truncate(static_cast<qsizetype>(got));
            result = std::move(bytes);
        }
    }
    CloseHandle(file);
    return result;
}

}  // namespace zelvor::platform
