// Desktops with no tray, a tray that comes late or goes away, and compositors that offer to
// maximise the fixed-size window: the program is never out of reach.
#include <QMenu>
#include <QSystemTrayIcon>

#include "UiTestSupport.h"
#include "WindowProbe.h"
#include "platform/TrayIcon.h"
#include "platform/TrayPresence.h"
#include "probes/TrayIconProbe.h"

using namespace zelvor::testing;
using zelvor::platform::TrayIconProbe;

namespace {

// Lets deferred work of the window (a minimise handled after the window manager's) run.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

enum class Way { Minimise, CloseWithHideOnClose, StartWithArgument, Toggle };

}  // namespace

Q_DECLARE_METATYPE(Way)

class OtherDesktopsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void hidingWithAndWithoutTray_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("minimised");
        // With a tray the window goes into it; without one it stays in the taskbar, minimised.
        QTest::newRow("minimise, tray") << Way::Minimise << true << false << false;
        QTest::newRow("minimise, no tray") << Way::Minimise << false << true << true;
        QTest::newRow("close, tray") << Way::CloseWithHideOnClose << true << false << false;
        QTest::newRow("close, no tray") << Way::CloseWithHideOnClose << false << true << true;
        QTest::newRow("argument, tray") << Way::StartWithArgument << true << false << false;
        QTest::newRow("argument, no tray") << Way::StartWithArgument << false << true << true;
        QTest::newRow("--toggle, tray") << Way::Toggle << true << false << false;
        QTest::newRow("--toggle, no tray") << Way::Toggle << false << true << true;
    }
    void hidingWithAndWithoutTray() {
        QFETCH(Way, way);
        QFETCH(bool, tray);
        QFETCH(bool, visible);
        QFETCH(bool, minimised);
        TestEnvironment env;
        env.tray.setAvailable(tray);
        ProgramFolder folder;
        folder.writeOneCategory();
        folder.writeSettings("[Nastroyki]\r\nSvora4ivat_zakritie=1\r\n");
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        switch (way) {
            case Way::Minimise:
                window->show();
                window->showMinimized();
                break;
            case Way::CloseWithHideOnClose:
                window->show();
                QVERIFY(!AsksToEnd(window.get(), [&] { window->close(); }));
                break;
            case Way::StartWithArgument:
                window->StartHidden();
                break;
            case Way::Toggle:
                window->show();
                window->ToggleFromCommand();
                break;
        }
        Settle();
        QCOMPARE(window->isVisible(), visible);
        QCOMPARE(window->isMinimized(), minimised);
        QCOMPARE(TrayIconProbe::Icon(Tray(window.get())) != nullptr, tray);
        // Whichever way it went, the tray's click or a second start brings the window back.
        if (tray) {
            window->ctClick();
        } else {
            window->ShowFromSecondStart();
        }
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }

    void secondStartShowsOnlyWhatNoTrayHolds_data() {
        QTest::addColumn<bool>("tray");
        QTest::newRow("tray") << true;
        QTest::newRow("no tray") << false;
    }
    void secondStartShowsOnlyWhatNoTrayHolds() {
        QFETCH(bool, tray);
        TestEnvironment env;
        env.tray.setAvailable(tray);
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        window->StartHidden();
        Settle();
        window->ShowFromSecondStart();
        // With a tray the second start ends silently and the first is not activated.
        QCOMPARE(window->isVisible() && !window->isMinimized(), !tray);
    }

    void lateTrayGetsTheIconAndTheWaitingWindow() {
        TestEnvironment env;
        env.tray.setAvailable(false);
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        window->StartHidden();
        Settle();
        QVERIFY(window->isMinimized());
        QVERIFY(!TrayIconProbe::Icon(Tray(window.get())));
        QVERIFY(TrayIconProbe::WaitsForTray(Tray(window.get())));

        env.tray.setAvailable(true);
        QSystemTrayIcon* icon = TrayIconProbe::Icon(Tray(window.get()));
        QVERIFY(icon);
        QVERIFY(icon->isVisible());
        QCOMPARE(icon->toolTip(), QStringLiteral("Zelvor"));
        QCOMPARE(icon->contextMenu(), Child<QMenu>(window.get(), "PM"));
        // Within the start's wait the window goes into the tray; one click brings it back.
        QVERIFY(!window->isVisible());
        window->ctClick();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }

    void trayAfterTheWaitOnlyGetsTheIcon() {
        TestEnvironment env;
        env.tray.setAvailable(false);
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        Tray(window.get())->startHidden(1);
        QTRY_VERIFY_WITH_TIMEOUT(!TrayIconProbe::WaitsForTray(Tray(window.get())), 5000);
        env.tray.setAvailable(true);
        QVERIFY(TrayIconProbe::Icon(Tray(window.get())));
        QVERIFY(window->isVisible());
        QVERIFY(window->isMinimized());
        // The icon shows the minimised window, as it does after a minimise with a tray.
        window->ctClick();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }

    void trayThatLeavesGivesTheWindowBack() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        window->show();
        window->ctClick();
        QVERIFY(!window->isVisible());

        env.tray.setAvailable(false);
        QVERIFY(!TrayIconProbe::Icon(Tray(window.get())));
        QVERIFY(window->isVisible());
        QVERIFY(window->isMinimized());

        // A tray that comes back gets a new icon; the window stays where the user can see it.
        env.tray.setAvailable(true);
        QVERIFY(TrayIconProbe::Icon(Tray(window.get())));
        QVERIFY(TrayIconProbe::Icon(Tray(window.get()))->isVisible());
        QVERIFY(window->isVisible());
    }

    void fixedSizeWindowIsNeverLeftMaximised_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
        QTest::newRow("both") << int(Qt::WindowMaximized | Qt::WindowFullScreen);
    }
    void fixedSizeWindowIsNeverLeftMaximised() {
        QFETCH(int, state);
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        window->show();
        window->setWindowState(Qt::WindowStates(state));
        Settle();
        QCOMPARE(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen),
                 Qt::WindowStates());
        // Back at its size, and fixed at it again.
        QCOMPARE(window->size(), QSize(446, 274));
        QCOMPARE(window->minimumSize(), QSize(446, 274));
        QCOMPARE(window->maximumSize(), QSize(446, 274));
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(OtherDesktopsTest)
#include "tst_other_desktops.moc"
