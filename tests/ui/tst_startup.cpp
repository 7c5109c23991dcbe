// The main window's start-up, settings, closing and tray behaviour.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>

#include "EndAtOnce.h"
#include "PanelProbe.h"
#include "UiTestSupport.h"
#include "WindowProbe.h"
#include "platform/TrayIcon.h"
#include "probes/TrayIconProbe.h"
#include "probes/UpdateChecksProbe.h"
#include "widgets/ScrollBox.h"

using namespace zelvor::testing;
using zelvor::app::UpdateChecksProbe;
using zelvor::platform::MessageKind;
using zelvor::platform::TrayIconProbe;

namespace {

// Drives the real main window against a throwaway program folder and checks what a user or the
// next start would see: widget states, the bytes of the settings file, the messages shown and the
// autostart entry. Each test body sets up its own TestEnvironment and ProgramFolder, fills the
// folder first and then calls OpenMainWindow, because the category list and the settings are read
// during start-up. After that it acts on widgets or calls the window's handlers directly. Closing
// goes through EndsProgram, which tells whether the action ended the program or merely hid the
// window.
const std::string kAddress = "http://127.0.0.1/im/first/";

// Settings are compared as raw bytes, so Cyrillic text from a UTF-8 source literal has to be
// converted before it can be searched for in the file.
QByteArray Cp1251(const char* utf8) {
    return QByteArray::fromStdString(zelvor::core::Utf8ToCp1251(utf8));
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each data row, so the warning
    // check is renewed for all of them.
    void init() { FailOnUnexpectedWarnings(); }

    void freshFolderUsesDefaults() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Zelvor"));
        QCOMPARE(Child<QSlider>(window.get(), "TB")->value(), 255);
        QCOMPARE(window->windowOpacity(), 1.0);
        QCOMPARE(Child<QLineEdit>(window.get(), "EditMaska")->text(),
                 QStringLiteral("[img]*[/img]"));
        QVERIFY(!Settings(window.get())->MinimizeOnClose());
        QVERIFY(!Settings(window.get())->AnimateSmiles());
        QVERIFY(!Settings(window.get())->CheckUpdates());
        for (const char* box : {"a_z", "svora4_close", "animaciya", "obnovlen"}) {
            QVERIFY2(!Child<QCheckBox>(window.get(), box)->isChecked(), box);
        }
        QCOMPARE(Settings(window.get())->BackColorHex(), QStringLiteral("e2e2e2"));
        QCOMPARE(SmileBox(window)->boxColour(), QColor(0xE2, 0xE2, 0xE2));
        QCOMPARE(Child<QTabWidget>(window.get(), "PageControl1")->currentIndex(), 0);
        QCOMPARE(Child<QComboBox>(window.get(), "CB")->currentText(), QStringLiteral("Первая"));
        QVERIFY(TrayIconProbe::IsShown(Tray(window.get())));
        QCOMPARE(TrayIconProbe::Icon(Tray(window.get()))->toolTip(), QStringLiteral("Zelvor"));
        QVERIFY(env.messages.shown.empty());
        QVERIFY2(!folder.hasSettings(), "reading the settings writes nothing");
    }

    void storedOpacityIsClampedAppliedAndWrittenBack_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("below the range") << QByteArray("20") << 50;
        QTest::newRow("above the range") << QByteArray("300") << 255;
        QTest::newRow("inside") << QByteArray("128") << 128;
        QTest::newRow("hexadecimal") << QByteArray("$64") << 100;
        QTest::newRow("not a number") << QByteArray("abc") << 255;
    }
    void storedOpacityIsClampedAppliedAndWrittenBack() {
        QFETCH(QByteArray, stored);
        QFETCH(int, shown);
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        folder.writeSettings("[Nastroyki]\r\nprozra4=" + stored + "\r\n");
        auto window = OpenMainWindow(folder);
        QCOMPARE(Child<QSlider>(window.get(), "TB")->value(), shown);
        QCOMPARE(window->windowOpacity(), shown / 255.0);

        QVERIFY(AsksToEnd(window.get(), [&] { window->close(); }));
        QVERIFY2(folder.settingsBytes().contains("prozra4=" + QByteArray::number(shown)),
                 folder.settingsBytes().constData());
    }

    void normalCloseWritesMaskInWindows1251() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        folder.writeSettings("; kept\r\n[Other]\r\nx=1\r\n[Nastroyki]\r\nMaska=old\r\n");
        auto window = OpenMainWindow(folder);
        Child<QLineEdit>(window.get(), "EditMaska")->setText(QStringLiteral("[img]*[/img] смайл"));
        // The title bar's close button, as the window receives it.
        QVERIFY(AsksToEnd(window.get(), [&] { window->close(); }));
        const QByteArray ini = folder.settingsBytes();
        QVERIFY2(ini.contains("Maska=" + Cp1251("[img]*[/img] смайл") + "\r\n"), ini.constData());
        QVERIFY(ini.startsWith("; kept\r\n[Other]\r\nx=1\r\n[Nastroyki]\r\n"));
        QVERIFY(ini.contains("prozra4=255"));
    }

    void emptiedMaskKeepsTheStoredOne() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        folder.writeSettings("[Nastroyki]\r\nMaska=[url]*[/url]\r\n");
        auto window = OpenMainWindow(folder);
        QCOMPARE(Child<QLineEdit>(window.get(), "EditMaska")->text(),
                 QStringLiteral("[url]*[/url]"));
        Child<QLineEdit>(window.get(), "EditMaska")->clear();
        QVERIFY(AsksToEnd(window.get(), [&] { window->close(); }));
        QVERIFY(folder.settingsBytes().contains("Maska=[url]*[/url]"));
        QVERIFY(folder.settingsBytes().contains("prozra4=255"));
    }

    void hideOnCloseHidesToTrayAndTheTrayMenuEndsWriting() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        const QByteArray stored = "[Nastroyki]\r\nSvora4ivat_zakritie=1\r\nprozra4=200\r\n";
        folder.writeSettings(stored);
        auto window = OpenMainWindow(folder);
        QVERIFY(Settings(window.get())->MinimizeOnClose());
        QVERIFY(Child<QCheckBox>(window.get(), "svora4_close")->isChecked());
        const QByteArray afterStart = folder.settingsBytes();  // the box's handler wrote "1" again
        QVERIFY(afterStart.contains("Svora4ivat_zakritie=1"));

        window->show();
        Child<QSlider>(window.get(), "TB")->setValue(100);
        Child<QLineEdit>(window.get(), "EditMaska")->setText(QStringLiteral("changed *"));
        QVERIFY(!AsksToEnd(window.get(), [&] { window->close(); }));
        QVERIFY(!window->isVisible());
        QVERIFY(!Tray(window.get())->isApplicationVisible());
        QCOMPARE(folder.settingsBytes(), afterStart);

        // "Закрыть" in the tray menu ends the program and keeps the mask and the opacity.
        QVERIFY(AsksToEnd(window.get(), [&] { Child<QAction>(window.get(), "N1")->trigger(); }));
        QCOMPARE(folder.settingsBytes(),
                 QByteArray("[Nastroyki]\r\nSvora4ivat_zakritie=1\r\nprozra4=100\r\n"
                            "Maska=changed *\r\n"));
    }

    void failedWriteOnCloseIsReportedOnceAndTheProgramEnds() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        // A folder in the settings file's place makes every write fail.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Zelvor.ini")));
        QVERIFY(AsksToEnd(window.get(), [&] { window->close(); }));
        QCOMPARE(env.messages.shown.size(), size_t(1));
        QCOMPARE(env.messages.shown[0].kind, MessageKind::StandardError);
        QCOMPARE(env.messages.shown[0].text,
                 QStringLiteral("Unable to write to ") +
                     QDir::toNativeSeparators(folder.file(QStringLiteral("Zelvor.ini"))) +
                     QStringLiteral(".\n") + FolderInTheWayReason() + QLatin1Char('.'));
    }

    void sessionEndKeepsMaskAndOpacity_data() {
        QTest::addColumn<bool>("hideOnClose");
        QTest::newRow("closing ends the program") << false;
        QTest::newRow("closing hides to the tray") << true;
    }
    void sessionEndKeepsMaskAndOpacity() {
        QFETCH(bool, hideOnClose);
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        Child<QCheckBox>(window.get(), "svora4_close")->setChecked(hideOnClose);
        const QByteArray before = folder.settingsBytes();
        Child<QSlider>(window.get(), "TB")->setValue(120);
        window->SessionEnding();
        // Hidden to the tray or not, the end of the session keeps the mask and the opacity.
        QVERIFY(folder.settingsBytes().startsWith(before));
        QVERIFY(folder.settingsBytes().contains("prozra4=120"));
        QVERIFY(folder.settingsBytes().contains("Maska=[img]*[/img]"));
    }

    void pressOnTheBodyMovesTheWindow_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("moves");
        QTest::newRow("smiley page's free area") << "TabSheet1"
                                                 << "TabSheet1" << true;
        QTest::newRow("status bar") << "TabSheet1"
                                    << "StatusBar" << true;
        QTest::newRow("smiley box") << "TabSheet1"
                                    << "JvScrollBox1" << false;
        QTest::newRow("settings group") << "TabSheet2"
                                        << "GroupBox1" << true;
        QTest::newRow("a label") << "TabSheet2"
                                 << "Label1" << false;
        QTest::newRow("about group") << "TabSheet3"
                                     << "GroupBox2" << true;
    }
    void pressOnTheBodyMovesTheWindow() {
        QFETCH(QString, page);
        QFETCH(QString, target);
        QFETCH(bool, moves);
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        window->show();
        Child<QTabWidget>(window.get(), "PageControl1")
            ->setCurrentWidget(window->findChild<QWidget*>(page));
        QWidget* widget = window->findChild<QWidget*>(target);
        QVERIFY(widget);
        // A viewport's free corner, or a point inside the widget's own free area.
        if (auto* box = qobject_cast<QAbstractScrollArea*>(widget)) widget = box->viewport();
        const QPoint at(widget->width() - 3, widget->height() - 3);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(Drag(window.get())->isArmed(), moves);
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(!Drag(window.get())->isArmed());
    }

    void trayClicksToggleTheWindow() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        // Started hidden, never shown: the first click shows it, and every click toggles.
        QVERIFY(!window->isVisible());
        QVERIFY(!Tray(window.get())->isApplicationVisible());
        window->ctClick();
        QVERIFY(window->isVisible());
        window->ctClick();
        QVERIFY(!window->isVisible());
        window->ctClick();
        QVERIFY(window->isVisible());
    }

    // The window's free area offers "Закрыть", which ends the program as the tray menu's does;
    // the smiley box and the controls keep their own menus.
    void freeAreaMenuEndsTheProgram() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const auto rightClickOn = [&](QWidget* widget) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    widget->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(widget, &event);
            auto* menu = window->findChild<QMenu*>(QStringLiteral("WindowMenu"));
            const bool shown = menu && menu->isVisible();
            if (menu) menu->hide();
            return shown;
        };
        QVERIFY(!rightClickOn(SmileBox(window.get())->viewport()));
        QVERIFY(!rightClickOn(Child<QComboBox>(window.get(), "CB")));
        QVERIFY(rightClickOn(Child<QWidget>(window.get(), "TabSheet1")));
        Child<QTabWidget>(window.get(), "PageControl1")
            ->setCurrentWidget(Child<QWidget>(window.get(), "TabSheet2"));
        QVERIFY(rightClickOn(Child<QWidget>(window.get(), "GroupBox1")));
        QVERIFY(!rightClickOn(Child<QWidget>(window.get(), "Button_obnov")));
        QVERIFY(AsksToEnd(window.get(),
                          [&] { Child<QAction>(window.get(), "WindowCloseAction")->trigger(); }));
    }

    void minimisingHidesToTray() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        window->show();
        window->showMinimized();
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(!Tray(window.get())->isApplicationVisible());
        window->ctClick();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }

    void fatalStartUpProblemsAreAResultAndNothingAfterThemRuns_data() {
        QTest::addColumn<QByteArray>("spisok");  // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file")
            << QByteArray()
            << QStringLiteral(
                   "Ошибка! Отсутствует файл \"spisok.txt\" содержащий категории смайлов.");
        QTest::newRow("trailing empty line")
            << QByteArray("\"a\"|\"first\"|\"x\"\r\n\r\n")
            << QStringLiteral("Не правильная структура файла \"spisok.txt\"\rПроверьте 2 строку.");
        QTest::newRow("line without a bar")
            << QByteArray("\"a\"|\"first\"|\"x\"\r\n\"b\" \"c\"\r\n\"d\"|\"e\"|\"f\"\r\n")
            << QStringLiteral("Не правильная структура файла \"spisok.txt\"\rПроверьте 2 строку.");
        QTest::newRow("missing folder of the first category")
            << QByteArray("\"a\"|\"nowhere\"|\"x\"\r\n\"b\"|\"first\"|\"y\"\r\n")
            << QStringLiteral(
                   "Папка \"nowhere\" не найдена!\rНеобходимо создать её и запустить "
                   "программу снова.");
    }
    void fatalStartUpProblemsAreAResultAndNothingAfterThemRuns() {
        QFETCH(QByteArray, spisok);
        QFETCH(QString, message);
        TestEnvironment env;
        ProgramFolder folder;
        folder.makeFolder("first");
        if (!spisok.isEmpty()) {
            QFile file(folder.file(QStringLiteral("spisok.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(spisok);
        }
        // Every step after the list would show that it ran: the tray's hint, the hide-on-close
        // box ticked from the file, the start-up update timer.
        folder.writeSettings("[Nastroyki]\r\nSvora4ivat_zakritie=1\r\nobnovlenie=1\r\n");
        TForm1 window(folder.path(), ServicesInPlace());
        QSignalSpy endRequests(&window, &TForm1::programEndRequested);
        QCOMPARE(window.Start(), TForm1::StartResult::MustEnd);
        QCOMPARE(env.messages.texts(), QStringList{message});
        QCOMPARE(env.messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(env.messages.shown[0].caption, QStringLiteral("Error"));
        // The result is the whole answer: the caller ends the program, nothing else asks to.
        QCOMPARE(endRequests.count(), 0);
        QVERIFY(TrayIconProbe::Icon(Tray(&window))->toolTip().isEmpty());
        QVERIFY(!Child<QCheckBox>(&window, "svora4_close")->isChecked());
        QVERIFY(!Child<QTimer>(&window, "Timer_obnovlenie")->isActive());
        QCOMPARE(folder.settingsBytes(),
                 QByteArray("[Nastroyki]\r\nSvora4ivat_zakritie=1\r\nobnovlenie=1\r\n"));
    }

    void aFolderGoneAtRunTimeAsksToEndOnceAfterItsMessage() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("Первая", "first", kAddress),
                                ProgramFolder::CategoryLine("Вторая", "second", kAddress)});
        folder.makeFolder("first");
        folder.makeFolder("second");
        auto window = OpenMainWindow(folder);
        QVERIFY(QDir(folder.file(QStringLiteral("im/second"))).removeRecursively());
        QSignalSpy endRequests(window.get(), &TForm1::programEndRequested);
        // Through the selector's own signal: the handler returns, and the request is what the
        // program's entry acts on.
        Child<QComboBox>(window.get(), "CB")->setCurrentIndex(1);
        QCOMPARE(endRequests.count(), 1);
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("Папка \"second\" не найдена!\rНеобходимо создать её "
                                            "и запустить программу снова.")});
    }

    void anEndRequestLetsNothingMoreRunUntilTheLoopReturns() {
        zelvor::app::EndAtOnce end;
        QStringList ran;
        // The handler that asks to end, and what was already waiting behind it when it ran.
        QMetaObject::invokeMethod(
            this,
            [&] {
                end.request();
                end.request();  // a second request changes nothing
                // A loop that a handler starts from now on returns at once rather than wait.
                QEventLoop nested;
                nested.exec();
                ran << QStringLiteral("handler returned");
            },
            Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            this, [&] { ran << QStringLiteral("queued call"); }, Qt::QueuedConnection);
        QTimer due;
        due.setSingleShot(true);
        connect(&due, &QTimer::timeout, this, [&] { ran << QStringLiteral("timer"); });
        due.start(0);
        // Should the request not end the loop, the test fails rather than wait for ever.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(end.requested());
        QCOMPARE(ran, QStringList{QStringLiteral("handler returned")});
        // What was held back is not to run once the test goes on.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    }

    void emptyListIsReportedAndTheProgramGoesOn() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({});
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("Ошибка! Список смайлов пуст.")});
        QCOMPARE(Child<QComboBox>(window.get(), "CB")->count(), 0);
        QVERIFY(TrayIconProbe::IsShown(Tray(window.get())));
    }

    void moreThan256CategoriesAllReachTheSelector() {
        TestEnvironment env;
        ProgramFolder folder;
        std::vector<std::string> lines;
        for (int i = 0; i < 300; ++i) {
            const std::string name = "c" + std::to_string(i);
            lines.push_back(ProgramFolder::CategoryLine(name, name, kAddress));
            folder.makeFolder(name);
        }
        folder.addGif("c299", QStringLiteral("last.gif"));
        folder.writeCategories(lines);
        auto window = OpenMainWindow(folder);
        auto* cb = Child<QComboBox>(window.get(), "CB");
        QCOMPARE(cb->count(), 300);
        cb->setCurrentIndex(299);
        QCOMPARE(CurrentCategory(window), 299);
        QCOMPARE(SmileFiles(window), QStringList{QStringLiteral("last.gif")});
    }

    void errorInsideStartupSkipsTheRemainingSteps() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        folder.writeSettings(
            "[Nastroyki]\r\ncvet=zz0000\r\nSvora4ivat_zakritie=1\r\nprozra4=100\r\n");
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("'$zz' is not a valid integer value.")});
        QCOMPARE(env.messages.shown[0].kind, MessageKind::StandardError);
        QCOMPARE(env.messages.shown[0].caption, QStringLiteral("Zelvor"));
        // Steps before the panel ran; the ones after it did not.
        QCOMPARE(window->windowOpacity(), 100 / 255.0);
        QVERIFY(Settings(window.get())->MinimizeOnClose());
        QVERIFY(!Child<QCheckBox>(window.get(), "svora4_close")->isChecked());
    }

    void hideOnCloseBoxWritesTheSetting() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        Child<QCheckBox>(window.get(), "svora4_close")->click();
        QVERIFY(Settings(window.get())->MinimizeOnClose());
        QVERIFY(folder.settingsBytes().contains("Svora4ivat_zakritie=1"));
        Child<QCheckBox>(window.get(), "svora4_close")->click();
        QVERIFY(!Settings(window.get())->MinimizeOnClose());
        QVERIFY(folder.settingsBytes().contains("Svora4ivat_zakritie=0"));
    }

    void withoutTempTheSystemsTemporaryFolderIsUsed() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        // The system's temporary folder, in a place of the test's own.
        QTemporaryDir system;
        const QByteArray variable = SystemTempVariable();
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        const QByteArray saved = qgetenv(variable.constData());
        qputenv(variable.constData(), QDir::toNativeSeparators(system.path()).toUtf8());
        qunsetenv("TEMP");
        auto window = OpenMainWindow(folder);
        if (wasSet) {
            qputenv(variable.constData(), saved);
        } else {
            qunsetenv(variable.constData());
        }
        QCOMPARE(UpdateChecksProbe::TempDir(Updates(window.get())),
                 ProgramTempFolderIn(system.path()));
    }

    // The copy of the update answer is kept in the private folder the system gives, or nowhere
    // when it can give none.
    void theUpdateCopyGoesToThePrivateFolder_data() {
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("a private folder") << true;
        QTest::newRow("no safe folder") << false;
    }
    void theUpdateCopyGoesToThePrivateFolder() {
        QFETCH(bool, folderThere);
        TestEnvironment env;
        QTemporaryDir own;
        const QString answer = folderThere ? own.path() + QLatin1Char('/') : QString();
        env.services.privateFolder.answer = answer;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        QCOMPARE(UpdateChecksProbe::TempDir(Updates(window.get())), answer);
        QCOMPARE(UpdateChecksProbe::UpdateTempName(Updates(window.get())),
                 QStringLiteral("fghDg6nbx9gSA.tmp"));
    }

    // The settings file is given its hidden attribute as the last step of a start-up that went
    // through; a start-up that must end stops before it.
    void theSettingsFileIsHiddenOnceTheStartUpIsThrough_data() {
        QTest::addColumn<bool>("withList");
        QTest::newRow("through") << true;
        QTest::newRow("no category list") << false;
    }
    void theSettingsFileIsHiddenOnceTheStartUpIsThrough() {
        QFETCH(bool, withList);
        TestEnvironment env;
        ProgramFolder folder;
        if (withList) folder.writeOneCategory();
        TForm1::StartResult result{};
        auto window = OpenMainWindow(folder, &result);
        QCOMPARE(result, withList ? TForm1::StartResult::Running : TForm1::StartResult::MustEnd);
        const QStringList& hidden = env.services.attributes.hidden;
        if (!withList) {
            QVERIFY(hidden.isEmpty());
            return;
        }
        QCOMPARE(hidden.size(), 1);
        QCOMPARE(QFileInfo(hidden[0]), QFileInfo(folder.file(QStringLiteral("Zelvor.ini"))));
    }

    void theWindowsIconComesOnceTheWindowStands_data() {
        QTest::addColumn<bool>("withTray");
        QTest::newRow("shown") << true;
        QTest::newRow("started minimised, no tray") << false;
    }
    void theWindowsIconComesOnceTheWindowStands() {
        QFETCH(bool, withTray);
        TestEnvironment env;
        env.tray.setAvailable(withTray);
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        QCoreApplication::processEvents();
        // Nothing is read for it before the window is shown.
        QVERIFY(window->windowIcon().isNull());
        if (withTray) {
            window->show();
        } else {
            window->StartHidden();
        }
        QTRY_COMPARE(window->windowIcon().availableSizes().size(), 8);
        QCOMPARE(window->windowIcon().pixmap(QSize(48, 48)).size(), QSize(48, 48));
    }

    void startupStateAndAboutTexts() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeOneCategory();
        folder.writeSettings("[Nastroyki]\r\nanimaciya=2\r\nobnovlenie=-1\r\n");
        auto window = OpenMainWindow(folder);
        QVERIFY(Settings(window.get())->AnimateSmiles());
        QVERIFY(Settings(window.get())->CheckUpdates());
        QVERIFY(Child<QCheckBox>(window.get(), "animaciya")->isChecked());
        QVERIFY(Child<QCheckBox>(window.get(), "obnovlen")->isChecked());
        QCOMPARE(UpdateChecksProbe::UpdateTempName(Updates(window.get())),
                 QStringLiteral("fghDg6nbx9gSA.tmp"));
        // The user's own folder inside "TEMP".
        QCOMPARE(UpdateChecksProbe::TempDir(Updates(window.get())),
                 ProgramTempFolderIn(qEnvironmentVariable("TEMP")));
        QVERIFY(!Catalog(window.get())->CategoryAdded());
        auto* updateTimer = Child<QTimer>(window.get(), "Timer_obnovlenie");
        QVERIFY(updateTimer->isActive());
        QCOMPARE(updateTimer->interval(), 4000);
        // The about page's texts are there when the page is shown.
        Child<QTabWidget>(window.get(), "PageControl1")
            ->setCurrentWidget(Child<QWidget>(window.get(), "TabSheet3"));
        QCOMPARE(Child<QLabel>(window.get(), "Label7")->text(),
                 QStringLiteral("Версия: 1.3.4.0 (12.04.08)"));
        QCOMPARE(Child<QLineEdit>(window.get(), "EditMaska")->toolTip(),
                 QStringLiteral("Символ \"*\" будет являться адресом до смайла"));
    }
};

// Supplies a main function that creates the application object, which must exist before any
// widget, and then runs the slots. The class is declared in a .cpp file, so its generated moc code
// has to be included after it.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
