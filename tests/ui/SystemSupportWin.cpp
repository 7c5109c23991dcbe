#include "UiTestSupport.h"

#include <QFileInfo>
#include <QUuid>

#include <string>
#include <system_error>

// After Qt's headers, as in the program.
#include <windows.h>

#include <aclapi.h>  // after windows.h, which it needs

namespace zelvor::testing {
namespace {

constexpr wchar_t kTests[] = L"Software\\Zelvor tests";

// Opens the key and every key below it to everyone again, as a test may have closed some to
// writes, so that the tree can be removed.
void OpenUp(HKEY parent, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, WRITE_DAC | KEY_ENUMERATE_SUB_KEYS, &key) !=
        ERROR_SUCCESS) {
        return;
    }
    SetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                    nullptr);  // no DACL: full access for everyone
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        OpenUp(key, name);
    }
    RegCloseKey(key);
}

// The process's HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE as two keys of a tree of its own under
// the real user's "Software\Zelvor tests".
class PrivateRegistry {
public:
    PrivateRegistry()
        : tree_(std::wstring(kTests) + L"\\" +
                QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString()) {
        // Another test program ending at the same time removes "Zelvor tests" once it holds
        // no tree, which may fall between the making of that key and of ours below it: made
        // again then.
        for (int attempt = 0; attempt < 10 && !(user_ && machine_); ++attempt) {
            if (user_) RegCloseKey(user_);
            if (machine_) RegCloseKey(machine_);
            user_ = Create(tree_ + L"\\user");
            machine_ = Create(tree_ + L"\\machine");
        }
        if (!user_ || !machine_ ||
            RegOverridePredefKey(HKEY_CURRENT_USER, user_) != ERROR_SUCCESS ||
            RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_) != ERROR_SUCCESS) {
            qFatal("the registry cannot be moved to a private tree");
        }
    }

    ~PrivateRegistry() {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegCloseKey(user_);
        RegCloseKey(machine_);
        OpenUp(HKEY_CURRENT_USER, tree_);
        RegDeleteTreeW(HKEY_CURRENT_USER, tree_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, kTests);  // once no other test's tree is in it
    }

    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

private:
    static HKEY Create(const std::wstring& path) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr) != ERROR_SUCCESS) {
            return nullptr;
        }
        return key;
    }

    std::wstring tree_;
    HKEY user_ = nullptr;
    HKEY machine_ = nullptr;
};

}  // namespace

std::shared_ptr<void> IsolateSystemSettings() { return std::make_shared<PrivateRegistry>(); }

// Opening a folder as a file is refused as access denied.
QString FolderInTheWayReason() {
    return QString::fromStdString(std::make_error_code(std::errc::permission_denied).message());
}

bool PictureFormatsMayBeMissing() { return true; }

// Looked at before "TEMP" by the system's own lookup.
QByteArray SystemTempVariable() { return QByteArrayLiteral("TMP"); }

// "TEMP" is the user's own folder here.
QString ProgramTempFolderIn(const QString& temp) { return temp + QLatin1Char('/'); }

// Files take the rights of their folder here, and "TEMP" is closed to other users by the
// system: a file there needs no rights of its own.
bool OnlyTheOwnerMayOpen(const QString& file) { return QFileInfo(file).isFile(); }

// Symbolic links need a privilege an ordinary user lacks, and pipes are no files here.
bool SpecialFilesPossible() { return false; }

void MakeNamedPipe(const QString&) { qFatal("no named pipes as files on this system"); }

void MakeSymbolicLink(const QByteArray&, const QString&) {
    qFatal("no symbolic links for an ordinary user on this system");
}

// Windows has no per-process limit on file sizes, and no other means reaches every write the
// program makes; the tests that need failing writes skip themselves here.
bool FileWritesFail::Possible() { return false; }

FileWritesFail::FileWritesFail() { qFatal("FileWritesFail is not possible on this system"); }

FileWritesFail::~FileWritesFail() = default;

}  // namespace zelvor::testing
