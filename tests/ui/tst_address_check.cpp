// "Проверить адреса" in a smiley's menu, against a web site of the test's own on 127.0.0.1:
// what it counts and names, that it asks a few at a time without holding up the window, that
// Esc stops it, and that nothing but a web address is ever asked.
#include <algorithm>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

#include "AddressCheck.h"
#include "LocalSite.h"
#include "PanelProbe.h"
#include "UiTestSupport.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"

using namespace zelvor::testing;
using zelvor::platform::MessageKind;
using zelvor::widgets::GifAnimator;

namespace {

GifAnimator* Cell(TForm1* window, int index) {
    return SmileBox(window)->content()->findChild<GifAnimator*>(
        QStringLiteral("Image%1").arg(index));
}

QString Status(TForm1* window) { return Child<QStatusBar>(window, "StatusBar")->currentMessage(); }

// One category "faces" at `address` with the pictures named.
std::unique_ptr<TForm1> WindowWith(ProgramFolder& folder, const QString& address,
                                   const QStringList& names) {
    folder.writeCategories({ProgramFolder::CategoryLine("Лица", "faces", address.toStdString())});
    folder.makeFolder("faces");
    for (const QString& name : names) folder.addGif("faces", name);
    auto window = OpenMainWindow(folder);
    if (!window) return window;
    window->show();
    if (!WaitForSmilePanel(window.get())) return nullptr;
    return window;
}

// Chooses "Проверить адреса" in the first smiley's menu.
void ChooseCheck(TForm1* window) {
    bool offered = false;
    SmileMenuAnswerer menus([&](QMenu* menu) {
        offered = true;
        return menu->findChild<QAction*>(QStringLiteral("CheckAddressesAction"));
    });
    QTest::mouseClick(Cell(window, 0), Qt::RightButton);
    QTRY_VERIFY(offered);
}

// The longest time the event loop went without running a 10 ms timer, while it lives.
class StallWatch {
public:
    StallWatch() {
        QObject::connect(&tick_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, since_.restart()); });
        since_.start();
        tick_.start(10);
    }
    qint64 longestMs() const { return longest_; }

private:
    QTimer tick_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

QByteArray FileOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

}  // namespace

class AddressCheckTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void countsWhatIsThereAndNamesWhatIsNot() {
        TestEnvironment env;
        LocalSite site;
        site.route = [](const QByteArray& method,
                        const QByteArray& path) -> std::optional<LocalSite::Answer> {
            const QByteArray file = FileOf(path);
            if (file == "gone.gif") return LocalSite::Answer{LocalSite::Reply(404)};
            if (file == "broken.gif") return LocalSite::Answer{LocalSite::Reply(500)};
            if (file == "hang.gif") return std::nullopt;  // never answers
            if (file == "nohead.gif") {
                return LocalSite::Answer{method == "HEAD" ? LocalSite::Reply(405)
                                                          : LocalSite::Reply(206, "G")};
            }
            if (file.startsWith("slow")) return LocalSite::Answer{LocalSite::Reply(200), 400};
            return LocalSite::Answer{LocalSite::Reply(200)};
        };
        ProgramFolder folder;
        const QString address = site.base() + QStringLiteral("/im/faces/");
        auto window = WindowWith(
            folder, address,
            {"a01.gif", "a02.gif", "a03.gif", "a04.gif", "a05.gif", "a06.gif", "gone.gif",
             "broken.gif", "hang.gif", "nohead.gif", "slow1.gif", "slow2.gif"});
        QVERIFY(window);
        // Nothing is asked of the server before the user chooses it.
        QCOMPARE(site.requests, 0);

        StallWatch watch;
        ChooseCheck(window.get());
        QTRY_VERIFY(Status(window.get()).startsWith(QStringLiteral("Проверка адресов: ")));
        QTRY_COMPARE_WITH_TIMEOUT(env.messages.shown.size(), std::size_t(1),
                                  6 * TestServices::kTestProbeTimeoutMs);

        const QString expected =
            QStringLiteral(
                "Найдено на сервере: 9 из 12.\rНе найдены:\rbroken.gif — %1broken.gif (ответ "
                "500)\rgone.gif — %1gone.gif (ответ 404)\rhang.gif — %1hang.gif (нет ответа)")
                .arg(address);
        QCOMPARE(env.messages.shown[0].text, expected);
        QCOMPARE(env.messages.shown[0].kind, MessageKind::Information);
        // A few at a time, and at the same time.
        QVERIFY2(site.mostOpen <= zelvor::app::AddressCheck::kMaxAtOnce,
                 QByteArray::number(site.mostOpen).constData());
        QVERIFY(site.mostOpen >= 2);
        // HEAD only, but for the one that refuses it, which is asked for its first byte.
        for (const QByteArray& line : site.seenLines) {
            if (line.startsWith("GET ")) QCOMPARE(FileOf(line.split(' ').value(1)), "nohead.gif");
        }
        QCOMPARE(site.seenLines.count("GET /im/faces/nohead.gif HTTP/1.1"), 1);
        QCOMPARE(site.seenLines.count("HEAD /im/faces/a01.gif HTTP/1.1"), 1);
        // The window went on all the while: slow and silent servers held up no event. (Asked
        // one after another on the main thread, the silent one alone would hold it for the
        // whole bound of a question; a busy machine may delay a tick by far less.)
        QVERIFY2(watch.longestMs() < TestServices::kTestProbeTimeoutMs / 3,
                 QByteArray::number(watch.longestMs()).constData());
        QVERIFY(Status(window.get()).isEmpty());
    }

    void escStopsItAndNothingMoreIsAsked() {
        TestEnvironment env;
        LocalSite site;
        site.route = [](const QByteArray&, const QByteArray&) -> std::optional<LocalSite::Answer> {
            return std::nullopt;  // a server that takes every question and answers none
        };
        ProgramFolder folder;
        QStringList names;
        for (int i = 1; i <= 8; ++i) names << QStringLiteral("s%1.gif").arg(i);
        auto window = WindowWith(folder, site.base() + QStringLiteral("/im/faces/"), names);
        QVERIFY(window);
        ChooseCheck(window.get());
        // (Under the sanitizers on a loaded machine the first questions have taken 6 s to open.)
        QTRY_COMPARE_WITH_TIMEOUT(site.open, zelvor::app::AddressCheck::kMaxAtOnce,
                                  3 * TestServices::kTestProbeTimeoutMs);

        QTest::keyClick(window.get(), Qt::Key_Escape);
        const int asked = site.requests;
        // Each question is bounded in time, so on a slow machine some may have run out already.
        QVERIFY2(Status(window.get())
                         .startsWith(QStringLiteral("Проверка адресов остановлена: проверено ")) &&
                     Status(window.get()).endsWith(QStringLiteral(" из 8.")),
                 qPrintable(Status(window.get())));
        // The questions open are given up, and no other is asked.
        QTRY_COMPARE(site.open, 0);
        QTest::qWait(2 * TestServices::kTestProbeTimeoutMs);
        QCOMPARE(site.requests, asked);
        QVERIFY(asked < 8);
        QVERIFY(env.messages.shown.empty());

        // Esc means nothing to it once it is over.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(env.messages.shown.empty());
    }

    void anAddressThatIsNoWebAddressIsNamedAndNotAsked() {
        TestEnvironment env;
        ProgramFolder folder;
        auto window =
            WindowWith(folder, QStringLiteral("ftp://127.0.0.1:9/im/faces/"), {"a.gif", "b.gif"});
        QVERIFY(window);
        ChooseCheck(window.get());
        QTRY_COMPARE(env.messages.shown.size(), std::size_t(1));
        QCOMPARE(env.messages.shown[0].text,
                 QStringLiteral("Найдено на сервере: 0 из 0.\rНе проверены, это не веб-адреса:\r"
                                "a.gif — ftp://127.0.0.1:9/im/faces/a.gif\r"
                                "b.gif — ftp://127.0.0.1:9/im/faces/b.gif"));
    }
};

QTEST_MAIN(AddressCheckTest)
#include "tst_address_check.moc"
