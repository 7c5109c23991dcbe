// The settings page's colour, switches and mask field, and the about page's links and help.
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

#include "PanelProbe.h"
#include "UiTestSupport.h"
#include "WindowProbe.h"
#include "platform/ColorDialog.h"
#include "platform/DesktopOpener.h"
#include "widgets/ScrollBox.h"

using namespace zelvor::testing;
using zelvor::platform::MessageKind;

namespace {

// The notice expected after a mouse release on the animation switch; the updates switch is written
// without one.
const QString kRestart =
    QStringLiteral("Для вступления изменений в силу, необходимо перезапустить программу.");

// Writes two categories whose folders exist but hold no pictures: the window opens without a
// message, and choosing index 1 in the combo box makes the panel anew without any further setup.
void OneCategory(ProgramFolder& folder) {
    folder.writeCategories(
        {ProgramFolder::CategoryLine("Первая", "first", "http://127.0.0.1/im/first/"),
         ProgramFolder::CategoryLine("Вторая", "second", "http://127.0.0.1/im/second/")});
    folder.makeFolder("first");
    folder.makeFolder("second");
}

// The window shown on one of its pages, so that mouse and keys reach its controls.
std::unique_ptr<TForm1> ShownOnPage(const ProgramFolder& folder, const char* page) {
    auto window = OpenMainWindow(folder);
    // A null window is handed to the caller as it is, as show() and the lookups below need a real
    // one.
    if (!window) return window;
    window->show();
    window->activateWindow();
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentWidget(window->findChild<QWidget*>(QString::fromLatin1(page)));
    return window;
}

}  // namespace

// Each test drives the window against a folder of its own and the fake services in
// TestEnvironment: it sets their answers, works a control, then reads the settings file, the
// messages and what the fakes recorded. The environment is made first, then the folder, then the
// window; being locals, they go in reverse, so the window is gone before what it uses.
class SettingsAboutTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and each of its data rows, so the watch for
    // warnings is renewed for every case.
    void init() { FailOnUnexpectedWarnings(); }

    void colourChoice_data() {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QColor>("boxAfter");
        QTest::addColumn<QByteArray>("written");  // empty: nothing written
        // The colour the settings report when there is no settings file; colourChoice checks it as
        // e2e2e2 after the rows that write nothing.
        const QColor stored(0xE2, 0xE2, 0xE2);
        const QColor before(Qt::black);
        QTest::newRow("the stored colour repaints and writes nothing")
            << true << stored << stored << QByteArray();
        QTest::newRow("a new colour is written as six upper-case digits")
            << true << QColor(0x12, 0xAB, 0xCD) << QColor(0x12, 0xAB, 0xCD)
            << QByteArray("cvet=12ABCD");
        // Black is what the test paints the box with beforehand, so black left in place shows that
        // Cancel did not repaint.
        QTest::newRow("cancel changes nothing")
            << false << QColor(0x12, 0xAB, 0xCD) << before << QByteArray();
    }
    void colourChoice() {
        QFETCH(bool, accepted);
        QFETCH(QColor, chosen);
        QFETCH(QColor, boxAfter);
        QFETCH(QByteArray, written);
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        auto window = OpenMainWindow(folder);
        // Something else on the box shows whether the choice repainted it.
        SmileBox(window)->setBoxColour(Qt::black);
        ColourAnswers& answers = env.services.colours;
        answers.next = {accepted, chosen};
        Child<QPushButton>(window.get(), "Button_cvet")->click();
        QCOMPARE(answers.openedWith.size(), size_t(1));
        QCOMPARE(SmileBox(window)->boxColour(), boxAfter);
        if (written.isEmpty()) {
            // No settings file is made at all, rather than one holding the old colour.
            QVERIFY2(!folder.hasSettings(), folder.settingsBytes().constData());
            QCOMPARE(Settings(window.get())->BackColorHex(), QStringLiteral("e2e2e2"));
            return;
        }
        // The whole file is compared, so that a choice which also wrote other keys would fail.
        QCOMPARE(folder.settingsBytes(), "[Nastroyki]\r\n" + written + "\r\n");
        // mid(5) cuts off "cvet=", leaving 12ABCD: the settings in memory must hold the new value
        // too, not just the file.
        QCOMPARE(Settings(window.get())->BackColorHex(), QString::fromLatin1(written.mid(5)));
        // The next panel is painted in the new colour.
        Child<QComboBox>(window.get(), "CB")->setCurrentIndex(1);
        QCOMPARE(SmileBox(window)->boxColour(), chosen);
        QVERIFY(env.messages.shown.empty());
    }

    void aStoredColourThatCannotBeReadIsReplacedByTheChoice() {
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        // The bad value is reported once, as the window opens. The choice then replaces it without
        // a second message, and the zero red part is still written as two digits: 0080FF.
        folder.writeSettings("[Nastroyki]\r\ncvet=zz\r\n");
        auto window = OpenMainWindow(folder);
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("'$zz' is not a valid integer value.")});
        ColourAnswers& answers = env.services.colours;
        answers.next = {true, QColor(0, 0x80, 0xFF)};
        Child<QPushButton>(window.get(), "Button_cvet")->click();
        QCOMPARE(env.messages.shown.size(), size_t(1));
        QCOMPARE(folder.settingsBytes(), QByteArray("[Nastroyki]\r\ncvet=0080FF\r\n"));
    }

    // The real dialog, answered by a timer that always closes it.
    void theDialogOpensWithTheColourItLastShowed() {
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        // A stored blue differs from the white the first opening is expected to show, so the two
        // cannot be mixed up.
        folder.writeSettings("[Nastroyki]\r\ncvet=0000FF\r\n");
        auto window = OpenMainWindow(folder);
        auto* button = Child<QPushButton>(window.get(), "Button_cvet");

        struct Opening {
            QColor setTo;
            bool accept;
        };
        std::vector<QColor> openedWith;
        const auto open = [&](Opening opening) {
            // The timer is set before the click, because click() does not return until the dialog
            // closes: the timer fires in the dialog's own event loop and answers it from there.
            QTimer::singleShot(0, [&openedWith, opening] {
                QWidget* modal = QApplication::activeModalWidget();
                auto* dialog = qobject_cast<QColorDialog*>(modal);
                // Where no colour dialog is up, an invalid colour is recorded and whatever is
                // modal is closed, so that the comparisons after the openings fail instead of the
                // click waiting without end.
                if (!dialog) {
                    openedWith.push_back(QColor());
                    if (modal) modal->close();
                    return;
                }
                openedWith.push_back(dialog->currentColor());
                QCOMPARE(dialog->objectName(), QStringLiteral("ColorDialog"));
                dialog->setCurrentColor(opening.setTo);
                opening.accept ? dialog->accept() : dialog->reject();
            });
            button->click();
        };
        const QColor first(0x10, 0x20, 0x30), second(0x40, 0x50, 0x60);
        // Accepted on first, then cancelled on second, then cancelled on first. The dialog opens
        // with white, first and second in turn, while the box and the file keep the one accepted
        // colour, 102030.
        open({first, true});
        open({second, false});
        open({first, false});
        QCOMPARE(openedWith.size(), size_t(3));
        // Not preset from the stored colour: the first opening shows the dialog's own default.
        QCOMPARE(openedWith[0], QColor(Qt::white));
        QCOMPARE(openedWith[1], first);
        QCOMPARE(openedWith[2], second);  // kept after Cancel too
        QCOMPARE(folder.settingsBytes(), QByteArray("[Nastroyki]\r\ncvet=102030\r\n"));
        QCOMPARE(SmileBox(window)->boxColour(), first);
    }

    void mouseReleaseOnASwitchWritesItsState_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("message");
        const auto left = int(Qt::LeftButton), right = int(Qt::RightButton);
        QTest::newRow("animation ticked by a left click")
            << "animaciya"
            << "animaciya" << QByteArray("0") << left << true << true;
        QTest::newRow("animation unticked by a left click")
            << "animaciya"
            << "animaciya" << QByteArray("1") << left << false << true;
        // A stored 2 reads as ticked, and so does -1 below. A right click does not toggle the box,
        // yet its release writes the state, which turns either value into 1.
        QTest::newRow("animation: a right click writes the same value")
            << "animaciya"
            << "animaciya" << QByteArray("2") << right << true << true;
        QTest::newRow("updates ticked by a left click")
            << "obnovlen"
            << "obnovlenie" << QByteArray("0") << left << true << false;
        QTest::newRow("updates: a right click writes the same value")
            << "obnovlen"
            << "obnovlenie" << QByteArray("-1") << right << true << false;
    }
    void mouseReleaseOnASwitchWritesItsState() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(int, button);
        QFETCH(bool, ticked);
        QFETCH(bool, message);
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        folder.writeSettings("[Nastroyki]\r\n" + key.toLatin1() + "=" + stored + "\r\n");
        auto window = ShownOnPage(folder, "TabSheet2");
        // Taken before the click: a switch changes the file, and these values must be the same
        // afterwards.
        const bool animateAtStart = Settings(window.get())->AnimateSmiles();
        const bool updatesAtStart = Settings(window.get())->CheckUpdates();
        auto* check = Child<QCheckBox>(window.get(), box.toLatin1().constData());
        // Clicked near the left edge, where the box itself is: a check box ignores clicks on the
        // empty width to the right of its text.
        QTest::mouseClick(check, Qt::MouseButton(button), Qt::NoModifier, QPoint(8, 8));
        QCOMPARE(check->isChecked(), ticked);
        QCOMPARE(folder.settingsBytes(),
                 "[Nastroyki]\r\n" + key.toLatin1() + "=" + (ticked ? "1" : "0") + "\r\n");
        QCOMPARE(env.messages.texts(), message ? QStringList{kRestart} : QStringList{});
        if (message) QCOMPARE(env.messages.shown[0].kind, MessageKind::Plain);
        // The running program keeps what it read at start-up.
        QCOMPARE(Settings(window.get())->AnimateSmiles(), animateAtStart);
        QCOMPARE(Settings(window.get())->CheckUpdates(), updatesAtStart);
    }

    // A switch whose write fails, on a full disk or with a folder where the file goes, shows the
    // error and keeps its new state, and the file is left as it was. The release is seen by an
    // event filter, not a signal: a write that fails there must be shown as any handler's
    // error, not escape through Qt's event delivery.
    void aSwitchWhoseWriteFailsShowsTheErrorAndKeepsItsState_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("folderInTheWay");  // else the writer fails as on a full disk
        for (const auto& [box, name] :
             {std::pair{"animaciya", "animation"}, std::pair{"obnovlen", "updates"}}) {
            QTest::addRow("%s, a full disk", name) << QString::fromLatin1(box) << false;
            QTest::addRow("%s, a folder in the way", name) << QString::fromLatin1(box) << true;
        }
    }
    void aSwitchWhoseWriteFailsShowsTheErrorAndKeepsItsState() {
        QFETCH(QString, box);
        QFETCH(bool, folderInTheWay);
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        // The file is written beforehand in the full-disk case, so that the end of the test can
        // show it unchanged. With a folder in the way no file may stand under that name, or mkdir
        // would fail.
        if (!folderInTheWay) folder.writeSettings("[Nastroyki]\r\n");
        auto window = ShownOnPage(folder, "TabSheet2");
        // Both obstacles are put up after the window has opened, so that start-up meets neither
        // and the one message expected below comes from the click.
        if (folderInTheWay) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Zelvor.ini")));
        } else {
            env.services.files.failure = std::make_error_code(std::errc::no_space_on_device);
        }
        auto* check = Child<QCheckBox>(window.get(), box.toLatin1().constData());
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        QVERIFY(check->isChecked());
        QCOMPARE(env.messages.shown.size(), size_t(1));
        QCOMPARE(env.messages.shown[0].kind, MessageKind::StandardError);
        QVERIFY(env.messages.shown[0].text.startsWith(QStringLiteral("Unable to write to ")));
        if (folderInTheWay) {
            QVERIFY(QFileInfo(folder.file(QStringLiteral("Zelvor.ini"))).isDir());
        } else {
            QCOMPARE(folder.settingsBytes(), QByteArray("[Nastroyki]\r\n"));
        }
    }

    // Without a settings file both boxes start unticked, so one press of Space ticks them. Writing
    // and the restart notice hang on a mouse release, and a key brings neither.
    void keyboardTogglesASwitchWithoutWriting() {
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        auto window = ShownOnPage(folder, "TabSheet2");
        for (const char* name : {"animaciya", "obnovlen"}) {
            auto* check = Child<QCheckBox>(window.get(), name);
            check->setFocus();
            QTest::keyClick(check, Qt::Key_Space);
            QVERIFY2(check->isChecked(), name);
        }
        QVERIFY(!folder.hasSettings());
        QVERIFY(env.messages.shown.empty());
    }

    void pastedLinesKeepTheFirstLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        // The cursor stands at 5, just before the star, so the A goes in there. The lines after it
        // would otherwise form a section and a key of their own in the settings file.
        QTest::newRow("inside the text") << "[img]*[/img]" << 5 << "A\r\n[Nastroyki]\r\nprozra4=50"
                                         << "[img]A*[/img]";
        QTest::newRow("LF only, at the end") << "x" << 1 << "*\ny\nz"
                                             << "x*";
        // A bare carriage return counts as a line break too, and the first line before it is
        // empty: the text stays as it is.
        QTest::newRow("starting with a line break") << "ab" << 1 << "\rcd"
                                                    << "ab";
        QTest::newRow("one line") << "ab" << 2 << "cd"
                                  << "abcd";
    }
    void pastedLinesKeepTheFirstLine() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        auto window = ShownOnPage(folder, "TabSheet2");
        auto* mask = Child<QLineEdit>(window.get(), "EditMaska");
        mask->setText(text);
        mask->setFocus();
        mask->setCursorPosition(cursor);
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(mask, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(mask->text(), expected);

        // What is written on close is one well-formed entry.
        QVERIFY(AsksToEnd(window.get(), [&] { window->close(); }));
        // Closing writes the opacity beside the mask. It must be 255, not the 50 that the first
        // row's clipboard carries on its third line.
        QCOMPARE(folder.settingsBytes(),
                 "[Nastroyki]\r\nMaska=" + expected.toUtf8() + "\r\nprozra4=255\r\n");
    }

    void aMaskLongerThanTheFileGivesBackIsRefusedWithAHint_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("typed");  // pasted when longer than one character
        QTest::addColumn<bool>("taken");
        // The limit is 2047 characters in all: 1 + 2046 fits and 1 + 2047 does not, 2046 + 1 fits
        // and 2047 + 1 does not. A text that goes past it is refused whole, not cut to fit.
        QTest::newRow("a paste up to the limit") << 1 << QString(2046, QLatin1Char('a')) << true;
        QTest::newRow("a paste one past it") << 1 << QString(2047, QLatin1Char('a')) << false;
        QTest::newRow("a paste of 10 MB")
            << 10 << QString(10 * 1024 * 1024, QLatin1Char('a')) << false;
        QTest::newRow("a key at the limit") << 2047 << QStringLiteral("b") << false;
        QTest::newRow("a key below it") << 2046 << QStringLiteral("b") << true;
    }
    void aMaskLongerThanTheFileGivesBackIsRefusedWithAHint() {
        QFETCH(int, before);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        auto window = ShownOnPage(folder, "TabSheet2");
        auto* mask = Child<QLineEdit>(window.get(), "EditMaska");
        const QString start(before, QLatin1Char('*'));
        mask->setText(start);
        mask->setFocus();
        // The cursor goes to the end with nothing selected, so that the new text is added and
        // replaces none of the old.
        mask->end(false);
        // One character is typed as a key and anything longer is pasted, as the limit must hold on
        // both ways in.
        if (typed.size() == 1) {
            QTest::keyClicks(mask, typed);
        } else {
            QApplication::clipboard()->setText(typed);
            QTest::keyClick(mask, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(mask->text(), taken ? start + typed : start);
        const QString hint = QStringLiteral(
            "Маска не может быть длиннее 2047 символов: более длинная не сохранится.");
        // One comparison covers both outcomes: the hint must be up when the text was refused and
        // must not be when it was taken.
        QCOMPARE(QToolTip::isVisible() && QToolTip::text() == hint, !taken);
        // The tip goes after a delay; the next case must not see this one's.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());

        // What is kept is what the next start reads.
        QVERIFY(AsksToEnd(window.get(), [&] { window->close(); }));
        // Opened on the same folder after the close, so the text has gone out to the settings file
        // and back. For the longest accepted mask, all 2047 characters must return.
        auto again = OpenMainWindow(folder);
        QCOMPARE(Child<QLineEdit>(again.get(), "EditMaska")->text(), mask->text());
    }

    // Three states of one path are tried in turn: nothing there, a folder, and an empty file. The
    // first two give a message and open nothing; the third opens the file and adds no message, so
    // the message counts go 1, 2, 2.
    void helpOpensTheFileBesideTheProgram() {
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        auto window = ShownOnPage(folder, "TabSheet3");
        RecordingOpener& opener = env.services.opener;
        auto* help = Child<QPushButton>(window.get(), "JvXPButton2");
        const QString path = QDir::toNativeSeparators(folder.file(QStringLiteral("Help.chm")));

        help->click();
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("Файл помощи \"%1\" не найден.").arg(path)});
        QCOMPARE(env.messages.shown[0].kind, MessageKind::Error);
        QVERIFY(opener.opened.empty());

        // A folder of that name is not a help file either.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Help.chm")));
        help->click();
        QCOMPARE(env.messages.shown.size(), size_t(2));
        QVERIFY(QDir(folder.path()).rmdir(QStringLiteral("Help.chm")));

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        help->click();
        QCOMPARE(env.messages.shown.size(), size_t(2));
        QCOMPARE(opener.opened.size(), size_t(1));
        QCOMPARE(opener.opened[0], QUrl::fromLocalFile(path));
        // The URL gives the path back with forward slashes, so the expected path is converted to
        // them before comparing.
        QCOMPARE(opener.opened[0].toLocalFile(), QDir::fromNativeSeparators(path));
    }

    // The autostart box shows what the session's entry says. A start with the entry on writes it
    // again (ticking the box runs its handler), so that it starts the program as it is now; a
    // click writes or removes it with the program's own command. An entry only an administrator
    // may remove is told of, and a refusal is shown as an error; either way the box keeps the
    // user's choice.
    void autostartBoxFollowsTheEntry_data() {
        QTest::addColumn<bool>("onAtStart");
        QTest::addColumn<QString>("kept");     // where an entry stays; empty: none does
        QTest::addColumn<QString>("refusal");  // what the write throws; empty: nothing
        QTest::addColumn<QString>("message");  // empty: none
        const QString machine =
            QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
        QTest::newRow("off, ticked") << false << QString() << QString() << QString();
        QTest::newRow("on, unticked") << true << QString() << QString() << QString();
        QTest::newRow("the machine's entry stays")
            << true << machine << QString()
            << QStringLiteral(
                   "Автозагрузка программы для всех пользователей компьютера записана "
                   "в %1, и убрать её оттуда может только администратор: программа "
                   "по-прежнему будет запускаться вместе с Windows.")
                   .arg(machine);
        // The write throws the text without a full stop, and the message shows it with one.
        QTest::newRow("refused") << false << QString()
                                 << QStringLiteral("Failed to set data for 'Zelvor'")
                                 << QStringLiteral("Failed to set data for 'Zelvor'.");
    }
    void autostartBoxFollowsTheEntry() {
        QFETCH(bool, onAtStart);
        QFETCH(QString, kept);
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        TestEnvironment env;
        FakeAutostart& autostart = env.services.autostart;
        autostart.on = onAtStart;
        const QString program = QStringLiteral("/opt/Zelvor 2/zelvor");
        // The path holds a space and must reach the fake as it is, in one piece and unquoted.
        env.services.environment.program = program;
        ProgramFolder folder;
        OneCategory(folder);
        auto window = ShownOnPage(folder, "TabSheet2");
        auto* box = Child<QCheckBox>(window.get(), "a_z");
        QCOMPARE(box->isChecked(), onAtStart);
        // A start with the entry on has already made one write, and one with it off has made none;
        // the counts after the click build on this, 2 or 1.
        QCOMPARE(autostart.sets.size(), size_t(onAtStart ? 1 : 0));
        if (onAtStart) {
            QVERIFY(autostart.sets[0].on);
            QCOMPARE(autostart.sets[0].executablePath, program);
        }
        QVERIFY(env.messages.shown.empty());

        // Set after the window has opened, so that the write made at start-up succeeds and the
        // click's write alone meets the obstacle.
        if (!kept.isEmpty()) autostart.kept = kept;
        if (!refusal.isEmpty()) autostart.refusal = refusal;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        QCOMPARE(box->isChecked(), !onAtStart);
        // A refused write is counted as well: the refused row starts with the entry off, so its
        // single record is the one that threw.
        QCOMPARE(autostart.sets.size(), size_t(onAtStart ? 2 : 1));
        QCOMPARE(autostart.sets.back().on, !onAtStart);
        QCOMPARE(autostart.sets.back().executablePath, program);
        QCOMPARE(env.messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(env.messages.shown[0].kind,
                     refusal.isEmpty() ? MessageKind::Information : MessageKind::StandardError);
        }
    }

    void linksOpenTheirAddresses_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("address");  // empty: nothing opens
        QTest::newRow("program site") << "Label16" << int(Qt::LeftButton) << "http://site.test";
        QTest::newRow("smiley source")
            << "Label14" << int(Qt::LeftButton) << "http://site.test/im/";
        QTest::newRow("right button") << "Label16" << int(Qt::RightButton) << QString();
    }
    void linksOpenTheirAddresses() {
        QFETCH(QString, label);
        QFETCH(int, button);
        QFETCH(QString, address);
        TestEnvironment env;
        // Set before the window is made, as its labels show addresses built on this one. The slash
        // at its end does not appear in the program site's address, while the smiley source's goes
        // on with /im/.
        qputenv("ZELVOR_SITE", "http://site.test/");
        // Runs however the test is left, a failed check included, so the variable does not reach
        // the next case.
        const auto restore = qScopeGuard([] { qunsetenv("ZELVOR_SITE"); });
        ProgramFolder folder;
        OneCategory(folder);
        auto window = ShownOnPage(folder, "TabSheet3");
        RecordingOpener& opener = env.services.opener;
        auto* link = Child<QLabel>(window.get(), label.toLatin1().constData());
        QTest::mouseClick(link, Qt::MouseButton(button), Qt::NoModifier, QPoint(3, 3));
        if (address.isEmpty()) {
            QVERIFY(opener.opened.empty());
            return;
        }
        QCOMPARE(link->text(), address);
        QCOMPARE(opener.opened.size(), size_t(1));
        QCOMPARE(opener.opened[0], QUrl(address));
    }
};

QTEST_MAIN(SettingsAboutTest)
#include "tst_settings_about.moc"
