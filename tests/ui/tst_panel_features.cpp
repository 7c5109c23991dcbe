// The smiley features on their own, on a fixture folder with fakes, no main window: what a
// category that cannot be shown comes to, one list of sources for a category and for a
// search's matches, typed names measured by the clock handed in, the menu runner, and what a
// smiley dragged out offers.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <chrono>

#include "CodeCopier.h"
#include "PanelInput.h"
#include "SmilePanel.h"
#include "SmileTip.h"
#include "UiTestSupport.h"
#include "probes/SmilePanelProbe.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"
#include "widgets/SmileyMimeData.h"

using namespace zelvor::testing;
using zelvor::app::SmileSource;
using zelvor::app::StartResult;
using zelvor::core::CategoryRecord;

namespace {

// The features as the window puts them together, on a page of their own.
struct Rig {
    // The parts are built in the order they lean on each other: the panel first, then the copier,
    // which takes the panel, then the tip, which takes both, and last the input, which takes all
    // three. The default menu runner answers with no action, as if the menu had been closed
    // without a choice.
    explicit Rig(
        std::vector<CategoryRecord> categories,
        zelvor::app::MenuRunner runMenu = [](QMenu&, const QPoint&) { return nullptr; }) {
        records = std::move(categories);
        // The copier puts the smiley's address where the star stands, which is how the expected
        // code in aCellAlwaysStandsForItsSource comes about.
        mask.setText(QStringLiteral("[img]*[/img]"));
        page.resize(446, 274);
        panel = std::make_unique<zelvor::app::SmilePanel>(
            &page, env.messages, records, folder.path(), [] {
                return zelvor::app::PanelLook{QStringLiteral("FFFFFF"), false};
            });
        codes = std::make_unique<zelvor::app::CodeCopier>(*panel, mask, status, clipboard,
                                                          env.messages);
        tip = std::make_unique<zelvor::app::SmileTip>(*panel, *codes, &page);
        // The clock here is the test's own, so a pause between two letters is made with advance()
        // and no test has to sleep.
        input = std::make_unique<zelvor::app::PanelInput>(
            zelvor::app::PanelInputParts{.panel = *panel,
                                         .codes = *codes,
                                         .tip = *tip,
                                         .messages = env.messages,
                                         .opener = opener,
                                         .clock = clock},
            nullptr, std::move(runMenu));
    }
    void type(const QString& letter) { QTest::keyClicks(panel->Box(), letter); }

    TestEnvironment env;
    ProgramFolder folder;
    std::vector<CategoryRecord> records;
    // These three are references into env, so env must stay declared above them: members are
    // initialised in the order they are declared.
    FakeClipboard& clipboard = env.services.clipboard;
    TestClock& clock = env.services.clock;
    RecordingOpener& opener = env.services.opener;
    // Members are destroyed in reverse order, so the input, tip, copier and panel go before the
    // page, mask and status bar they were given. Moving these widgets below the pointers would
    // turn that order round.
    QWidget page;
    QLineEdit mask;
    QStatusBar status;
    std::unique_ptr<zelvor::app::SmilePanel> panel;
    std::unique_ptr<zelvor::app::CodeCopier> codes;
    std::unique_ptr<zelvor::app::SmileTip> tip;
    std::unique_ptr<zelvor::app::PanelInput> input;
};

}  // namespace

class PanelFeaturesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    // A plain drag is text for text fields, never the file (a browser would open it); the
    // markup names only a web address, well formed and escaped; Ctrl gives the picture.
    void aDragOffersTextOrWithCtrlThePicture_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("asFile");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("html");
        const QStringList text{QStringLiteral("text/plain")};
        const QStringList rich{QStringLiteral("text/plain"), QStringLiteral("text/html")};
        // The space in the address turns into %20 inside src, while alt is the file's name without
        // its extension, taken from the path on disk.
        QTest::newRow("web address") << "http://h/im/a/s 1.gif" << false << rich
                                     << "<img src=\"http://h/im/a/s%201.gif\" alt=\"s 1\">";
        // The quote and the angle brackets become %22, %3E and %3C, so the address cannot close
        // the src attribute and add a tag of its own. Its last part is x.gif, yet alt stays "s 1",
        // since the file on disk is the same in each row.
        QTest::newRow("quotes and markup")
            << "https://h/\"><b>x.gif" << false << rich
            << "<img src=\"https://h/%22%3E%3Cb%3Ex.gif\" alt=\"s 1\">";
        QTest::newRow("not a web address") << "javascript:alert(1)//s 1.gif" << false << text << "";
        QTest::newRow("a local path") << "/srv/im/s 1.gif" << false << text << "";
        QTest::newRow("ctrl: the picture")
            << "http://h/im/a/s 1.gif" << true
            << QStringList{QStringLiteral("image/gif"), QStringLiteral("application/x-qt-image"),
                           QStringLiteral("text/uri-list"),
                           QStringLiteral("x-special/gnome-copied-files")}
            << "";
    }
    void aDragOffersTextOrWithCtrlThePicture() {
        QFETCH(QString, address);
        QFETCH(bool, asFile);
        QFETCH(QStringList, formats);
        QFETCH(QString, html);
        ProgramFolder folder;
        folder.addGif("faces", QStringLiteral("s 1.gif"));
        const QString path = folder.path() + QStringLiteral("im/faces/s 1.gif");
        const std::unique_ptr<QMimeData> data(zelvor::widgets::MakeSmileyDragData(
            path, QStringLiteral("[img]") + address + QStringLiteral("[/img]"), address, asFile));
        QStringList offered = data->formats();
        // Both lists are sorted, so the rows check which formats are offered and not their order.
        offered.sort();
        formats.sort();
        QCOMPARE(offered, formats);
        QCOMPARE(data->html(), html);
        if (asFile) {
            QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
        } else {
            QCOMPARE(data->text(), QStringLiteral("[img]") + address + QStringLiteral("[/img]"));
        }
    }

    void aCategoryThatCannotBeShownIsAResult_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << "nowhere";
        QTest::newRow("leads out of im") << "../faces";
        // /tmp is normally there, so this row fails because the folder is absolute and not because
        // it is missing.
        QTest::newRow("absolute") << "/tmp";
    }
    void aCategoryThatCannotBeShownIsAResult() {
        QFETCH(QString, folder);
        Rig rig({{"a", folder.toStdString(), "http://h/a/"}});
        // im holds a good category folder with a picture, so the refusal comes from the record's
        // own folder and not from an empty fixture.
        rig.folder.addGif("faces", QStringLiteral("a.gif"));
        // Nothing ends the process: the panel says so, and the caller decides.
        QCOMPARE(rig.panel->ShowCategory(0), StartResult::MustEnd);
        QCOMPARE(rig.env.messages.texts(),
                 QStringList{QStringLiteral("Папка \"%1\" не найдена!\rНеобходимо создать её и "
                                            "запустить программу снова.")
                                 .arg(folder)});
        QCOMPARE(rig.env.messages.shown[0].kind, zelvor::platform::MessageKind::Error);
        QVERIFY(rig.panel->Sources().empty());
    }

    void aCellAlwaysStandsForItsSource() {
        Rig rig({{"a", "faces", "http://h/a/"}, {"b", "other", "http://h/b/"}});
        for (const char* name : {"a1.gif", "a2.gif"}) rig.folder.addGif("faces", name);
        rig.folder.addGif("other", QStringLiteral("b1.gif"));
        QCOMPARE(rig.panel->ShowCategory(0), StartResult::Running);
        QCOMPARE(rig.panel->CellAddress(1), QStringLiteral("http://h/a/a2.gif"));

        // Matches from both categories: each cell takes its own category's folder and address.
        const QString faces = rig.folder.path() + QStringLiteral("im/faces/");
        const QString other = rig.folder.path() + QStringLiteral("im/other/");
        // Each source starts with the index of its category in records. The match from category 1
        // comes first, so cell 0 must show b1.gif and cell 1 a1.gif: the order handed in is kept
        // and not sorted by category.
        rig.panel->ShowSources(
            {{1, other, QStringLiteral("b1.gif"), {}}, {0, faces, QStringLiteral("a1.gif"), {}}});
        QCOMPARE(rig.panel->Cells()->count(), 2);
        QCOMPARE(rig.panel->CellAddress(0), QStringLiteral("http://h/b/b1.gif"));
        QCOMPARE(rig.panel->CellPath(0), other + QStringLiteral("b1.gif"));
        QCOMPARE(rig.panel->CellAddress(1), QStringLiteral("http://h/a/a1.gif"));
        QVERIFY(rig.panel->CellAddress(2).isNull());
        rig.codes->CopySmileCode(0);
        QCOMPARE(rig.clipboard.content, QStringLiteral("[img]http://h/b/b1.gif[/img]"));
        // The category built last stays known while the matches show.
        QCOMPARE(rig.panel->ShownCategory(), 0);
        QCOMPARE(zelvor::app::SmilePanelProbe::ShownFolder(*rig.panel), faces);

        // A category listed no more leaves its cells with nothing behind them.
        rig.records.pop_back();
        // Cell 0 points at category 1, whose record has just been removed, so its index is now
        // outside the list and the address comes back null.
        QVERIFY(rig.panel->CellAddress(0).isNull());
        // Category 0 is still listed, so cell 1 loses its address only through Forget().
        rig.panel->Forget();
        QVERIFY(rig.panel->CellAddress(1).isNull());
        QVERIFY(rig.env.messages.shown.empty());
    }

    void lettersTypedMoreThanASecondApartStartANewName() {
        Rig rig({{"a", "faces", "http://h/a/"}});
        // By name the cells are ab.gif at 0, b.gif at 1 and ba.gif at 2, which the expected
        // indexes below rely on.
        for (const char* name : {"ab.gif", "b.gif", "ba.gif"}) rig.folder.addGif("faces", name);
        QCOMPARE(rig.panel->ShowCategory(0), StartResult::Running);
        rig.page.show();
        rig.type(QStringLiteral("b"));
        QCOMPARE(rig.input->KeyFocusedCell(), 1);
        // Exactly 1000 ms still counts as the same name, so "b" grows to "ba"; the 1001 ms further
        // down is just over the limit and starts anew. Together they pin the limit from both
        // sides.
        rig.clock.advance(std::chrono::milliseconds(1000));
        rig.type(QStringLiteral("a"));  // "ba", within the second
        QCOMPARE(rig.input->KeyFocusedCell(), 2);
        rig.clock.advance(std::chrono::milliseconds(1001));
        rig.type(QStringLiteral("a"));  // a name of its own
        // Had the letters been joined into "baa", no file would match; alone, "a" finds ab.gif.
        QCOMPARE(rig.input->KeyFocusedCell(), 0);
    }

    void theMenuRunnerHandedInAnswersTheSmileysMenu() {
        QStringList offered;
        // The runner notes what the menu holds and returns an action as if it had been clicked, so
        // no menu opens and blocks the test.
        Rig rig({{"a", "faces", "http://h/a/"}}, [&](QMenu& menu, const QPoint&) {
            for (QAction* action : menu.actions()) offered << action->objectName();
            return menu.findChild<QAction*>(QStringLiteral("CopyAddressAction"));
        });
        rig.folder.addGif("faces", QStringLiteral("a.gif"));
        QCOMPARE(rig.panel->ShowCategory(0), StartResult::Running);
        rig.page.show();
        QSignalSpy remembered(rig.codes.get(), &zelvor::app::CodeCopier::codeToRemember);
        // The arrow key first gives the only smiley the key focus; the menu key then asks for that
        // smiley's menu.
        QTest::keyClick(rig.panel->Box(), Qt::Key_Right);
        QTest::keyClick(rig.panel->Box(), Qt::Key_Menu);
        // An empty entry is an action without an object name; its place is checked as well, so
        // regrouping the menu breaks this list.
        QCOMPARE(offered, (QStringList{"CopyCodeAction", "CopyPictureAction", "CopyAddressAction",
                                       QString(), "OpenFolderAction", "ShortcutSettingsMenuAction",
                                       "CheckAddressesAction", QString(), "AddPicturesAction",
                                       "RemovePictureAction", "ImportPackAction"}));
        QCOMPARE(rig.clipboard.content, QStringLiteral("http://h/a/a.gif"));
        QCOMPARE(rig.status.currentMessage(), QStringLiteral("Буфер обмена: http://h/a/a.gif"));
        // An address is no code: the recent codes do not keep it.
        QCOMPARE(remembered.count(), 0);
    }
};

QTEST_MAIN(PanelFeaturesTest)
#include "tst_panel_features.moc"
