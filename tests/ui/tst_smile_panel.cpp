// The smiley panel: layout, preview, copying a code, the clipboard watch and load failures.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>

#include "PanelProbe.h"
#include "UiTestSupport.h"
#include "WindowProbe.h"
#include "platform/TrayIcon.h"
#include "probes/TrayIconProbe.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"

using namespace zelvor::testing;
using zelvor::platform::MessageKind;
using zelvor::platform::TrayIconProbe;
using zelvor::widgets::GifAnimator;

namespace {

// The web address of the faces folder, ending in a slash: a copied code is the mask with this and
// the file's name put in for the star.
const std::string kAddress = "http://127.0.0.1:8080/im/faces/";

// A category "faces" with `count` 32 × 32 smileys named s01.gif, s02.gif, ...
void Faces(ProgramFolder& folder, int count) {
    // The folder "empty" exists but gets no pictures, so index 1 in the combo box gives a panel
    // without cells. With count 0 the faces folder is made just as empty, for tests that fill it
    // themselves.
    folder.writeCategories({ProgramFolder::CategoryLine("Лица", "faces", kAddress),
                            ProgramFolder::CategoryLine("Пусто", "empty", "http://h/e/")});
    folder.makeFolder("faces");
    folder.makeFolder("empty");
    for (int i = 1; i <= count; ++i) {
        folder.addGif("faces", QStringLiteral("s%1.gif").arg(i, 2, 10, QLatin1Char('0')));
    }
}

// A category "faces" with a small picture a.gif and a large one b.gif (100 × 60).
void SmallAndLarge(ProgramFolder& folder) {
    // Index 1 is the picture larger than its 51 x 51 cell, which Alt and a press can enlarge;
    // index 0 is the neighbour that shows the greying.
    folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
    folder.addGif("faces", QStringLiteral("a.gif"));
    folder.addGif("faces", QStringLiteral("b.gif"), 100, 60);
}

// "faces" with p000.gif of 100 × 60, larger than a cell, and 99 small ones after it: fifteen
// rows, most of them far out of sight.
void LargeFirstOfAHundred(ProgramFolder& folder) {
    // A file's number is its index: p099.gif is cell 99, in row 99 / 7 = 14 counted from 0 and
    // column 99 % 7 = 1.
    folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
    folder.addGif("faces", QStringLiteral("p000.gif"), 100, 60);
    for (int i = 1; i < 100; ++i) {
        folder.addGif("faces", QStringLiteral("p%1.gif").arg(i, 3, 10, QLatin1Char('0')));
    }
}

// Gives null for a cell without a widget, which the tests use as a finding of its own. A pointer
// from here may dangle once the box scrolls or is made anew, so look the cell up again or keep it
// in a QPointer.
GifAnimator* Cell(TForm1* window, int index) {
    return SmileBox(window)->content()->findChild<GifAnimator*>(
        QStringLiteral("Image%1").arg(index));
}

// The cell's widget once the box has scrolled to it: only cells near sight have one.
GifAnimator* ScrolledToCell(TForm1* window, int index) {
    SmileBox(window)->ensureRectVisible(SmileCells(window)->place(index), 0);
    return Cell(window, index);
}

int CellWidgets(TForm1* window) {
    return static_cast<int>(SmileBox(window)->content()->findChildren<GifAnimator*>().size());
}

QString Status(TForm1* window) { return Child<QStatusBar>(window, "StatusBar")->currentMessage(); }

}  // namespace

// Two layers are tested side by side. SmileCells keeps the state of each built cell (place, frame,
// greyed, animated) whether it is in sight or not, and GifAnimator widgets stand for the cells
// near sight. A check on a cell without a widget therefore asks SmileCells.
class SmilePanelTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void fifteenFilesMakeRowsOfSeven() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 15);
        // Neither the text file nor the hidden picture may be counted: 17 files are in the folder
        // and 15 smileys are expected.
        folder.addFile("faces", QStringLiteral("notes.txt"), "not a picture");
        folder.addGif("faces", QStringLiteral(".hidden.gif"));
        auto window = OpenMainWindow(folder);
        QCOMPARE(SmileCount(window), 15);
        QCOMPARE(CurrentFolder(window), folder.path() + QStringLiteral("im/faces/"));
        // Cells are 51 x 51 and start 57 pixels apart, from (8, 11): index 13 is in column 6 of
        // row 1, at 8 + 57 * 6 = 350 and 11 + 57 = 68, and index 14 opens row 2 at 11 + 114 = 125.
        const QList<QPair<int, QPoint>> expected = {
            {0, {8, 11}}, {6, {350, 11}}, {7, {8, 68}}, {13, {350, 68}}, {14, {8, 125}}};
        for (const auto& [index, at] : expected) {
            GifAnimator* cell = Cell(window.get(), index);
            QVERIFY(cell);
            QCOMPARE(cell->pos(), at);
            QCOMPARE(cell->size(), QSize(51, 51));
        }
        QVERIFY(!Cell(window.get(), 15));
        QCOMPARE(SmileBox(window)->geometry(), QRect(3, 36, 430, 180));
    }

    void filesComeInNaturalOrderWhateverTheirCase() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "mixed", kAddress)});
        // Added out of order and with mixed case. A plain comparison of characters would put
        // Smile2.GIF first, for its capital, and sort a number 10 before a 2; here case is ignored
        // and numbers compare by value.
        for (const char* name : {"smile10.gif", "Smile2.GIF", "smile1.gif", "a.Gif"}) {
            folder.addGif("mixed", QString::fromLatin1(name));
        }
        auto window = OpenMainWindow(folder);
        QCOMPARE(SmileFiles(window),
                 (QStringList{QStringLiteral("a.Gif"), QStringLiteral("smile1.gif"),
                              QStringLiteral("Smile2.GIF"), QStringLiteral("smile10.gif")}));
    }

    void storedColourAndAnimationReachTheCells() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 3);
        folder.writeSettings("[Nastroyki]\r\ncvet=ff8000\r\nanimaciya=1\r\n");
        auto window = OpenMainWindow(folder);
        QCOMPARE(SmileBox(window)->boxColour(), QColor(0xFF, 0x80, 0x00));
        // The setting reaches the cell before the window is shown, but playing is looked for after
        // show(), as a cell out of sight stands still.
        QVERIFY(Cell(window.get(), 0)->animate());
        window->show();
        QTRY_VERIFY(Cell(window.get(), 0)->currentFrame() > 0);
    }

    void cellsShowTheBoxColourAroundTheirPictureAndPreviewsShowWhatIsBeneath() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
        // Yellow discs (the first colour of the writer's palette) on a transparent ground.
        const QByteArray disc = QByteArray::fromStdString(MakeTestGif(32, 32, 2, 0));
        for (int i = 0; i < 5; ++i) {
            // The third picture is the large one, so that it can be enlarged over the fourth cell,
            // which lies to its right in the same row.
            folder.addFile("faces", QStringLiteral("s%1.gif").arg(i),
                           i == 2 ? QByteArray::fromStdString(MakeTestGif(100, 60, 2, 0)) : disc);
        }
        folder.writeSettings("[Nastroyki]\r\ncvet=ff8000\r\nanimaciya=0\r\n");
        auto window = OpenMainWindow(folder);
        window->show();
        QWidget* content = SmileBox(window)->content();
        // Painted afresh at each call, with the cells over the background, so a pixel shows what
        // lies on top at that moment.
        const auto pixel = [&](int x, int y) { return content->grab().toImage().pixelColor(x, y); };
        const QColor box(0xFF, 0x80, 0x00);
        const QColor yellow(0xF5, 0xC5, 0x18);
        QCOMPARE(pixel(8 + 1, 11 + 1), box);       // a transparent corner of the first cell
        QCOMPARE(pixel(8 + 16, 11 + 16), yellow);  // its disc
        // The fourth cell starts at 8 + 57 * 3 = 179, so this is x = 205, y = 35. The third cell
        // starts at 122, and once enlarged to 100 wide it reaches past 205: the same point is
        // looked at before, during and after the preview.
        QCOMPARE(pixel(8 + 57 * 3 + 26, 11 + 24), yellow);  // the fourth cell's disc

        // The third picture enlarged over the fourth cell: through its transparent pixels the
        // fourth cell's (now grey) disc shows, not the box colour.
        QTest::mousePress(Cell(window.get(), 2), Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        QCOMPARE(Cell(window.get(), 2)->size(), QSize(100, 60));
        // Qt's grey of (245, 197, 24) is (245 * 11 + 197 * 16 + 24 * 5) / 32 = 186, so the disc
        // beneath is expected as (186, 186, 186).
        const int grey = qGray(yellow.rgb());
        QCOMPARE(pixel(8 + 57 * 3 + 26, 11 + 24), QColor(grey, grey, grey));
        QTest::mouseRelease(Cell(window.get(), 2), Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        QCOMPARE(pixel(8 + 57 * 3 + 26, 11 + 24), yellow);
        // x = 174 lies in the gap between the third cell, 122 to 172, and the fourth at 179: the
        // enlarged picture reached over it and must have left nothing there.
        QCOMPARE(pixel(8 + 57 * 2 + 52, 11 + 1), box);  // between the cells again
    }

    void animatedPicturesLoopWhateverTheFileSays() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
        // Two frames and no looping block: a plain player would show them once.
        folder.addFile("faces", QStringLiteral("once.gif"),
                       QByteArray::fromStdString(MakeTestGif(20, 20, 2, 0, false)));
        folder.writeSettings("[Nastroyki]\r\nanimaciya=1\r\n");
        auto window = OpenMainWindow(folder);
        window->show();
        GifAnimator* cell = Cell(window.get(), 0);
        int changes = 0;
        int last = cell->currentFrame();
        QElapsedTimer clock;
        clock.start();
        // Two frames played once change just one time, from 0 to 1. Six changes take three rounds
        // of the picture, and the limit of five seconds ends the wait for one that has stopped.
        while (changes < 6 && clock.elapsed() < 5000) {
            QTest::qWait(10);
            if (cell->currentFrame() != last) {
                last = cell->currentFrame();
                ++changes;
            }
        }
        QVERIFY2(changes >= 6, "a picture without a loop count keeps playing");
    }

    void onlyPicturesThatCanBeSeenPlay() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 80);
        folder.writeSettings("[Nastroyki]\r\nanimaciya=1\r\n");
        auto window = OpenMainWindow(folder);
        // Held in a QPointer, which turns null when the widget is deleted: that is how the test
        // sees below that scrolling away took it.
        QPointer<GifAnimator> first = Cell(window.get(), 0);
        QVERIFY(first);
        QVERIFY2(!first->isRunning(), "the window has not been shown yet");
        QVERIFY2(!Cell(window.get(), 79), "the last row is far below the box: no widget yet");

        window->show();
        QTRY_VERIFY(first->isRunning());
        // Ten steps of 50 pixels bring the box, 180 high, to about y = 500 to 680. Index 79 is in
        // row 11, which starts at 11 + 57 * 11 = 638, while the first row ended at 62.
        for (int i = 0; i < 10; ++i) TurnWheel(window, -120);
        GifAnimator* last = Cell(window.get(), 79);
        QVERIFY(last);
        QTRY_VERIFY(last->isRunning());
        QVERIFY2(!first, "the first row is far above the box now: its widgets are gone");

        Tray(window.get())->hideApplication();
        // Checked without waiting: hiding the program must stop the playing at once, while
        // starting again after it may take some events.
        QVERIFY(!last->isRunning());
        Tray(window.get())->showApplication();
        QTRY_VERIFY(last->isRunning());
        // Held or playing, every cell still counts as animated.
        QVERIFY(SmileCells(window)->animate(0));
        QVERIFY(last->animate());
    }

    void previewSizes_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("previewed");  // invalid: no preview
        QTest::newRow("100x60 in column 3") << 2 << QSize(100, 60) << QSize(100, 60);
        // The seventh column starts at 350, and 100 pixels more would pass the box's width of 430,
        // so the width stays at the cell's 51 and the height alone becomes the picture's.
        QTest::newRow("100x60 in column 7") << 6 << QSize(100, 60) << QSize(51, 60);
        // One side larger than the cell is enough for a preview, and it takes the picture's own
        // size: here it is lower than the cell, 40 against 51.
        QTest::newRow("100x40 in column 3") << 2 << QSize(100, 40) << QSize(100, 40);
        QTest::newRow("100x40 in column 7") << 6 << QSize(100, 40) << QSize(51, 40);
        QTest::newRow("40x60 in column 1") << 0 << QSize(40, 60) << QSize(40, 60);
        QTest::newRow("40x40 fits") << 2 << QSize(40, 40) << QSize();
    }
    void previewSizes() {
        QFETCH(int, index);
        QFETCH(QSize, picture);
        QFETCH(QSize, previewed);
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
        for (int i = 0; i < 9; ++i) {
            const QString name = QStringLiteral("s%1.gif").arg(i);
            if (i == index) {
                folder.addGif("faces", name, picture.width(), picture.height());
            } else {
                folder.addGif("faces", name);
            }
        }
        auto window = OpenMainWindow(folder);
        GifAnimator* cell = Cell(window.get(), index);
        GifAnimator* other = Cell(window.get(), index == 0 ? 1 : 0);

        QTest::mousePress(cell, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        if (!previewed.isValid()) {
            QCOMPARE(cell->size(), QSize(51, 51));
            QVERIFY(!other->isGreyed());
        } else {
            QCOMPARE(cell->size(), previewed);
            QVERIFY(other->isGreyed());
            QVERIFY(!cell->isGreyed());
            QVERIFY2(cell->animate(), "the previewed picture plays while the box is unticked");
        }

        // The release copies the code, then puts every cell back.
        FakeClipboard& clipboard = env.services.clipboard;
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        // A picture that fits had no preview, but its release copies the code all the same.
        QCOMPARE(clipboard.content, QStringLiteral("[img]") + QString::fromStdString(kAddress) +
                                        QStringLiteral("s%1.gif[/img]").arg(index));
        QCOMPARE(cell->size(), QSize(51, 51));
        // All nine cells lie in the first two rows, near sight, so each has a widget to ask.
        for (int i = 0; i < 9; ++i) {
            QVERIFY(!Cell(window.get(), i)->isGreyed());
            QVERIFY(!Cell(window.get(), i)->animate());
        }
    }

    void previewWithoutAltDoesNothingUntilRelease() {
        TestEnvironment env;
        ProgramFolder folder;
        SmallAndLarge(folder);
        auto window = OpenMainWindow(folder);
        FakeClipboard& clipboard = env.services.clipboard;
        // Alt must be held at the press for a preview; without it the large picture stays in its
        // cell, and the release copies the code as usual.
        QTest::mousePress(Cell(window.get(), 1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(Cell(window.get(), 1)->size(), QSize(51, 51));
        QVERIFY(!Cell(window.get(), 0)->isGreyed());
        QTest::mouseRelease(Cell(window.get(), 1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(clipboard.content.endsWith(QStringLiteral("b.gif[/img]")));
    }

    void previewFollowsTheLiveAnimationBox_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("boxTicked");
        QTest::addColumn<bool>("animatedAfter");
        // The box is set against the stored value in both rows, so the test can tell the value
        // read at start-up from the box as it stands now.
        QTest::newRow("ticked in a still run") << QByteArray("0") << true << true;
        QTest::newRow("unticked in an animated run") << QByteArray("1") << false << false;
    }
    void previewFollowsTheLiveAnimationBox() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, boxTicked);
        QFETCH(bool, animatedAfter);
        TestEnvironment env;
        ProgramFolder folder;
        SmallAndLarge(folder);
        folder.writeSettings("[Nastroyki]\r\nanimaciya=" + stored + "\r\n");
        auto window = OpenMainWindow(folder);
        Child<QCheckBox>(window.get(), "animaciya")->setChecked(boxTicked);
        GifAnimator* large = Cell(window.get(), 1);
        QTest::mousePress(large, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        // The press itself starts the playing when the box is unticked; with the box ticked it
        // leaves the cell as it was. Ticked over a stored 0, the picture thus stands still while
        // pressed and plays after the release, when both cells follow the box.
        QCOMPARE(large->animate(), !boxTicked || stored == "1");
        // Released without Alt: letting go of that key first must not keep the preview from
        // ending.
        QTest::mouseRelease(large, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(Cell(window.get(), 0)->animate(), animatedAfter);
        QCOMPARE(large->animate(), animatedAfter);
    }

    void copiedCodeFollowsTheMask_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("code");
        const QString address = QString::fromStdString(kAddress) + QStringLiteral("s03.gif");
        QTest::newRow("default") << QStringLiteral("[img]*[/img]")
                                 << QStringLiteral("[img]%1[/img]").arg(address);
        QTest::newRow("star alone") << QStringLiteral("*") << address;
        // The first star alone gives way to the address; the second stays in the code as a plain
        // character.
        QTest::newRow("two stars")
            << QStringLiteral("[url=*]*[/url]") << QStringLiteral("[url=%1]*[/url]").arg(address);
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("no star") << QStringLiteral("привет") << QStringLiteral("привет");
    }
    void copiedCodeFollowsTheMask() {
        QFETCH(QString, mask);
        QFETCH(QString, code);
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 5);
        auto window = OpenMainWindow(folder);
        FakeClipboard& clipboard = env.services.clipboard;
        // Something is on the clipboard beforehand, so that the empty mask can be seen to replace
        // it with an empty text.
        clipboard.content = QStringLiteral("before");
        Child<QLineEdit>(window.get(), "EditMaska")->setText(mask);
        QTest::mouseClick(Cell(window.get(), 2), Qt::LeftButton);
        QCOMPARE(clipboard.content, code);
        QCOMPARE(Status(window.get()), QStringLiteral("Буфер обмена: ") + code);
        QVERIFY(Child<QTimer>(window.get(), "Timer")->isActive());
        // The watch holds the code as the clipboard's text: while it is there, the status stays.
        Copier(window)->TimerTimer();
        QCOMPARE(Status(window.get()), QStringLiteral("Буфер обмена: ") + code);
    }

    void watchClearsTheStatusOnceTheClipboardChanges() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 2);
        auto window = OpenMainWindow(folder);
        FakeClipboard& clipboard = env.services.clipboard;
        QTest::mouseClick(Cell(window.get(), 0), Qt::LeftButton);
        const QString shown = Status(window.get());
        auto* timer = Child<QTimer>(window.get(), "Timer");
        QCOMPARE(timer->interval(), 1000);

        // Called directly instead of waiting a second for the timer. The change further down is
        // left to the timer itself, with room for about three ticks in 3000 ms, so that its
        // running is tested too.
        Copier(window)->TimerTimer();  // still ours: nothing changes
        QCOMPARE(Status(window.get()), shown);
        clipboard.refuse = true;  // unreadable for a moment: looked at again later
        Copier(window)->TimerTimer();
        QCOMPARE(Status(window.get()), shown);
        clipboard.refuse = false;

        clipboard.content = QStringLiteral("someone else's text");
        QTRY_COMPARE_WITH_TIMEOUT(Status(window.get()), QString(), 3000);
        QVERIFY(!timer->isActive());
    }

    void refusedClipboardChangesNothing() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 2);
        auto window = OpenMainWindow(folder);
        FakeClipboard& clipboard = env.services.clipboard;
        // The first copy succeeds, so that the refused one after it has a status and a watched
        // code that it could spoil.
        QTest::mouseClick(Cell(window.get(), 0), Qt::LeftButton);
        const QString shown = Status(window.get());
        clipboard.refuse = true;
        QTest::mouseClick(Cell(window.get(), 1), Qt::LeftButton);
        QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("Cannot open clipboard.")});
        QCOMPARE(Status(window.get()), shown);
        // The watch still holds the first code, which the clipboard still has: the status stays.
        clipboard.refuse = false;
        Copier(window)->TimerTimer();
        QCOMPARE(Status(window.get()), shown);
    }

    void wheelScrollsFiftyPixelsAStep() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 40);
        auto window = OpenMainWindow(folder);
        window->show();
        QScrollBar* bar = SmileBox(window)->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        QVERIFY(TurnWheel(window, -120));  // towards the user: down
        QCOMPARE(bar->value(), 50);
        TurnWheel(window, -1);  // any size moves one step
        QCOMPARE(bar->value(), 100);
        // A turn twice as large as the first still goes back one step, from 100 to 50, not two.
        TurnWheel(window, 240);
        QCOMPARE(bar->value(), 50);
        // Twenty steps ask for 1000 pixels more, far beyond the end: 40 smileys fill six rows, and
        // the last one ends at 11 + 57 * 5 + 51 = 347.
        for (int i = 0; i < 20; ++i) TurnWheel(window, -120);
        QCOMPARE(bar->value(), bar->maximum());  // stops at the bottom
        // The last row is reachable: its bottom is inside the content.
        QVERIFY(bar->maximum() + 180 >= 11 + 57 * 5 + 51);
    }

    void changingCategoryRebuildsThePanel() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 4);
        auto window = OpenMainWindow(folder);
        auto* oldBox = SmileBox(window);
        QPointer<GifAnimator> oldCell = Cell(window.get(), 0);
        Child<QComboBox>(window.get(), "CB")->setCurrentIndex(1);
        QCOMPARE(CurrentCategory(window), 1);
        // A new box may be given the address of the old one, so equal pointers prove nothing by
        // themselves; the line after asks for the old cell to be gone in any case.
        QVERIFY(SmileBox(window) != oldBox || !oldCell);
        QVERIFY(!oldCell);
        QCOMPARE(SmileCount(window), 0);
        QCOMPARE(SmileBox(window)->objectName(), QStringLiteral("JvScrollBox1"));
    }

    void missingFolderEndsTheProgram() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "nowhere", kAddress)});
        TForm1::StartResult started = TForm1::StartResult::Running;
        OpenMainWindow(folder, &started);
        QCOMPARE(started, TForm1::StartResult::MustEnd);
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("Папка \"nowhere\" не найдена!\rНеобходимо создать её "
                                            "и запустить программу снова.")});
        QCOMPARE(env.messages.shown[0].kind, MessageKind::Error);
    }

    void brokenGifStopsTheBuildingAtItsCell_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("growTo");    // > 0: the file is then made this long (sparse)
        QTest::addColumn<QString>("message");  // %1: the file's path, as the system writes it
        QTest::newRow("not a GIF")
            << QByteArray("PNG and more") << qint64(0)
            << QStringLiteral("Cannot show picture \"%1\". Unknown GIF version.");
        QTest::newRow("cut short")
            << QByteArray("GIF89a\x10\x00", 8) << qint64(0)
            << QStringLiteral("Cannot show picture \"%1\". GIF encoded data is corrupt.");
        // Small files that would decode to gigabytes are refused before a frame is decoded.
        QTest::newRow("many huge frames")
            << QByteArray::fromStdString(MakeSolidFramesGif(1500, 1500, 30)) << qint64(0)
            << QStringLiteral(
                   "Picture \"%1\" is too large for a smiley: its frames of 1500 x "
                   "1500 would take more than 32 MB decoded.");
        // At 4 bytes a pixel a frame of 64 x 64 takes 16,384 bytes. 2,100 of them make 34,406,400,
        // past 32 MB (33,554,432), while the 2,000 in pictureJustUnderTheCapsPlays make 32,768,000
        // and are taken.
        QTest::newRow("frames just over the total")
            << QByteArray::fromStdString(MakeSolidFramesGif(64, 64, 2100)) << qint64(0)
            << QStringLiteral(
                   "Picture \"%1\" is too large for a smiley: its frames of 64 x "
                   "64 would take more than 32 MB decoded.");
        // A huge file that starts like a GIF is not read at all.
        QTest::newRow("oversized file")
            << QByteArray::fromStdString(MakeTestGif(20, 20)) << qint64(4 * 1024 * 1024 + 1)
            << QStringLiteral(
                   "File \"%1\" is too large for a smiley: 4194305 bytes, at most 4 "
                   "MB are read.");
    }
    void brokenGifStopsTheBuildingAtItsCell() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, growTo);
        QFETCH(QString, message);
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
        // The broken file is third of four, with good ones on both sides: a1 and a2 must get their
        // cells, and a4 must not, though nothing is wrong with it.
        folder.addGif("faces", QStringLiteral("a1.gif"));
        folder.addGif("faces", QStringLiteral("a2.gif"), 100, 60);
        folder.addFile("faces", QStringLiteral("a3.gif"), bytes);
        if (growTo > 0)
            QVERIFY(QFile::resize(folder.file(QStringLiteral("im/faces/a3.gif")), growTo));
        folder.addGif("faces", QStringLiteral("a4.gif"));
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        QCOMPARE(env.messages.texts(),
                 QStringList{message.replace(
                     QStringLiteral("%1"),
                     QDir::toNativeSeparators(folder.file(QStringLiteral("im/faces/a3.gif"))))});
        QCOMPARE(env.messages.shown[0].kind, MessageKind::StandardError);
        // Two counts that part here: the panel still lists all four files, while cells exist for
        // the two ahead of the failure.
        QCOMPARE(SmileCount(window), 4);
        QCOMPARE(SmileCells(window)->count(), 2);
        QVERIFY(Cell(window.get(), 1));
        QVERIFY(!Cell(window.get(), 2));
        QVERIFY(!Cell(window.get(), 3));

        // The cells that were built still work, the preview and its release included.
        FakeClipboard& clipboard = env.services.clipboard;
        // a2.gif is 100 x 60, so Alt and the press do enlarge it, and the size checked at the end
        // shows that the release put it back.
        QTest::mousePress(Cell(window.get(), 1), Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        QTest::mouseRelease(Cell(window.get(), 1), Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        QVERIFY(clipboard.content.endsWith(QStringLiteral("a2.gif[/img]")));
        QCOMPARE(Cell(window.get(), 1)->size(), QSize(51, 51));
    }

    void brokenPictureDeepInALargeFolderStopsThereToo() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 0);
        const QByteArray gif = QByteArray::fromStdString(MakeTestGif(8, 8, 2));
        for (int i = 0; i < 150; ++i) {
            folder.addFile("faces", QStringLiteral("p%1.gif").arg(i, 3, 10, QLatin1Char('0')),
                           i == 120 ? QByteArray("GIF89a\x08\x00", 8) : gif);
        }
        auto window = OpenMainWindow(folder);
        QCOMPARE(
            env.messages.texts(),
            QStringList{QStringLiteral("Cannot show picture \"%1\". GIF encoded data is corrupt.")
                            .arg(QDir::toNativeSeparators(
                                folder.file(QStringLiteral("im/faces/p120.gif"))))});
        // The listing holds all 150 files, but cells 0 to 119 alone are built. Cell 119 lies in
        // row 17, at y = 980, and gets its widget by scrolling; 120 and the last have no cell to
        // scroll to.
        QCOMPARE(SmileCount(window), 150);
        QCOMPARE(SmileCells(window)->count(), 120);
        window->show();
        QVERIFY(ScrolledToCell(window.get(), 119));
        QCOMPARE(Cell(window.get(), 119)->pictureWidth(), 8);
        QVERIFY(!Cell(window.get(), 120));
        QVERIFY(!Cell(window.get(), 149));
    }

    void aReplacedBuildOfALargeFolderLeavesNothingBehind() {
        // A large folder is read on a thread of its own, in runs; a build replaced before its
        // runs arrive must add no cell and no message to the one after it.
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("small", "small", kAddress),
                                ProgramFolder::CategoryLine("large", "large", kAddress)});
        for (const char* name : {"a1.gif", "a2.gif", "a3.gif"}) {
            folder.addGif("small", QString::fromLatin1(name));
        }
        const QByteArray gif = QByteArray::fromStdString(MakeTestGif(8, 8, 2));
        for (int i = 0; i < 600; ++i) {
            folder.addFile("large", QStringLiteral("p%1.gif").arg(i, 3, 10, QLatin1Char('0')),
                           i == 300 ? QByteArray("GIF89a\x08\x00", 8) : gif);
        }
        auto window = OpenMainWindow(folder);
        auto* cb = Child<QComboBox>(window.get(), "CB");
        // Replaced at once, and replaced with all its runs read and waiting to be taken.
        cb->setCurrentIndex(1);
        // Still reading: the choice returns before the large folder's pictures are in, which
        // leaves a build to be replaced by the next line.
        QVERIFY(!PanelBuilt(window));
        cb->setCurrentIndex(0);
        cb->setCurrentIndex(1);
        // After this the reading is over but its runs are not yet taken; the next choice must make
        // them stale.
        Panel(window)->WaitForReader();
        cb->setCurrentIndex(0);
        QVERIFY(PanelBuilt(window));
        // Gives anything left over from the two dropped builds its chance to arrive; the three
        // checks after it must still see the small folder alone, and no word of the broken
        // p300.gif.
        QCoreApplication::processEvents();
        QCOMPARE(SmileFiles(window).size(), 3);
        QCOMPARE(SmileCells(window)->count(), 3);
        QVERIFY(env.messages.texts().isEmpty());
        // The third time the build is left to finish, so cells 0 to 299 and one message must come.
        // That one message also shows that the two dropped builds reported nothing late.
        cb->setCurrentIndex(1);
        QVERIFY(WaitForSmilePanel(window.get()));
        QCOMPARE(
            env.messages.texts(),
            QStringList{QStringLiteral("Cannot show picture \"%1\". GIF encoded data is corrupt.")
                            .arg(QDir::toNativeSeparators(
                                folder.file(QStringLiteral("im/large/p300.gif"))))});
        QCOMPARE(SmileCount(window), 600);
        QCOMPARE(SmileCells(window)->count(), 300);
        window->show();
        QVERIFY(ScrolledToCell(window.get(), 299));
        QCOMPARE(Cell(window.get(), 299)->objectName(), QStringLiteral("Image299"));
        QVERIFY(!Cell(window.get(), 300));
    }

    void brokenFirstPictureLeavesTheRestOfTheStartUp() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
        folder.addFile("faces", QStringLiteral("a1.gif"), QByteArray("not a picture"));
        folder.addGif("faces", QStringLiteral("a2.gif"));
        folder.addGif("faces", QStringLiteral("a3.gif"));
        // Each key is used by a step that comes after the panel, and is checked at the end by its
        // trace: the ticked close box, the opacity of 100 in 255, and the running update timer.
        folder.writeSettings(
            "[Nastroyki]\r\nSvora4ivat_zakritie=1\r\nprozra4=100\r\nobnovlenie=1\r\n");
        env.services.autostart.on = true;
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("Cannot show picture \"%1\". Unknown GIF version.")
                                 .arg(QDir::toNativeSeparators(
                                     folder.file(QStringLiteral("im/faces/a1.gif"))))});
        QCOMPARE(SmileCount(window), 3);
        QCOMPARE(SmileCells(window)->count(), 0);
        QVERIFY(!Cell(window.get(), 0));
        QVERIFY(!Cell(window.get(), 1));
        // Everything after the panel is set up as usual.
        QCOMPARE(window->windowOpacity(), 100 / 255.0);
        QVERIFY(Child<QCheckBox>(window.get(), "svora4_close")->isChecked());
        QVERIFY(Child<QCheckBox>(window.get(), "a_z")->isChecked());
        QVERIFY(TrayIconProbe::IsShown(Tray(window.get())));
        QCOMPARE(TrayIconProbe::Icon(Tray(window.get()))->toolTip(), QStringLiteral("Zelvor"));
        QVERIFY(Child<QTimer>(window.get(), "Timer_obnovlenie")->isActive());
    }

    void pictureJustUnderTheCapsPlays() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
        // 2,000 frames of 64 x 64: just under 32 MB when decoded all together.
        folder.addFile("faces", QStringLiteral("long.gif"),
                       QByteArray::fromStdString(MakeSolidFramesGif(64, 64, 2000)));
        folder.writeSettings("[Nastroyki]\r\nanimaciya=1\r\n");
        auto window = OpenMainWindow(folder);
        QVERIFY(env.messages.texts().isEmpty());
        GifAnimator* cell = Cell(window.get(), 0);
        QCOMPARE(cell->frameCount(), 2000);
        QVERIFY2(!cell->holdsFrame(), "nothing is decoded before the cell can be seen");
        window->show();
        QTRY_VERIFY(cell->currentFrame() > 3);
        // What the cell shows of it, and all of it once the cell is grown over its neighbours.
        QCOMPARE(cell->shownImage().size(), QSize(51, 51));
        cell->resize(64, 64);
        QCOMPARE(cell->shownImage().size(), QSize(64, 64));
    }

    void largeAnimatedPicturesInSightPlayOnlyWithinTheBudget() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
        // Seven in the first row, each playing on a decoder frame of 16 MB: four fit the
        // budget of 64 MB.
        for (int i = 0; i < 7; ++i) {
            // Each file has two frames of 2000 x 2000 x 4 = 16,000,000 bytes, 32,000,000 together,
            // which stays under the 32 MB cap for one picture; so all seven load, and it is the
            // playing budget that holds some back.
            folder.addFile("faces", QStringLiteral("s%1.gif").arg(i),
                           QByteArray::fromStdString(MakeSolidFramesGif(2000, 2000, 2)));
        }
        folder.writeSettings("[Nastroyki]\r\nanimaciya=1\r\n");
        auto window = OpenMainWindow(folder);
        QVERIFY(env.messages.texts().isEmpty());
        window->show();
        const auto running = [](TForm1* shown) {
            int n = 0;
            for (int i = 0; i < 7; ++i) n += Cell(shown, i)->isRunning();
            return n;
        };
        // Four frames take 64,000,000 bytes, and a fifth would bring it to 80,000,000. The
        // division rounds down to 4, and a changed budget changes the expectation with it.
        const int fit =
            static_cast<int>(GifAnimator::kPlayingBudgetBytes / (qint64{2000} * 2000 * 4));
        QTRY_COMPARE(running(window.get()), fit);
        for (int i = 0; i < 7; ++i) {
            QVERIFY(Cell(window.get(), i)->holdsFrame());  // the others stand at their frame
        }
        // The budget is given back when the cells go.
        window.reset();
        // Were the first window's share still taken, fewer than four could play in this one.
        auto again = OpenMainWindow(folder);
        again->show();
        QTRY_COMPARE(running(again.get()), fit);
    }

    void aVeryLargePictureInSightKeepsOnlyWhatItsCellShows() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("a", "faces", kAddress)});
        for (const char* name : {"a.gif", "b.gif"}) {
            // 2800 x 2800 x 4 is 31,360,000 bytes, just inside the cap for one picture, so it is
            // loaded and not refused.
            folder.addFile("faces", QString::fromLatin1(name),
                           QByteArray::fromStdString(MakeSolidFramesGif(2800, 2800, 1)));
        }
        auto window = OpenMainWindow(folder);
        QVERIFY(env.messages.texts().isEmpty());
        window->show();
        for (int i = 0; i < 2; ++i) {
            GifAnimator* cell = Cell(window.get(), i);
            QCOMPARE(cell->pictureWidth(), 2800);
            QTRY_VERIFY(cell->holdsFrame());
            // 51 x 51 pixels held, not the 31 MB of the whole frame.
            QCOMPARE(cell->shownImage().size(), QSize(51, 51));
        }
    }

    void scrolledPicturesShowTheirHeldFrameAtOnce() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 0);
        for (int i = 0; i < 80; ++i) {
            folder.addFile("faces", QStringLiteral("s%1.gif").arg(i, 2, 10, QLatin1Char('0')),
                           QByteArray::fromStdString(MakeTestGif(32, 32, 5, i)));
        }
        folder.writeSettings("[Nastroyki]\r\nanimaciya=1\r\n");
        auto window = OpenMainWindow(folder);
        // Frame `n` of a file as the GIF reader decodes it on its own.
        const auto frameOf = [&](int index, int n) {
            QImageReader reader(
                folder.file(QStringLiteral("im/faces/s%1.gif").arg(index, 2, 10, QLatin1Char('0'))),
                "gif");
            QImage image;
            // Read from the first frame on, as a GIF's frames build on one another: frame 2 takes
            // three reads.
            for (int i = 0; i <= n; ++i) image = reader.read();
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const auto shown = [&](int index) {
            return Cell(window.get(), index)
                ->shownImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QPointer<GifAnimator> first = Cell(window.get(), 0);
        QVERIFY2(!Cell(window.get(), 79), "the last row is far below the box: no widget yet");
        window->show();
        // Waits until the first cell has left frame 0, so that a held frame can be told from one
        // started anew.
        QTRY_VERIFY(first->currentFrame() > 0);

        // Down: the first row's widgets go, their cells keeping the frame they were at, and
        // the last row shows its frame before any event is handled.
        for (int i = 0; i < 10; ++i) TurnWheel(window, -120);
        QVERIFY(!first);
        // The frame is now asked of SmileCells, as the widget is gone. It is compared again after
        // the last cell has played on for a while: a cell out of sight must not move.
        const int held = SmileCells(window)->currentFrame(0);
        GifAnimator* last = Cell(window.get(), 79);
        QVERIFY(last && last->holdsFrame());
        QCOMPARE(shown(79), frameOf(79, last->currentFrame()));
        QTRY_VERIFY(last->currentFrame() > 0);
        QCOMPARE(SmileCells(window)->currentFrame(0), held);

        // Back up: a new widget for the first cell shows the held frame at once.
        for (int i = 0; i < 10; ++i) TurnWheel(window, 120);
        QVERIFY(Cell(window.get(), 0));
        QCOMPARE(Cell(window.get(), 0)->currentFrame(), held);
        QCOMPARE(shown(0), frameOf(0, held));
        QVERIFY(!Cell(window.get(), 79));
        // 21 cells are the three rows in sight at the top: they start at 11, 68 and 125, and the
        // next would start at 182, just below the box's 180.
        for (int i = 0; i < 21; ++i) {
            QVERIFY2(Cell(window.get(), i) && Cell(window.get(), i)->holdsFrame(),
                     "no blank cell in sight");
        }

        // A window hidden in the tray holds no pixels at all.
        Tray(window.get())->hideApplication();
        for (GifAnimator* cell : SmileBox(window)->content()->findChildren<GifAnimator*>()) {
            QVERIFY(!cell->holdsFrame());
        }
    }

    void previewGreysTheCellsOutOfSightToo() {
        TestEnvironment env;
        ProgramFolder folder;
        LargeFirstOfAHundred(folder);
        auto window = OpenMainWindow(folder);
        window->show();
        QPointer<GifAnimator> large = Cell(window.get(), 0);
        FakeClipboard& clipboard = env.services.clipboard;
        QTest::mousePress(large, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        QCOMPARE(large->size(), QSize(100, 60));

        // Scrolled away while held: the preview keeps its widget, and the cells that get one
        // come greyed.
        const auto scroll = [&](int steps) {
            // Positive steps go down. Thirty steps ask for 1500 pixels, more than the fifteen rows
            // are high (860), so either direction ends at the edge of the content.
            for (int i = 0; i < std::abs(steps); ++i) {
                TurnWheel(window, steps < 0 ? 120 : -120);
            }
        };
        scroll(30);
        QVERIFY(large);
        QVERIFY(Cell(window.get(), 99) && Cell(window.get(), 99)->isGreyed());
        // Back: the neighbours it covers got new widgets, and it still lies over them.
        scroll(-30);
        // A widget made later lies above its elder siblings in Qt, so the enlarged one has to be
        // raised again after the neighbours return.
        QVERIFY(Cell(window.get(), 1) != nullptr && Cell(window.get(), 7) != nullptr);
        // The points fall in cell 1, from x = 65, and in cell 7, from y = 68, and also in the
        // enlarged cell 0, which covers 8 to 107 by 11 to 70. childAt gives the topmost widget,
        // which must be Image0.
        for (const QPoint at : {QPoint(70, 20), QPoint(20, 66 + 2)}) {
            QWidget* top = SmileBox(window)->content()->childAt(at);
            QCOMPARE(top ? top->objectName() : QString(), QStringLiteral("Image0"));
        }
        QTest::mouseRelease(large, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        QVERIFY(clipboard.content.endsWith(QStringLiteral("p000.gif[/img]")));
        QCOMPARE(large->size(), QSize(51, 51));

        // The release brings every cell's colours back, the ones without a widget included.
        for (int i = 0; i < 100; ++i) QVERIFY(!SmileCells(window)->isGreyed(i));
        QVERIFY(ScrolledToCell(window.get(), 99));
        QVERIFY(!Cell(window.get(), 99)->isGreyed());

        // Released while scrolled away from it: the preview ends all the same.
        scroll(-30);
        // Looked up again: with no preview to keep it, the first cell's widget went when the box
        // scrolled to cell 99.
        large = Cell(window.get(), 0);
        QTest::mousePress(large, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        scroll(30);
        QVERIFY(large);
        // The release goes to the enlarged cell's own widget, though its row is far above the box;
        // the widget lives on because the preview holds it.
        QTest::mouseRelease(large, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        for (int i = 0; i < 100; ++i) QVERIFY(!SmileCells(window)->isGreyed(i));
        scroll(-30);
        QVERIFY(Cell(window.get(), 0));
        QCOMPARE(Cell(window.get(), 0)->size(), QSize(51, 51));
        QVERIFY(!Cell(window.get(), 0)->isGreyed());
    }

    void theReleaseTakesTheColoursBackFromWhatTheCellsHold() {
        TestEnvironment env;
        ProgramFolder folder;
        LargeFirstOfAHundred(folder);
        auto window = OpenMainWindow(folder);
        window->show();
        GifAnimator* large = Cell(window.get(), 0);
        QTest::mousePress(large, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        // Nothing is read again: a picture gone from the disk meanwhile comes back as it was
        // held, one in sight as much as one out of it.
        for (const char* name : {"im/faces/p001.gif", "im/faces/p050.gif"}) {
            // Index 1 is in the first row and in sight; index 50 is in row 7, at y = 410, well
            // below the box.
            QVERIFY(QFile::remove(folder.file(QString::fromLatin1(name))));
        }
        QTest::mouseRelease(large, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        QVERIFY2(env.messages.shown.empty(), qPrintable(env.messages.texts().join(" | ")));
        for (int i = 0; i < 100; ++i) {
            QVERIFY(!SmileCells(window)->isGreyed(i));
            // Animation is off without a settings file, so the cells stand at frame 0 from the
            // start and must still be there.
            QCOMPARE(SmileCells(window)->currentFrame(i), 0);
        }
        QVERIFY(Cell(window.get(), 1)->isLoaded());
        QVERIFY(!Cell(window.get(), 1)->shownImage().isNull());
    }

    void afterAnEmptyReloadOldCellsReadNothing() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 3);
        auto window = OpenMainWindow(folder);
        // The list is emptied under a window that already shows three cells. The reload reports it
        // once and leaves the cells in place, so a click can still reach one.
        folder.writeCategories({});
        window->LoadCategories();
        QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("Ошибка! Список смайлов пуст.")});
        QVERIFY(Catalog(window.get())->Categories().empty());

        FakeClipboard& clipboard = env.services.clipboard;
        clipboard.content = QStringLiteral("untouched");
        // The cell clicked belongs to a category that is no longer in the catalogue: there is no
        // address to build a code from, so nothing may be copied.
        QTest::mouseClick(Cell(window.get(), 1), Qt::LeftButton);
        QCOMPARE(clipboard.content, QStringLiteral("untouched"));
        // Choosing by the combo box afterwards must find no smileys and bring no second message:
        // the count stays at 1.
        Child<QComboBox>(window.get(), "CB")->setCurrentIndex(1);
        QCOMPARE(SmileCount(window), 0);
        QCOMPARE(env.messages.shown.size(), size_t(1));
    }

    void largeCategoryIsShownWhole() {
        TestEnvironment env;
        ProgramFolder folder;
        Faces(folder, 0);
        const QByteArray gif = QByteArray::fromStdString(MakeTestGif(4, 4, 2));
        for (int i = 0; i < 400; ++i)
            folder.addFile("faces", QStringLiteral("p%1.gif").arg(i), gif);
        auto window = OpenMainWindow(folder);
        QCOMPARE(SmileCount(window), 400);
        FakeClipboard& clipboard = env.services.clipboard;
        // Called by index, since cell 299 has no widget to click. That index 299 is p299.gif, with
        // names not padded, depends on the natural order of the files.
        window->CopySmileCode(299);
        QCOMPARE(clipboard.content,
                 QStringLiteral("[img]%1p299.gif[/img]").arg(QString::fromStdString(kAddress)));
        // Only the cells near sight are widgets, wherever the box is scrolled to.
        window->show();
        // At most seven rows of seven may be widgets: about four rows fit the box's 180 pixels,
        // and the rest leaves room for a margin above and below.
        QVERIFY2(CellWidgets(window.get()) <= 7 * 7,
                 qPrintable(QString::number(CellWidgets(window.get()))));
        QVERIFY(ScrolledToCell(window.get(), 399));
        // 399 is 57 * 7, so the last cell stands alone in column 0 of row 57, at (8, 11 + 57 * 57)
        // = (8, 3260).
        QCOMPARE(Cell(window.get(), 399)->pos(), QPoint(8 + 57 * (399 % 7), 11 + 57 * (399 / 7)));
        QCOMPARE(Cell(window.get(), 399)->accessibleName(), QStringLiteral("p399.gif"));
        QVERIFY2(CellWidgets(window.get()) <= 7 * 7,
                 qPrintable(QString::number(CellWidgets(window.get()))));
        QVERIFY(!Cell(window.get(), 0));
    }
};

QTEST_MAIN(SmilePanelTest)
#include "tst_smile_panel.moc"
