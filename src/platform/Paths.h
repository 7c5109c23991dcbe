#pragma once
// Conversions between Qt's file names and the core's std::filesystem paths.
#include <filesystem>

#include <QString>

namespace zelvor::platform {

// char16_t paths convert to the native encoding on every system, so no #ifdef is needed.
inline std::filesystem::path ToFsPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

inline QString FromFsPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

}  // namespace zelvor::platform
