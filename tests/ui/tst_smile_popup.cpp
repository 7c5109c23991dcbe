// The panel at the pointer: opening it, searching and moving in it, a pick pasted through the
// system's paste (a recording fake here) with the clipboard given back, the notices when the
// paste cannot be made, and the favourites and the smileys used most.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>

#include "PanelInput.h"
#include "PanelProbe.h"
#include "SmilePanel.h"
#include "SmilePopup.h"
#include "UiTestSupport.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"

using namespace zelvor::testing;
using zelvor::app::SmilePopup;
using zelvor::platform::PasteResult;

namespace {

const QString kAddress = QStringLiteral("http://127.0.0.1:8080/im/faces/");

// "faces" with s01.gif … s09.gif, one of them with a keyword, and "other" with three.
void Fill(ProgramFolder& folder) {
    folder.writeCategories({ProgramFolder::CategoryLine("Лица", "faces", kAddress.toStdString()),
                            ProgramFolder::CategoryLine("Другие", "other", "http://h/o/")});
    for (int i = 1; i <= 9; ++i) {
        folder.addGif("faces", QStringLiteral("s%1.gif").arg(i, 2, 10, QLatin1Char('0')));
    }
    folder.addFile("faces", QStringLiteral("keywords.txt"), "s07.gif = радуга\n");
    for (const char* name : {"a1.gif", "o1.gif", "z1.gif"}) {
        folder.addGif("other", QString::fromLatin1(name));
    }
}

QString Code(const char* file) { return QStringLiteral("[img]") + kAddress + file + "[/img]"; }

SmilePopup* OpenPopup(TForm1* window) {
    window->OpenSmilePopup();
    auto* popup = window->findChild<SmilePopup*>(QStringLiteral("SmilePopup"));
    // The categories come once the panel has been drawn.
    if (popup && !QTest::qWaitFor([popup] { return popup->CategoriesIn(); }, 5000)) return nullptr;
    return popup;
}

// The files the panel shows, in order.
QStringList Shown(SmilePopup* popup) {
    QStringList files;
    for (const auto& source : popup->Panel().Sources()) files << source.file;
    return files;
}

QLineEdit* Search(SmilePopup* popup) { return Child<QLineEdit>(popup, "PopupSearch"); }
zelvor::app::PanelInput* Input(SmilePopup* popup) {
    return Child<zelvor::app::PanelInput>(popup, "PanelInput");
}

// Types `text` into the field key by key, as a keyboard of any layout would (QTest's own typing
// knows Latin letters only).
void Type(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

}  // namespace

class SmilePopupTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void opensWithItsSearchAndSearchesMovesAndPicks() {
        ShownMainWindow shown(Fill);
        auto& paste = shown.env.services.paste;
        SmilePopup* popup = OpenPopup(shown.window.get());
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QCOMPARE(paste.remembered, 1);
        // Asked again while it is open: the window remembered stays the one from before.
        shown.window->OpenSmilePopup();
        QCOMPARE(paste.remembered, 1);
        QCOMPARE(QApplication::focusWidget(), Search(popup));
        // Nothing used yet: every category's smileys, in the list's order.
        QCOMPARE(Shown(popup).size(), 12);
        QCOMPARE(Shown(popup).front(), QStringLiteral("s01.gif"));

        // A keyword, a category's name, a part of a file name: any letter case.
        Type(Search(popup), QStringLiteral("РАДУГА"));
        QCOMPARE(Shown(popup), QStringList{QStringLiteral("s07.gif")});
        Search(popup)->clear();
        Type(Search(popup), QStringLiteral("другие"));
        QCOMPARE(Shown(popup).size(), 3);
        // The first match is framed; the arrows move the frame while the field keeps the
        // focus, and Enter picks the framed one.
        QCOMPARE(Input(popup)->KeyFocusedCell(), 0);
        QTest::keyClick(Search(popup), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), Search(popup));
        QTest::keyClick(Search(popup), Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        QCOMPARE(paste.pastes.size(), 1u);
        QCOMPARE(paste.pastes[0].clipboardText, QStringLiteral("[img]http://h/o/o1.gif[/img]"));
        QCOMPARE(paste.focusGivenBack, 0);

        // Esc closes with nothing picked, and the focus goes back.
        QTRY_VERIFY(OpenPopup(shown.window.get())->isVisible());
        QTest::keyClick(Search(popup), Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QCOMPARE(paste.focusGivenBack, 1);
        QCOMPARE(paste.pastes.size(), 1u);
    }

    void pickGivesTheClipboardBackUnlessTakenMeanwhile_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("restoreSetting");
        QTest::addColumn<bool>("takenMeanwhile");
        QTest::addColumn<QString>("after");  // the clipboard's text once the paste is over
        QTest::addColumn<bool>("notice");
        const QString old = QStringLiteral("прежний текст");
        const QString code = Code("s02.gif");
        QTest::newRow("pasted") << int(PasteResult::Pasted) << true << false << old << false;
        QTest::newRow("taken meanwhile")
            << int(PasteResult::Pasted) << true << true << QStringLiteral("other's") << false;
        QTest::newRow("restore off") << int(PasteResult::Pasted) << false << false << code << false;
        QTest::newRow("no keyboard")
            << int(PasteResult::Unavailable) << true << false << code << true;
        QTest::newRow("elevated") << int(PasteResult::Refused) << true << false << code << true;
        QTest::newRow("window gone") << int(PasteResult::NoTarget) << true << false << code << true;
    }

    void pickGivesTheClipboardBackUnlessTakenMeanwhile() {
        QFETCH(int, result);
        QFETCH(bool, restoreSetting);
        QFETCH(bool, takenMeanwhile);
        QFETCH(QString, after);
        QFETCH(bool, notice);
        ShownMainWindow shown([&](ProgramFolder& folder) {
            Fill(folder);
            if (!restoreSetting) folder.writeSettings("[Popup]\r\nrestore_clipboard=0\r\n");
        });
        auto& paste = shown.env.services.paste;
        auto& clipboard = shown.clipboard;
        paste.result = static_cast<PasteResult>(result);
        // What the clipboard held: a picture and its text, both to come back.
        auto* before = new QMimeData;
        before->setText(QStringLiteral("прежний текст"));
        before->setData(QStringLiteral("image/png"), QByteArray("\x89PNG-bytes", 10));
        clipboard.setMimeData(before);
        if (takenMeanwhile)
            paste.duringPaste = [&] { clipboard.setText(QStringLiteral("other's")); };

        SmilePopup* popup = OpenPopup(shown.window.get());
        QSignalSpy finished(popup, &SmilePopup::pasteFinished);
        popup->Pick(1);
        QCOMPARE(paste.pastes.size(), 1u);
        QCOMPARE(paste.pastes[0].clipboardText, Code("s02.gif"));
        QVERIFY(finished.wait(2000));
        QCOMPARE(clipboard.content, after);
        if (after == QStringLiteral("прежний текст")) {
            QCOMPARE(clipboard.data->data(QStringLiteral("image/png")),
                     QByteArray("\x89PNG-bytes", 10));
        }
        const auto notices = [] {
            int visible = 0;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QLatin1String("PopupNotice") && top->isVisible())
                    ++visible;
            }
            return visible;
        };
        QCOMPARE(notices() == 1, notice);

        if (paste.result == PasteResult::Unavailable) {
            // Said once: the next pick that cannot be pasted says nothing more.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QLatin1String("PopupNotice")) top->hide();
            }
            // (s02, used once, now comes first, before every category's smileys.)
            OpenPopup(shown.window.get())->Pick(Shown(popup).indexOf(QStringLiteral("s03.gif")));
            QVERIFY(finished.wait(2000));
            QCOMPARE(notices(), 0);
            QCOMPARE(clipboard.content, Code("s03.gif"));
        }
    }

    void terminalsPasteAsTerminals() {
        ShownMainWindow shown([](ProgramFolder& folder) {
            Fill(folder);
            folder.writeSettings("[Popup]\r\nterminals=my-term, other\r\n");
        });
        auto& paste = shown.env.services.paste;
        const QString classes[] = {QStringLiteral("My-Term My-term"),
                                   QStringLiteral("xterm XTerm")};
        for (const QString& windowClass : classes) {
            paste.windowClass = windowClass;
            SmilePopup* popup = OpenPopup(shown.window.get());
            QSignalSpy finished(popup, &SmilePopup::pasteFinished);
            popup->Pick(0);
            QVERIFY(finished.wait(2000));
        }
        // The user's own list holds: xterm is not in it.
        QCOMPARE(paste.pastes.size(), 2u);
        QVERIFY(paste.pastes[0].asTerminal);
        QVERIFY(!paste.pastes[1].asTerminal);
    }

    void favouritesAndTheMostUsedComeFirstAndAreKept() {
        ProgramFolder folder;
        Fill(folder);
        {
            TestEnvironment env;
            auto window = OpenMainWindow(folder);
            window->show();
            // Copies in the main window count as uses: s05 three times, s03 once.
            for (int k : {4, 4, 2, 4}) window->CopySmileCode(k);
            // The smiley's menu makes s09 a favourite.
            SmileMenuAnswerer menus([](QMenu* menu) -> QAction* {
                for (QAction* action : menu->actions()) {
                    if (action->objectName() == QLatin1String("FavouriteAction")) {
                        return action->text() == QStringLiteral("В избранное") ? action : nullptr;
                    }
                }
                return nullptr;
            });
            auto* cell = SmileBox(window.get())
                             ->content()
                             ->findChild<zelvor::widgets::GifAnimator*>(QStringLiteral("Image8"));
            QTest::mouseClick(cell, Qt::RightButton);
            SmilePopup* popup = OpenPopup(window.get());
            QTRY_COMPARE(Shown(popup).mid(0, 3),
                         QStringList({QStringLiteral("s09.gif"), QStringLiteral("s05.gif"),
                                      QStringLiteral("s03.gif")}));
            QCOMPARE(Shown(popup).size(), 3 + 12);
            // Ctrl+D in the panel: the framed smiley (the first without a frame) is a
            // favourite no more.
            QTest::keyClick(Search(popup), Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(Shown(popup).mid(0, 2),
                     QStringList({QStringLiteral("s05.gif"), QStringLiteral("s03.gif")}));
            // The frame on the second, s03, which becomes the favourite.
            QTest::keyClick(Search(popup), Qt::Key_Right);
            QTest::keyClick(Search(popup), Qt::Key_Right);
            QTest::keyClick(Search(popup), Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(Shown(popup).mid(0, 2),
                     QStringList({QStringLiteral("s03.gif"), QStringLiteral("s05.gif")}));
            QVERIFY(AsksToEnd(window.get(), [&] { window->N1Click(); }));
        }
        // Kept in their own sections, and there again at the next start.
        const QByteArray settings = folder.settingsBytes();
        QVERIFY2(settings.contains("[Izbrannoe]\r\n1=\"faces/s03.gif\"\r\n"), settings.constData());
        QVERIFY2(settings.contains("[Chastye]\r\n"), settings.constData());
        TestEnvironment env;
        auto window = OpenMainWindow(folder);
        SmilePopup* popup = OpenPopup(window.get());
        QCOMPARE(Shown(popup).mid(0, 2),
                 QStringList({QStringLiteral("s03.gif"), QStringLiteral("s05.gif")}));
    }

    void sizeIsKeptInItsOwnSection() {
        ProgramFolder folder;
        Fill(folder);
        {
            TestEnvironment env;
            auto window = OpenMainWindow(folder);
            SmilePopup* popup = OpenPopup(window.get());
            popup->resize(520, 410);
            // The box fills the room it is given.
            QTRY_COMPARE(SmileBox(popup)->height() > 300, true);
            QTest::keyClick(Search(popup), Qt::Key_Escape);
            QVERIFY(AsksToEnd(window.get(), [&] { window->N1Click(); }));
        }
        QVERIFY2(folder.settingsBytes().contains("[Popup]\r\nwidth=520\r\nheight=410\r\n"),
                 folder.settingsBytes().constData());
        TestEnvironment env;
        auto window = OpenMainWindow(folder);
        QCOMPARE(OpenPopup(window.get())->size(), QSize(520, 410));
    }
};

QTEST_MAIN(SmilePopupTest)
#include "tst_smile_popup.moc"
