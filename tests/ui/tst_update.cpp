// The update check: the start-up and manual checks, the worker's answers to what the site
// says, the watchdog, and the local copy's safety in a shared temporary folder.
#include <condition_variable>
#include <mutex>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include "UiTestSupport.h"
#include "platform/DesktopOpener.h"
#include "platform/HttpDownload.h"
#include "platform/WholeFileReplace.h"

using namespace zelvor::testing;
using zelvor::platform::HttpAnswer;
using zelvor::platform::MessageIcon;
using zelvor::platform::MessageKind;
using zelvor::platform::MessageRequest;

namespace {

const QString kSite = QStringLiteral("http://127.0.0.1:9");
const QString kCaption = QStringLiteral("Новая версия \"Zelvor\"");
const QString kUpToDate =
    QStringLiteral("На данный момент установленная версия (1.3.4.0) является самой новой.");
const QString kErrorText =
    QStringLiteral("При обновлении произошла ошибка! Возможно, вы отключены от интернета.");
const QString kNoAddress = QStringLiteral(
    "Сведения о новой версии не содержат адреса для скачивания, поэтому открыть нечего.");
const QString kRefused = QStringLiteral(
    "Адрес для скачивания не открыт: открываются только веб-адреса, начинающиеся с "
    "\"http://\" или \"https://\".");

HttpAnswer Complete(const QByteArray& body) { return {HttpAnswer::Outcome::Complete, body}; }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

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
        Fixture f;
        f.site.answers = {Complete("1.3.4.0|http://127.0.0.1/z.zip\r\n")};
        auto* timer = Child<QTimer>(f.window.get(), "Timer_obnovlenie");
        timer->start(4000);
        f.window->Timer_obnovlenieTimer();
        QVERIFY(!timer->isActive());
        QVERIFY(!f.window->ManualCheck());
        f.waitForWorker();
        QCOMPARE(f.site.requests.size(), std::size_t{1});
        // The agent name is the executable's file name.
        QCOMPARE(f.site.requests[0].first, kSite + QStringLiteral("/update/update.txt"));
        QCOMPARE(f.site.requests[0].second,
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(f.presenter.shown.empty());  // silent when nothing is new
        // Judged, and so not left behind to stand for a later check's answer.
        QVERIFY(!QFileInfo::exists(f.copyPath()));
    }

    void buttonStartsAManualCheckWithItsWatchdogAndDisablesItself() {
        Fixture f;
        f.site.answers = {Complete("1.3.4.0|http://127.0.0.1/z.zip")};
        auto* button = Child<QPushButton>(f.window.get(), "Button_obnov");
        QVERIFY(button->isEnabled());
        button->click();
        QVERIFY(f.window->ManualCheck());
        QVERIFY(!button->isEnabled());
        auto* watchdog = Child<QTimer>(f.window.get(), "Timer_ChekUpdate");
        QVERIFY(watchdog->isActive());
        QCOMPARE(watchdog->interval(), 3000);
        f.stopWatchdog();
        f.waitForWorker();
        QCOMPARE(f.presenter.texts(), QStringList{kUpToDate});
        QCOMPARE(f.presenter.shown[0].kind, MessageKind::Confirmation);
    }

    void workerAnswersWhatTheSiteSays_data() {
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

    void workerAnswersWhatTheSiteSays() {
        QFETCH(QByteArray, body);
        QFETCH(bool, manual);
        QFETCH(bool, yes);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, opened);

        Fixture f;
        f.site.answers = {Complete(body)};
        f.presenter.answerYes = yes;
        if (manual) {
            f.window->Button_obnovClick();
            f.holdWatchdog();
        } else {
            f.window->Timer_obnovlenieTimer();
        }
        f.waitForWorker();
        QCOMPARE(f.presenter.texts(), messages);
        if (!messages.isEmpty() && messages[0].startsWith(QStringLiteral("Вышла"))) {
            const MessageRequest& q = f.presenter.shown[0];
            QCOMPARE(q.kind, MessageKind::SystemBox);
            QCOMPARE(q.caption, kCaption);
            QCOMPARE(q.icon, MessageIcon::Question);
            QVERIFY(q.yesNo);
            for (std::size_t i = 1; i < f.presenter.shown.size(); ++i) {
                QCOMPARE(f.presenter.shown[i].caption, kCaption);
                QVERIFY(!f.presenter.shown[i].yesNo);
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
        Fixture f;
        f.site.answers = {Complete("1.4.0.0|http://127.0.0.1/files/zelvor-1.4.zip")};
        f.opener.accepts = false;
        f.window->Timer_obnovlenieTimer();
        f.waitForWorker();
        QCOMPARE(f.presenter.texts(),
                 (QStringList{QStringLiteral("Вышла новая версия: 1.4.0.0\rСкачать?"),
                              QStringLiteral("Не удалось открыть "
                                             "\"http://127.0.0.1/files/zelvor-1.4.zip\".")}));
        QCOMPARE(f.presenter.shown[1].kind, MessageKind::Error);
    }

    void failedDownloadLeavesAnEmptyCopy() {
        for (const auto outcome : {HttpAnswer::Outcome::Failed, HttpAnswer::Outcome::TooLarge,
                                   HttpAnswer::Outcome::TimedOut}) {
            Fixture f;
            WriteAll(f.copyPath(), "1.3.4.0|x\r\n");  // left by an earlier run
            f.site.answers = {{outcome, {}}};
            f.window->Button_obnovClick();
            f.holdWatchdog();
            f.waitForWorker();
            QCOMPARE(ReadAll(f.copyPath()), QByteArray());
            QVERIFY(f.presenter.shown.empty());
            f.window->Timer_ChekUpdateTimer();
            QCOMPARE(f.presenter.texts(), QStringList{kErrorText});
            QVERIFY(!QFileInfo::exists(f.copyPath()));
        }
    }

    void startupCheckAfterThePressClearsTheManualFlag() {
        Fixture f;
        f.site.answers = {Complete("1.3.4.0|x")};
        f.site.hold();
        f.window->Button_obnovClick();
        f.stopWatchdog();
        QPointer<QThread> manualWorker = f.window->LastUpdateWorker();
        f.window->Timer_obnovlenieTimer();
        QPointer<QThread> startupWorker = f.window->LastUpdateWorker();
        QTRY_COMPARE(f.site.requestCount(), std::size_t{2});
        f.site.release();
        QTRY_VERIFY(!manualWorker && !startupWorker);
        // Both workers read the flag once they have compared: neither is a manual check now.
        QVERIFY(f.presenter.shown.empty());
    }

    void overlappingChecksEachActOnTheirOwnAnswer() {
        Fixture f;
        // The first answer (a newer version) is held back until the second worker is done.
        f.site.answers = {Complete("1.4.0.0|http://127.0.0.1/new.zip"),
                          Complete("1.3.4.0|http://127.0.0.1/old.zip")};
        f.presenter.answerYes = true;
        f.site.hold();
        f.window->Button_obnovClick();
        f.holdWatchdog();
        QPointer<QThread> first = f.window->LastUpdateWorker();
        QTRY_COMPARE(f.site.requestCount(), std::size_t{1});
        f.site.release();
        QTRY_VERIFY(!first);
        f.window->Timer_obnovlenieTimer();
        f.waitForWorker();
        QCOMPARE(f.presenter.texts(),
                 QStringList{QStringLiteral("Вышла новая версия: 1.4.0.0\rСкачать?")});
        QCOMPARE(f.opener.openedAddresses(),
                 QStringList{QStringLiteral("http://127.0.0.1/new.zip")});
        // The copy is always one whole answer: the last one put in place.
        QCOMPARE(ReadAll(f.copyPath()), QByteArray("1.3.4.0|http://127.0.0.1/old.zip"));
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

        Fixture f;
        auto* watchdog = Child<QTimer>(f.window.get(), "Timer_ChekUpdate");
        watchdog->start(3000);
        if (kind == QLatin1String("file")) WriteAll(f.copyPath(), copy);
        if (kind == QLatin1String("fifo")) MakeNamedPipe(f.copyPath());
        if (kind == QLatin1String("folder")) QVERIFY(QDir().mkdir(f.copyPath()));
        if (kind == QLatin1String("link")) {
            WriteAll(f.window->TempDir() + QStringLiteral("line.txt"), "1.3.4.0|x");
            MakeSymbolicLink(copy, f.copyPath());
        }
        f.window->Timer_ChekUpdateTimer();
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
            QVERIFY(!box.yesNo);
        }
    }

    void linkPlantedAtTheCopysNameIsReplacedNotFollowed() {
        Fixture f;
        const QString victim = f.env.configFolder() + QStringLiteral("/victim.txt");
        QDir().mkpath(f.env.configFolder());
        WriteAll(victim, "keep me");
        QVERIFY(QFile::link(victim, f.copyPath()));
        f.site.answers = {Complete("1.3.4.0|x")};
        f.window->Button_obnovClick();
        f.holdWatchdog();
        f.waitForWorker();
        QCOMPARE(ReadAll(victim), QByteArray("keep me"));
        QVERIFY(!QFileInfo(f.copyPath()).isSymLink());
        QCOMPARE(ReadAll(f.copyPath()), QByteArray("1.3.4.0|x"));
        // Nothing else is left in the folder: no part file.
        QCOMPARE(QDir(f.window->TempDir()).entryList(QDir::Files | QDir::System),
                 QStringList{f.window->UpdateTempName()});
    }

    void replacingRefusesNothingAndLeavesNoPartFile() {
        TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("copy.tmp"));
        QVERIFY(zelvor::platform::ReplaceFileWhole(path, "one"));
        QVERIFY(zelvor::platform::ReplaceFileWhole(path, "two"));
        QCOMPARE(ReadAll(path), QByteArray("two"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("copy.tmp")});
        // A folder that does not exist: nothing written, and false.
        QVERIFY(
            !zelvor::platform::ReplaceFileWhole(dir.filePath(QStringLiteral("no/copy.tmp")), "x"));
    }

private:
    struct Fixture {
        Fixture() {
            folder.writeCategories(
                {ProgramFolder::CategoryLine("Первая", "first", "http://127.0.0.1/im/first/")});
            folder.makeFolder("first");
            QDir().mkpath(qEnvironmentVariable("TEMP"));
            window = OpenMainWindow(folder);
            if (!window) QTest::qFail("the main window did not open", __FILE__, __LINE__);
        }
        ~Fixture() {
            // No worker may outlive the window it reports to.
            site.release();
            if (window) QTRY_VERIFY(!window->LastUpdateWorker());
        }
        // The tests look with the watchdog themselves, when they choose to.
        void stopWatchdog() { Child<QTimer>(window.get(), "Timer_ChekUpdate")->stop(); }
        // The watchdog stays on, so the copy is left for it, but does not look by itself.
        void holdWatchdog() { Child<QTimer>(window.get(), "Timer_ChekUpdate")->start(3600000); }
        QString copyPath() const { return window->TempDir() + window->UpdateTempName(); }
        void waitForWorker() {
            QVERIFY(window->LastUpdateWorker());
            QTRY_VERIFY(!window->LastUpdateWorker());
        }

        TestEnvironment env;
        RecordingPresenter& presenter = env.messages;
        RecordingOpener& opener = env.services.opener;
        ScriptedSite& site = env.services.http;
        ProgramFolder folder;
        std::unique_ptr<TForm1> window;
    };
};

QTEST_MAIN(UpdateTest)
#include "tst_update.moc"
