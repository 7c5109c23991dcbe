// The value "Zelvor" under the Run key of HKEY_CURRENT_USER, where a program started without
// elevation may write (a 64-bit program gets no registry virtualisation, so HKEY_LOCAL_MACHINE is
// closed to it under User Account Control). A value of the same name under HKEY_LOCAL_MACHINE,
// where earlier versions and administrators put it, counts as on too, and unticking removes it
// where the user may.
#include <string>

#include "core/Error.h"
#include "platform/Autostart.h"

// After the program's own headers, so that Qt's come before the system's macros.
#include <windows.h>

namespace zelvor::platform {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"Zelvor";

QString Location(const char* root) {
    return QLatin1String(root) + QLatin1Char('\\') + QString::fromWCharArray(kRunKey);
}

// Whether the value under `root` holds a non-empty text. Reading needs no more than the right
// to query, which every user has on both keys.
bool ValueOn(HKEY root) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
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

bool ValueExists(HKEY root) {
    return RegGetValueW(root, kRunKey, kValueName, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

// Removes the value under `root`; false only when it is there and the user may not remove it.
bool RemoveValue(HKEY root) {
    if (!ValueExists(root)) return true;
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(root, kRunKey, 0, KEY_SET_VALUE, &key);
    if (result == ERROR_SUCCESS) {
        result = RegDeleteValueW(key, kValueName);
        RegCloseKey(key);
    }
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND || !ValueExists(root);
}

}  // namespace

QString AutostartLocation() { return Location("HKEY_CURRENT_USER"); }

bool IsAutostartOn() { return ValueOn(HKEY_CURRENT_USER) || ValueOn(HKEY_LOCAL_MACHINE); }

std::optional<QString> SetAutostart(bool on, const QString& executablePath) {
    if (!on) {
        // The user's own value goes unless something odd holds it; that is not reported.
        RemoveValue(HKEY_CURRENT_USER);
        if (!RemoveValue(HKEY_LOCAL_MACHINE)) return Location("HKEY_LOCAL_MACHINE");
        return std::nullopt;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        throw core::Error("Failed to set data for 'Zelvor'");
    }
    const std::wstring data =
        (QLatin1Char('"') + executablePath + QStringLiteral("\" /startup")).toStdWString();
    const LONG written =
        RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    if (written != ERROR_SUCCESS) throw core::Error("Failed to set data for 'Zelvor'");
    return std::nullopt;
}

}  // namespace zelvor::platform
