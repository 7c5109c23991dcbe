// The value "Zelvor" under HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Run.
#include <string>

#include "core/Error.h"
#include "platform/Autostart.h"

// After the program's own headers, so that Qt's come before the system's macros.
#include <windows.h>

namespace zelvor::platform {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"Zelvor";

// The key is opened for full access, created when missing; without the right to write there
// this fails, and the value then reads as absent.
HKEY OpenRunKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

}  // namespace

QString AutostartLocation() {
    return QStringLiteral("HKEY_LOCAL_MACHINE\\") + QString::fromWCharArray(kRunKey);
}

bool IsAutostartOn() {
    HKEY key = OpenRunKey();
    if (!key) return false;
    DWORD type = 0;
    DWORD size = 0;
    const LONG found = RegQueryValueExW(key, kValueName, nullptr, &type, nullptr, &size);
    if (found != ERROR_SUCCESS) {
        RegCloseKey(key);
        return false;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        RegCloseKey(key);
        throw core::Error("Invalid data type for 'Zelvor'");
    }
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    RegQueryValueExW(key, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    RegCloseKey(key);
    return data.c_str()[0] != L'\0';  // up to the first zero character
}

void SetAutostart(bool on, const QString& executablePath) {
    HKEY key = OpenRunKey();
    if (!on) {
        if (key) {
            RegDeleteValueW(key, kValueName);
            RegCloseKey(key);
        }
        return;
    }
    if (!key) throw core::Error("Failed to set data for 'Zelvor'");
    const std::wstring data =
        (QLatin1Char('"') + executablePath + QStringLiteral("\" /startup")).toStdWString();
    const LONG written =
        RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    if (written != ERROR_SUCCESS) throw core::Error("Failed to set data for 'Zelvor'");
}

}  // namespace zelvor::platform
