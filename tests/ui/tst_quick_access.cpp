// The ways in beyond clicking: the keyboard in the smiley box, search across categories, the
// recent codes in the tray menu and the smiley's own menu.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QUrl>

#include "PanelProbe.h"
#include "UiTestSupport.h"
#include "core/Cp1251.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"

using namespace zelvor::testing;
using zelvor::widgets::GifAnimator;

namespace {

// The trailing slash matters: the expected codes are this address with the file name put straight
// after it.
const std::string kAddress = "http://127.0.0.1:8080/im/faces/";

// "faces" with `count` smileys s01.gif, s02.gif, ... and "other" with three: o1, a1, z1.
void TwoCategories(ProgramFolder& folder, int count) {
    // The order of these lines is the order of the categories, so "faces" has index 0 and its
    // matches come first in a search.
    folder.writeCategories({ProgramFolder::CategoryLine("Лица", "faces", kAddress),
                            ProgramFolder::CategoryLine("Другие", "other", "http://h/o/")});
    folder.makeFolder("faces");
    for (int i = 1; i <= count; ++i) {
        // The number is padded to two digits, so cell index i - 1 holds file i: index 0 is s01.gif
        // and index 11 is s12.gif. Many expected codes below rest on this shift by one.
        folder.addGif("faces", QStringLiteral("s%1.gif").arg(i, 2, 10, QLatin1Char('0')));
    }
    for (const char* name : {"a1.gif", "o1.gif", "z1.gif"}) {
        folder.addGif("other", QString::fromLatin1(name));
    }
}

// Finds a cell by its object name, "Image" and the index. Null means that no widget exists for
// that index at the moment, which the tests use to tell cells near sight from those far away.
GifAnimator* Cell(TForm1* window, int index) {
    return SmileBox(window)->content()->findChild<GifAnimator*>(
        QStringLiteral("Image%1").arg(index));
}

QString Status(TForm1* window) { return Child<QStatusBar>(window, "StatusBar")->currentMessage(); }

// Gives the texts the recent codes menu would offer now. Disabled entries are left out, so a menu
// with nothing to choose gives an empty list.
QStringList RecentItems(TForm1* window) {
    auto* menu = Child<QMenu>(window, "RecentMenu");
    // Sends the signal a menu gives before it opens, so that the entries are up to date without a
    // popup on the screen.
    emit menu->aboutToShow();
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->isEnabled()) items << action->text();
    }
    return items;
}

// The main window shown on a folder of two categories.
struct ShownWindow : ShownMainWindow {
    // The tests unpack this struct with structured bindings into env, clipboard, folder and
    // window. C++ allows that only while all the data members sit in one class, so a field added
    // here beside those of the base would stop the bindings from compiling.
    explicit ShownWindow(int count)
        : ShownMainWindow([count](ProgramFolder& folder) { TwoCategories(folder, count); }) {}
};

}  // namespace

// Qt Test runs each private slot as a test of its own, apart from init() and the _data slot, which
// supplies rows to the test of the same name. Each test builds its own folder and window, so none
// depends on what another left behind.
class QuickAccessTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so the check for warnings
    // is set anew each time.
    void init() { FailOnUnexpectedWarnings(); }

    void keyboardMovesTheFrameAndCopies_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("focused");
        QTest::addColumn<QString>("copied");
        // Keys: R L U D Home(h) End(e) PageDown(n) PageUp(p) Enter(E) Space(S); letters typed.
        QTest::newRow("first key starts at the first smiley") << "R" << 0 << "";
        // The first key only brings the frame to 0, the second moves it to 1, and down adds a row
        // of seven: 1 + 7 = 8.
        QTest::newRow("right and down") << "RRD" << 8 << "";
        // The path is 0, 1, 2, 9. Another row down would be 16, past the last index 14, so the
        // frame stops at 14.
        QTest::newRow("down into the short last row") << "RRRDD" << 14 << "";
        // End goes to 14, the first cell of the third row, and up takes one row of seven away.
        QTest::newRow("end then up") << "eU" << 7 << "";
        QTest::newRow("left stops at the edge") << "LLL" << 0 << "";
        // Page down and page up must cancel out: the frame is back at 0 before the last key takes
        // it to 1.
        QTest::newRow("page down and up") << "RnpR" << 1 << "";
        QTest::newRow("enter copies") << "RRE" << 1 << "s02.gif";
        QTest::newRow("space copies") << "eS" << 14 << "s15.gif";
        // "s" alone finds s01.gif. The "1" typed next extends it to "s1", whose first match is
        // s10.gif at index 9.
        QTest::newRow("typing jumps by name") << "+s1" << 9 << "";
        // A repeated letter is not read as the prefix "ss", which no file has; it steps from
        // s01.gif to the next name with that letter.
        QTest::newRow("the same letter again goes on") << "+ss" << 1 << "";
        QTest::newRow("end from no frame") << "e" << 14 << "";
        // The letters lead to s12.gif at index 11, and the capital E is still sent as Enter, which
        // copies it.
        QTest::newRow("typing then enter") << "+s12E" << 11 << "s12.gif";
    }
    void keyboardMovesTheFrameAndCopies() {
        QFETCH(QString, keys);
        QFETCH(int, focused);
        QFETCH(QString, copied);
        ShownWindow shown(15);
        // The names refer to the members of shown, which therefore has to live until the end of
        // the test.
        auto& [env, clipboard, folder, window] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget* box = SmileBox(window);
        box->setFocus(Qt::OtherFocusReason);
        const QMap<QChar, Qt::Key> named = {{u'R', Qt::Key_Right},    {u'L', Qt::Key_Left},
                                            {u'U', Qt::Key_Up},       {u'D', Qt::Key_Down},
                                            {u'h', Qt::Key_Home},     {u'e', Qt::Key_End},
                                            {u'n', Qt::Key_PageDown}, {u'p', Qt::Key_PageUp},
                                            {u'E', Qt::Key_Return},   {u'S', Qt::Key_Space}};
        // A leading plus is a mark for this loop and is not sent to the box. It makes lower-case
        // letters go out as typed text, while capitals such as E keep their meaning as named keys.
        const bool typed = keys.startsWith(u'+');
        for (const QChar key : typed ? keys.mid(1) : keys) {
            if (named.contains(key) && !(typed && key.isLower())) {
                QTest::keyClick(box, named[key]);
            } else {
                QTest::keyClicks(box, QString(key));
            }
        }
        QCOMPARE(KeyFocusedCell(window), focused);
        // Rows without a file name also check that moving the frame leaves the clipboard
        // untouched.
        if (copied.isEmpty()) {
            QCOMPARE(clipboard.content, QString());
        } else {
            const QString code =
                QStringLiteral("[img]%1%2[/img]").arg(QString::fromStdString(kAddress), copied);
            QCOMPARE(clipboard.content, code);
            QCOMPARE(Status(window.get()), QStringLiteral("Буфер обмена: ") + code);
        }
    }

    void keyboardReachesCellsFarOutOfSight() {
        // 140 smileys: the last rows are far below the box and have no widgets until the
        // frame takes the box there.
        ShownWindow shown(140);
        auto& [env, clipboard, folder, window] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget* box = SmileBox(window);
        box->setFocus(Qt::OtherFocusReason);
        // Makes sure the last cell has no widget beforehand; otherwise finding it after End would
        // prove nothing.
        QVERIFY(!Cell(window.get(), 139));
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(KeyFocusedCell(window), 139);
        GifAnimator* last = Cell(window.get(), 139);
        QVERIFY(last);
        // The content is moved up and left as the box scrolls, so its negated position is the
        // visible corner in content coordinates. With the content at y = -500, the viewport shows
        // the part from y = 500 down.
        const QRect seen(-SmileBox(window)->content()->pos(), SmileBox(window)->viewport()->size());
        QVERIFY(seen.contains(last->geometry()));
        auto* frame = SmileBox(window)->content()->findChild<QWidget*>("SmileFocusFrame");
        QVERIFY(frame && frame->isVisible());
        // The frame lies two pixels outside the cell on each side: a cell of 40 by 40 at (10, 10)
        // would have a frame of 44 by 44 at (8, 8).
        QCOMPARE(frame->geometry(), last->geometry().adjusted(-2, -2, 2, 2));
        QTest::keyClick(box, Qt::Key_Home);
        QVERIFY(Cell(window.get(), 0));
        // Going back to the top gives up the widget at the far end, so cells do not pile up as the
        // box is travelled.
        QVERIFY(!Cell(window.get(), 139));
        // Enter goes to the box and not to a cell, so the code copied is that of the cell in the
        // frame, here index 0.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(clipboard.content,
                 QStringLiteral("[img]%1s01.gif[/img]").arg(QString::fromStdString(kAddress)));
    }

    void pressedCellKeepsItsWidgetWhileTheBoxScrolls() {
        ShownWindow shown(140);
        auto& [env, clipboard, folder, window] = shown;
        // Answers the smiley's menu with the action for copying the code, so the test does not
        // stop at an open popup.
        SmileMenuAnswerer menus([](QMenu* menu) -> QAction* {
            return menu->findChild<QAction*>(QStringLiteral("CopyCodeAction"));
        });
        // A QPointer turns null when its object is deleted, so it can tell whether the widget
        // survived. A plain pointer would dangle.
        QPointer<GifAnimator> pressed = Cell(window.get(), 1);
        QTest::mousePress(pressed, Qt::RightButton);
        // A wheel step is 120 units and a negative value scrolls down. Twenty steps are enough to
        // bring the last of the 140 cells near sight, as the check of cell 139 confirms.
        for (int i = 0; i < 20; ++i) TurnWheel(window, -120);
        QVERIFY2(pressed, "the cell under the held button keeps its widget");
        QVERIFY(Cell(window.get(), 139));
        // The release goes to the very widget that got the press, and the code must still be that
        // of index 1, s02.gif, although the box now shows other cells.
        QTest::mouseRelease(pressed, Qt::RightButton);
        QTRY_COMPARE(clipboard.content,
                     QStringLiteral("[img]%1s02.gif[/img]").arg(QString::fromStdString(kAddress)));
        // Released, it goes like any cell out of sight.
        TurnWheel(window, 120);
        // The held button was the one reason to keep the widget, so after the next scroll the
        // QPointer is null.
        QVERIFY(!pressed);
    }

    void frameIsForTheKeyboardOnly() {
        ShownWindow shown(15);
        auto& [env, clipboard, folder, window] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Tab reaches the box, and reaching it with a key shows the frame.
        window->findChild<QComboBox*>(QStringLiteral("CB"))->setFocus(Qt::OtherFocusReason);
        // Each Tab is sent to whatever widget has the focus at that moment. The limit of six ends
        // the loop if the box is not reached, and the comparison after it then reports the
        // failure.
        for (int i = 0; i < 6 && QApplication::focusWidget() != SmileBox(window); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), SmileBox(window));
        QCOMPARE(KeyFocusedCell(window), 0);
        // A click shows no frame; the cells name their files for screen readers.
        QTest::mouseClick(Cell(window.get(), 3), Qt::LeftButton);
        // An index of -1 stands for no frame: the click takes away the one that Tab brought up.
        QCOMPARE(KeyFocusedCell(window), -1);
        QCOMPARE(clipboard.content,
                 QStringLiteral("[img]%1s04.gif[/img]").arg(QString::fromStdString(kAddress)));
        QCOMPARE(Cell(window.get(), 3)->accessibleName(), QStringLiteral("s04.gif"));
        // The accessible name of the status bar has to follow its message, so that the report of a
        // copy can be read out as well.
        QCOMPARE(Child<QStatusBar>(window.get(), "StatusBar")->accessibleName(),
                 Status(window.get()));
    }

    void searchFiltersEveryCategoryAndEscRestores() {
        ShownWindow shown(12);
        auto& [env, clipboard, folder, window] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The field is made when the search is first opened.
        QVERIFY(!window->findChild<QLineEdit*>(QStringLiteral("SearchEdit")));
        // The shortcut is sent to the window itself, not to a field, since the field does not
        // exist until the search opens.
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        auto* edit = Child<QLineEdit>(window.get(), "SearchEdit");
        QVERIFY(edit->isVisible());
        // The field takes exactly the place of the status bar, so the box of smileys need not
        // change its size.
        QCOMPARE(edit->geometry(), Child<QStatusBar>(window.get(), "StatusBar")->geometry());

        // Of s01 to s12 four names hold a "1", and each of the three files in the other category
        // does too, which makes seven matches with indices 0 to 6.
        QTest::keyClicks(edit, QStringLiteral("1"));
        // Every category, in the order of the list, each in its natural order; any case.
        QCOMPARE(SmileFiles(window), QStringList({"s01.gif", "s10.gif", "s11.gif", "s12.gif",
                                                  "a1.gif", "o1.gif", "z1.gif"}));
        QVERIFY(Cell(window.get(), 6));
        // Cells left from the full category must go: index 7 had a smiley before the search but
        // has no match now.
        QVERIFY(!Cell(window.get(), 7));
        // Selecting the text makes the next key replace it; without this the search would be for
        // "1Z".
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Z"));
        QCOMPARE(SmileFiles(window), QStringList({"z1.gif"}));
        // A match's code takes its own category's address.
        QTest::keyClick(edit, Qt::Key_Return);
        // The address is that of "other", although "faces" was the category chosen when the search
        // began.
        QCOMPARE(clipboard.content, QStringLiteral("[img]http://h/o/z1.gif[/img]"));

        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!edit->isVisible());
        QCOMPARE(CurrentCategory(window), 0);
        QCOMPARE(SmileCount(window), 12);
        QCOMPARE(SmileFiles(window).first(), QStringLiteral("s01.gif"));
        // After Esc an index counts within the category again: 11 is s12.gif, while the search for
        // "1" had no such index.
        window->CopySmileCode(11);
        QCOMPARE(clipboard.content,
                 QStringLiteral("[img]%1s12.gif[/img]").arg(QString::fromStdString(kAddress)));
    }

    void theSearchFollowsItsFoldersWhileItIsOpen() {
        ShownWindow shown(3);
        auto& [env, clipboard, folder, window] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        auto* edit = Child<QLineEdit>(window.get(), "SearchEdit");
        QTest::keyClicks(edit, QStringLiteral("new"));
        // The search starts with no match, so whatever appears later comes from the changes on the
        // disk.
        QCOMPARE(SmileFiles(window), QStringList());
        // A picture added, one taken away and a category's words written: the matches follow.
        folder.addGif("other", QStringLiteral("new1.gif"));
        // The comparison is retried while events are handled, because the change in the folder
        // reaches the window some time after the file is written.
        QTRY_COMPARE(SmileFiles(window), QStringList({"new1.gif"}));
        QVERIFY(QFile::remove(folder.file(QStringLiteral("im/other/new1.gif"))));
        QTRY_COMPARE(SmileFiles(window), QStringList());
        // Here the file name stays the same and the match comes from the words: "news" contains
        // the "new" still in the field, so s02.gif is found.
        QFile words(folder.file(QStringLiteral("im/faces/keywords.txt")));
        QVERIFY(words.open(QIODevice::WriteOnly));
        words.write("s02.gif = news\n");
        // Closing flushes the buffered line to the disk; until then the program might read an
        // empty file.
        words.close();
        QTRY_COMPARE(SmileFiles(window), QStringList({"s02.gif"}));
    }

    void searchReadsAMatchsPictureOnlyWhenItComesIntoSight() {
        // 90 matches (s01..s99 hold a "s" and so do none of the other category's): the
        // pictures are read as their cells come near sight, so files that go meanwhile leave
        // empty cells further down instead of failing the search.
        ShownWindow shown(90);
        auto& [env, clipboard, folder, window] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(Child<QLineEdit>(window.get(), "SearchEdit"), QStringLiteral("s"));
        QCOMPARE(SmileCount(window), 90);
        // The first cell is checked as loaded before the files go, and the last as having no
        // widget, so the test covers both sides of the line between read and unread pictures.
        QVERIFY(Cell(window.get(), 0) && Cell(window.get(), 0)->isLoaded());
        QVERIFY(!Cell(window.get(), 89));
        // Takes away all 90 pictures of the category while the search stays open; a cell made from
        // here on finds no file to read.
        for (int i = 1; i <= 90; ++i) {
            QVERIFY(
                QFile::remove(folder.path() +
                              QStringLiteral("im/faces/s%1.gif").arg(i, 2, 10, QLatin1Char('0'))));
        }

        QWidget* box = SmileBox(window);
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_End);
        GifAnimator* last = Cell(window.get(), 89);
        QVERIFY(last);
        // The widget exists but holds no picture, so a missing file costs one empty cell and not
        // the list of matches.
        QVERIFY(!last->isLoaded());
        // The cells read before stay as they were; a click on an empty one still copies.
        QVERIFY(Cell(window.get(), 0) == nullptr || Cell(window.get(), 0)->isLoaded());
        // A code is made from the category's address and the file name, so it can be copied
        // without the picture.
        window->CopySmileCode(89);
        QCOMPARE(clipboard.content,
                 QStringLiteral("[img]%1s90.gif[/img]").arg(QString::fromStdString(kAddress)));
    }

    void smileMenuCopiesThePictureTheAddressOrTheCode() {
        ShownWindow shown(3);
        auto& [env, clipboard, folder, window] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString path = folder.path() + QStringLiteral("im/faces/s02.gif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes are read ahead of the copy, to compare the clipboard with the file itself.
        const QByteArray bytes = file.readAll();

        QString chosen;
        QStringList offered;
        // The lambda takes chosen and offered by reference: it looks up the action wanted at the
        // time the menu opens and leaves the texts it saw for the test to check.
        SmileMenuAnswerer menus([&](QMenu* menu) -> QAction* {
            QAction* pick = nullptr;
            for (QAction* action : menu->actions()) {
                // Separators have no text worth comparing, so the list holds just the entries a
                // user can read.
                if (!action->isSeparator()) offered << action->text();
                if (action->objectName() == chosen) pick = action;
            }
            return pick;
        });
        const auto rightClick = [&](const QString& action) {
            chosen = action;
            QTest::mouseClick(Cell(window.get(), 1), Qt::RightButton);
            // A text in offered shows that the menu has opened and been answered. The list must be
            // cleared before each further click, or this wait would end at once on the texts of
            // the previous menu.
            QTRY_VERIFY(!offered.isEmpty());
        };

        rightClick(QStringLiteral("CopyPictureAction"));
        QCOMPARE(
            offered,
            QStringList({QStringLiteral("Копировать код"), QStringLiteral("Копировать картинку"),
                         QStringLiteral("Копировать адрес"), QStringLiteral("Открыть папку"),
                         QStringLiteral("В избранное"), QStringLiteral("Сочетание клавиш…"),
                         QStringLiteral("Проверить адреса"), QStringLiteral("Добавить картинки…"),
                         QStringLiteral("Убрать из категории"), QStringLiteral("Импорт набора…")}));
        QVERIFY(clipboard.data);
        // The GIF must arrive byte for byte, since a picture encoded again could lose its
        // animation. The file's URL and a plain image are offered beside it for programs that take
        // those instead.
        QCOMPARE(clipboard.data->data(QStringLiteral("image/gif")), bytes);
        QCOMPARE(clipboard.data->urls(), QList<QUrl>({QUrl::fromLocalFile(path)}));
        QVERIFY(clipboard.data->hasImage());

        offered.clear();
        rightClick(QStringLiteral("CopyAddressAction"));
        // The bare address goes without the [img] tags that the code has around it.
        QCOMPARE(clipboard.content, QString::fromStdString(kAddress) + QStringLiteral("s02.gif"));

        offered.clear();
        rightClick(QStringLiteral("CopyCodeAction"));
        QCOMPARE(clipboard.content,
                 QStringLiteral("[img]%1s02.gif[/img]").arg(QString::fromStdString(kAddress)));

        // The global shortcut's window, as from the tray menu.
        offered.clear();
        rightClick(QStringLiteral("ShortcutSettingsMenuAction"));
        // Both conditions are retried together: the window may be made after the click returns,
        // and && keeps isVisible() from being called on a null pointer.
        QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("TForm_Klavisha")) &&
                    window->findChild<QWidget*>(QStringLiteral("TForm_Klavisha"))->isVisible());

        // Closed without a choice: nothing changes, and no left click copied anything.
        offered.clear();
        // Emptied so that a copy made by this last click would show; the code copied earlier would
        // otherwise still be there.
        clipboard.content.clear();
        rightClick(QString());
        QCOMPARE(clipboard.content, QString());
    }

    void trayMenuKeepsCloseLast() {
        TestEnvironment env;
        ProgramFolder folder;
        TwoCategories(folder, 3);
        auto window = OpenMainWindow(folder);
        const QList<QAction*> actions = Child<QMenu>(window.get(), "PM")->actions();
        QStringList texts;
        for (QAction* action : actions) texts << action->text();
        // The empty text is the separator, which keeps the closing entry apart from the rest.
        QCOMPARE(texts,
                 QStringList({QStringLiteral("Недавние"), QStringLiteral("Показать/Скрыть"),
                              QStringLiteral("Открыть папку смайлов"),
                              QStringLiteral("Сочетание клавиш…"), QStringLiteral("Импорт набора…"),
                              QString(), QStringLiteral("Закрыть")}));
        QCOMPARE(actions.last()->objectName(), QStringLiteral("N1"));
    }

    void aCopyDoesNotWaitForTheDiskAndTheEndWaitsForTheCopy() {
        TestEnvironment env;
        FakeClipboard& clipboard = env.services.clipboard;
        ProgramFolder folder;
        TwoCategories(folder, 3);
        // The star in the mask gives way to the address of the picture, so index 1 gives [b], the
        // address with s02.gif, then [/b].
        folder.writeSettings("[Nastroyki]\r\nMaska=[b]*[/b]\r\n");
        auto window = OpenMainWindow(folder);
        // A disk that takes its time: every replacement waits until the test lets it go.
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int held = 0;
        // This hook holds up the write it is called from. It counts the write, wakes the test
        // waiting for that count, then sleeps until open is set. The wait releases the mutex, so
        // the test can take it meanwhile.
        env.services.files.beforeWrite = [&] {
            std::unique_lock lock(mutex);
            ++held;
            changed.notify_all();
            changed.wait(lock, [&] { return open; });
        };
        // Once open is true it stays so, and the later writes pass through the hook without
        // stopping.
        const auto letGo = [&] {
            std::lock_guard lock(mutex);
            open = true;
            changed.notify_all();
        };
        // A failed check returns from the test at once, so the cleanup is left to this guard. The
        // order counts: a held write is let go first, then the window ends, and the hook is
        // removed last. The guard is declared after the mutex and the flags, so it runs before
        // they are destroyed.
        auto restore = qScopeGuard([&] {
            letGo();
            window.reset();
            env.services.files.beforeWrite = nullptr;
        });

        const QString code =
            QStringLiteral("[b]%1s02.gif[/b]").arg(QString::fromStdString(kAddress));
        window->CopySmileCode(1);  // returns while its write waits for the disk
        QCOMPARE(clipboard.content, code);
        // The menu shows the new code while its write is still held, so the list comes from memory
        // and not from the file.
        QCOMPARE(RecentItems(window.get()), QStringList{code});
        {
            // Waits until the write has really reached the hook, for ten seconds at most. Without
            // this the next check could pass merely because no write had started.
            std::unique_lock lock(mutex);
            QVERIFY(changed.wait_for(lock, std::chrono::seconds(10), [&] { return held == 1; }));
        }
        QVERIFY(!folder.settingsBytes().contains("Nedavnie"));

        // Ending from the tray writes after the copy's write, and loses neither.
        letGo();
        // The write has to be let go before the end is asked for, since the end waits for it and
        // would otherwise not return.
        QVERIFY(AsksToEnd(window.get(), [&] { window->N1Click(); }));
        const QByteArray written = folder.settingsBytes();
        // The lines already in the file stay in front, and the setting written at the end joins
        // their section; the recent code is looked for separately.
        QVERIFY2(written.startsWith("[Nastroyki]\r\nMaska=[b]*[/b]\r\nprozra4=255\r\n"),
                 written.constData());
        QVERIFY2(written.contains("[Nedavnie]\r\n1=\"" + code.toUtf8() + "\"\r\n"),
                 written.constData());
    }

    void recentCodesNewestFirstAtMostTwelveKeptAcrossRuns() {
        TestEnvironment env;
        FakeClipboard& clipboard = env.services.clipboard;
        ProgramFolder folder;
        TwoCategories(folder, 14);
        // Lines of the settings file that the recent codes must leave exactly as they are.
        const QByteArray settings =
            "; comment\r\n[Nastroyki]\r\nMaska=[b]*[/b]\r\nprozra4=200\r\n\r\n[Other]\r\nx=1\r\n";
        folder.writeSettings(settings);
        {
            // The block ends the window's life before the settings file is read below, so the
            // check sees what a finished run leaves behind.
            auto window = OpenMainWindow(folder);
            QCOMPARE(RecentItems(window.get()), QStringList());
            // Fourteen copies against a limit of twelve: s01.gif and s02.gif drop off the end, and
            // s14.gif down to s03.gif remain.
            for (int i = 0; i < 14; ++i) window->CopySmileCode(i);
            window->CopySmileCode(5);  // again: moves up, not twice
            const QString address = QString::fromStdString(kAddress);
            QStringList expected = {QStringLiteral("[b]%1s06.gif[/b]").arg(address)};
            // The numbers 14 down to 3 without 6 are eleven codes; with s06.gif in front they make
            // the full twelve.
            for (int i = 14; i >= 3; --i) {
                if (i != 6)
                    expected << QStringLiteral("[b]%1s%2.gif[/b]")
                                    .arg(address)
                                    .arg(i, 2, 10, QLatin1Char('0'));
            }
            QCOMPARE(RecentItems(window.get()), expected);
        }
        const QByteArray written = folder.settingsBytes();
        // The whole old text must stand unchanged at the start, with its comment, blank line and
        // foreign section, so the recent codes can only come after it.
        QVERIFY2(written.startsWith(settings), written.constData());
        QVERIFY(written.contains(
            "[Nedavnie]\r\n1=\"[b]http://127.0.0.1:8080/im/faces/s06.gif[/b]\"\r\n"));

        // The next run offers the same list, and a click on one copies it again.
        auto window = OpenMainWindow(folder);
        const QStringList again = RecentItems(window.get());
        QCOMPARE(again.size(), 12);
        auto* menu = Child<QMenu>(window.get(), "RecentMenu");
        // The entry at index 3 is s12.gif, after s06, s14 and s13. The index fits both the menu
        // and the list because no disabled entry stands before it.
        menu->actions().at(3)->trigger();
        QCOMPARE(clipboard.content, again.at(3));
        QCOMPARE(Status(window.get()), QStringLiteral("Буфер обмена: ") + again.at(3));
        // Choosing a code from the menu counts as using it, so it moves to the front like one
        // copied from its cell.
        QCOMPARE(RecentItems(window.get()).first(), again.at(3));
    }

    void recentCodesThatCannotBeWrittenChangeNothingElse() {
        TestEnvironment env;
        FakeClipboard& clipboard = env.services.clipboard;
        ProgramFolder folder;
        TwoCategories(folder, 2);
        // A folder where the settings file cannot be replaced: a directory stands at its name.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Zelvor.ini")));
        auto window = OpenMainWindow(folder);
        // What is not an ordinary file is said once, at start-up, and read as no file: the
        // default mask.
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("Файл \"Zelvor.ini\" не является обычным файлом, "
                                            "поэтому настройки взяты по умолчанию.")});
        // Drops the start-up message, so the check for an empty list below speaks of the copy
        // alone.
        env.messages.shown.clear();
        window->CopySmileCode(1);
        QCOMPARE(clipboard.content,
                 QStringLiteral("[img]%1s02.gif[/img]").arg(QString::fromStdString(kAddress)));
        // The copy and the list in memory work although the write cannot, and the user is not
        // stopped by a message for it.
        QVERIFY(env.messages.shown.empty());
        QCOMPARE(RecentItems(window.get()).size(), 1);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file and not in a header.
QTEST_MAIN(QuickAccessTest)
#include "tst_quick_access.moc"
