// The autostart value in the registry: the user's own Run key is written, a machine-wide value
// counts too and goes where the user may remove it, and one the user may not remove is left and
// said. Each test's registry is a private tree (IsolateSystemSettings), so the keys here are the
// process's own HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, and the window is handed the session's
// own entry, not the fake the other window tests answer.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>

#include "UiTestSupport.h"
#include "platform/Autostart.h"

// After Qt's headers, as in the program.
#include <windows.h>

#include <aclapi.h>  // after windows.h, which it needs

using namespace zelvor::testing;
using zelvor::platform::MessageKind;

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

HKEY Root(const QString& root) {
    return root == QLatin1String("user") ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

const QString kNone = QStringLiteral("-");

// The value's text, or kNone when it is absent.
QString RunValue(HKEY root) {
    wchar_t data[1024];
    DWORD size = sizeof data;
    if (RegGetValueW(root, kRunKey, L"Zelvor", RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS) {
        return kNone;
    }
    return QString::fromWCharArray(data);
}

void SetRunValue(HKEY root, DWORD type, const QString& text) {
    const std::wstring data = text.toStdWString();
    const DWORD number = 1;
    const LONG result =
        type == REG_DWORD
            ? RegSetKeyValueW(root, kRunKey, L"Zelvor", type, &number, sizeof number)
            : RegSetKeyValueW(root, kRunKey, L"Zelvor", type, data.c_str(),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    QCOMPARE(result, ERROR_SUCCESS);
}

// Everyone may read the Run key under `root` but no one may change it, as a standard user
// finds HKEY_LOCAL_MACHINE's.
void CloseToWrites(HKEY root) {
    HKEY key = nullptr;
    QCOMPARE(RegCreateKeyExW(root, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
             ERROR_SUCCESS);
    EXPLICIT_ACCESSW readOnly{};
    readOnly.grfAccessPermissions = KEY_READ;
    readOnly.grfAccessMode = SET_ACCESS;
    readOnly.grfInheritance = NO_INHERITANCE;
    readOnly.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    readOnly.Trustee.ptstrName = const_cast<wchar_t*>(L"EVERYONE");
    PACL acl = nullptr;
    QCOMPARE(SetEntriesInAclW(1, &readOnly, nullptr, &acl), DWORD(ERROR_SUCCESS));
    const DWORD set = SetSecurityInfo(
        key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
        nullptr, nullptr, acl, nullptr);
    LocalFree(acl);
    RegCloseKey(key);
    QCOMPARE(set, DWORD(ERROR_SUCCESS));
    // The close holds: the key no longer opens for writing.
    QCOMPARE(RegOpenKeyExW(root, kRunKey, 0, KEY_SET_VALUE, &key), ERROR_ACCESS_DENIED);
}

QString ThisProgramsCommand() {
    return QLatin1Char('"') + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) +
           QStringLiteral("\" /startup");
}

const QString kOld = QStringLiteral("\"C:\\Old place\\Zelvor.exe\" /startup");

}  // namespace

class AutostartRegistryTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    // Which values were there at the start, whether the box shows ticked, and that unticking
    // then leaves neither.
    void eitherKeyTicksTheBoxAndUntickingRemovesBoth_data() {
        QTest::addColumn<QString>("user");  // the value at the start, or kNone
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("none") << kNone << kNone << false;
        QTest::newRow("the user's") << kOld << kNone << true;
        QTest::newRow("the machine's, as earlier versions wrote it") << kNone << kOld << true;
        QTest::newRow("both") << kOld << kOld << true;
        QTest::newRow("empty texts") << ""
                                     << "" << false;
    }

    void eitherKeyTicksTheBoxAndUntickingRemovesBoth() {
        QFETCH(QString, user);
        QFETCH(QString, machine);
        QFETCH(bool, ticked);
        TestEnvironment env;
        env.services.autostart.sessionEntry = true;
        ProgramFolder folder;
        folder.writeOneCategory();
        if (user != kNone) SetRunValue(HKEY_CURRENT_USER, REG_SZ, user);
        if (machine != kNone) SetRunValue(HKEY_LOCAL_MACHINE, REG_SZ, machine);

        auto window = OpenMainWindow(folder);
        auto* box = Child<QCheckBox>(window.get(), "a_z");
        QCOMPARE(box->isChecked(), ticked);
        if (ticked) {
            // Ticked at the start, the box writes this executable into the user's key.
            QCOMPARE(RunValue(HKEY_CURRENT_USER), ThisProgramsCommand());
            box->setChecked(false);
        }
        // (An empty text ticks nothing, and nothing then removes it.)
        QCOMPARE(RunValue(HKEY_CURRENT_USER), ticked ? kNone : user);
        QCOMPARE(RunValue(HKEY_LOCAL_MACHINE), ticked ? kNone : machine);
        QVERIFY(!zelvor::platform::IsAutostartOn());
        QCOMPARE(env.messages.texts(), QStringList());
    }

    void tickingWritesTheUsersKeyOnly() {
        TestEnvironment env;
        env.services.autostart.sessionEntry = true;
        ProgramFolder folder;
        folder.writeOneCategory();
        // A standard user may not write the machine's key: ticking must not need it.
        CloseToWrites(HKEY_LOCAL_MACHINE);
        auto window = OpenMainWindow(folder);
        auto* box = Child<QCheckBox>(window.get(), "a_z");
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        QCOMPARE(RunValue(HKEY_CURRENT_USER), ThisProgramsCommand());
        QCOMPARE(RunValue(HKEY_LOCAL_MACHINE), kNone);
        QVERIFY(zelvor::platform::IsAutostartOn());
        box->setChecked(false);
        QCOMPARE(RunValue(HKEY_CURRENT_USER), kNone);
        QCOMPARE(env.messages.texts(), QStringList());
    }

    void aMachineValueTheUserMayNotRemoveIsLeftAndSaid() {
        TestEnvironment env;
        env.services.autostart.sessionEntry = true;
        ProgramFolder folder;
        folder.writeOneCategory();
        SetRunValue(HKEY_LOCAL_MACHINE, REG_SZ, kOld);
        CloseToWrites(HKEY_LOCAL_MACHINE);
        auto window = OpenMainWindow(folder);
        auto* box = Child<QCheckBox>(window.get(), "a_z");
        QVERIFY(box->isChecked());

        box->setChecked(false);
        QVERIFY(!box->isChecked());  // the user's choice stands
        QCOMPARE(RunValue(HKEY_CURRENT_USER), kNone);
        QCOMPARE(RunValue(HKEY_LOCAL_MACHINE), kOld);
        QCOMPARE(env.messages.shown.size(), size_t(1));
        QCOMPARE(env.messages.shown[0].kind, MessageKind::Information);
        QCOMPARE(env.messages.shown[0].text,
                 QStringLiteral("Автозагрузка программы для всех пользователей компьютера записана "
                                "в HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\"
                                "CurrentVersion\\Run, и убрать её оттуда может только "
                                "администратор: программа по-прежнему будет запускаться вместе с "
                                "Windows."));
    }

    // What cannot be read or written is the standard error of its step; the box keeps the state
    // it was given.
    void unusableValuesAndKeysAreErrors_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("closed");  // the key closed to writes instead of a bad value
        QTest::addColumn<QString>("error");
        QTest::newRow("a number in the user's key")
            << "user" << false << "Invalid data type for 'Zelvor'";
        QTest::newRow("a number in the machine's key")
            << "machine" << false << "Invalid data type for 'Zelvor'";
        QTest::newRow("the user's key closed")
            << "user" << true << "Failed to set data for 'Zelvor'.";
    }

    void unusableValuesAndKeysAreErrors() {
        QFETCH(QString, root);
        QFETCH(bool, closed);
        QFETCH(QString, error);
        TestEnvironment env;
        env.services.autostart.sessionEntry = true;
        ProgramFolder folder;
        folder.writeOneCategory();
        if (closed) {
            CloseToWrites(Root(root));
        } else {
            SetRunValue(Root(root), REG_DWORD, QString());
        }
        auto window = OpenMainWindow(folder);
        auto* box = Child<QCheckBox>(window.get(), "a_z");
        if (closed) {
            QCOMPARE(env.messages.texts(), QStringList());
            box->setChecked(true);
            QVERIFY(box->isChecked());
        } else {
            QVERIFY(!box->isChecked());
        }
        QCOMPARE(env.messages.shown.size(), size_t(1));
        QCOMPARE(env.messages.shown[0].kind, MessageKind::StandardError);
        QVERIFY2(env.messages.shown[0].text.startsWith(error),
                 qPrintable(env.messages.shown[0].text));
    }
};

QTEST_MAIN(AutostartRegistryTest)
#include "tst_autostart_registry.moc"
