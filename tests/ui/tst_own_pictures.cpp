// The user's own pictures: PNG, JPEG and WebP in a category folder, files, folders and zip
// archives dropped onto the box or picked through the smiley's menu, a picture removed, the
// picture copy's formats, and a smiley pack imported through the import window.
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "PanelProbe.h"
#include "PictureAdder.h"
#include "PictureFiles.h"
#include "UiTestSupport.h"
#include "ZipWriter.h"
#include "core/Cp1251.h"
#include "forms/ImportWindow.h"
#include "platform/InstanceChannel.h"
#include "widgets/GifAnimator.h"

using namespace zelvor::testing;
using zelvor::widgets::GifAnimator;

// Skips where this build's Qt may lack the plug-in for the picture's format and does.
#define SKIP_UNLESS_READABLE(bytes)                                           \
    do {                                                                      \
        if (PictureFormatsMayBeMissing() && !Readable(bytes))                 \
            QSKIP("this build's Qt has no plug-in for the picture's format"); \
    } while (false)

namespace {

const std::string kAddress = "http://127.0.0.1:8080/im/faces/";

// Whether this Qt reads the picture (it has a plug-in for its format).
bool Readable(QByteArray bytes) {
    // QBuffer works on a pointer to a changeable array, which is why the function takes the bytes
    // by value. The buffer has no file name, so only the content can tell the format.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

// "Лица" in "faces" with the given files.
void FacesWith(ProgramFolder& folder, const QList<QPair<QString, QByteArray>>& files) {
    // Called while the folder is being prepared, before the window opens, so the first panel is
    // already built from these files.
    folder.writeCategories({ProgramFolder::CategoryLine("Лица", "faces", kAddress)});
    folder.makeFolder("faces");
    for (const auto& [name, bytes] : files) folder.addFile("faces", name, bytes);
}

QByteArray Gif(int width = 32, int height = 32, int frames = 2) {
    return QByteArray::fromStdString(MakeTestGif(width, height, frames));
}

// Makes the folders on the way first, so callers can name nested files such as more/q.png at once.
// The file is closed when the function returns, so the program then reads the whole content.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads the disk and not the panel. Tests compare it with SmileFiles to tell a picture that was
// copied or removed from one that is merely shown or gone from view.
QStringList FolderFiles(const ProgramFolder& folder) {
    QStringList names = QDir(folder.path() + QStringLiteral("im/faces"))
                            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // What the panel never shows: the keywords, and the import's hidden files.
    names.removeAll(QStringLiteral("keywords.txt"));
    names.removeIf([](const QString& name) { return name.startsWith(QLatin1Char('.')); });
    return names;
}

// What a file manager's drag offers: the files' addresses.
void Drop(TForm1* window, const QStringList& paths) {
    QWidget* target = SmileBox(window)->viewport();
    // Lives only until this function returns. sendEvent delivers at once, so the box has to take
    // the paths while it handles the drop; the adding that goes on afterwards cannot come back to
    // this object.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPointF at(20, 20);
    // In a real drag a widget that refuses the enter event gets no drop, so the enter is sent and
    // checked first.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY2(enter.isAccepted(), "the box does not take the files");
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

zelvor::app::PictureAdder* Adder(TForm1* window) {
    return Child<zelvor::app::PictureAdder>(window, "PictureAdder");
}

// Waits until the adding has ended and the panel stands again.
bool AddingEnded(TForm1* window) {
    // Both waits are needed, in this order: while the adder is busy the old panel may still be
    // standing, and waiting for the panel alone could end too early. The first wait gives up after
    // 20 seconds and the result is then false.
    return QTest::qWaitFor([&] { return !Adder(window)->Busy(); }, 20000) &&
           WaitForSmilePanel(window);
}

// Picks the errors out of everything shown, so that questions and reports recorded in the same
// list do not disturb a count of refusals.
QStringList ErrorTexts(const RecordingPresenter& messages) {
    QStringList texts;
    for (const auto& shown : messages.shown) {
        if (shown.kind == zelvor::platform::MessageKind::Error) texts << shown.text;
    }
    return texts;
}

// Chooses the action of that name in the next smiley menu of cell k.
void ChooseInSmileMenu(TForm1* window, int k, const char* action) {
    // The answerer stands before the click, so the menu finds its answer as soon as it opens. It
    // looks the action up by object name, which keeps the tests free of the menu's wording.
    bool answered = false;
    SmileMenuAnswerer menus([&](QMenu* menu) {
        answered = true;
        return menu->findChild<QAction*>(QString::fromLatin1(action));
    });
    // Cells are named by their place in the panel, counted from 0. With a.gif and b.gif shown,
    // Image1 is b.gif; after a removal the numbers belong to the new order.
    GifAnimator* cell =
        SmileBox(window)->content()->findChild<GifAnimator*>(QStringLiteral("Image%1").arg(k));
    QVERIFY(cell);
    QTest::mouseClick(cell, Qt::RightButton);
    QTRY_VERIFY(answered);
    // Lets events that the chosen action has queued run before the caller looks at the result.
    QCoreApplication::processEvents();
}

}  // namespace

// A slot ending in _data supplies the rows for the slot without that ending, and init runs before
// each row. The slots build their own environment and folder, so they do not depend on each
// other's order.
class OwnPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    // The sides are unequal in each row, so a width and height that were swapped, or a picture
    // forced into a square, would be noticed.
    void everyFormatShowsAtItsOwnSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frames");
        QTest::newRow("PNG") << "a.png" << EncodedPicture("png", 40, 30) << QSize(40, 30) << 1;
        // The upper-case ending also checks that JPG is taken like jpg, and the code must keep it
        // as written.
        QTest::newRow("JPEG") << "a.JPG" << EncodedPicture("jpeg", 44, 20) << QSize(44, 20) << 1;
        QTest::newRow("still WebP")
            << "a.webp" << EncodedPicture("webp", 20, 48) << QSize(20, 48) << 1;
        QTest::newRow("animated WebP") << "a.webp" << AnimatedWebp(30, 20, 3) << QSize(30, 20) << 3;
        // The content decides, not the name, for any name but ".gif".
        QTest::newRow("a JPEG named .png")
            << "a.png" << EncodedPicture("jpeg", 12, 14) << QSize(12, 14) << 1;
    }
    void everyFormatShowsAtItsOwnSize() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(int, frames);
        // Has to stand in the slot itself and before the window opens: QSKIP returns from the
        // function it is in, which is why the check is a macro and not a helper function.
        SKIP_UNLESS_READABLE(bytes);
        ShownMainWindow shown([&](ProgramFolder& folder) { FacesWith(folder, {{name, bytes}}); });
        QVERIFY(shown.window);
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        QCOMPARE(SmileFiles(shown.window), QStringList{name});
        QCOMPARE(shown.env.messages.shown.size(), std::size_t{0});
        GifAnimator* cell = SmileBox(shown.window)->content()->findChild<GifAnimator*>("Image0");
        QVERIFY(cell && cell->isLoaded());
        QCOMPARE(QSize(cell->pictureWidth(), cell->pictureHeight()), size);
        QCOMPARE(cell->frameCount(), frames);
        // Loading and showing are separate steps: the sizes above are known once the cell is
        // loaded, while the first image may come later, so it is waited for.
        QTRY_VERIFY(!cell->shownImage().isNull());
        // The code names the file as it is.
        shown.window->CopySmileCode(0);
        QCOMPARE(shown.clipboard.content,
                 QStringLiteral("[img]%1%2[/img]").arg(QString::fromStdString(kAddress), name));
    }

    void mixedFormatsStandInTheNaturalOrderOfTheirNames() {
        SKIP_UNLESS_READABLE(EncodedPicture("webp", 8, 8));
        SKIP_UNLESS_READABLE(EncodedPicture("jpeg", 8, 8));
        ShownMainWindow shown([](ProgramFolder& folder) {
            FacesWith(folder, {{"10.png", EncodedPicture("png", 8, 8)},
                               {"2.gif", Gif()},
                               {"1.webp", EncodedPicture("webp", 8, 8)},
                               {"3.jpeg", EncodedPicture("jpeg", 8, 8)},
                               {"notes.txt", "text"},
                               {"old.bmp", "BM"}});
        });
        QVERIFY(shown.window);
        // Numbers in names are compared as numbers. Plain text order would give 1.webp, 10.png,
        // 2.gif, 3.jpeg; here 10 comes after 3. Of the six files, notes.txt and old.bmp are passed
        // over without a message box stopping the others.
        QCOMPARE(SmileFiles(shown.window), (QStringList{"1.webp", "2.gif", "3.jpeg", "10.png"}));
        QCOMPARE(SmileCells(shown.window)->count(), 4);
    }

    void aPictureThatCannotBeShownStopsTheBuildingThere_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no picture at all")
            << "b.png" << QByteArray("not a picture") << "Unknown picture format";
        // Here the ending does decide: a .gif goes to the GIF reader, which finds no GIF signature
        // in the PNG's first bytes and says so, although the same bytes would show under another
        // name.
        QTest::newRow("a .gif holding a PNG")
            << "b.gif" << EncodedPicture("png", 8, 8) << "Unknown GIF version";
        // Its header claims 3000 × 3000: 36 MB decoded, over the budget, so no pixel is decoded.
        QTest::newRow("over the decoder's budget")
            << "b.png" << EncodedPicture("png", 3000, 3000) << "would take more than 32 MB decoded";
        // The first 40 bytes still mark the data as WebP, so the picture gets past the recognition
        // of its format and fails only when it is to be shown. That gives a different reason from
        // the first row's.
        QByteArray cut = EncodedPicture("webp", 64, 64);
        cut.truncate(40);
        QTest::newRow("a WebP cut short") << "b.webp" << cut << "Cannot show picture";
    }
    void aPictureThatCannotBeShownStopsTheBuildingThere() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ShownMainWindow shown([&](ProgramFolder& folder) {
            FacesWith(folder,
                      {{"a.png", EncodedPicture("png", 8, 8)}, {name, bytes}, {"c.gif", Gif()}});
        });
        QVERIFY(shown.window);
        // The faulty file is the second of three. One cell means that a.png before it stays and
        // that c.gif after it is not reached, though nothing is wrong with c.gif.
        QCOMPARE(SmileCells(shown.window)->count(), 1);
        QCOMPARE(shown.env.messages.shown.size(), std::size_t{1});
        const QString text = shown.env.messages.shown.front().text;
        QVERIFY2(text.contains(name) && text.contains(reason), qPrintable(text));
    }

    void droppedFilesJoinTheCategoryAndTheRefusedAreListedOnce() {
        ShownMainWindow shown([](ProgramFolder& folder) {
            FacesWith(folder, {{"b.gif", Gif()}, {"d.gif", Gif()}});
        });
        QVERIFY(shown.window);
        QTemporaryDir outside;
        const QString from = outside.path() + QLatin1Char('/');
        WriteFile(from + QStringLiteral("c.png"), EncodedPicture("png", 20, 20));
        // Blanks and Cyrillic letters do not suit an address, so the copy is expected as
        // moya_ulibka.gif: the letters are transliterated and the blank becomes an underscore.
        WriteFile(from + QStringLiteral("моя улыбка.gif"), Gif(24, 24, 3));
        WriteFile(from + QStringLiteral("b.gif"), Gif(10, 10));  // a name the folder has
        WriteFile(from + QStringLiteral("notes.txt"), "text");
        WriteFile(from + QStringLiteral("huge.png"), EncodedPicture("png", 3000, 3000));
        // Only the six bytes of the signature: the file says it is a GIF, but no picture follows,
        // so it is refused for its content and not for its name.
        WriteFile(from + QStringLiteral("broken.gif"), "GIF89a");
        QStringList paths;
        for (const char* name :
             {"c.png", "моя улыбка.gif", "b.gif", "notes.txt", "huge.png", "broken.gif"}) {
            paths << from + QString::fromUtf8(name);
        }
        Drop(shown.window.get(), paths);
        QVERIFY(AddingEnded(shown.window.get()));

        // Copied in with names fit for an address, none overwritten, shown at once in order.
        const QStringList files = FolderFiles(shown.folder);
        // Two files were there and three of the six dropped are taken: c.png, the one with the
        // Cyrillic name, and the second b.gif under a free name. 2 + 3 = 5; an overwritten b.gif
        // would leave 4.
        QCOMPARE(files.size(), 5);
        QVERIFY2(files.contains("c.png") && files.contains("moya_ulibka.gif"),
                 qPrintable(files.join(", ")));
        QCOMPARE(SmileFiles(shown.window).size(), 5);
        QCOMPARE(SmileFiles(shown.window).first(), QStringLiteral("b.gif"));
        QCOMPARE(SmileCells(shown.window)->count(), 5);
        // The original name is kept as a keyword.
        QFile keywords(shown.folder.path() + QStringLiteral("im/faces/keywords.txt"));
        // The renaming loses the original wording, so the keywords are where it can still be
        // found. The file is read as UTF-8.
        QVERIFY(keywords.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(keywords.readAll()).contains(QStringLiteral("моя улыбка")));

        // One box lists every refusal; the pictures added are not among them.
        const QStringList errors = ErrorTexts(shown.env.messages);
        // Three files are refused for two kinds of reason, yet one message carries them all. The
        // two phrases checked below say that a file is not a picture and that it is too large.
        QCOMPARE(errors.size(), 1);
        const QString& box = errors.front();
        for (const char* refused : {"notes.txt", "huge.png", "broken.gif"}) {
            QVERIFY2(box.contains(QLatin1String(refused)), qPrintable(box));
        }
        QVERIFY2(box.contains(QStringLiteral("не картинка")) &&
                     box.contains(QStringLiteral("слишком большая")),
                 qPrintable(box));
        QVERIFY2(!box.contains(QStringLiteral("c.png")), qPrintable(box));
    }

    void aDroppedFolderOrArchiveBringsItsPicturesWithAProgressBar() {
        SKIP_UNLESS_READABLE(AnimatedWebp(16, 16, 2));
        ShownMainWindow shown([](ProgramFolder& folder) { FacesWith(folder, {{"a.gif", Gif()}}); });
        QVERIFY(shown.window);
        QTemporaryDir outside;
        const QString top = outside.path() + QStringLiteral("/pack/");
        // Names that are not fit for an address: each keeps its original as a keyword.
        for (int i = 1; i <= 12; ++i) WriteFile(top + QStringLiteral("Смайл %1.gif").arg(i), Gif());
        WriteFile(top + QStringLiteral("more/q.png"), EncodedPicture("png", 9, 9));
        const QString zip = outside.path() + QStringLiteral("/set.zip");
        // One entry lies at the top of the archive and one in a folder inside it, so that nested
        // entries are covered as well. Both are stored without compression.
        WriteFile(zip, QByteArray::fromStdString(MakeZip(
                           {{"z1.gif", Gif().toStdString(), /*deflate=*/false},
                            {"inner/z2.webp", AnimatedWebp(16, 16, 2).toStdString(), false}})));

        // The keywords are written last: held there, the window shows how far it has come.
        std::atomic<bool> holding{true};
        // Set before the drop, so no write can slip past it. The writing runs on another thread,
        // which is why the flag is atomic and why sleeping here does not stop the window's events.
        shown.env.services.files.beforeWrite = [&] {
            while (holding.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
        Drop(shown.window.get(), {top, zip});
        QProgressDialog* progress = nullptr;
        // The pointer is looked up anew on each try, because the dialog does not exist until the
        // adding has started. A value above 0 shows that progress has been reported and not just
        // an empty bar.
        QTRY_VERIFY((progress = shown.window->findChild<QProgressDialog*>("AddProgress")) &&
                    progress->isVisible() && progress->value() > 0);
        QVERIFY(Adder(shown.window.get())->Busy());
        // Has to come before the wait: while the write is held the adder stays busy, and
        // AddingEnded would run into its time limit.
        holding.store(false);
        QVERIFY(AddingEnded(shown.window.get()));
        // findChild also finds hidden dialogs, so a null pointer means that the dialog has been
        // deleted and not merely closed.
        QCOMPARE(shown.window->findChild<QProgressDialog*>("AddProgress"), nullptr);
        // One file of the category's own, twelve from the dropped folder, one from its subfolder
        // and two from the archive: 16, all laid flat in the category folder.
        QCOMPARE(FolderFiles(shown.folder).size(), 1 + 12 + 1 + 2);
        QVERIFY(SmileFiles(shown.window).contains("z2.webp"));
        QCOMPARE(ErrorTexts(shown.env.messages), QStringList());
    }

    void theSmileysMenuAddsThroughTheFileDialogAndRemovesAfterAQuestion() {
        SKIP_UNLESS_READABLE(EncodedPicture("jpeg", 16, 16));
        ShownMainWindow shown([](ProgramFolder& folder) {
            FacesWith(folder, {{"a.gif", Gif()}, {"b.gif", Gif()}});
        });
        QVERIFY(shown.window);
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        QTemporaryDir outside;
        const QString picked = outside.path() + QStringLiteral("/c.jpg");
        WriteFile(picked, EncodedPicture("jpeg", 16, 16));
        // The answer is queued before the menu is used, because the dialog is asked while the
        // action runs. The outer list holds one answer for each question, the inner one the paths
        // picked in it.
        shown.env.services.chooser.answers = {{picked}};
        ChooseInSmileMenu(shown.window.get(), 0, "AddPicturesAction");
        QVERIFY(AddingEnded(shown.window.get()));
        QCOMPARE(shown.env.services.chooser.asked.size(), std::size_t{1});
        QVERIFY(shown.env.services.chooser.asked.front().many);
        QCOMPARE(SmileFiles(shown.window), (QStringList{"a.gif", "b.gif", "c.jpg"}));

        // "No" keeps it; "Yes" takes it out of the folder and the box.
        auto& messages = shown.env.messages;
        // Used up in order, one for each question: the first removal is declined and the second
        // confirmed.
        messages.answers = {false, true};
        ChooseInSmileMenu(shown.window.get(), 1, "RemovePictureAction");
        QCOMPARE(FolderFiles(shown.folder), (QStringList{"a.gif", "b.gif", "c.jpg"}));
        QVERIFY(messages.shown.back().buttons == zelvor::platform::MessageButtons::YesNo);
        QVERIFY(messages.shown.back().text.contains(QStringLiteral("b.gif")));
        // Cell 1 is still b.gif, since the declined removal changed nothing.
        ChooseInSmileMenu(shown.window.get(), 1, "RemovePictureAction");
        QVERIFY(WaitForSmilePanel(shown.window.get()));
        QCOMPARE(FolderFiles(shown.folder), (QStringList{"a.gif", "c.jpg"}));
        QCOMPARE(SmileFiles(shown.window), (QStringList{"a.gif", "c.jpg"}));
    }

    void thePictureCopyOffersTheHostedPictureAndTheFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        QTest::newRow("GIF") << "s.gif" << Gif() << "image/gif";
        QTest::newRow("WebP") << "s.webp" << AnimatedWebp(16, 16, 2) << "image/webp";
    }
    void thePictureCopyOffersTheHostedPictureAndTheFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        SKIP_UNLESS_READABLE(bytes);
        ShownMainWindow shown([&](ProgramFolder& folder) { FacesWith(folder, {{name, bytes}}); });
        QVERIFY(shown.window);
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        ChooseInSmileMenu(shown.window.get(), 0, "CopyPictureAction");
        const QMimeData* data = shown.clipboard.data.get();
        QVERIFY(data);
        // The bytes must be those of the file, not a picture encoded again, so that an animation
        // reaches the program it is pasted into with its frames.
        QCOMPARE(data->data(type), bytes);
        const QString address = QString::fromStdString(kAddress) + name;
        // The address is the hosted one, so the pasted text works on another computer. The
        // alternative text is the name without its last ending: s.gif gives s.
        QCOMPARE(data->html(), QStringLiteral("<img src=\"%1\" alt=\"%2\">")
                                   .arg(address, QFileInfo(name).completeBaseName()));
        const QUrl file = QUrl::fromLocalFile(shown.folder.path() + "im/faces/" + name);
        // The form GNOME's file manager reads: the operation on the first line, then the file's
        // address. It lets a paste into a folder make a copy of the file.
        QCOMPARE(data->data("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
        QCOMPARE(data->urls(), QList<QUrl>{file});
    }

    void anImportedPackBecomesACategoryShownAtOnce() {
        ShownMainWindow shown([](ProgramFolder& folder) { FacesWith(folder, {{"a.gif", Gif()}}); });
        QVERIFY(shown.window);
        QTemporaryDir outside;
        const QString theme = outside.path() + QStringLiteral("/blue/");
        WriteFile(theme + QStringLiteral("theme"),
                  "Name=Синие\nDescription=test\nAuthor=me\n\n[default]\n"
                  "smile.gif :) :-)\nwink.png ;)\n! hidden.gif :secret:\nlost.gif :(\n");
        WriteFile(theme + QStringLiteral("smile.gif"), Gif());
        WriteFile(theme + QStringLiteral("wink.png"), EncodedPicture("png", 20, 20));
        WriteFile(theme + QStringLiteral("hidden.gif"), Gif());

        shown.env.services.chooser.answers = {{theme + QStringLiteral("theme")}};
        Child<QAction>(shown.window.get(), "ImportPackAction")->trigger();
        auto* import = Child<zelvor::forms::ImportWindow>(shown.window.get(), "ImportWindow");
        QVERIFY(import->isVisible());
        QCOMPARE(Child<QLineEdit>(import, "Edit_PackName")->text(), QStringLiteral("Синие"));
        // The theme lists four pictures, but lost.gif is not written. That leaves three to import,
        // of which one, marked with an exclamation mark, is hidden, and one missing file.
        const QString counts = Child<QLabel>(import, "Label_PackCounts")->text();
        QVERIFY2(counts.startsWith(QStringLiteral("3, из них скрытых 1; отсутствует файлов: 1")),
                 qPrintable(counts));

        // A refused address is said, and nothing is written.
        auto* address = Child<QLineEdit>(import, "Edit_PackAddress");
        // The window must stay open after the refusal, because the same fields are filled again
        // below. The selector still holding one category shows that the attempt has left nothing
        // behind.
        address->setText(QStringLiteral("ftp://127.0.0.1/x"));
        Child<QPushButton>(import, "Button_Import")->click();
        QCOMPARE(ErrorTexts(shown.env.messages).size(), 1);
        QCOMPARE(Child<QComboBox>(shown.window.get(), "CB")->count(), 1);

        Child<QLineEdit>(import, "Edit_PackName")->setText(QStringLiteral("Мои синие"));
        address->setText(QStringLiteral("https://127.0.0.1:8443/blue"));
        // Made before the click, so that the signal is caught even if the import should end
        // quickly. Its first argument tells whether the import succeeded.
        QSignalSpy finished(import, &zelvor::forms::ImportWindow::finished);
        Child<QPushButton>(import, "Button_Import")->click();
        QVERIFY(finished.wait(20000));
        QVERIFY(finished.front().at(0).toBool());
        QVERIFY(WaitForSmilePanel(shown.window.get()));
        auto* selector = Child<QComboBox>(shown.window.get(), "CB");
        QCOMPARE(selector->count(), 2);
        QCOMPARE(selector->currentText(), QStringLiteral("Мои синие"));
        // The codes carry the address given.
        QCOMPARE(SmileFiles(shown.window), (QStringList{"hidden.gif", "smile.gif", "wink.png"}));
        // Cell 0 is hidden.gif, so cell 1 is smile.gif. The address was typed without a slash at
        // its end, and the one between folder and file name has to be added.
        QCOMPARE(Panel(shown.window)->CellAddress(1),
                 QStringLiteral("https://127.0.0.1:8443/blue/smile.gif"));
        // The missing file does not make the import fail; it is named in the report, the last
        // message shown.
        const QString report = shown.env.messages.shown.back().text;
        QVERIFY2(report.contains(QStringLiteral("lost.gif")), qPrintable(report));
    }

    void aPhpBBPackageAsksForItsForumsAddress() {
        ShownMainWindow shown([](ProgramFolder& folder) { FacesWith(folder, {{"a.gif", Gif()}}); });
        QVERIFY(shown.window);
        QTemporaryDir outside;
        const QString pak = outside.path() + QStringLiteral("/forum/smilies.pak");
        WriteFile(pak, "'smile.gif', '15', '15', '1', 'Smile', ':)',\n");
        WriteFile(outside.path() + QStringLiteral("/forum/smile.gif"), Gif(15, 15));
        // The path is handed over directly, so no file dialog is asked and no answer has to be
        // queued.
        shown.window->ImportPackClick(pak);
        auto* import = Child<zelvor::forms::ImportWindow>(shown.window.get(), "ImportWindow");
        QCOMPARE(Child<QLabel>(import, "Label_PackAddress")->text(),
                 QStringLiteral("Адрес форума:"));
        Child<QLineEdit>(import, "Edit_PackAddress")->setText("https://127.0.0.1:8443/forum");
        QCOMPARE(Child<QLabel>(import, "Label_AddressExample")->text(),
                 QStringLiteral("Картинки будут по адресу: "
                                "https://127.0.0.1:8443/forum/images/smilies/"));
        // Into an existing category the pictures take its address: none is asked.
        Child<QComboBox>(import, "CB_ImportInto")->setCurrentIndex(1);
        QVERIFY(!Child<QLineEdit>(import, "Edit_PackAddress")->isEnabled());
        QSignalSpy finished(import, &zelvor::forms::ImportWindow::finished);
        Child<QPushButton>(import, "Button_Import")->click();
        QVERIFY(finished.wait(20000));
        QVERIFY(finished.front().at(0).toBool());
        QVERIFY(WaitForSmilePanel(shown.window.get()));
        QCOMPARE(SmileFiles(shown.window), (QStringList{"a.gif", "smile.gif"}));
        // Entry 1 of the list was the existing category: its box now shows both pictures and no
        // second category has appeared.
        QCOMPARE(Child<QComboBox>(shown.window.get(), "CB")->count(), 1);
    }

    void anImportForAScriptAnswersWhatItDid() {
        ShownMainWindow shown([](ProgramFolder& folder) { FacesWith(folder, {{"a.gif", Gif()}}); });
        QVERIFY(shown.window);
        QTemporaryDir outside;
        const QString pack = outside.path() + QStringLiteral("/pics/");
        WriteFile(pack + QStringLiteral("x.gif"), Gif());
        WriteFile(pack + QStringLiteral("y.gif"), Gif());
        std::optional<std::pair<bool, QString>> answer;
        // Clears the earlier answer before it asks again, so a second call cannot pass on the
        // first one's result. The optional tells no answer yet from an answer that says the import
        // failed.
        const auto run = [&](const QString& address) {
            answer.reset();
            shown.window->ImportFromCommand(pack, address, [&](bool ok, const QString& report) {
                answer = std::make_pair(ok, report);
            });
            return QTest::qWaitFor([&] { return answer.has_value(); }, 20000);
        };
        bool ran = false;
        // The import runs inside AsksToEnd to check that serving a script does not also end the
        // program. Its own result comes out through ran, since AsksToEnd returns something else.
        QVERIFY(!AsksToEnd(shown.window.get(),
                           [&] { ran = run(QStringLiteral("http://127.0.0.1:9/")); }));
        QVERIFY(ran);
        QVERIFY2(answer->first, qPrintable(answer->second));
        QVERIFY2(answer->second.contains(QStringLiteral("картинок 2")), qPrintable(answer->second));
        QCOMPARE(Child<QComboBox>(shown.window.get(), "CB")->count(), 2);
        // No box is shown for a script, also when the address is refused.
        QVERIFY(run(QStringLiteral("not an address")));
        QVERIFY(!answer->first);
        // Covers both runs, the successful and the refused one: a box would wait for a user who
        // may not be there, so the answer has to carry the whole outcome.
        QCOMPARE(shown.env.messages.shown.size(), std::size_t{0});
    }

    void aPackHandedOverTheChannelArrivesWholeAndIsAnswered() {
        TestEnvironment env;
        zelvor::platform::InstanceChannel channel;
        QVERIFY(channel.listen());
        // Blanks, a line break and a request's own words in the path change nothing.
        const QString path = QStringLiteral("/tmp/мой набор\nimport-to x y/theme");
        const QString address = QStringLiteral("https://127.0.0.1:8443/a b");
        QStringList opened;
        connect(&channel, &zelvor::platform::InstanceChannel::importRequested, this,
                [&](const QString& p) { opened << p; });
        QStringList asked;
        connect(
            &channel, &zelvor::platform::InstanceChannel::importAndAnswerRequested, this,
            [&](const QString& p, const QString& a,
                const zelvor::platform::InstanceChannel::AnswerImport& answer) {
                asked << p << a;
                // Answered later, as an import ends.
                QTimer::singleShot(50, this, [answer] { answer({true, "Готово:\rдве строки"}); });
            });
        std::optional<zelvor::platform::InstanceChannel::ImportAnswer> answer;
        std::atomic<bool> sent{false};
        bool plain = false;
        // Stands for the second start. It needs its own thread because SendImportAndWait blocks
        // until the answer comes, and that answer is given by the event loop of this thread;
        // called here, it would wait for itself.
        std::thread second([&] {
            plain = zelvor::platform::InstanceChannel::SendImport(path);
            answer = zelvor::platform::InstanceChannel::SendImportAndWait(path, address);
            sent.store(true);
        });
        // Runs the event loop meanwhile, which delivers the channel's requests and the timer's
        // late answer. The flag is stored after both results are written, so they are complete
        // when it is seen.
        QVERIFY(QTest::qWaitFor([&] { return sent.load(); }, 20000));
        second.join();
        QVERIFY(plain);
        // Each kind of request raises its own signal once: the plain one appears only here, the
        // one waiting for an answer only in the list below.
        QCOMPARE(opened, QStringList{path});
        QCOMPARE(asked, (QStringList{path, address}));
        QVERIFY(answer && answer->ok);
        QCOMPARE(answer->report, QStringLiteral("Готово:\rдве строки"));
    }
};

QTEST_MAIN(OwnPicturesTest)
#include "tst_own_pictures.moc"
