// The autostart entry of a freedesktop session: a desktop entry in the user's autostart
// folder that follows the box and names this executable (or the launcher that started it).
// Windows keeps its entry in the registry instead; that is checked on Zelvor.exe itself. The
// window is handed the session's own entry here, not the fake the other window tests answer.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "UiTestSupport.h"
#include "platform/Autostart.h"

using namespace zelvor::testing;

class AutostartXdgTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void autostartEntryFollowsTheBox() {
        TestEnvironment env;
        env.services.autostart.sessionEntry = true;
        ProgramFolder folder;
        folder.writeOneCategory();
        // An entry from another place is rewritten with this executable's path at start-up.
        const QString entry = env.configFolder() + QStringLiteral("/autostart/Zelvor.desktop");
        QDir().mkpath(env.configFolder() + QStringLiteral("/autostart"));
        {
            QFile file(entry);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Desktop Entry]\nType=Application\nExec=\"/old/place/zelvor\" /startup\n");
        }
        auto window = OpenMainWindow(folder);
        auto* box = Child<QCheckBox>(window.get(), "a_z");
        QVERIFY(box->isChecked());
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        QVERIFY2(text.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationFilePath() +
                               QStringLiteral("\" /startup")),
                 qPrintable(text));

        box->setChecked(false);
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!zelvor::platform::IsAutostartOn());
        box->setChecked(true);
        QVERIFY(zelvor::platform::IsAutostartOn());
    }

    // A launcher that starts the program names itself in ZELVOR_LAUNCHER; the entry then
    // starts the launcher. Anything but an absolute path to an executable file is ignored.
    void autostartEntryNamesTheLauncher_data() {
        QTest::addColumn<QString>("launcher");  // "<bin>" stands for a temporary folder
        QTest::addColumn<bool>("used");
        QTest::newRow("executable file") << QStringLiteral("<bin>/zel vor \"$x\"") << true;
        QTest::newRow("not executable") << QStringLiteral("<bin>/plain") << false;
        QTest::newRow("missing") << QStringLiteral("<bin>/missing") << false;
        QTest::newRow("folder") << QStringLiteral("<bin>") << false;
        QTest::newRow("relative") << QStringLiteral("zelvor") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void autostartEntryNamesTheLauncher() {
        QFETCH(QString, launcher);
        QFETCH(bool, used);
        TestEnvironment env;
        env.services.autostart.sessionEntry = true;
        ProgramFolder folder;
        folder.writeOneCategory();
        QTemporaryDir bin;
        for (const char* name : {"zel vor \"$x\"", "plain"}) {
            QFile file(bin.path() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(bin.path() + QStringLiteral("/zel vor \"$x\""),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        launcher.replace(QStringLiteral("<bin>"), bin.path());
        qputenv("ZELVOR_LAUNCHER", launcher.toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("ZELVOR_LAUNCHER"); });

        auto window = OpenMainWindow(folder);
        Child<QCheckBox>(window.get(), "a_z")->setChecked(true);
        QFile file(env.configFolder() + QStringLiteral("/autostart/Zelvor.desktop"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString quoted =
            used ? QStringLiteral("\"%1/zel vor \\\\\"\\\\$x\\\\\"\"").arg(bin.path())
                 : QStringLiteral("\"%1\"").arg(QCoreApplication::applicationFilePath());
        QVERIFY2(text.contains(QStringLiteral("Exec=") + quoted + QStringLiteral(" /startup\n")),
                 qPrintable(text));
    }
};

QTEST_MAIN(AutostartXdgTest)
#include "tst_autostart_xdg.moc"
