// The global shortcut on the window's side, with a fake desktop: what "Zelvor.ini" asks for
// at start-up, what its settings window says for each answer of the desktop, a change there
// taking effect and being kept in its own section, and the press reaching the program.
#include <QAction>
#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <system_error>

#include "PopupShortcut.h"
#include "UiTestSupport.h"
#include "forms/Klavisha.h"

using namespace zelvor::testing;
using Status = zelvor::platform::GlobalShortcut::Status;

namespace {

// The command offered as a way around when the desktop gives no shortcut. It has to be in the text
// for a problem and absent otherwise.
const QString kHint = QStringLiteral("«zelvor --popup»");
// Two settings that have nothing to do with the shortcut. The tests compare the file byte for byte
// with this text at its head, so saving the shortcut may not reorder, rewrite or drop what stands
// here, line ends included.
const QByteArray kSettings = "[Nastroyki]\r\nMaska=[b]*[/b]\r\nprozra4=200\r\n";

// The settings window of the shown main window, opened as the tray menu opens it.
TForm_Klavisha* OpenShortcutWindow(TForm1* window) {
    // The window is looked up among the main window's children by object name, so a second call
    // finds the same one if the program keeps it, which a test below checks.
    Child<QAction>(window, "ShortcutSettingsAction")->trigger();
    auto* form = window->findChild<TForm_Klavisha*>(QStringLiteral("TForm_Klavisha"));
    if (!form || !form->isVisible())
        QTest::qFail("the shortcut window did not open", __FILE__, __LINE__);
    // qFail() marks the test as failed but does not leave the function, so the pointer is returned
    // even then. QFAIL cannot be used here, as it returns without a value.
    return form;
}

QString StatusText(TForm_Klavisha* form) {
    return Child<QLabel>(form, "Klavisha_sostoyanie")->text();
}

}  // namespace

class GlobalShortcutTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void theFileDecidesWhatIsRegisteredAtStart_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QKeySequence>("registered");
        QTest::addColumn<QString>("said");
        // No section at all means on, with the default combination.
        QTest::newRow("none: the default")
            << QByteArray() << QKeySequence("Ctrl+Alt+Z")
            << "Сочетание клавиш Ctrl+Alt+Z открывает панель смайликов.";
        // The switch is not in this section, and a missing switch counts as on.
        QTest::newRow("another") << QByteArray("[Klavisha]\r\nSochetanie=Ctrl+Shift+F7\r\n")
                                 << QKeySequence("Ctrl+Shift+F7")
                                 << "Сочетание клавиш Ctrl+Shift+F7 открывает панель смайликов.";
        // The combination is kept in the file while the switch is off; it is just not registered.
        QTest::newRow("off") << QByteArray(
                                    "[Klavisha]\r\nVklyuchena=0\r\nSochetanie=Ctrl+Alt+Z\r\n")
                             << QKeySequence() << "Сочетание клавиш выключено.";
        // An empty value is not a missing one: it stands for "no combination" and does not fall
        // back to the default.
        QTest::newRow("cleared") << QByteArray("[Klavisha]\r\nSochetanie=\r\n") << QKeySequence()
                                 << "Сочетание клавиш не задано.";
        // A value that is there but cannot be understood does not fall back to the default either.
        // It is quoted in the message in readable letters, so the user can find it in the file.
        QTest::newRow("unreadable")
            << QByteArray("[Klavisha]\r\nSochetanie=Ctrl+\xcd\xe5\xf7\xf2\xee\r\n")
            << QKeySequence()
            << "Сочетание клавиш «Ctrl+Нечто» в файле «Zelvor.ini» не распознано. ";
    }
    void theFileDecidesWhatIsRegisteredAtStart() {
        QFETCH(QByteArray, section);
        QFETCH(QKeySequence, registered);
        QFETCH(QString, said);
        ShownMainWindow shown([&](ProgramFolder& folder) {
            folder.writeOneCategory();
            folder.writeSettings(kSettings + section);
        });
        QVERIFY(shown.window);
        // Exactly one entry in all the rows. "Off", "cleared" and "unreadable" still make the
        // call, with an empty sequence, so a list of size 0 would be a failure.
        QCOMPARE(shown.env.services.shortcut.registered, QList<QKeySequence>{registered});
        // Just the beginning is compared, as some of the texts go on with advice after the
        // sentence given in the row.
        QVERIFY2(StatusText(OpenShortcutWindow(shown.window.get())).startsWith(said),
                 qPrintable(StatusText(OpenShortcutWindow(shown.window.get()))));
    }

    void everyAnswerOfTheDesktopIsSaidWithTheWayAround_data() {
        QTest::addColumn<Status>("answer");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("said");
        // Tells whether the hint with the command has to follow. Waiting is not a problem: the
        // desktop may still agree.
        QTest::addColumn<bool>("problem");
        QTest::newRow("active") << Status::Active << QString()
                                << "Сочетание клавиш Ctrl+Alt+Z открывает панель смайликов."
                                << false;
        QTest::newRow("waiting")
            << Status::Waiting << QString()
            << "Сочетание клавиш Ctrl+Alt+Z назначается: ждём ответа рабочего стола…" << false;
        QTest::newRow("taken") << Status::Taken << QString()
                               << "Сочетание клавиш Ctrl+Alt+Z уже занято другой программой. "
                               << true;
        QTest::newRow("refused, in the desktop's words")
            << Status::Refused << QStringLiteral("cancelled")
            << "Сочетание клавиш Ctrl+Alt+Z назначить не удалось (cancelled). " << true;
        QTest::newRow("unsupported")
            << Status::Unsupported << QString()
            << "Этот рабочий стол не даёт программам назначать свои сочетания клавиш. " << true;
    }
    void everyAnswerOfTheDesktopIsSaidWithTheWayAround() {
        QFETCH(Status, answer);
        QFETCH(QString, detail);
        QFETCH(QString, said);
        QFETCH(bool, problem);
        TestEnvironment env;
        // The answer has to be ready before the window opens, because the window registers its
        // shortcut at start-up.
        env.services.shortcut.answer = answer;
        env.services.shortcut.answerDetail = detail;
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        window->show();
        const QString text = StatusText(OpenShortcutWindow(window.get()));
        QVERIFY2(text.startsWith(said), qPrintable(text));
        // Works both ways: the hint is required when there is a problem, and forbidden when the
        // shortcut works or is still awaited.
        QCOMPARE(text.contains(kHint), problem);
        // Nothing of it is a message box: the program goes on as it was.
        QVERIFY(env.messages.shown.empty());
    }

    void aChangeInTheWindowTakesEffectAtOnceAndIsKeptInItsOwnSection() {
        ShownMainWindow shown([](ProgramFolder& folder) {
            folder.writeOneCategory();
            folder.writeSettings(kSettings);
        });
        QVERIFY(shown.window);
        FakeGlobalShortcut& shortcut = shown.env.services.shortcut;
        TForm_Klavisha* form = OpenShortcutWindow(shown.window.get());
        auto* edit = Child<QKeySequenceEdit>(form, "Klavisha_edit");
        auto* on = Child<QCheckBox>(form, "Klavisha_vkl");
        // The file has no section of its own for the shortcut, so the window opens with the
        // defaults: switched on, Ctrl+Alt+Z.
        QVERIFY(on->isChecked());
        QCOMPARE(edit->keySequence(), QKeySequence("Ctrl+Alt+Z"));

        // A combination pressed in the field is taken a moment after the last key.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
        // The first entry is the registration at start-up, so the new one makes two.
        // QKeySequenceEdit waits a moment for further keys before it reports the end of editing,
        // hence the wait.
        QTRY_COMPARE(shortcut.registered.size(), 2);
        QCOMPARE(shortcut.registered.last(), QKeySequence("Ctrl+Alt+X"));
        // The new section goes after the old text, with both keys written out, though just the
        // combination was changed.
        QCOMPARE(shown.folder.settingsBytes(),
                 kSettings + "[Klavisha]\r\nVklyuchena=1\r\nSochetanie=Ctrl+Alt+X\r\n");

        // Off lets it go; on again takes it back; "По умолчанию" gives the default.
        QTest::mouseClick(on, Qt::LeftButton);
        // Switching off is one more registration, of an empty sequence. The file keeps Ctrl+Alt+X
        // beside the 0, which is how switching on again can bring it back.
        QCOMPARE(shortcut.registered.last(), QKeySequence());
        QVERIFY(!edit->isEnabled());
        QCOMPARE(StatusText(form), QStringLiteral("Сочетание клавиш выключено."));
        QVERIFY(shown.folder.settingsBytes().endsWith("Vklyuchena=0\r\nSochetanie=Ctrl+Alt+X\r\n"));
        QTest::mouseClick(on, Qt::LeftButton);
        QCOMPARE(shortcut.registered.last(), QKeySequence("Ctrl+Alt+X"));
        QTest::mouseClick(Child<QPushButton>(form, "Button_Umol4anie"), Qt::LeftButton);
        QCOMPARE(shortcut.registered.last(), QKeySequence("Ctrl+Alt+Z"));
        // Start-up, Ctrl+Alt+X, off, Ctrl+Alt+X again and the default make five: one registration
        // for each change and none repeated.
        QCOMPARE(shortcut.registered.size(), 5);
        QCOMPARE(shown.folder.settingsBytes(),
                 kSettings + "[Klavisha]\r\nVklyuchena=1\r\nSochetanie=Ctrl+Alt+Z\r\n");

        // A second choice of the menu item brings the same window forward.
        QCOMPARE(OpenShortcutWindow(shown.window.get()), form);
    }

    // A key that everything types is no global shortcut; nothing recorded changes nothing.
    void aCombinationFitForEverywhereIsNeeded_data() {
        QTest::addColumn<QKeyCombination>("pressed");
        QTest::addColumn<QKeySequence>("registered");
        // An empty sequence in the second column means that the combination is refused. Shift does
        // not help a letter, as it is how capitals are typed, while a function key passes with no
        // modifier at all.
        QTest::newRow("a letter") << QKeyCombination(Qt::Key_Q) << QKeySequence();
        QTest::newRow("shift and a letter")
            << QKeyCombination(Qt::ShiftModifier, Qt::Key_Q) << QKeySequence();
        QTest::newRow("escape") << QKeyCombination(Qt::Key_Escape) << QKeySequence();
        QTest::newRow("a function key") << QKeyCombination(Qt::Key_F8) << QKeySequence("F8");
        QTest::newRow("the Windows key and a letter")
            << QKeyCombination(Qt::MetaModifier, Qt::Key_Q) << QKeySequence("Meta+Q");
    }
    void aCombinationFitForEverywhereIsNeeded() {
        QFETCH(QKeyCombination, pressed);
        QFETCH(QKeySequence, registered);
        ShownMainWindow shown([](ProgramFolder& folder) { folder.writeOneCategory(); });
        QVERIFY(shown.window);
        FakeGlobalShortcut& shortcut = shown.env.services.shortcut;
        TForm_Klavisha* form = OpenShortcutWindow(shown.window.get());
        auto* edit = Child<QKeySequenceEdit>(form, "Klavisha_edit");
        // Setting the sequence from code does not end the editing, so the signal is sent by hand.
        // This also spares the test the field's pause after the last key.
        edit->setKeySequence(QKeySequence(pressed));
        emit edit->editingFinished();
        if (registered.isEmpty()) {
            // The one entry is from start-up: a refused combination does not reach the desktop,
            // and the field goes back to the one in force.
            QCOMPARE(shortcut.registered.size(), 1);
            QCOMPARE(edit->keySequence(), QKeySequence("Ctrl+Alt+Z"));
            QVERIFY2(StatusText(form).contains(QStringLiteral("не подходит")),
                     qPrintable(StatusText(form)));
            // Refusing must not write the section. The file may not exist at all here, as this
            // test does not create one, so that is asked before its bytes are read.
            QVERIFY(!shown.folder.hasSettings() ||
                    !shown.folder.settingsBytes().contains("[Klavisha]"));
        } else {
            QCOMPARE(shortcut.registered.last(), registered);
        }
        // Nothing recorded (the field left with only modifiers down) keeps what there is.
        const qsizetype before = shortcut.registered.size();
        edit->setKeySequence(QKeySequence());
        emit edit->editingFinished();
        // The count is taken after the row's own change, so this holds for refused and accepted
        // combinations alike. The field is filled again and does not stay blank.
        QCOMPARE(shortcut.registered.size(), before);
        QVERIFY(!edit->keySequence().isEmpty());
    }

    void aFileThatCannotBeWrittenLosesNothingAndSaysSo() {
        ShownMainWindow shown([](ProgramFolder& folder) {
            folder.writeOneCategory();
            folder.writeSettings(kSettings);
        });
        QVERIFY(shown.window);
        TForm_Klavisha* form = OpenShortcutWindow(shown.window.get());
        // Set once the window is open, so that start-up goes as usual and the failure meets the
        // save that the click asks for.
        shown.env.services.files.failure = std::make_error_code(std::errc::no_space_on_device);
        QTest::mouseClick(Child<QCheckBox>(form, "Klavisha_vkl"), Qt::LeftButton);
        // The error is shown; what is registered and what the file holds stay as they were.
        QCOMPARE(shown.env.messages.shown.size(), 1);
        // Still just the start-up entry, not an "off" followed by a return to the old combination.
        // The change must therefore not be registered unless it has been saved.
        QCOMPARE(shown.env.services.shortcut.registered,
                 QList<QKeySequence>{QKeySequence("Ctrl+Alt+Z")});
        QCOMPARE(shown.folder.settingsBytes(), kSettings);
        // The click had cleared the box; it is ticked again so that it agrees with the file and
        // the desktop.
        QVERIFY(Child<QCheckBox>(form, "Klavisha_vkl")->isChecked());
    }

    void thePressReachesTheProgram() {
        ShownMainWindow shown([](ProgramFolder& folder) { folder.writeOneCategory(); });
        QVERIFY(shown.window);
        // The spy is connected before the press, as it counts just the signals sent after it is
        // made.
        QSignalSpy pressed(Child<zelvor::app::PopupShortcut>(shown.window.get(), "PopupShortcut"),
                           &zelvor::app::PopupShortcut::activated);
        shown.env.services.shortcut.press();
        QCOMPARE(pressed.size(), 1);
    }
};

QTEST_MAIN(GlobalShortcutTest)
#include "tst_global_shortcut.moc"
