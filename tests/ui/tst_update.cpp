// The update check: the start-up and manual checks, each check's answer to what the site
// says, checks that overlap, the watchdog, the local copy's safety in a shared temporary
// folder, and a window that goes while a download is under way.
#include <functional>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QThreadPool>
#include <QTimer>

#include "LocalSite.h"
#include "UiTestSupport.h"
#include "UpdateChecks.h"
#include "WindowProbe.h"
#include "platform/DesktopOpener.h"
#include "platform/DurableFile.h"
#include "platform/HttpDownload.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "platform/ProxyRelay.h"
#include "probes/UpdateChecksProbe.h"

using namespace zelvor::testing;
using zelvor::app::UpdateChecks;
using zelvor::app::UpdateChecksProbe;
using zelvor::platform::HttpAnswer;
using zelvor::platform::MessageIcon;
using zelvor::platform::MessageKind;
using zelvor::platform::MessageRequest;

namespace {

// The services the window hands its update check, taken from the test's.
zelvor::app::UpdateChecksServices ChecksServices(TestServices& test) {
    return {test.http, test.messages, test.opener, test.environment};
}

const QString kSite = QStringLiteral("http://127.0.0.1:9");
const QString kCaption = QStringLiteral("Новая версия \"Zelvor\"");
const QString kUpToDate =
    QStringLiteral("На данный момент установленная версия (1.3.4.0) является самой новой.");
const QString kErrorText =
    QStringLiteral("При обновлении произошла ошибка! Возможно, вы отключены от интернета.");
const QString kUnreadable =
    QStringLiteral("При обновлении произошла ошибка! Не удалось прочитать ответ сервера.");
const QString kNoAddress = QStringLiteral(
    "Сведения о новой версии не содержат адреса для скачивания, поэтому открыть нечего.");
const QString kRefused = QStringLiteral(
    "Адрес для скачивания не открыт: открываются только веб-адреса, начинающиеся с "
    "\"http://\" или \"https://\".");

HttpAnswer Complete(const QByteArray& body) { return {HttpAnswer::Outcome::Complete, body}; }

// How long a test waits for the network's own client: its time limit, which counts the
// system's proxy lookup (on Windows automatic discovery can take seconds on a busy machine),
// and a little more for the answer to arrive.
constexpr int kNetworkWaitMs = zelvor::platform::kHttpTimeoutMs + 2000;

// The marker text keeps a missing or locked file apart from an empty one, so comparing with an
// empty QByteArray also proves that the file exists.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed QVERIFY here marks the test as failed but returns from this helper only; the calling
// test runs on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

class UpdateTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        FailOnUnexpectedWarnings();
        qputenv("ZELVOR_SITE", kSite.toUtf8());
    }

    void startupCheckRunsOnceAndIsNotManual() {
        Checks f;
        f.site.answers = {Complete("1.3.4.0|http://127.0.0.1/z.zip\r\n")};
        auto* timer = Child<QTimer>(&f.owner, "Timer_obnovlenie");
        f.checks->ArmStartupCheck();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 4000);
        f.checks->Timer_obnovlenieTimer();
        QVERIFY(!timer->isActive());
        f.waitForChecks(1);
        QCOMPARE(f.site.requests.size(), std::size_t{1});
        // The agent name is the executable's file name.
        QCOMPARE(f.site.requests[0].first, kSite + QStringLiteral("/update/update.txt"));
        QCOMPARE(f.site.requests[0].second,
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(f.presenter.shown.empty());  // silent when nothing is new
        // Judged, and so not left behind to stand for a later check's answer.
        QVERIFY(!QFileInfo::exists(f.copyPath()));
    }

    // Through the window's own controls and the services it is handed.
    void buttonStartsAManualCheckWithItsWatchdogAndDisablesItself() {
        TestEnvironment env;
        ScriptedSite& site = env.services.http;
        site.answers = {Complete("1.3.4.0|http://127.0.0.1/z.zip")};
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        auto* button = Child<QPushButton>(window.get(), "Button_obnov");
        QVERIFY(button->isEnabled());
        button->click();
        QVERIFY(!button->isEnabled());
        auto* watchdog = Child<QTimer>(window.get(), "Timer_ChekUpdate");
        QVERIFY(watchdog->isActive());
        QCOMPARE(watchdog->interval(), 3000);
        watchdog->stop();
        QTRY_COMPARE(env.messages.texts(), QStringList{kUpToDate});
        QCOMPARE(env.messages.shown[0].kind, MessageKind::Confirmation);
        QCOMPARE(site.requestCount(), std::size_t{1});
    }

    void checkAnswersWhatTheSiteSays_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("opened");

        const QString question = QStringLiteral("Вышла новая версия: 1.4.0.0\rСкачать?");
        const QString web = QStringLiteral("http://127.0.0.1/files/zelvor-1.4.zip");
        QTest::newRow("newer, yes") << QByteArray("1.4.0.0|http://127.0.0.1/files/zelvor-1.4.zip")
                                    << false << true << QStringList{question} << QStringList{web};
        QTest::newRow("newer, quoted, more lines")
            << QByteArray("\"1.4.0.0\"|\"http://127.0.0.1/files/zelvor-1.4.zip\"\r\nmore\r\n")
            << true << true << QStringList{question} << QStringList{web};
        QTest::newRow("newer, no") << QByteArray("1.4.0.0|http://127.0.0.1/z.zip") << true << false
                                   << QStringList{question} << QStringList{};
        QTest::newRow("newer, no address") << QByteArray("1.4.0.0") << false << true
                                           << QStringList{question, kNoAddress} << QStringList{};
        QTest::newRow("newer, empty address") << QByteArray("1.4.0.0|") << false << true
                                              << QStringList{question, kNoAddress} << QStringList{};
        for (const char* address :
             {"file:///etc/passwd", "/usr/bin/xterm", "C:\\Windows\\notepad.exe", "ftp://x/z.zip",
              "\"http://127.0.0.1/a\x01b\"", "\"http://127.0.0.1/a b.zip\"",
              "http:///etc/passwd"}) {
            QTest::newRow(address) << QByteArray("1.4.0.0|") + address << false << true
                                   << QStringList{question, kRefused} << QStringList{};
        }
        QTest::newRow("up to date, manual")
            << QByteArray("1.3.4.0|x") << true << true << QStringList{kUpToDate} << QStringList{};
        QTest::newRow("up to date, start-up")
            << QByteArray("1.3.4.0|x") << false << true << QStringList{} << QStringList{};
        QTest::newRow("40000 becomes negative") << QByteArray("1.3.4.40000|x") << true << true
                                                << QStringList{kUpToDate} << QStringList{};
        QTest::newRow("not a version") << QByteArray("<html>\r\n<body>404</body>\r\n") << true
                                       << true << QStringList{} << QStringList{};
        QTest::newRow("empty") << QByteArray() << true << true << QStringList{} << QStringList{};
    }

    void checkAnswersWhatTheSiteSays() {
        QFETCH(QByteArray, body);
        QFETCH(bool, manual);
        QFETCH(bool, yes);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, opened);

        Checks f;
        f.site.answers = {Complete(body)};
        f.presenter.answerYes = yes;
        if (manual) {
            f.startManual();
        } else {
            f.checks->Timer_obnovlenieTimer();
        }
        f.waitForChecks(1);
        QCOMPARE(f.presenter.texts(), messages);
        if (!messages.isEmpty() && messages[0].startsWith(QStringLiteral("Вышла"))) {
            const MessageRequest& q = f.presenter.shown[0];
            QCOMPARE(q.kind, MessageKind::SystemBox);
            QCOMPARE(q.caption, kCaption);
            QCOMPARE(q.icon, MessageIcon::Question);
            QVERIFY(q.buttons == zelvor::platform::MessageButtons::YesNo);
            for (std::size_t i = 1; i < f.presenter.shown.size(); ++i) {
                QCOMPARE(f.presenter.shown[i].caption, kCaption);
                QVERIFY(f.presenter.shown[i].buttons == zelvor::platform::MessageButtons::Ok);
            }
        }
        QCOMPARE(f.opener.openedAddresses(), opened);
        if (manual) {
            // Stored as the server sent it, for the watchdog, and for nobody else to read.
            QCOMPARE(ReadAll(f.copyPath()), body);
            QVERIFY(OnlyTheOwnerMayOpen(f.copyPath()));
        } else {
            QVERIFY(!QFileInfo::exists(f.copyPath()));
        }
    }

    void aDownloadAddressNothingOpensIsNamed() {
        Checks f;
        f.site.answers = {Complete("1.4.0.0|http://127.0.0.1/files/zelvor-1.4.zip")};
        f.opener.accepts = false;
        f.checks->Timer_obnovlenieTimer();
        f.waitForChecks(1);
        QCOMPARE(f.presenter.texts(),
                 (QStringList{QStringLiteral("Вышла новая версия: 1.4.0.0\rСкачать?"),
                              QStringLiteral("Не удалось открыть "
                                             "\"http://127.0.0.1/files/zelvor-1.4.zip\".")}));
        QCOMPARE(f.presenter.shown[1].kind, MessageKind::Error);
    }

    void failedDownloadLeavesAnEmptyCopy() {
        for (const auto outcome : {HttpAnswer::Outcome::Failed, HttpAnswer::Outcome::TooLarge,
                                   HttpAnswer::Outcome::TimedOut}) {
            Checks f;
            WriteAll(f.copyPath(), "1.3.4.0|x\r\n");  // left by an earlier run
            f.site.answers = {{outcome, {}}};
            f.startManual();
            f.waitForChecks(1);
            QCOMPARE(ReadAll(f.copyPath()), QByteArray());
            QVERIFY(f.presenter.shown.empty());
            f.checks->Timer_ChekUpdateTimer();
            QCOMPARE(f.presenter.texts(), QStringList{kErrorText});
            QVERIFY(!QFileInfo::exists(f.copyPath()));
        }
    }

    // "Обновить" always ends in one message, from the check or from its watchdog, whatever
    // came back.
    void manualCheckAlwaysEndsInOneMessage_data() {
        QTest::addColumn<int>("outcome");  // HttpAnswer::Outcome
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const int complete = static_cast<int>(HttpAnswer::Outcome::Complete);
        QTest::newRow("one line of text") << complete << QByteArray("Not Found") << kUnreadable;
        QTest::newRow("a component not a number")
            << complete << QByteArray("1.x.4.0|http://127.0.0.1/z.zip\r\n") << kUnreadable;
        QTest::newRow("a component beyond 32 bits")
            << complete << QByteArray("99999999999.0.0.0|http://127.0.0.1/z.zip") << kUnreadable;
        QTest::newRow("an empty version") << complete << QByteArray("|x") << kUnreadable;
        QTest::newRow("not a version, three lines")
            << complete << QByteArray("<html>\r\n<body>404</body>\r\n</html>") << kErrorText;
        QTest::newRow("empty") << complete << QByteArray() << kErrorText;
        QTest::newRow("failed") << static_cast<int>(HttpAnswer::Outcome::Failed) << QByteArray()
                                << kErrorText;
        QTest::newRow("up to date") << complete << QByteArray("1.3.4.0|x") << kUpToDate;
    }

    void manualCheckAlwaysEndsInOneMessage() {
        QFETCH(int, outcome);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Checks f;
        f.site.answers = {{static_cast<HttpAnswer::Outcome>(outcome), body}};
        f.startManual();
        f.waitForChecks(1);
        // The watchdog's look, as it comes within 3 s.
        f.checks->Timer_ChekUpdateTimer();
        QCOMPARE(f.presenter.texts(), QStringList{message});
        QVERIFY(!Child<QTimer>(&f.owner, "Timer_ChekUpdate")->isActive());
        if (message != kUpToDate) {
            QCOMPARE(f.presenter.shown[0].caption, QStringLiteral("Ошибка"));
            QCOMPARE(f.presenter.shown[0].icon, MessageIcon::Error);
        }
    }

    void manualCheckWithoutAPrivateFolderSaysSo() {
        Checks f;
        f.checks->SetCopyLocation(QString(), QStringLiteral("fghDg6nbx9gSA.tmp"));
        f.startManual();
        f.waitForChecks(1);
        f.checks->Timer_ChekUpdateTimer();
        QCOMPARE(f.presenter.texts(), QStringList{kUnreadable});
        QVERIFY(f.site.requests.empty());
    }

    // A check started while another is under way gives its own answer, whichever of the two is
    // answered first: the start-up check stays silent on a version that is not newer while the
    // user's check says so, and each check that finds a newer version asks once.
    void overlappingManualAndStartupChecksEachGiveTheirOwnAnswer_data() {
        QTest::addColumn<bool>("manualFirst");  // the manual check is started first
        QTest::addColumn<bool>("firstAnsweredFirst");
        QTest::addColumn<QByteArray>("manualAnswer");
        QTest::addColumn<QByteArray>("startupAnswer");
        QTest::addColumn<QStringList>("messages");

        const QByteArray older = "1.3.4.0|http://127.0.0.1/old.zip";
        const QByteArray newer = "1.4.0.0|http://127.0.0.1/new.zip";
        const QString question = QStringLiteral("Вышла новая версия: 1.4.0.0\rСкачать?");
        for (const bool manualFirst : {true, false}) {
            for (const bool firstAnsweredFirst : {true, false}) {
                const QByteArray order = QByteArray(manualFirst ? "manual" : "start-up") +
                                         " started first, " +
                                         (firstAnsweredFirst ? "answered first" : "answered last");
                QTest::newRow("not newer, " + order) << manualFirst << firstAnsweredFirst << older
                                                     << older << QStringList{kUpToDate};
                QTest::newRow("newer, " + order) << manualFirst << firstAnsweredFirst << newer
                                                 << newer << QStringList{question, question};
            }
        }
        // The answers differ: each check is judged by its own.
        QTest::newRow("newer for the start-up check, answered first")
            << true << false << older << newer << QStringList{question, kUpToDate};
        QTest::newRow("newer for the start-up check, answered last")
            << false << false << older << newer << QStringList{kUpToDate, question};
        QTest::newRow("newer for the manual check, answered first")
            << false << false << newer << older << QStringList{question};
        QTest::newRow("newer for the manual check, answered last")
            << true << false << newer << older << QStringList{question};
    }

    void overlappingManualAndStartupChecksEachGiveTheirOwnAnswer() {
        QFETCH(bool, manualFirst);
        QFETCH(bool, firstAnsweredFirst);
        QFETCH(QByteArray, manualAnswer);
        QFETCH(QByteArray, startupAnswer);
        QFETCH(QStringList, messages);

        Checks f;
        f.presenter.answerYes = false;
        f.site.hold();
        const std::function<void()> startManual = [&] { f.startManual(); };
        const std::function<void()> startStartup = [&] { f.checks->Timer_obnovlenieTimer(); };
        (manualFirst ? startManual : startStartup)();
        (manualFirst ? startStartup : startManual)();
        QCOMPARE(f.site.requestCount(), std::size_t{2});
        const std::size_t manual = manualFirst ? 0 : 1;
        const std::size_t first = firstAnsweredFirst ? 0 : 1;
        for (const std::size_t i : {first, 1 - first}) {
            f.site.answer(i, Complete(i == manual ? manualAnswer : startupAnswer));
        }
        f.waitForChecks(2);
        QCOMPARE(f.presenter.texts(), messages);
        QVERIFY(f.opener.opened.empty());
    }

    void overlappingChecksEachActOnTheirOwnAnswer() {
        Checks f;
        // The first answer (a newer version) is held back until the second check is started.
        f.site.answers = {Complete("1.4.0.0|http://127.0.0.1/new.zip"),
                          Complete("1.3.4.0|http://127.0.0.1/old.zip")};
        f.presenter.answerYes = true;
        f.site.hold();
        f.startManual();
        QCOMPARE(f.site.requestCount(), std::size_t{1});
        f.site.release();
        f.waitForChecks(1);
        f.checks->Timer_obnovlenieTimer();
        f.waitForChecks(2);
        QCOMPARE(f.presenter.texts(),
                 QStringList{QStringLiteral("Вышла новая версия: 1.4.0.0\rСкачать?")});
        QCOMPARE(f.opener.openedAddresses(),
                 QStringList{QStringLiteral("http://127.0.0.1/new.zip")});
        // The copy is always one whole answer: the last one put in place.
        QCOMPARE(ReadAll(f.copyPath()), QByteArray("1.3.4.0|http://127.0.0.1/old.zip"));
    }

    // The window goes (the program ends) while the site has not answered: the download is
    // given up with it, and nothing is shown or left behind.
    void destroyingTheWindowWhileADownloadIsUnderWayGivesItUp() {
        TestEnvironment env;
        ScriptedSite& site = env.services.http;
        site.hold();
        ProgramFolder folder;
        folder.writeOneCategory();
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        const QString copy =
            UpdateChecksProbe::TempDir(Updates(window.get())) + QStringLiteral("fghDg6nbx9gSA.tmp");
        Child<QPushButton>(window.get(), "Button_obnov")->click();
        QCOMPARE(site.requestCount(), std::size_t{1});
        QVERIFY(site.pending[0]);
        window.reset();
        QVERIFY(!site.pending[0]);
        site.release();
        // Queued calls run in the order they were posted: once this one has run, anything
        // still queued for the window has run too.
        bool settled = false;
        QMetaObject::invokeMethod(
            this, [&settled] { settled = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(settled);
        QVERIFY(env.messages.shown.empty());
        QVERIFY(!QFileInfo::exists(copy));
    }

    // A download given up while the site holds its answer closes the connection at once: it is
    // not waited for, whatever the time limit.
    void aDownloadGivenUpClosesItsConnection() {
        LocalSite site;
        site.hold = true;
        auto request = zelvor::platform::SystemHttpClient().get(
            site.base() + QStringLiteral("/update/update.txt"), QStringLiteral("zelvor"));
        bool answered = false;
        connect(request.get(), &zelvor::platform::HttpRequest::finished, this,
                [&] { answered = true; });
        QTRY_COMPARE_WITH_TIMEOUT(site.requests, 1, kNetworkWaitMs);
        QElapsedTimer closing;
        closing.start();
        request.reset();
        // Well within the download's own time limit.
        QVERIFY(closing.elapsed() < zelvor::platform::kHttpTimeoutMs / 2);
        QTRY_COMPARE(site.hungUp, 1);
        QVERIFY(!answered);
    }

    // The network's own client: a whole answer up to the bound, nothing of a longer one (its
    // announced length is not waited for), and a site that is not there.
    void networkDownloadKeepsItsBounds_data() {
        QTest::addColumn<int>("size");  // -1: nothing listens
        QTest::addColumn<HttpAnswer::Outcome>("outcome");
        QTest::newRow("empty") << 0 << HttpAnswer::Outcome::Complete;
        QTest::newRow("at the bound")
            << int(zelvor::platform::kHttpMaxBytes) << HttpAnswer::Outcome::Complete;
        QTest::newRow("beyond the bound")
            << int(zelvor::platform::kHttpMaxBytes) + 1 << HttpAnswer::Outcome::TooLarge;
        QTest::newRow("no site") << -1 << HttpAnswer::Outcome::Failed;
    }

    void networkDownloadKeepsItsBounds() {
        QFETCH(int, size);
        QFETCH(HttpAnswer::Outcome, outcome);
        QString base;
        LocalSite site;
        if (size >= 0) {
            site.body = QByteArray(size, 'a');
            base = site.base();
        } else {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            base = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        }
        std::unique_ptr<zelvor::platform::HttpRequest> request =
            zelvor::platform::SystemHttpClient().get(base + QStringLiteral("/update/update.txt"),
                                                     QStringLiteral("zelvor"));
        std::optional<HttpAnswer> answer;
        connect(request.get(), &zelvor::platform::HttpRequest::finished, this,
                [&](const HttpAnswer& a) {
                    QVERIFY(!answer);  // once
                    answer = a;
                });
        QVERIFY(!answer);  // never from within get()
        QTRY_VERIFY_WITH_TIMEOUT(answer, kNetworkWaitMs);
        QCOMPARE(answer->outcome, outcome);
        QCOMPARE(answer->body, outcome == HttpAnswer::Outcome::Complete ? site.body : QByteArray());
    }

    // The system's proxy (here the environment's) carries the download: it is looked up away
    // from the window and handed to the request.
    void networkDownloadGoesThroughTheSystemsProxy() {
        LocalSite proxy;
        proxy.body = "1.4.0.0";
        const QByteArray saved = qgetenv("http_proxy");
        qputenv("http_proxy", proxy.base().toLatin1());
        const auto restore = qScopeGuard([&] {
            if (saved.isNull()) {
                qunsetenv("http_proxy");
            } else {
                qputenv("http_proxy", saved);
            }
        });
        const QString address = QStringLiteral("http://update.zelvor.invalid/update/update.txt");
        // Windows keeps its proxy in its own settings, not in the environment.
        const QList<QNetworkProxy> system =
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(address)));
        if (system.value(0).port() != proxy.base().section(QLatin1Char(':'), -1).toUShort())
            QSKIP("the system's proxy does not come from the environment here");
        std::unique_ptr<zelvor::platform::HttpRequest> request =
            zelvor::platform::SystemHttpClient().get(address, QStringLiteral("zelvor"));
        std::optional<HttpAnswer> answer;
        connect(request.get(), &zelvor::platform::HttpRequest::finished, this,
                [&](const HttpAnswer& a) { answer = a; });
        QTRY_VERIFY_WITH_TIMEOUT(answer, kNetworkWaitMs);
        QCOMPARE(answer->outcome, HttpAnswer::Outcome::Complete);
        QCOMPARE(answer->body, proxy.body);
        QCOMPARE(proxy.firstLine, QByteArray("GET ") + address.toLatin1() + " HTTP/1.1");
    }

    // A lookup's answer waits for the window's thread to take it, even where a pass that only
    // deletes what was let go (as QTest's waits make) runs before the queued answer.
    void aProxyLookupsAnswerOutlivesAPassThatOnlyDeletes() {
        QObject asker;
        std::optional<QList<QNetworkProxy>> looked;
        zelvor::platform::LookUpSystemProxies(
            &asker, QUrl(QStringLiteral("http://update.zelvor.invalid/")),
            [&](const QList<QNetworkProxy>& proxies) { looked = proxies; });
        // The lookup has handed its answer over and is done; the window's thread took nothing.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(kNetworkWaitMs));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY_WITH_TIMEOUT(looked, kNetworkWaitMs);
        QVERIFY(!looked->isEmpty());  // at the least "no proxy"
    }

    // A redirect goes the way the system gives for its own address, which may not be the first
    // address's: here the first goes through the environment's proxy, and the address it is sent
    // on to is one that no_proxy names.
    void aRedirectGoesTheWayTheSystemGivesForItsAddress() {
        LocalSite proxy;
        LocalSite site;
        site.body = "1.4.0.0";
        const QString moved = site.base() + QStringLiteral("/update/update.txt");
        proxy.redirectTo = moved.toLatin1();
        const QByteArray savedProxy = qgetenv("http_proxy");
        const QByteArray savedNoProxy = qgetenv("no_proxy");
        qputenv("http_proxy", proxy.base().toLatin1());
        qputenv("no_proxy", "127.0.0.1");
        const auto restore = qScopeGuard([&] {
            for (const auto& [name, saved] :
                 {std::pair{"http_proxy", savedProxy}, std::pair{"no_proxy", savedNoProxy}}) {
                if (saved.isNull()) {
                    qunsetenv(name);
                } else {
                    qputenv(name, saved);
                }
            }
        });
        const QString address = QStringLiteral("http://update.zelvor.invalid/update/update.txt");
        // Windows keeps its proxy in its own settings, not in the environment.
        const QList<QNetworkProxy> first =
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(address)));
        const QList<QNetworkProxy> then =
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(moved)));
        if (first.value(0).port() != proxy.base().section(QLatin1Char(':'), -1).toUShort() ||
            then.value(0).type() != QNetworkProxy::NoProxy)
            QSKIP("the system's proxy does not come from the environment here");
        std::unique_ptr<zelvor::platform::HttpRequest> request =
            zelvor::platform::SystemHttpClient().get(address, QStringLiteral("zelvor"));
        std::optional<HttpAnswer> answer;
        connect(request.get(), &zelvor::platform::HttpRequest::finished, this,
                [&](const HttpAnswer& a) { answer = a; });
        QTRY_VERIFY_WITH_TIMEOUT(answer, kNetworkWaitMs);
        QCOMPARE(answer->outcome, HttpAnswer::Outcome::Complete);
        QCOMPARE(answer->body, site.body);
        QCOMPARE(proxy.requests, 1);
        QCOMPARE(proxy.firstLine, QByteArray("GET ") + address.toLatin1() + " HTTP/1.1");
        QCOMPARE(site.requests, 1);
        QCOMPARE(site.firstLine, QByteArray("GET /update/update.txt HTTP/1.1"));
    }

    // The window goes while the question is up (the program is ended from the tray): the check
    // that asked touches nothing of it afterwards.
    void windowGoneWhileTheQuestionIsUpEndsTheCheck() {
        TestEnvironment env;
        TestServices& test = env.services;
        RecordingPresenter& presenter = env.messages;
        test.http.answers = {Complete("1.4.0.0|http://127.0.0.1/new.zip")};
        auto* owner = new QWidget;
        QPointer<UpdateChecks> checks = new UpdateChecks(owner, nullptr, ChecksServices(test));
        checks->SetCopyLocation(zelvor::platform::PrivateTempFolder(),
                                QStringLiteral("fghDg6nbx9gSA.tmp"));
        presenter.answerYes = false;
        presenter.whileAsked = [&] { delete owner; };
        checks->Timer_obnovlenieTimer();
        QTRY_VERIFY(!checks);
        QCOMPARE(presenter.texts(),
                 QStringList{QStringLiteral("Вышла новая версия: 1.4.0.0\rСкачать?")});
    }

    // The program is ended (from the tray, or by the system) while the question is up: once the
    // question has gone, the check removes nothing and says nothing more.
    void anEndWhileTheQuestionIsUpLeavesTheCopy() {
        TestEnvironment env;
        TestServices& test = env.services;
        RecordingPresenter& presenter = env.messages;
        test.http.answers = {Complete("1.4.0.0|http://127.0.0.1/new.zip")};
        QWidget owner;
        auto* checks = new UpdateChecks(&owner, nullptr, ChecksServices(test));
        const QString folder = zelvor::platform::PrivateTempFolder();
        checks->SetCopyLocation(folder, QStringLiteral("fghDg6nbx9gSA.tmp"));
        bool ended = false;
        connect(checks, &UpdateChecks::checkEnded, this, [&] { ended = true; });
        presenter.answerYes = false;
        presenter.whileAsked = [&] { checks->ProgramEnding(); };
        checks->Timer_obnovlenieTimer();
        QTRY_COMPARE(presenter.texts().size(), 1);
        QVERIFY(QFile::exists(folder + QStringLiteral("fghDg6nbx9gSA.tmp")));
        QVERIFY(!ended);
        QVERIFY(test.opener.opened.empty());
    }

    void watchdogLooksAtTheLocalCopy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<bool>("keepsLooking");
        QTest::addColumn<bool>("error");
        QTest::newRow("missing") << "none" << QByteArray() << true << false;
        QTest::newRow("one line") << "file" << QByteArray("1.3.4.0|x") << false << false;
        QTest::newRow("one line and its end")
            << "file" << QByteArray("1.3.4.0|x\r\n") << false << false;
        QTest::newRow("one line of anything")
            << "file" << QByteArray("Not Found") << false << false;
        QTest::newRow("empty") << "file" << QByteArray() << false << true;
        QTest::newRow("two lines") << "file" << QByteArray("1.3.4.0|x\r\n\r\n") << false << true;
        QTest::newRow("error page")
            << "file" << QByteArray("<html>\n<body>404</body>\n</html>") << false << true;
        // No download is longer, so nothing longer is an answer.
        QTest::newRow("one line of 64 KiB")
            << "file" << QByteArray(64 * 1024, 'a') << false << false;
        QTest::newRow("longer than a download")
            << "file" << QByteArray(64 * 1024 + 1, 'a') << true << false;
        QTest::newRow("folder") << "folder" << QByteArray() << true << false;
        if (!SpecialFilesPossible()) return;
        // Never read: opening a pipe would wait for a writer, a device would never end.
        QTest::newRow("pipe") << "fifo" << QByteArray() << true << false;
        QTest::newRow("link to a device") << "link" << QByteArray("/dev/zero") << true << false;
        QTest::newRow("link to one line") << "link" << QByteArray("line.txt") << true << false;
    }

    void watchdogLooksAtTheLocalCopy() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, copy);
        QFETCH(bool, keepsLooking);
        QFETCH(bool, error);

        Checks f;
        auto* watchdog = Child<QTimer>(&f.owner, "Timer_ChekUpdate");
        watchdog->start(3000);
        if (kind == QLatin1String("file")) WriteAll(f.copyPath(), copy);
        if (kind == QLatin1String("fifo")) MakeNamedPipe(f.copyPath());
        if (kind == QLatin1String("folder")) QVERIFY(QDir().mkdir(f.copyPath()));
        if (kind == QLatin1String("link")) {
            WriteAll(UpdateChecksProbe::TempDir(f.checks) + QStringLiteral("line.txt"),
                     "1.3.4.0|x");
            MakeSymbolicLink(copy, f.copyPath());
        }
        f.checks->Timer_ChekUpdateTimer();
        QCOMPARE(watchdog->isActive(), keepsLooking);
        // A copy that was judged is removed; what was waited past stays as it was.
        QCOMPARE(QFileInfo(f.copyPath()).exists() || QFileInfo(f.copyPath()).isSymLink(),
                 kind != QLatin1String("none") && keepsLooking);
        QCOMPARE(f.presenter.texts(), error ? QStringList{kErrorText} : QStringList{});
        if (error) {
            const MessageRequest& box = f.presenter.shown[0];
            QCOMPARE(box.kind, MessageKind::SystemBox);
            QCOMPARE(box.caption, QStringLiteral("Ошибка"));
            QCOMPARE(box.icon, MessageIcon::Error);
            QVERIFY(box.buttons == zelvor::platform::MessageButtons::Ok);
        }
    }

    void linkPlantedAtTheCopysNameIsReplacedNotFollowed() {
        Checks f;
        const QString victim = f.env.configFolder() + QStringLiteral("/victim.txt");
        QDir().mkpath(f.env.configFolder());
        WriteAll(victim, "keep me");
        QVERIFY(QFile::link(victim, f.copyPath()));
        f.site.answers = {Complete("1.3.4.0|x")};
        f.startManual();
        f.waitForChecks(1);
        QCOMPARE(ReadAll(victim), QByteArray("keep me"));
        QVERIFY(!QFileInfo(f.copyPath()).isSymLink());
        QCOMPARE(ReadAll(f.copyPath()), QByteArray("1.3.4.0|x"));
        // Nothing else is left in the folder: no part file.
        QCOMPARE(QDir(UpdateChecksProbe::TempDir(f.checks)).entryList(QDir::Files | QDir::System),
                 QStringList{UpdateChecksProbe::UpdateTempName(f.checks)});
    }

    void replacingRefusesNothingAndLeavesNoPartFile() {
        TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("copy.tmp"));
        const auto replace = [](const QString& file, std::string_view bytes) {
            std::error_code error;
            return zelvor::platform::ReplaceFileWhole(zelvor::platform::ToFsPath(file), bytes,
                                                      zelvor::platform::kPrivateCopy, error);
        };
        QVERIFY(replace(path, "one"));
        QVERIFY(replace(path, "two"));
        QCOMPARE(ReadAll(path), QByteArray("two"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("copy.tmp")});
        // A folder that does not exist: nothing written, and false.
        QVERIFY(!replace(dir.filePath(QStringLiteral("no/copy.tmp")), "x"));
    }

private:
    // The update check on its own, as the window holds it, with the test's services.
    struct Checks {
        Checks() {
            button->setObjectName(QStringLiteral("Button_obnov"));
            checks = new UpdateChecks(&owner, button, ChecksServices(env.services));
            ended = std::make_unique<QSignalSpy>(checks, &UpdateChecks::checkEnded);
            checks->SetCopyLocation(zelvor::platform::PrivateTempFolder(),
                                    QStringLiteral("fghDg6nbx9gSA.tmp"));
            if (UpdateChecksProbe::TempDir(checks).isEmpty())
                QTest::qFail("no private temporary folder", __FILE__, __LINE__);
        }
        // The tests look with the watchdog themselves, when they choose to. Held on, so the
        // copy is left for it, it does not look by itself.
        void holdWatchdog() { Child<QTimer>(&owner, "Timer_ChekUpdate")->start(3600000); }
        // A check the user starts, with its watchdog held.
        void startManual() {
            checks->Button_obnovClick();
            holdWatchdog();
        }
        QString copyPath() const {
            return UpdateChecksProbe::TempDir(checks) + UpdateChecksProbe::UpdateTempName(checks);
        }
        // Waits until `n` checks in all have ended.
        void waitForChecks(int n) { QTRY_COMPARE(ended->count(), n); }

        TestEnvironment env;
        RecordingPresenter& presenter = env.messages;
        RecordingOpener& opener = env.services.opener;
        ScriptedSite& site = env.services.http;
        QWidget owner;
        QPushButton* button = new QPushButton(&owner);
        UpdateChecks* checks = nullptr;
        std::unique_ptr<QSignalSpy> ended;
    };
};

QTEST_MAIN(UpdateTest)
#include "tst_update.moc"
