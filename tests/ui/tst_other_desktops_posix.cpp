// Free desktops: whether a tray is there is asked of the X server and the session bus, and the
// program picks X11 where it is there, unless the user chose.
#include <QScopeGuard>
#include <QtTest>

#include "UiTestSupport.h"
#include "platform/DisplayPlatform.h"
#include "platform/TrayPresence.h"

using namespace zelvor::testing;

// Checks two decisions taken from the process environment: whether a tray is reported, and which
// platform arguments are added to the program's own. The cases set variables, call the function
// and compare its answer, without opening a window. The bus case has to stay the first slot,
// because Qt Test runs slots in their declared order and a session bus connection, once made, is
// kept for the process.
class FreeDesktopsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    // First, before anything in this process talks to a session bus.
    void desktopWatchWithoutX11OrBusSeesNoTray() {
        // The path leads to no socket, so connecting fails and the answer cannot come from the
        // desktop the test runs on.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zelvor-test-bus");
        const auto presence = zelvor::platform::MakeSystemTrayPresence();
        QVERIFY(!presence->available());
    }

    void displayPlatformPrefersX11_data() {
        QTest::addColumn<QByteArray>("qpa");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("added");
        const QStringList none;
        QTest::newRow("X11") << QByteArray() << QByteArray(":1") << QByteArray() << none
                             << QStringList{"-platform", "xcb"};
        // Qt tries the listed platforms in turn, so Wayland is still there if xcb cannot start.
        QTest::newRow("Wayland session with Xwayland")
            << QByteArray() << QByteArray(":1") << QByteArray("wayland-0") << none
            << QStringList{"-platform", "xcb;wayland"};
        QTest::newRow("Wayland alone")
            << QByteArray() << QByteArray() << QByteArray("wayland-0") << none << none;
        QTest::newRow("no display") << QByteArray() << QByteArray() << QByteArray() << none << none;
        QTest::newRow("the user's variable")
            << QByteArray("wayland") << QByteArray(":1") << QByteArray("wayland-0") << none << none;
        QTest::newRow("the user's argument")
            << QByteArray() << QByteArray(":1") << QByteArray("wayland-0")
            << QStringList{"/startup", "-platform", "wayland"} << none;
    }
    void displayPlatformPrefersX11() {
        QFETCH(QByteArray, qpa);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(QStringList, given);
        QFETCH(QStringList, added);
        const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                                    qgetenv("WAYLAND_DISPLAY")};
        // Runs on each way out, also when QCOMPARE returns early, so a failed row does not pass
        // its values on.
        const auto restore = qScopeGuard([&] {
            qputenv("QT_QPA_PLATFORM", saved[0]);
            qputenv("DISPLAY", saved[1]);
            qputenv("WAYLAND_DISPLAY", saved[2]);
        });
        // An empty column leaves the variable set but empty, so the rows need an empty variable to
        // count as absent.
        qputenv("QT_QPA_PLATFORM", qpa);
        qputenv("DISPLAY", display);
        qputenv("WAYLAND_DISPLAY", wayland);
        std::vector<std::string> arguments;
        for (const QString& argument : given) arguments.push_back(argument.toStdString());
        QStringList result;
        for (const std::string& argument : zelvor::platform::DisplayPlatformArguments(arguments)) {
            result << QString::fromStdString(argument);
        }
        QCOMPARE(result, added);
    }
};

QTEST_MAIN(FreeDesktopsTest)
#include "tst_other_desktops_posix.moc"
