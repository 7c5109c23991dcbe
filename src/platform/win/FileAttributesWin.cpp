#include "platform/FileAttributes.h"

// After the program's own headers, so that Qt's come before the system's macros.
#include <windows.h>

namespace zelvor::platform {

void HideSettingsFile(const QString& path) {
    const std::wstring name = path.toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes != FILE_ATTRIBUTE_HIDDEN)
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace zelvor::platform
