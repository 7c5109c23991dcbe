// What a new user meets first: help that opens with or without a help viewer, what the desktop
// cannot open named in a box, the toolkit's boxes and dialogs in Russian, a smiley's tooltip,
// the middle-button preview, search by category and Russian words, and the names screen
// readers hear.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "PanelProbe.h"
#include "UiTestSupport.h"
#include "WindowProbe.h"
#include "core/Cp1251.h"
#include "forms/PutDoServera.h"
#include "platform/DesktopOpener.h"
#include "platform/Messages.h"
#include "platform/Translations.h"
#include "widgets/GifAnimator.h"
#include "widgets/PictureTip.h"
#include "widgets/ScrollBox.h"

using namespace zelvor::testing;
using zelvor::widgets::GifAnimator;

namespace {

const std::string kAddress = "http://h/im/faces/";

// "faces": a small smile.gif, a wink.gif and a 120 × 40 sign.gif, with words for the first;
// "party": cake.gif, whose words are in Windows-1251 as an editor on Windows saves them.
void Fixture(ProgramFolder& folder) {
    // The order counts. "faces" comes first and is what the window shows at the start, so cells 0,
    // 1 and 2 are sign, smile and wink; "party" is then row 1 of the category editor, the row the
    // delete test clicks.
    folder.writeCategories({ProgramFolder::CategoryLine("Лица", "faces", kAddress),
                            ProgramFolder::CategoryLine("Праздники", "party", "http://h/p/")});
    // Larger than a 51 × 51 cell on its wide side, so the tooltip and the middle-button preview
    // have something to uncover. The pictures added without a size come out as 32 × 32.
    folder.addGif("faces", QStringLiteral("sign.gif"), 120, 40, 3);
    folder.addGif("faces", QStringLiteral("smile.gif"));
    folder.addGif("faces", QStringLiteral("wink.gif"));
    folder.addFile("faces", QStringLiteral("keywords.txt"),
                   QStringLiteral("# слова\nsmile.gif = улыбка радость\n").toUtf8());
    folder.addGif("party", QStringLiteral("cake.gif"));
    folder.addFile("party", QStringLiteral("keywords.txt"),
                   QByteArray::fromStdString(zelvor::core::Utf8ToCp1251("cake.gif = торт\n")));
}

// Each test makes its own, so one that removes a file from the program folder or changes the fake
// services leaves nothing behind for the next test or data row.
struct Shown : ShownMainWindow {
    Shown() : ShownMainWindow(Fixture) {}
};

// Cells are found by object name, counted from 0, in the panel as it is at the moment of the call.
// After a search, cell 0 is therefore the first hit and no longer sign.gif. An index past the last
// cell gives null.
GifAnimator* Cell(TForm1* window, int index) {
    return SmileBox(window)->content()->findChild<GifAnimator*>(
        QStringLiteral("Image%1").arg(index));
}

// Types text key by key, letters outside Latin-1 as key events carrying their text.
void Type(QWidget* widget, const QString& text) {
    // QTest's own typing helpers take Latin-1 characters, so the key code stays unknown here and
    // the letter travels in the event's text, which is what a line edit inserts. The loop goes by
    // UTF-16 unit, which is one letter for the Cyrillic and Latin words typed in these tests.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Waits for the next modal dialog of type T (real, with its own loop), lets `read` look at it,
// then closes it through `close`, whatever happened: no test is left in a modal loop.
template <typename T>
void AnswerNextDialog(std::function<void(T*)> read, std::function<void(T*)> close) {
    // A modal dialog holds its caller until it is closed, so this has to be called before the code
    // that opens the dialog. It returns at once, and the timer then fires inside the dialog's own
    // event loop. The timer has no parent and deletes itself when it is done.
    auto* poll = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Everything is captured by value because this function has long returned when the timer
    // fires. What `read` and `close` themselves refer to belongs to the caller and has to outlive
    // the dialog.
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        // A modal widget of another type gives null here and is waited out like no dialog at all.
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // Looks again every 10 ms for up to five seconds. After that the timer gives up without
        // calling `read` or `close`, so the caller's variables stay as they were and its
        // comparisons fail.
        if (!dialog && started->elapsed() < 5000) return;
        // Stopped before the callbacks run: should one of them spin the event loop, another tick
        // would otherwise handle the same dialog twice.
        poll->stop();
        poll->deleteLater();
        if (!dialog) return;
        read(dialog);
        close(dialog);
    });
    poll->start(10);
}

// The order of buttons in a message box depends on the platform's style, so the texts are sorted
// before they are compared, and the "&" that marks a shortcut letter is taken out: "&Нет" becomes
// "Нет".
QStringList ButtonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons()) texts << button->text().remove('&');
    texts.sort();
    return texts;
}

}  // namespace

class FirstUseTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of the tests, so the translation is in place before a dialog builds its
    // texts. A failed check here makes Qt Test skip the tests, which would otherwise fail one by
    // one on English words.
    void initTestCase() {
        // As the program does at its start: the toolkit's texts in Russian, from the program
        // folder.
        QVERIFY(zelvor::platform::InstallToolkitTranslation(
            qEnvironmentVariable("ZELVOR_PROGRAM_DIR") + QLatin1Char('/')));
    }
    // Qt Test calls this before each data row as well as before each plain test.
    void init() { FailOnUnexpectedWarnings(); }

    void helpOpensTheHelpFileOrItsWebPages_data() {
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("webPages");
        QTest::addColumn<QString>("opened");
        // Both ways are open in this row, and the help file wins over the web pages.
        QTest::newRow("a help viewer") << true << true << "Help.chm";
        QTest::newRow("no viewer") << false << true << "help/index.html";
        // Without the pages the help file is still handed over, and its failure said.
        QTest::newRow("no viewer and no pages") << false << false << "Help.chm";
    }
    void helpOpensTheHelpFileOrItsWebPages() {
        QFETCH(bool, viewer);
        QFETCH(bool, webPages);
        QFETCH(QString, opened);
        Shown s;
        // An empty file is enough, as the opener records what it is handed instead of starting a
        // viewer. It is created in all three rows, so the rows differ just in the viewer and the
        // pages.
        QFile help(s.folder.file(QStringLiteral("Help.chm")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        // Opening for writing creates the page, and the QFile closes it at the end of the block,
        // before the button is clicked.
        if (webPages) {
            QVERIFY(QDir(s.folder.path()).mkdir(QStringLiteral("help")));
            QFile index(s.folder.file(QStringLiteral("help/index.html")));
            QVERIFY(index.open(QIODevice::WriteOnly));
        }
        RecordingOpener& opener = s.env.services.opener;
        opener.viewer = viewer;
        Child<QPushButton>(s.window.get(), "JvXPButton2")->click();
        // The count is compared first because a failed QCOMPARE leaves the test, so opened[0] is
        // not read from an empty list.
        QCOMPARE(opener.opened.size(), size_t{1});
        QCOMPARE(opener.opened[0].toLocalFile(), s.folder.file(opened));
        QVERIFY(s.env.messages.texts().isEmpty());

        // A missing help file is still reported as before, viewer or not.
        QVERIFY(QFile::remove(help.fileName()));
        // The count stays at 1 because the first click's entry is still in the list; this click
        // hands over nothing. In the row with web pages help/index.html is still on the disk, yet
        // the missing Help.chm is what gets reported.
        Child<QPushButton>(s.window.get(), "JvXPButton2")->click();
        QCOMPARE(opener.opened.size(), size_t{1});
        QCOMPARE(s.env.messages.texts(),
                 QStringList{QStringLiteral("Файл помощи \"%1\" не найден.")
                                 .arg(QDir::toNativeSeparators(
                                     s.folder.file(QStringLiteral("Help.chm"))))});
    }

    void whatCannotBeOpenedIsNamed_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>(
            "target");  // %1: the program folder; files as the system writes them
        // The first column chooses the branch that performs the action; for the two links it is
        // the label's object name as well. The second is the name expected in the message, so the
        // trailing slash matters: the tray's folder has none, the smiley's has one.
        QTest::newRow("help") << "help"
                              << "%1Help.chm";
        QTest::newRow("site link") << "Label16"
                                   << "http://zelvor.example.org";
        QTest::newRow("smiley source link") << "Label14"
                                            << "http://zelvor.example.org/im/";
        QTest::newRow("smileys' folder from the tray") << "tray folder"
                                                       << "%1im";
        QTest::newRow("a smiley's folder from its menu") << "smiley folder"
                                                         << "%1im/faces/";
    }
    void whatCannotBeOpenedIsNamed() {
        QFETCH(QString, action);
        QFETCH(QString, target);
        // Done before the window is built, so that a value left in the environment of whoever runs
        // the tests has no part in the addresses the two link rows expect.
        qunsetenv("ZELVOR_SITE");
        Shown s;
        // The help file has to exist, or the "help" row would get the message about a missing file
        // and not reach the opener.
        QFile help(s.folder.file(QStringLiteral("Help.chm")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        RecordingOpener& opener = s.env.services.opener;
        // The opener now refuses, but still records what it was asked to open; the count below
        // relies on that.
        opener.accepts = false;
        if (action == "help") {
            Child<QPushButton>(s.window.get(), "JvXPButton2")->click();
        } else if (action.startsWith("Label")) {
            // The link labels lie on this page, and a page that is not current is hidden, so it is
            // brought forward before the click.
            auto* pages = Child<QTabWidget>(s.window.get(), "PageControl1");
            pages->setCurrentWidget(Child<QWidget>(s.window.get(), "TabSheet3"));
            QTest::mouseClick(Child<QLabel>(s.window.get(), action.toLatin1().constData()),
                              Qt::LeftButton, {}, QPoint(3, 3));
        } else if (action == "tray folder") {
            Child<QAction>(s.window.get(), "OpenSmileyFolderAction")->trigger();
        } else {
            // In place before the right click, as the menu has to be answered while it is open. It
            // lives to the end of this branch, which is why the wait for the opener is inside the
            // branch too.
            SmileMenuAnswerer menus([](QMenu* menu) {
                return menu->findChild<QAction*>(QStringLiteral("OpenFolderAction"));
            });
            QTest::mouseClick(Cell(s.window.get(), 1), Qt::RightButton, {}, QPoint(5, 5));
            QTRY_COMPARE(opener.opened.size(), size_t{1});
        }
        QCOMPARE(opener.opened.size(), size_t{1});
        // Files are expected with the system's separators, while an address keeps its forward
        // slashes everywhere. With the program folder at /tmp/z/, "%1im/faces/" becomes
        // /tmp/z/im/faces/. The replacement works on a copy because `target` is const.
        const QString shown = target.startsWith(QStringLiteral("%1"))
                                  ? QDir::toNativeSeparators(QString(target).replace(
                                        QStringLiteral("%1"), s.folder.path()))
                                  : target;
        // Comparing the whole list also shows that the failure was told once and that nothing else
        // was said.
        QCOMPARE(s.env.messages.texts(),
                 QStringList{QStringLiteral("Не удалось открыть \"%1\".").arg(shown)});
        QCOMPARE(s.env.messages.shown[0].kind, zelvor::platform::MessageKind::Error);
    }

    void theDeleteQuestionSaysYesAndNoInRussian() {
        Shown s;
        ModalRecorder& modal = s.env.services.modal;
        // The recorder takes the place of the modal loop, so the call returns with the editor open
        // and the test can go on to work in it.
        s.window->Button_PutDoServeraClick();
        QCOMPARE(modal.opened.size(), qsizetype{1});
        auto* editor = qobject_cast<TForm_PutDoServera*>(modal.opened[0].data());
        QVERIFY(editor);
        auto* grid = Child<QTableWidget>(editor, "SG");
        // The click goes to the viewport, since that is the widget of a table that gets mouse
        // events and visualItemRect() gives its rectangle in viewport coordinates. Row 1, counted
        // from 0, is "Праздники".
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(1, 1)).center());
        QCOMPARE(editor->SelectedRow(), 1);

        // The real box, as the user sees it.
        s.env.messages.showReal = true;
        // A failed check returns from the middle of the test, so the switch back to recorded
        // messages is left to a guard. It is declared after `s` and thus runs while the
        // environment still exists.
        const auto back = qScopeGuard([&] { s.env.messages.showReal = false; });
        QString caption, text;
        QStringList buttons;
        AnswerNextDialog<QMessageBox>(
            [&](QMessageBox* box) {
                caption = box->windowTitle();
                text = box->text();
                buttons = ButtonTexts(box);
            },
            [](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
        // Holds here until the poll has read the box and pressed "Нет"; the three variables are
        // filled when it returns.
        editor->Button_DeleteClick();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        QCOMPARE(caption, QStringLiteral("Удаление категории"));
        QCOMPARE(text, QStringLiteral("Вы действительно хотите удалить категорию \"Праздники\"?"));
        // "Нет" kept the category.
        QCOMPARE(Catalog(s.window.get())->Categories().size(), size_t{2});

        // The program's own kinds keep their captions and their "OK".
        AnswerNextDialog<QMessageBox>(
            [&](QMessageBox* box) {
                caption = box->windowTitle();
                buttons = ButtonTexts(box);
            },
            [](QMessageBox* box) { box->buttons().first()->click(); });
        // One AnswerNextDialog serves one dialog, so this box needed its own. The lambda assigns
        // over the earlier caption and buttons, and the text is left from the question.
        zelvor::platform::ShowError(s.env.messages, s.window.get(), QStringLiteral("x"));
        QCOMPARE(caption, QStringLiteral("Error"));
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    }

    void theColourDialogIsInRussian() {
        Shown s;
        auto* pages = Child<QTabWidget>(s.window.get(), "PageControl1");
        // The colour button is on this page, and the page has to be current for the button to be
        // visible.
        pages->setCurrentWidget(Child<QWidget>(s.window.get(), "TabSheet2"));
        QString title;
        QStringList buttons;
        AnswerNextDialog<QColorDialog>(
            [&](QColorDialog* dialog) {
                title = dialog->windowTitle();
                // findChildren() returns hidden buttons as well; just those the user can see
                // count.
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    if (button->isVisible()) buttons << button->text().remove('&');
                }
            },
            [](QColorDialog* dialog) { dialog->reject(); });
        // Returns once the dialog has been rejected, with the title and the buttons already read.
        Child<QPushButton>(s.window.get(), "Button_cvet")->click();
        // At least one Cyrillic letter and no Latin one: "Отмена" passes, "Cancel" and a
        // half-translated "Цвет RGB" do not. Ё and ё are listed apart because they lie outside the
        // range from А to я.
        const QRegularExpression russian(QStringLiteral("^[^A-Za-z]*[А-Яа-яЁё][^A-Za-z]*$"));
        QVERIFY2(russian.match(title).hasMatch(), qPrintable(title));
        // Qt's Russian keeps "OK" as it is, as the program's own boxes do.
        QVERIFY(buttons.removeAll(QStringLiteral("OK")) == 1);
        // Asked for by name, because the loop below would pass on an empty list.
        QVERIFY(buttons.contains(QStringLiteral("Отмена")));
        for (const QString& button : buttons) {
            QVERIFY2(russian.match(button).hasMatch(), qPrintable(button));
        }
    }

    void restingOnASmileyShowsItsWholePicture() {
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        GifAnimator* sign = Cell(s.window.get(), 0);
        QVERIFY(sign);
        // The event goes straight to the cell, without moving the desktop's pointer. QEnterEvent
        // wants the position in the widget, in the window and on the screen.
        QEnterEvent enter(QPointF(5, 5), sign->mapToGlobal(QPointF(5, 5)),
                          sign->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(sign, &enter);
        // Not at once: only after the pointer has rested half a second.
        QVERIFY(!SmileTip(s.window) || !SmileTip(s.window)->isVisible());
        // Entering the cell has started the timer. It has to be single-shot, or the tip would come
        // up again every half second while the pointer rests.
        auto* rest = s.window->findChild<QTimer*>(QStringLiteral("SmileTipTimer"));
        QVERIFY(rest && rest->isActive() && rest->isSingleShot());
        QCOMPARE(rest->interval(), 500);
        // The tip may not exist before it is first shown, so null is tested before visibility.
        // QTRY_VERIFY keeps trying for five seconds by default, well past the half second of rest.
        QTRY_VERIFY(SmileTip(s.window) && SmileTip(s.window)->isVisible());
        // Fetched after the wait, when it is sure to exist. The same object is expected to serve
        // the later tips, as the keyboard part below goes on using this pointer.
        zelvor::widgets::PictureTip* tip = SmileTip(s.window);
        // The whole picture, which the 51 × 51 cell cuts, playing even though the panel is still.
        QCOMPARE(tip->pictureLabel()->size(), QSize(120, 40));
        QCOMPARE(tip->movie()->state(), QMovie::Running);
        QCOMPARE(tip->movie()->currentImage().size(), QSize(120, 40));
        QCOMPARE(tip->path(), s.folder.file(QStringLiteral("im/faces/sign.gif")));
        // The file name, and under it the very code that a click would copy.
        QCOMPARE(tip->textLabel()->text(),
                 QStringLiteral("sign.gif\n[img]http://h/im/faces/sign.gif[/img]"));
        QVERIFY(tip->width() >= 120);
        // Beside the smiley, not over it.
        const QRect cell(sign->mapToGlobal(QPoint(0, 0)), QSize(51, 51));
        // Both rectangles are in screen coordinates: the tip is a window of its own, and the
        // cell's corner was mapped to the screen.
        QVERIFY(!tip->geometry().intersects(cell));

        // Leaving takes the tip away at once, with no timer in between, so a plain check follows.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(sign, &leave);
        QVERIFY(!tip->isVisible());

        // The keyboard frame shows the framed smiley's tip.
        SmileBox(s.window)->setFocus();
        // With no frame yet, the first Right puts it on cell 0 and the second moves it to cell 1,
        // smile.gif.
        QTest::keyClick(SmileBox(s.window), Qt::Key_Right);
        QTest::keyClick(SmileBox(s.window), Qt::Key_Right);
        QCOMPARE(KeyFocusedCell(s.window), 1);
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(tip->path(), s.folder.file(QStringLiteral("im/faces/smile.gif")));
        // A picture smaller than the cell is shown at its own size and is not stretched to 51 ×
        // 51.
        QCOMPARE(tip->pictureLabel()->size(), QSize(32, 32));
        // Hidden to the tray, the window takes its tip along.
        s.window->hide();
        QVERIFY(!tip->isVisible());
        // Hiding also lets go of the movie, so no animation plays on in a tip that nobody sees.
        QVERIFY(!tip->movie());
    }

    void theMiddleButtonPreviewsWithoutCopying() {
        Shown s;
        GifAnimator* sign = Cell(s.window.get(), 0);
        // Press and release are sent apart because the preview lasts just as long as the button is
        // held: the cell itself grows from 51 × 51 to 120 × 40 and its neighbour goes grey, and
        // the release undoes both.
        QTest::mousePress(sign, Qt::MiddleButton, {}, QPoint(5, 5));
        QCOMPARE(sign->size(), QSize(120, 40));
        QVERIFY(Cell(s.window.get(), 1)->isGreyed());
        QTest::mouseRelease(sign, Qt::MiddleButton, {}, QPoint(5, 5));
        QCOMPARE(sign->size(), QSize(51, 51));
        QVERIFY(!Cell(s.window.get(), 1)->isGreyed());
        // The left button copies a smiley's code; this one has to leave the clipboard as it was.
        QVERIFY(s.clipboard.content.isEmpty());
    }

    void searchFindsNamesCategoriesAndWords_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // Each row matches by part of a word. "праздн" brings in the contents of a category that
        // is not the current one, and "УЛЫБ" has to meet "улыбка" despite the capitals.
        QTest::newRow("file name") << "wink" << QStringList{"wink.gif"};
        QTest::newRow("category name") << "праздн" << QStringList{"cake.gif"};
        QTest::newRow("russian word, any case") << "УЛЫБ" << QStringList{"smile.gif"};
        QTest::newRow("word in windows-1251") << "торт" << QStringList{"cake.gif"};
        QTest::newRow("nothing found") << "жираф" << QStringList{};
    }
    void searchFindsNamesCategoriesAndWords() {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        // The field is opened by its key, as a user would do it; Type() then sends the letters to
        // the field itself.
        QTest::keyClick(s.window.get(), Qt::Key_F, Qt::ControlModifier);
        auto* edit = Child<QLineEdit>(s.window.get(), "SearchEdit");
        Type(edit, typed);
        // Compared without waiting: the panel has to be up to date when the last key event
        // returns.
        QCOMPARE(SmileFiles(s.window), found);
        // The label may not exist when something was found, so null counts as not visible. It has
        // to show exactly when the list is empty.
        auto* none = SmileBox(s.window)->findChild<QLabel*>(QStringLiteral("NothingFound"));
        QCOMPARE(none != nullptr && none->isVisible(), found.isEmpty());
        if (none) QCOMPARE(none->text(), QStringLiteral("Ничего не найдено"));
    }

    void aCopyFromTheSearchShowsAndEscLeavesFromAnywhere() {
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        QTest::keyClick(s.window.get(), Qt::Key_F, Qt::ControlModifier);
        auto* edit = Child<QLineEdit>(s.window.get(), "SearchEdit");
        Type(edit, QStringLiteral("торт"));
        // Return copies the first hit without leaving the field. The code carries the address of
        // "party", the category the hit comes from, although "faces" is the one chosen in the
        // window.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(s.clipboard.content, QStringLiteral("[img]http://h/p/cake.gif[/img]"));
        // The status bar is under the field: the confirmation shows just above it.
        auto* shown = Child<QLabel>(s.window.get(), "SearchStatus");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->text(), QStringLiteral("Буфер обмена: [img]http://h/p/cake.gif[/img]"));
        QVERIFY(!shown->geometry().intersects(edit->geometry()));

        // A click on the result takes the focus from the field; Esc still leaves the search.
        QTest::mouseClick(Cell(s.window.get(), 0), Qt::LeftButton, {}, QPoint(5, 5));
        // Puts the focus on the panel for certain, so that the next line and the Esc test a key
        // that does not pass through the field.
        SmileBox(s.window)->setFocus();
        QVERIFY(!edit->hasFocus());
        QTest::keyClick(SmileBox(s.window), Qt::Key_Escape);
        QVERIFY(!edit->isVisible());
        QVERIFY(!shown->isVisible());
        // Leaving the search brings back the chosen category, not the last results.
        QCOMPARE(SmileFiles(s.window), (QStringList{"sign.gif", "smile.gif", "wink.gif"}));
    }

    void screenReadersHearLabelsAndRoles() {
        Shown s;
        // Asks through the same accessibility interface that a screen reader uses, so what is
        // compared is what would be spoken, not a property of the widget.
        const auto name = [](QObject* object) {
            return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
        };
        const auto role = [](QObject* object) {
            return QAccessible::queryAccessibleInterface(object)->role();
        };
        QCOMPARE(name(Child<QLineEdit>(s.window.get(), "EditMaska")), QStringLiteral("Маска"));
        QCOMPARE(name(Child<QSlider>(s.window.get(), "TB")), QStringLiteral("Прозрачность"));
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        // The search field is brought up first, so its name is read in the state in which a user
        // meets it.
        QTest::keyClick(s.window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(name(Child<QLineEdit>(s.window.get(), "SearchEdit")),
                 QStringLiteral("Поиск смайла"));
        QCOMPARE(name(Child<QMenu>(s.window.get(), "PM")), QStringLiteral("Zelvor"));

        GifAnimator* smile = Cell(s.window.get(), 1);
        QCOMPARE(role(smile), QAccessible::Button);
        QCOMPARE(name(smile), QStringLiteral("smile.gif"));
        // An interface that offers no actions returns null here, hence the check before the press.
        QAccessibleActionInterface* press =
            QAccessible::queryAccessibleInterface(smile)->actionInterface();
        QVERIFY(press);
        // No mouse event is involved: the action has to end in the same copy as a click.
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(s.clipboard.content, QStringLiteral("[img]http://h/im/faces/smile.gif[/img]"));

        // The link is on this page, which has to be shown before the link is asked about and
        // pressed.
        Child<QTabWidget>(s.window.get(), "PageControl1")
            ->setCurrentWidget(Child<QWidget>(s.window.get(), "TabSheet3"));
        auto* link = Child<QLabel>(s.window.get(), "Label16");
        QCOMPARE(role(link), QAccessible::Link);
        QCOMPARE(name(link), link->text());
        // In the theme's link colour, not a fixed blue.
        QVERIFY(link->styleSheet().isEmpty());
        QCOMPARE(link->foregroundRole(), QPalette::Link);
        RecordingOpener& opener = s.env.services.opener;
        // Pressing by way of accessibility has to reach the opener as a mouse click does, with the
        // link's visible text as the address.
        QAccessible::queryAccessibleInterface(link)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCOMPARE(opener.opened.size(), size_t{1});
        QCOMPARE(opener.opened[0], QUrl(link->text()));
    }

    void theMenuKeyOpensTheFramedSmileysMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The columns hold plain ints, which are turned back into Qt's key and modifier types
        // where the keys are sent.
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void theMenuKeyOpensTheFramedSmileysMenu() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        // Set before the first key, so a menu opened by mistake without a frame would be answered
        // too: it would copy an address, and the check for an empty clipboard would catch it.
        SmileMenuAnswerer menus([](QMenu* menu) {
            return menu->findChild<QAction*>(QStringLiteral("CopyAddressAction"));
        });
        SmileBox(s.window)->setFocus();
        // No frame yet: nothing to open a menu for.
        QTest::keyClick(SmileBox(s.window), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(s.clipboard.content.isEmpty());
        QTest::keyClick(SmileBox(s.window), Qt::Key_Right);
        QTest::keyClick(SmileBox(s.window), Qt::Key_Right);
        QTest::keyClick(SmileBox(s.window), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The bare address, without the [img] tags that copying the smiley itself adds. Cell 1 is
        // smile.gif, reached by two steps to the right.
        QCOMPARE(s.clipboard.content, QStringLiteral("http://h/im/faces/smile.gif"));
    }
};

QTEST_MAIN(FirstUseTest)
#include "tst_first_use.moc"
