// The ways in beyond clicking: the keyboard in the smiley box, search across categories, the
// recent codes in the tray menu and the smiley's own menu.
#include <QAction>
#include <QMenu>
#include <QStatusBar>

#include "UiTestSupport.h"
#include "core/Cp1251.h"
#include "platform/GifAnimator.h"
#include "platform/ScrollBox.h"

using namespace zelvor::testing;
using zelvor::platform::GifAnimator;

namespace {

const std::string kAddress = "http://127.0.0.1:8080/im/faces/";

// "faces" with `count` smileys s01.gif, s02.gif, ... and "other" with three: o1, a1, z1.
void TwoCategories(ProgramFolder& folder, int count) {
    folder.writeCategories({ProgramFolder::CategoryLine("Лица", "faces", kAddress),
                            ProgramFolder::CategoryLine("Другие", "other", "http://h/o/")});
    folder.makeFolder("faces");
    for (int i = 1; i <= count; ++i) {
        folder.addGif("faces", QStringLiteral("s%1.gif").arg(i, 2, 10, QLatin1Char('0')));
    }
    for (const char* name : {"o1.gif", "a1.gif", "z1.gif"}) {
        folder.addGif("other", QString::fromLatin1(name));
    }
}

GifAnimator* Cell(TForm1* window, int index) {
    return window->SmileBox()->content()->findChild<GifAnimator*>(
        QStringLiteral("Image%1").arg(index));
}

QString Status(TForm1* window) { return Child<QStatusBar>(window, "StatusBar")->currentMessage(); }

QStringList RecentItems(TForm1* window) {
    auto* menu = Child<QMenu>(window, "RecentMenu");
    emit menu->aboutToShow();
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->isEnabled()) items << action->text();
    }
    return items;
}

}  // namespace

class QuickAccessTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void trayMenuKeepsCloseLast() {
        TestEnvironment env;
        ProgramFolder folder;
        TwoCategories(folder, 3);
        auto window = OpenMainWindow(folder);
        const QList<QAction*> actions = Child<QMenu>(window.get(), "PM")->actions();
        QStringList texts;
        for (QAction* action : actions) texts << action->text();
        QCOMPARE(texts, QStringList({QStringLiteral("Недавние"), QStringLiteral("Показать/Скрыть"),
                                     QStringLiteral("Открыть папку смайлов"), QString(),
                                     QStringLiteral("Закрыть")}));
        QCOMPARE(actions.last()->objectName(), QStringLiteral("N1"));
    }

    void recentCodesNewestFirstAtMostTwelveKeptAcrossRuns() {
        TestEnvironment env;
        FakeClipboard clipboard;
        ProgramFolder folder;
        TwoCategories(folder, 14);
        // Lines of the settings file that the recent codes must leave exactly as they are.
        const QByteArray settings =
            "; comment\r\n[Nastroyki]\r\nMaska=[b]*[/b]\r\nprozra4=200\r\n\r\n[Other]\r\nx=1\r\n";
        folder.writeSettings(settings);
        {
            auto window = OpenMainWindow(folder);
            QCOMPARE(RecentItems(window.get()), QStringList());
            for (int i = 0; i < 14; ++i) window->CopySmileCode(i);
            window->CopySmileCode(5);  // again: moves up, not twice
            const QString address = QString::fromStdString(kAddress);
            QStringList expected = {QStringLiteral("[b]%1s06.gif[/b]").arg(address)};
            for (int i = 14; i >= 3; --i) {
                if (i != 6)
                    expected << QStringLiteral("[b]%1s%2.gif[/b]")
                                    .arg(address)
                                    .arg(i, 2, 10, QLatin1Char('0'));
            }
            QCOMPARE(RecentItems(window.get()), expected);
        }
        const QByteArray written = folder.settingsBytes();
        QVERIFY2(written.startsWith(settings), written.constData());
        QVERIFY(written.contains(
            "[Nedavnie]\r\n1=\"[b]http://127.0.0.1:8080/im/faces/s06.gif[/b]\"\r\n"));

        // The next run offers the same list, and a click on one copies it again.
        auto window = OpenMainWindow(folder);
        const QStringList again = RecentItems(window.get());
        QCOMPARE(again.size(), 12);
        auto* menu = Child<QMenu>(window.get(), "RecentMenu");
        menu->actions().at(3)->trigger();
        QCOMPARE(clipboard.content, again.at(3));
        QCOMPARE(Status(window.get()), QStringLiteral("Буфер обмена: ") + again.at(3));
        QCOMPARE(RecentItems(window.get()).first(), again.at(3));
    }

    void recentCodesThatCannotBeWrittenChangeNothingElse() {
        TestEnvironment env;
        FakeClipboard clipboard;
        ProgramFolder folder;
        TwoCategories(folder, 2);
        // A folder where the settings file cannot be replaced: a directory stands at its name.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Zelvor.ini")));
        auto window = OpenMainWindow(folder);
        window->CopySmileCode(1);
        QCOMPARE(clipboard.content,
                 QStringLiteral("[img]%1s02.gif[/img]").arg(QString::fromStdString(kAddress)));
        QVERIFY(env.messages.shown.empty());
        QCOMPARE(RecentItems(window.get()).size(), 1);
    }
};

QTEST_MAIN(QuickAccessTest)
#include "tst_quick_access.moc"
