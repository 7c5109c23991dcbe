// The category editor opened from the settings page, and the add-category dialog.
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "FakeCategoryHost.h"
#include "PanelProbe.h"
#include "UiTestSupport.h"
#include "WindowProbe.h"
#include "core/CategoryInput.h"
#include "core/CategoryList.h"
#include "forms/CategoryHost.h"
#include "forms/PutDoServera.h"
#include "forms/dabavl_kategorii.h"
#include "platform/DurableFile.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"

using namespace zelvor::testing;
using zelvor::platform::MessageIcon;
using zelvor::platform::MessageKind;
namespace core = zelvor::core;

namespace {

// This text answers two cases in the delete tests: no row is selected, or the selected row is the
// blank one that stands for an empty list.
const QString kSelectFirst = QStringLiteral("Сначала, необходимо выделить строку");
const QString kFillAll = QStringLiteral("Необходимо заполнить все поля!");
// The second message after a successful add. The editor test and the dialog test both compare with
// it, so a change of wording belongs here once.
const QString kRestart =
    QStringLiteral("Для вступления изменений в силу, необходимо перезапустить программу.");

// Three categories, each folder with one smiley.
void ThreeCategories(ProgramFolder& folder) {
    // The order matters to the callers: row 1 is the category the delete test removes, and
    // "osnova" comes first, so it is the folder the main window shows after loading. The folder
    // names here must match those given to addGif below.
    folder.writeCategories(
        {ProgramFolder::CategoryLine("Основные", "osnova", "http://h/im/osnova/"),
         ProgramFolder::CategoryLine("Праздники", "prazdniki", "http://h/im/prazdniki/"),
         ProgramFolder::CategoryLine("Спорт", "sport", "http://h/im/sport/")});
    folder.addGif("osnova", QStringLiteral("a.gif"));
    folder.addGif("prazdniki", QStringLiteral("b.gif"));
    folder.addGif("sport", QStringLiteral("c.gif"));
}

// Reads without text mode, so line ends and encoded letters are compared byte for byte. A file
// that cannot be opened gives "<missing>", which keeps it apart from an empty list, whose bytes
// are QByteArray().
QByteArray ListBytes(const ProgramFolder& folder) {
    QFile file(folder.file(QStringLiteral("spisok.txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the whole file with raw bytes, for contents that writeCategories is not asked to
// produce, such as a line without a bar or a NUL. A failed QVERIFY returns from this helper only;
// the calling test is marked failed but runs on.
void WriteListBytes(const ProgramFolder& folder, const QByteArray& bytes) {
    QFile file(folder.file(QStringLiteral("spisok.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The expected bytes of the list file. Tests write their expectations as Unicode text, while the
// file holds code page 1251, where a Cyrillic letter is one byte and not the two of UTF-8.
QByteArray Cp1251(const QString& text) {
    return QByteArray::fromStdString(core::Utf8ToCp1251(text.toStdString()));
}

QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// A cell without an item reads "<no item>", not an empty string. A test that expects QString()
// therefore also proves that the item exists, which ClickCell and TypeIntoCell need.
QStringList Column(QTableWidget* grid, int column) {
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, column);
        cells << (item ? item->text() : QStringLiteral("<no item>"));
    }
    return cells;
}

// A press on a cell, as the user selects a row.
void ClickCell(QTableWidget* grid, int row, int column) {
    // visualItemRect answers in the coordinates of the viewport, so the click has to go to the
    // viewport as well; sent to the grid itself, it would be off by the headers.
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Types `text` key by key; letters outside Latin-1 arrive as key events carrying their text.
void TypeText(QWidget* widget, const QString& text) {
    // The split is at 128: "a" (97) goes through keyClick, which takes a plain char, and "б"
    // (U+0431, 1073) needs the event below. Going key by key matters for Edit_NameDir, which
    // filters typed characters but not text that is set or pasted.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            // A line edit inserts the text an event carries, so an unknown key code is enough for
            // a letter that has no char form.
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
}

// Types `text` into a cell through the grid's own editor, as a user would.
void TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text) {
    // This moves the current cell too, so the tests that check SelectedRow() after typing click
    // the row they want first.
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    // Editors of earlier cells may linger until their deferred deletion: take the open one.
    QLineEdit* edit = nullptr;
    for (QLineEdit* candidate : grid->viewport()->findChildren<QLineEdit*>()) {
        if (candidate->isVisible()) edit = candidate;
    }
    QVERIFY2(edit, "the cell opened no editor");
    // With the old text selected, the first key replaces it instead of adding to it.
    edit->selectAll();
    // An empty text has no keys to send, so without this branch the old text would stay in the
    // cell. Delete clears the selection made above.
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        TypeText(edit, text);
    }
    QTest::keyClick(edit, Qt::Key_Return);
    // The grid takes the text from its editor once the event loop runs.
    QTRY_COMPARE(grid->item(row, column)->text(), text);
}

// The main window on a fixture folder, with its category editor opened from the settings page.
struct EditorFixture {
    // The order of the members counts. clipboard and modal are references into env, so env is
    // built before them, and since members are destroyed in reverse, the window goes before the
    // folder and the services it was opened with.
    TestEnvironment env;
    ProgramFolder folder;
    FakeClipboard& clipboard = env.services.clipboard;
    ModalRecorder& modal = env.services.modal;
    std::unique_ptr<TForm1> window;
    // Not owned here: the editor is a child of the main window. openEditor() returns a new result
    // without updating this pointer or grid, so a test that opens the editor again should go on
    // with the returned pointer.
    TForm_PutDoServera* editor = nullptr;
    QTableWidget* grid = nullptr;

    // Opens the main window and then the editor; false when either failed.
    bool open() {
        // The main window reads the list while it opens, so a test fills the folder before calling
        // open(). An empty list, for example, has already been reported when this returns.
        window = OpenMainWindow(folder);
        if (!window) return false;
        editor = openEditor();
        if (!editor) return false;
        grid = editor->findChild<QTableWidget*>(QStringLiteral("SG"));
        return grid != nullptr;
    }
    TForm_PutDoServera* openEditor() {
        // The recorder must have grown by exactly one window. When the main window refuses to open
        // the editor the count stays the same, and the answer is nullptr, not the window recorded
        // last.
        const auto before = modal.opened.size();
        window->Button_PutDoServeraClick();
        if (modal.opened.size() != before + 1) return nullptr;
        return qobject_cast<TForm_PutDoServera*>(modal.opened.last());
    }
    QComboBox* selector() { return Child<QComboBox>(window.get(), "CB"); }
};

struct DialogFixture {
    // The dialog is declared last because it is given the host and the services of env, and the
    // host is given the folder; destruction in reverse order takes the dialog down first. FakeHost
    // stands in for the main window and records in added and loads what the dialog asked of it.
    TestEnvironment env;
    ProgramFolder folder;
    FakeHost host{folder};
    std::unique_ptr<TForm_AddCategorySmiles> dialog;

    DialogFixture() {
        // One category with its folder in place: the list then has bytes to compare before and
        // after, and "osnova" serves as the folder name that is already taken.
        folder.writeCategories({ProgramFolder::CategoryLine("Основные", "osnova", "http://h/o/")});
        folder.makeFolder("osnova");
        dialog = std::make_unique<TForm_AddCategorySmiles>(
            host, env.services.messages, env.services.files, env.services.environment);
        // Shown from the start, so that isVisible() later tells whether the dialog closed itself
        // after an add or stayed open after a refusal.
        dialog->show();
    }
    QLineEdit* edit(const char* name) { return Child<QLineEdit>(dialog.get(), name); }
    // setText sends no key events, so it passes by the filter on typing in Edit_NameDir. That is
    // how the refusal tests get a text such as "../x" into the field, as pasting would.
    void fill(const QString& name, const QString& folderName, const QString& path) {
        edit("Edit_NameCategory")->setText(name);
        edit("Edit_NameDir")->setText(folderName);
        edit("Edit_PathToServer")->setText(path);
    }
    void add() {
        QTest::mouseClick(Child<QPushButton>(dialog.get(), "Button_AddCategory"), Qt::LeftButton);
    }
};

// The focus chain from `first`, `count` widgets long, by object name.
QStringList FocusChain(QWidget* first, int count) {
    // The chain is a ring, so a count larger than the number of matching widgets starts over
    // instead of ending. At least one widget must match, or the inner loop never stops. `first` is
    // taken without a check.
    QStringList names;
    QWidget* widget = first;
    while (names.size() < count) {
        names << widget->objectName();
        // Steps over what the tab key does not stop at, and over unnamed widgets and Qt's own
        // inner ones ("qt_..."), so the names compared are those of the form. Hidden and disabled
        // widgets are not skipped.
        do {
            widget = widget->nextInFocusChain();
        } while (!(widget->focusPolicy() & Qt::TabFocus) || widget->objectName().isEmpty() ||
                 widget->objectName().startsWith(QLatin1String("qt_")));
    }
    return names;
}

}  // namespace

// Three levels are tested here: the shared catalog on its own, the editor inside a real main
// window (EditorFixture), and the add dialog alone with a fake host (DialogFixture). Message
// texts, geometry and file bytes are compared literally, so a deliberate change to any of them has
// to be repeated here.
class CategoryWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and before each of its data rows, so the rule
    // is set up anew every time.
    void init() { FailOnUnexpectedWarnings(); }

    // --- the editor -------------------------------------------------------------------------

    // The list the windows share, on its own: read with its check for the main window, again
    // without one for the editor, and a reload that answers whether the program goes on.
    void theCatalogReadsWithItsCheckAndTheEditorRereadsWithout() {
        TestEnvironment env;
        ProgramFolder folder;
        // The first name holds a bar, the separator of the file's fields. Expecting "Я | ты" back
        // in one piece checks that a bar inside quotes does not split the line.
        folder.writeCategories({ProgramFolder::CategoryLine("Я | ты", "ya", "http://h/ya/"),
                                ProgramFolder::CategoryLine("Б", "b", "http://h/b/")});
        // The connected lambda below captures this by reference, so assigning to it later changes
        // what the next reload is told.
        zelvor::app::StartResult answer = zelvor::app::StartResult::Running;
        int reloads = 0;
        zelvor::app::CategoryCatalog catalog(folder.path(), env.messages, nullptr);
        using Loaded = zelvor::app::CategoryCatalog::Loaded;
        QCOMPARE(catalog.Load(nullptr), Loaded::Some);
        QCOMPARE(catalog.Categories(),
                 (std::vector<core::CategoryRecord>{{"Я | ты", "ya", "http://h/ya/"},
                                                    {"Б", "b", "http://h/b/"}}));

        // The second line has no separator. Reading again accepts it: two records, the second
        // being whatever ParseCategoryLine makes of "no bar", and no message.
        WriteListBytes(folder, "\"a\"|\"f\"|\"u\"\r\nno bar\r\n");
        catalog.ReadCategoriesAgain();
        QCOMPARE(catalog.Categories().size(), size_t{2});
        QCOMPARE(catalog.Categories()[1], core::ParseCategoryLine("no bar"));
        QVERIFY(env.messages.shown.empty());
        QCOMPARE(catalog.Load(nullptr), Loaded::MustEnd);
        QVERIFY(catalog.Categories().empty());
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral(
                     "Не правильная структура файла \"spisok.txt\"\rПроверьте 2 строку.")});

        // With no one showing the list, a category window's reload changes nothing.
        QVERIFY(static_cast<zelvor::forms::CategoryHost&>(catalog).LoadCategories());
        // The signal hands its result over by reference and the receiver fills it in before emit
        // returns, which works because the call is direct. LoadCategories turns that into a bool:
        // Running gives true, MustEnd gives false.
        QObject::connect(&catalog, &zelvor::app::CategoryCatalog::listChanged,
                         [&](zelvor::app::StartResult& result) {
                             ++reloads;
                             result = answer;
                         });
        QVERIFY(static_cast<zelvor::forms::CategoryHost&>(catalog).LoadCategories());
        answer = zelvor::app::StartResult::MustEnd;
        QVERIFY(!static_cast<zelvor::forms::CategoryHost&>(catalog).LoadCategories());
        // LoadCategories ran three times, but the first call came before the connection and
        // reached no one.
        QCOMPARE(reloads, 2);
    }

    void editorListsNamesAndAddressesInItsDesignedWindow() {
        EditorFixture f;
        ThreeCategories(f.folder);
        QVERIFY(f.open());
        QCOMPARE(f.editor->windowTitle(), QStringLiteral("Путь до сервера"));
        QCOMPARE(f.editor->size(), QSize(535, 240));
        // Equal minimum and maximum sizes are what make the window fixed: the user cannot resize
        // it.
        QCOMPARE(f.editor->minimumSize(), f.editor->maximumSize());
        QCOMPARE(f.grid->geometry(), QRect(8, 8, 406, 185));
        QCOMPARE(f.grid->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Название категории"));
        QCOMPARE(f.grid->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Путь до сервера"));
        QCOMPARE(f.grid->columnWidth(0), 172);
        QCOMPARE(f.grid->columnWidth(1), 207);
        // Only names and addresses are shown. The folder name of a category has no column, so it
        // cannot be changed in the grid, yet saving has to write it back for each row.
        QCOMPARE(Column(f.grid, 0),
                 (QStringList{QStringLiteral("Основные"), QStringLiteral("Праздники"),
                              QStringLiteral("Спорт")}));
        QCOMPARE(Column(f.grid, 1), (QStringList{QStringLiteral("http://h/im/osnova/"),
                                                 QStringLiteral("http://h/im/prazdniki/"),
                                                 QStringLiteral("http://h/im/sport/")}));
        QCOMPARE(f.editor->SelectedRow(), -1);
        QCOMPARE(FocusChain(Child<QPushButton>(f.editor, "Button_Sohranit"), 5),
                 (QStringList{QStringLiteral("Button_Sohranit"), QStringLiteral("SG"),
                              QStringLiteral("Button_Delete"), QStringLiteral("Button_Dobavit"),
                              QStringLiteral("Button_Umol4anie")}));
        const struct {
            const char* name;
            QRect geometry;
            QString text;
        } buttons[] = {
            {"Button_Dobavit", {11, 31, 82, 26}, QStringLiteral("Добавить")},
            {"Button_Delete", {11, 63, 82, 26}, QStringLiteral("Удалить")},
            {"Button_Umol4anie", {12, 150, 81, 26}, QStringLiteral("По умолчанию")},
            {"Button_Sohranit", {204, 205, 132, 25}, QStringLiteral("Сохранить")},
        };
        // geometry() is relative to a widget's own parent, so the rectangles of buttons with
        // different parents cannot be compared with each other.
        for (const auto& b : buttons) {
            auto* button = Child<QPushButton>(f.editor, b.name);
            QCOMPARE(button->geometry(), b.geometry);
            QCOMPARE(button->text(), b.text);
        }
        QCOMPARE(Child<QGroupBox>(f.editor, "GroupBox1")->title(), QStringLiteral("Категории"));
    }

    void anEmptyListShowsOneEmptyEditableRow() {
        EditorFixture f;
        f.folder.writeCategories({});
        QVERIFY(f.open());
        // Both the main window and the editor have opened by now and there is one message: the
        // editor's own reading of the list does not repeat the report.
        QCOMPARE(f.env.messages.texts(),
                 QStringList{QStringLiteral("Ошибка! Список смайлов пуст.")});
        QCOMPARE(f.grid->rowCount(), 1);
        QCOMPARE(Column(f.grid, 0), QStringList{QString()});
        QCOMPARE(Column(f.grid, 1), QStringList{QString()});
        QVERIFY(f.grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    }

    void savedEditsAreStoredAsTypedAndTheMainWindowFollows() {
        EditorFixture f;
        ThreeCategories(f.folder);
        QVERIFY(f.open());
        // Quotes and a bar are the characters the file format uses itself. In the saved line each
        // inner quote is doubled and the field stays quoted, so «"лучший"» becomes «""лучший""»
        // and the bar needs no escape.
        const QString name = QStringLiteral("Мой \"лучший\" | набор");
        TypeIntoCell(f.grid, 0, 0, name);
        TypeIntoCell(f.grid, 2, 1, QStringLiteral("http://other.example/s"));  // no "/" added
        ClickCell(f.grid, 1, 0);
        QTest::mouseClick(Child<QPushButton>(f.editor, "Button_Sohranit"), Qt::LeftButton);

        QVERIFY(f.env.messages.shown.empty());
        QCOMPARE(ListBytes(f.folder),
                 Cp1251(QStringLiteral(
                     "\"Мой \"\"лучший\"\" | набор\"|\"osnova\"|\"http://h/im/osnova/\"\r\n"
                     "\"Праздники\"|\"prazdniki\"|\"http://h/im/prazdniki/\"\r\n"
                     "\"Спорт\"|\"sport\"|\"http://other.example/s\"\r\n")));
        QCOMPARE(Items(f.selector()),
                 (QStringList{name, QStringLiteral("Праздники"), QStringLiteral("Спорт")}));
        QCOMPARE(CurrentFolder(f.window), f.folder.path() + QStringLiteral("im/osnova/"));
        // The grid is not filled again and the selection stays.
        QCOMPARE(f.grid->item(0, 0)->text(), name);
        QCOMPARE(f.editor->SelectedRow(), 1);

        // Opened again, the editor shows what was typed.
        TForm_PutDoServera* again = f.openEditor();
        // The new editor shows the name as it was typed, which closes the circle: the quotes
        // doubled on writing are single again after reading.
        QVERIFY(again);
        QCOMPARE(Column(Child<QTableWidget>(again, "SG"), 0).first(), name);
    }

    void theEditorOpenedAgainLeavesOneWindow() {
        EditorFixture f;
        ThreeCategories(f.folder);
        QVERIFY(f.open());
        // With the one from open() this makes four openings, yet the main window must end with a
        // single editor among its children; otherwise each opening would leave one behind until
        // the window closes.
        for (int i = 0; i < 3; ++i) QVERIFY(f.openEditor());
        QCOMPARE(f.window->findChildren<TForm_PutDoServera*>().size(), qsizetype{1});
    }

    void saveWithAnEmptiedCellWritesNothing_data() {
        QTest::addColumn<int>("row");
        // The two rows are the corners of the grid, first row and first column, last row and last
        // column, so a check that starts late, stops early or skips a column fails one of them.
        QTest::addColumn<int>("column");
        QTest::newRow("first name") << 0 << 0;
        QTest::newRow("last address") << 2 << 1;
    }
    void saveWithAnEmptiedCellWritesNothing() {
        QFETCH(int, row);
        QFETCH(int, column);
        EditorFixture f;
        ThreeCategories(f.folder);
        QVERIFY(f.open());
        // Taken after the editor has opened and before any edit, so the comparison at the end
        // covers everything the save might have written.
        const QByteArray before = ListBytes(f.folder);
        // A valid edit elsewhere is not written either: every row is checked first.
        TypeIntoCell(f.grid, 1, 0, QStringLiteral("Новое имя"));
        TypeIntoCell(f.grid, row, column, QString());
        f.editor->Button_SohranitClick();
        QCOMPARE(f.env.messages.texts(), QStringList{kFillAll});
        QCOMPARE(f.env.messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(ListBytes(f.folder), before);
        // The selector still has the old name for row 1 although the grid shows "Новое имя": a
        // refused save does not reload the main window.
        QCOMPARE(f.selector()->itemText(1), QStringLiteral("Праздники"));
    }

    void writesThatFailSayWhichFileAndChangeNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("save") << QStringLiteral("Button_Sohranit")
                              << QStringLiteral(
                                     "Не возможно сохранить данные в файл \"spisok.txt\"");
        QTest::newRow("default") << QStringLiteral("Button_Umol4anie")
                                 << QStringLiteral(
                                        "Не возможно восстановить данные в файл \"spisok.txt\"");
    }
    void writesThatFailSayWhichFileAndChangeNothing() {
        if (!FileWritesFail::Possible()) QSKIP("this system cannot make every write fail");
        QFETCH(QString, button);
        QFETCH(QString, message);
        EditorFixture f;
        ThreeCategories(f.folder);
        QVERIFY(f.open());
        const QByteArray before = ListBytes(f.folder);
        // The edit makes the grid differ from the file. If the failed write were taken for a
        // success, the new name would turn up in the file or the selector, or the grid would be
        // filled again and lose it.
        TypeIntoCell(f.grid, 0, 0, QStringLiteral("Другое"));
        {
            // Lives for the click alone: the block ends before the checks, so they look at the
            // folder under normal conditions.
            FileWritesFail full;
            QTest::mouseClick(Child<QPushButton>(f.editor, qPrintable(button)), Qt::LeftButton);
        }
        QCOMPARE(f.env.messages.texts(), QStringList{message});
        QCOMPARE(f.env.messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(ListBytes(f.folder), before);
        QCOMPARE(Items(f.selector()).first(), QStringLiteral("Основные"));
        // The typed text stays in the grid after the failure, so the user can try again without
        // typing it anew.
        QCOMPARE(f.grid->item(0, 0)->text(), QStringLiteral("Другое"));
        // The images lie in subfolders, so the list is the only file expected at this level. A
        // temporary file left over from the failed write would show up here.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList{"spisok.txt"});
    }

    void deleteAsksAndOnlyYesDeletes() {
        EditorFixture f;
        ThreeCategories(f.folder);
        QVERIFY(f.open());
        const QByteArray before = ListBytes(f.folder);

        f.editor->Button_DeleteClick();  // nothing selected yet
        QCOMPARE(f.env.messages.texts(), QStringList{kSelectFirst});

        f.env.messages.shown.clear();
        ClickCell(f.grid, 1, 1);
        QCOMPARE(f.editor->SelectedRow(), 1);
        // Holds one answer, No, for the next question. Once it is used up the fake answers Yes,
        // which the second deletion below relies on.
        f.env.messages.answers = {false};
        QTest::mouseClick(Child<QPushButton>(f.editor, "Button_Delete"), Qt::LeftButton);
        QCOMPARE(f.env.messages.shown.size(), size_t{1});
        // A reference into shown, so it must not be used after the shown.clear() further down.
        const auto& question = f.env.messages.shown[0];
        QCOMPARE(question.kind, MessageKind::SystemBox);
        QCOMPARE(question.caption, QStringLiteral("Удаление категории"));
        QCOMPARE(question.text,
                 QStringLiteral("Вы действительно хотите удалить категорию \"Праздники\"?"));
        QCOMPARE(question.icon, MessageIcon::Question);
        QVERIFY(question.buttons == zelvor::platform::MessageButtons::YesNo);
        QCOMPARE(ListBytes(f.folder), before);
        QCOMPARE(f.grid->rowCount(), 3);

        f.env.messages.shown.clear();
        // Index 2 would lie outside the list of two that remains after the deletion. Moving off 0
        // first also makes the later check mean something: the reload has to bring the selection
        // back to the first category.
        f.selector()->setCurrentIndex(2);
        QTest::mouseClick(Child<QPushButton>(f.editor, "Button_Delete"), Qt::LeftButton);
        QCOMPARE(f.env.messages.shown.size(), size_t{1});  // the question, answered Yes
        QCOMPARE(ListBytes(f.folder),
                 Cp1251(QStringLiteral("\"Основные\"|\"osnova\"|\"http://h/im/osnova/\"\r\n"
                                       "\"Спорт\"|\"sport\"|\"http://h/im/sport/\"\r\n")));
        QCOMPARE(Items(f.selector()),
                 (QStringList{QStringLiteral("Основные"), QStringLiteral("Спорт")}));
        QCOMPARE(f.selector()->currentIndex(), 0);
        QCOMPARE(Column(f.grid, 0),
                 (QStringList{QStringLiteral("Основные"), QStringLiteral("Спорт")}));
        // The rows below the deleted one move up, so keeping row 1 selected would aim the next
        // deletion at "Спорт". The selection is dropped instead.
        QCOMPARE(f.editor->SelectedRow(), -1);
        // Deleting a category takes its line out of the list only; the folder and its images stay
        // on disk.
        QVERIFY(QDir(f.folder.path() + QStringLiteral("im/prazdniki")).exists());
    }

    void deletingDownToAnEmptyListLeavesNothingToReadOutside() {
        EditorFixture f;
        f.folder.writeCategories(
            {ProgramFolder::CategoryLine("Основные", "osnova", "http://h/im/osnova/"),
             ProgramFolder::CategoryLine("Спорт", "sport", "http://h/im/sport/")});
        f.folder.addGif("osnova", QStringLiteral("a.gif"));
        // "Спорт" gets three images because it is the category on show after the first deletion,
        // and the click further down needs its cell Image2 to exist.
        for (const char* name : {"a.gif", "b.gif", "c.gif"}) {
            f.folder.addGif("sport", QString::fromLatin1(name));
        }
        QVERIFY(f.open());
        // Row 0 both times: the first pass deletes "Основные", "Спорт" moves up, and the second
        // pass deletes that.
        for (int i = 0; i < 2; ++i) {
            ClickCell(f.grid, 0, 0);
            f.editor->Button_DeleteClick();
        }
        QCOMPARE(ListBytes(f.folder), QByteArray());
        // Only the last message is compared, because the deletions have also recorded their
        // questions.
        QCOMPARE(f.env.messages.texts().last(), QStringLiteral("Ошибка! Список смайлов пуст."));
        QVERIFY(Catalog(f.window.get())->Categories().empty());
        // One empty row; nothing of the last list shows in it.
        QCOMPARE(Column(f.grid, 0), QStringList{QString()});
        QCOMPARE(Column(f.grid, 1), QStringList{QString()});

        // The empty row has no category behind it: no question, nothing written.
        f.env.messages.shown.clear();
        ClickCell(f.grid, 0, 0);
        f.editor->Button_DeleteClick();
        QCOMPARE(f.env.messages.texts(), QStringList{kSelectFirst});
        QCOMPARE(ListBytes(f.folder), QByteArray());

        // The main window still shows the last category's smileys; nothing lies behind them.
        auto* cell = SmileBox(f.window)->content()->findChild<zelvor::widgets::GifAnimator*>(
            QStringLiteral("Image2"));
        // The cell outlives the category it was made for. A click on it has to cope with an empty
        // Categories() instead of indexing into it, and it leaves the clipboard untouched.
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(f.clipboard.content, QString());
        QCOMPARE(f.selector()->count(), 1);  // "Спорт", from the load before
        f.window->CBChange();                // what a change of selection runs
        QCOMPARE(SmileCount(f.window), 0);
        // Saving the empty row writes the list empty again and reports it.
        f.env.messages.shown.clear();
        // Both cells of this row are empty, yet the answer is not the "fill all fields" message
        // that an emptied cell of a real category gets: with no category behind it, the row is
        // left out of the check.
        f.editor->Button_SohranitClick();
        QCOMPARE(f.env.messages.texts(),
                 QStringList{QStringLiteral("Ошибка! Список смайлов пуст.")});
        QCOMPARE(ListBytes(f.folder), QByteArray());
    }

    void defaultListReplacesACustomOneWithoutAsking() {
        EditorFixture f;
        f.folder.writeCategories({ProgramFolder::CategoryLine("Своя", "own", "http://h/own/")});
        f.folder.makeFolder("own");
        // The default list starts with "osnova", and its folder has to exist for the reload to go
        // on; the next test shows what happens without it.
        f.folder.addGif("osnova", QStringLiteral("a.gif"));
        QVERIFY(f.open());
        // Selects a row so that the -1 at the end shows the selection being cleared, not merely
        // never set.
        ClickCell(f.grid, 0, 0);
        QTest::mouseClick(Child<QPushButton>(f.editor, "Button_Umol4anie"), Qt::LeftButton);
        QVERIFY(f.env.messages.shown.empty());
        const QString expectedFile = f.folder.file(QStringLiteral("expected.txt"));
        // The expected bytes come from the same function the program uses, written to a second
        // file beside the list. The comparison therefore shows that the button writes that list
        // for the current site address; the counts and cells below pin down some of its content.
        QVERIFY(core::WriteDefaultCategories(zelvor::platform::SystemFileWriter(),
                                             zelvor::platform::ToFsPath(expectedFile),
                                             zelvor::platform::SiteBase().toStdString()));
        QFile expected(expectedFile);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(ListBytes(f.folder), expected.readAll());
        QCOMPARE(f.selector()->count(), 13);
        QCOMPARE(CurrentFolder(f.window), f.folder.path() + QStringLiteral("im/osnova/"));
        QCOMPARE(f.grid->rowCount(), 13);
        QCOMPARE(f.grid->item(0, 0)->text(), QStringLiteral("Основные"));
        // Row 12 is the last of the 13, and column 1 is the address, which starts with the site's
        // base.
        QCOMPARE(f.grid->item(12, 1)->text(),
                 zelvor::platform::SiteBase() + QStringLiteral("/im/tabli4ki/"));
        QCOMPARE(f.editor->SelectedRow(), -1);
    }

    void defaultListWithoutItsFirstFolderEndsTheProgram() {
        EditorFixture f;
        f.folder.writeCategories({ProgramFolder::CategoryLine("Своя", "own", "http://h/own/")});
        f.folder.makeFolder("own");
        QVERIFY(f.open());
        // Through the button itself: the editor's handler returns and the request is what the
        // program's entry acts on.
        QVERIFY(AsksToEnd(f.window.get(), [&] {
            QTest::mouseClick(Child<QPushButton>(f.editor, "Button_Umol4anie"), Qt::LeftButton);
        }));
        QCOMPARE(f.env.messages.texts().last(),
                 QStringLiteral("Папка \"osnova\" не найдена!\rНеобходимо создать её и запустить "
                                "программу снова."));
        // The default list is already on disk, 13 lines, when the missing folder is found, so it
        // is in place for the next start once the user has made the folder.
        QCOMPARE(ListBytes(f.folder).count('\n'), 13);
    }

    void aListHoldingANulIsNotEditedLineByLine() {
        EditorFixture f;
        ThreeCategories(f.folder);
        // The NUL is added as QByteArray(1, '\0') because a "\0" literal would be read as an empty
        // C string and add nothing. After it comes a fourth complete line, which an edit that
        // stopped at the NUL would lose.
        const QByteArray bytes =
            ListBytes(f.folder) + QByteArray(1, '\0') + "\"x\"|\"y\"|\"z\"\r\n";
        WriteListBytes(f.folder, bytes);
        QVERIFY(f.open());
        ClickCell(f.grid, 0, 0);
        f.editor->Button_DeleteClick();
        // The refusal is the only message, so the user is not even asked whether to delete.
        QCOMPARE(f.env.messages.texts(), QStringList{zelvor::forms::NulInListMessage()});
        QCOMPARE(f.env.messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(ListBytes(f.folder), bytes);

        f.env.messages.shown.clear();
        // Runs when the next modal window opens, here inside Button_DobavitClick(), and plays the
        // user's part in the dialog. The fields are valid, so the NUL in the list is the one
        // reason to refuse.
        f.modal.act = [&](QWidget* window) {
            auto* dialog = qobject_cast<TForm_AddCategorySmiles*>(window);
            QVERIFY(dialog);
            Child<QLineEdit>(dialog, "Edit_NameCategory")->setText(QStringLiteral("Новая"));
            Child<QLineEdit>(dialog, "Edit_NameDir")->setText(QStringLiteral("fresh"));
            Child<QLineEdit>(dialog, "Edit_PathToServer")->setText(QStringLiteral("http://a.b/c/"));
            dialog->Button_AddCategoryClick();
        };
        f.editor->Button_DobavitClick();
        QCOMPARE(f.env.messages.texts(), QStringList{zelvor::forms::NulInListMessage()});
        QCOMPARE(ListBytes(f.folder), bytes);
        // The list is examined before the folder is made, so this refusal leaves no "im/fresh"
        // behind. A write that fails later does leave it, as the last test shows.
        QVERIFY(!QDir(f.folder.path() + QStringLiteral("im/fresh")).exists());
        QVERIFY(!Catalog(f.window.get())->CategoryAdded());
    }

    void addingThroughTheEditorClosesItAndGatesItUntilRestart() {
        EditorFixture f;
        ThreeCategories(f.folder);
        QVERIFY(f.open());
        // An unsaved edit, used twice below: it must survive a dialog that was closed without
        // adding, and it must not reach the file when a category is added.
        TypeIntoCell(f.grid, 0, 0, QStringLiteral("Не сохранено"));
        ClickCell(f.grid, 2, 0);

        // Closed without adding: the grid and the selection stay as they were.
        f.modal.act = [](QWidget* window) {
            QVERIFY(qobject_cast<TForm_AddCategorySmiles*>(window));
            window->close();
        };
        f.editor->Button_DobavitClick();
        // The recorder keeps every window opened: the editor is the first and this dialog the
        // second.
        QCOMPARE(f.modal.opened.size(), 2);
        QCOMPARE(f.grid->item(0, 0)->text(), QStringLiteral("Не сохранено"));
        QCOMPARE(f.editor->SelectedRow(), 2);
        QVERIFY(f.editor->isVisible());

        const QByteArray before = ListBytes(f.folder);
        f.modal.act = [](QWidget* window) {
            Child<QLineEdit>(window, "Edit_NameCategory")->setText(QStringLiteral("Новая"));
            // The folder name is typed key by key, so it also passes the field's filter; the other
            // two fields are simply set.
            QTest::keyClicks(Child<QLineEdit>(window, "Edit_NameDir"), QStringLiteral("new_cat"));
            Child<QLineEdit>(window, "Edit_PathToServer")->setText(QStringLiteral("http://a.ru/n"));
            QTest::mouseClick(Child<QPushButton>(window, "Button_AddCategory"), Qt::LeftButton);
        };
        QTest::mouseClick(Child<QPushButton>(f.editor, "Button_Dobavit"), Qt::LeftButton);
        QCOMPARE(f.env.messages.texts(),
                 (QStringList{QStringLiteral("Новая категория \"Новая\" успешно добавлена.\r"
                                             "Теперь сюда: \"im\\new_cat\\\" необходимо добавить "
                                             "смайлов."),
                              kRestart}));
        QVERIFY(Catalog(f.window.get())->CategoryAdded());
        QVERIFY(!f.editor->isVisible());
        // The old bytes plus one line: the unsaved name in row 0 was not written, and the address
        // got its closing "/".
        QCOMPARE(ListBytes(f.folder),
                 before + Cp1251(QStringLiteral("\"Новая\"|\"new_cat\"|\"http://a.ru/n/\"\r\n")));
        // Not loaded until the restart.
        QCOMPARE(f.selector()->count(), 3);

        f.env.messages.shown.clear();
        Child<QPushButton>(f.window.get(), "Button_PutDoServera")->click();
        QCOMPARE(
            f.env.messages.texts(),
            QStringList{QStringLiteral("Вы не перезапустили программу после того как добавили "
                                       "новую категорию.\rРекомендуется сделать это сейчас.")});
        QCOMPARE(f.env.messages.shown[0].kind, MessageKind::Error);
        // The editor and two dialogs make three. The refused click added no fourth window.
        QCOMPARE(f.modal.opened.size(), 3);
    }

    void pastedLineBreaksKeepTheFirstLineOnly() {
        {
            // The inner block ends this fixture, with its own TestEnvironment, before
            // EditorFixture creates another.
            DialogFixture f;
            QLineEdit* name = f.edit("Edit_NameCategory");
            name->setText(QStringLiteral("ab"));
            // The cursor stands between "a" and "b". Of "x\ny" only "x" goes in, giving "axb" with
            // the cursor at 1 + 1 = 2.
            name->setCursorPosition(1);
            QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
            name->paste();
            QCOMPARE(name->text(), QStringLiteral("axb"));
            QCOMPARE(name->cursorPosition(), 2);
        }
        EditorFixture f;
        ThreeCategories(f.folder);
        QVERIFY(f.open());
        f.grid->setCurrentCell(1, 0);
        f.grid->editItem(f.grid->item(1, 0));
        QLineEdit* edit = nullptr;
        // The same search for the open editor as in TypeIntoCell, which cannot be used here
        // because it types its text and this test has to paste.
        for (QLineEdit* candidate : f.grid->viewport()->findChildren<QLineEdit*>()) {
            if (candidate->isVisible()) edit = candidate;
        }
        QVERIFY(edit);
        edit->selectAll();
        // A Windows line end, so the cut has to come before the "\r"; cutting at the "\n" alone
        // would leave a stray character in the name and in the saved list.
        QGuiApplication::clipboard()->setText(QStringLiteral("Новое\r\nимя"));
        edit->paste();
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(f.grid->item(1, 0)->text(), QStringLiteral("Новое"));
        f.editor->Button_SohranitClick();
        QCOMPARE(f.env.messages.texts(), QStringList());
        QCOMPARE(Items(f.selector()).at(1), QStringLiteral("Новое"));
    }

    // --- the add dialog -----------------------------------------------------------------------

    void dialogHasItsDesignedFieldsHintsAndTabOrder() {
        DialogFixture f;
        TForm_AddCategorySmiles* d = f.dialog.get();
        QCOMPARE(d->windowTitle(), QStringLiteral("Добавление категории смайлов"));
        QCOMPARE(d->size(), QSize(273, 123));
        QCOMPARE(f.edit("Edit_PathToServer")->text(), QStringLiteral("http://"));
        QCOMPARE(f.edit("Edit_NameDir")->toolTip(),
                 QStringLiteral("Только латинские буквы, либо цифры"));
        // SiteBase() starts with the scheme, 7 characters, which is taken off because the expected
        // hint writes it in front itself.
        QString host = zelvor::platform::SiteBase();
        host.remove(0, 7);  // "http://"
        QCOMPARE(f.edit("Edit_PathToServer")->toolTip(),
                 QStringLiteral("Например: http://") + host + QStringLiteral("/new_category/"));
        QCOMPARE(FocusChain(Child<QPushButton>(d, "Button_AddCategory"), 4),
                 (QStringList{QStringLiteral("Button_AddCategory"), QStringLiteral("Edit_NameDir"),
                              QStringLiteral("Edit_NameCategory"),
                              QStringLiteral("Edit_PathToServer")}));
        QCOMPARE(f.edit("Edit_NameDir")->geometry(), QRect(120, 31, 140, 19));
        QCOMPARE(Child<QPushButton>(d, "Button_AddCategory")->geometry(), QRect(100, 95, 73, 21));
    }

    void serverPathCheck_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        const struct {
            const char* path;
            bool valid;
        } cases[] = {
            {"http://", false},                          // no "."
            {"http://smiles.example.org/new", true},     // "/" is added later
            {"https://smiles.example.org/new/", false},  // the colon
            {"HTTP://Smiles.Example.ORG/a_b-c/", true},  // the scheme in any case
            {"smiles.example.org/x/", true},             // no scheme at all
            {"http://h.ru:8080/x/", false},              // a port
            {"http://h.ru/x/?a=1", false},               // a query
            {"http://h.ru/x.", false},                   // a final "."
            {".h.ru/", false},                           // a first "."
            {"http://h/x/", false},                      // no "." at all
            {"http://сайт.рф/", false},                  // letters outside Latin
            {"http://h.ru/a b/", false},                 // a blank
            {"http://h.ru/a\\b/", false},                // a backslash
            {"http://http://h.ru/", false},              // only one scheme is dropped
            {"", false},
        };
        // The path doubles as the name of its row, so a failure shows the text at fault. fromUtf8
        // is needed for the row with Cyrillic letters.
        for (const auto& c : cases) QTest::newRow(c.path) << QString::fromUtf8(c.path) << c.valid;
    }
    void serverPathCheck() {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        QCOMPARE(TForm_AddCategorySmiles::IsValidServerPath(path), valid);
    }

    void refusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("messages");
        // A valid address, so that a row using it is refused because of its name or folder and
        // nothing else.
        const QString ok = QStringLiteral("http://a.ru/b/");
        const QString bar = QStringLiteral("Символ | запрещён!");
        const QString quote = QStringLiteral("Символ \" запрещён!");
        // The empty checks stop at the first field that fails: with all three empty only the name
        // is reported. The next rows fill the fields one after another to reach the later
        // messages.
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "" << QStringList{"Вы не указали название категории!"};
        QTest::newRow("blanks are empty")
            << " \t "
            << "x" << ok << QStringList{"Вы не указали название категории!"};
        QTest::newRow("no folder") << "a"
                                   << "  "
                                   << "" << QStringList{"Вы не указали имя папки!"};
        QTest::newRow("no path") << "a"
                                 << "x"
                                 << " " << QStringList{"Вы не указали путь до сервера!"};
        // One message per field: the bar is reported although the quote is in the name as well.
        QTest::newRow("name with both") << "a|\"b"
                                        << "x" << ok << QStringList{bar};
        // Forbidden characters, unlike empty fields, are reported for all fields at once, in the
        // order name, folder, path. The later checks do not run then: "x|" would also break the
        // folder rule, but no message says so.
        QTest::newRow("every field") << "a\""
                                     << "x|"
                                     << "http://a.ru/\"" << QStringList{quote, bar, quote};
        QTest::newRow("https") << "a"
                               << "x"
                               << "https://a.ru/b/"
                               << QStringList{"Ошибка в поле \"Путь до смайлов\""};
        const QString folderError = QStringLiteral(
            "Имя папки может содержать только латинские буквы, цифры, символы \"-\" и \"_\"!");
        // The dialog creates the folder under "im", so "../x" would land beside it, in the
        // program's own folder. Separators and dots are refused for that reason, whatever the
        // field let through.
        QTest::newRow("pasted ../x") << "a"
                                     << "../x" << ok << QStringList{folderError};
        QTest::newRow("pasted a/b") << "a"
                                    << "a/b" << ok << QStringList{folderError};
        QTest::newRow("pasted Cyrillic") << "a"
                                         << "папка" << ok << QStringList{folderError};
        QTest::newRow("pasted backslash") << "a"
                                          << "..\\x" << ok << QStringList{folderError};
        QTest::newRow("folder exists")
            << "a"
            << "osnova" << ok << QStringList{"Папка \"osnova\" уже существует. "};
    }
    void refusals() {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(QStringList, messages);
        DialogFixture f;
        const QByteArray before = ListBytes(f.folder);
        // Both levels are recorded, the program's folder and "im" within it, so a folder made in
        // either place before the refusal is noticed.
        const QStringList entries =
            QDir(f.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList inIm = QDir(f.folder.path() + QStringLiteral("im"))
                                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        f.fill(name, folder, path);
        f.add();
        QCOMPARE(f.env.messages.texts(), messages);
        for (const auto& shown : f.env.messages.shown) QCOMPARE(shown.kind, MessageKind::Error);
        QCOMPARE(ListBytes(f.folder), before);
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
        QCOMPARE(QDir(f.folder.path() + QStringLiteral("im"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 inIm);
        QVERIFY(!f.host.added);
        QVERIFY(f.dialog->isVisible());
        // The fields keep their text, trimmed.
        QCOMPARE(f.edit("Edit_NameCategory")->text(),
                 QString::fromStdString(core::TrimBlanks(name.toStdString())));
    }

    void thePastedFolderIsCheckedAndTypingIsFiltered() {
        DialogFixture f;
        QLineEdit* dir = f.edit("Edit_NameDir");
        // Of the ten characters typed, "/", "б", ".", the blank and ":" are dropped, which leaves
        // "aB-_9".
        TypeText(dir, QStringLiteral("a/б.B-_9 :"));
        QCOMPARE(dir->text(), QStringLiteral("aB-_9"));
        // Backspace arrives as a key event too, so the filter has to let it pass or typing could
        // not be corrected.
        QTest::keyClick(dir, Qt::Key_Backspace);
        QCOMPARE(dir->text(), QStringLiteral("aB-_"));
        QGuiApplication::clipboard()->setText(QStringLiteral("../x"));
        QTest::keyClick(dir, Qt::Key_V, Qt::ControlModifier);  // arrives as a character: dropped
        QCOMPARE(dir->text(), QStringLiteral("aB-_"));
        // The field is emptied so that the paste leaves exactly "../x". It is let in here and
        // refused when Add is pressed, which is why that second check is needed.
        dir->clear();
        dir->paste();  // what the context menu's "Paste" does
        QCOMPARE(dir->text(), QStringLiteral("../x"));
        f.edit("Edit_NameCategory")->setText(QStringLiteral("a"));
        f.edit("Edit_PathToServer")->setText(QStringLiteral("http://a.ru/b/"));
        f.add();
        QCOMPARE(f.env.messages.texts().size(), 1);
        QVERIFY(f.env.messages.texts()[0].startsWith(QStringLiteral("Имя папки может содержать")));
        // "im/../x" is "x" in the program's folder, so that is where a wrongly accepted name would
        // have left its folder.
        QVERIFY(!QDir(f.folder.path() + QStringLiteral("x")).exists());
    }

    void addingCreatesTheFolderAppendsTheLineAndAsksForARestart() {
        DialogFixture f;
        f.fill(QStringLiteral("  Новые смайлы "), QStringLiteral(" new-cat_2"),
               QStringLiteral("HTTP://smiles.example.org/new"));
        const QByteArray before = ListBytes(f.folder);
        f.add();
        QCOMPARE(f.env.messages.shown.size(), size_t{2});
        QCOMPARE(f.env.messages.shown[0].kind, MessageKind::Information);
        QCOMPARE(f.env.messages.shown[0].text,
                 QStringLiteral("Новая категория \"Новые смайлы\" успешно добавлена.\r"
                                "Теперь сюда: \"im\\new-cat_2\\\" необходимо добавить смайлов."));
        QCOMPARE(f.env.messages.shown[1].kind, MessageKind::Plain);
        QCOMPARE(f.env.messages.shown[1].text, kRestart);
        QCOMPARE(
            ListBytes(f.folder),
            before + Cp1251(QStringLiteral(
                         "\"Новые смайлы\"|\"new-cat_2\"|\"HTTP://smiles.example.org/new/\"\r\n")));
        QVERIFY(QDir(f.folder.path() + QStringLiteral("im/new-cat_2")).exists());
        QVERIFY(f.host.added);
        QCOMPARE(f.host.loads, 0);  // shown only after a restart
        QVERIFY(!f.dialog->isVisible());
    }

    void aListThatCannotBeWrittenLeavesTheFolderAndTheDialog() {
        if (!FileWritesFail::Possible()) QSKIP("this system cannot make every write fail");
        DialogFixture f;
        f.fill(QStringLiteral("Новая"), QStringLiteral("fresh"), QStringLiteral("http://a.ru/f/"));
        const QByteArray before = ListBytes(f.folder);
        {
            FileWritesFail full;
            f.add();
        }
        QCOMPARE(f.env.messages.shown.size(), size_t{1});
        // A failed write comes as the standard error with the file's name in its text, unlike the
        // refusals above and the editor's failed save, which use the Error kind with their own
        // wording.
        QCOMPARE(f.env.messages.shown[0].kind, MessageKind::StandardError);
        QVERIFY(f.env.messages.shown[0].text.contains(QStringLiteral("spisok.txt")));
        QCOMPARE(ListBytes(f.folder), before);
        // The folder is made before the line is written, so it remains when the write fails. The
        // host is not told of an addition, and the dialog stays open with what was typed.
        QVERIFY(QDir(f.folder.path() + QStringLiteral("im/fresh")).exists());
        QVERIFY(!f.host.added);
        QVERIFY(f.dialog->isVisible());
    }
};

// Provides main() with the application object that widgets need and runs the slots in the order
// they are declared. The .moc include after it is required because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_MAIN(CategoryWindowsTest)
#include "tst_category_windows.moc"
