// What another user, a planted file or a flood of connections can do to the program's own
// files and channel: the private folders it chooses, the bounded read of a file that may not be
// what it seems, the single-instance lock, the "--toggle" channel and the signals that end it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

#include "UiTestSupport.h"
#include "platform/BoundedRead.h"
#include "platform/EndRequests.h"
#include "platform/InstanceChannel.h"
#include "platform/PrivateFolder.h"
#include "platform/SingleInstance.h"

using namespace zelvor::testing;
namespace platform = zelvor::platform;

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

// The bytes the POSIX calls need for a path. The array is a temporary, so constData() on it may be
// used only inside the same expression, as the calls below do.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// lstat looks at the link itself and not at its target, so a planted link is told apart from the
// folder it leads to. The result holds the file type as well as the permissions, and 0 means that
// nothing stands at the path.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::lstat(Native(path).constData(), &info) == 0 ? info.st_mode : 0;
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs SendToggle on a thread of its own, as a second start of the program would, while the
// test's thread keeps the channel's event loop going.
class Sender {
public:
    // result_ must stay declared before thread_: members are built in that order, and the thread
    // may store its answer the moment it starts. It goes from -1 to 1 when SendToggle succeeded
    // and to 0 when it gave up.
    explicit Sender(int waitMs)
        : thread_([this, waitMs] {
              result_ = platform::InstanceChannel::SendToggle(waitMs) ? 1 : 0;
          }) {}
    // Waits for the thread, since destroying a std::thread that is still joinable ends the
    // process. A test that leaves early therefore stays here until SendToggle returns. Tests
    // declare the Sender after the channel, so the channel outlives it.
    ~Sender() { thread_.join(); }
    // -1 while the sender still tries.
    int result() const { return result_; }

private:
    std::atomic<int> result_{-1};
    std::thread thread_;
};

}  // namespace

class PrivateFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void privateTemporaryFolder_data() {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("chosen");  // "temp", "cache" or "none"
        QTest::newRow("nothing there yet") << ""
                                           << "temp";
        QTest::newRow("the user's own closed folder") << "own"
                                                      << "temp";
        QTest::newRow("a folder open to others") << "open"
                                                 << "cache";
        QTest::newRow("another user's folder") << "other"
                                               << "cache";
        // The folder the link leads to is itself mode 0700, so the link alone is the reason to
        // turn it down.
        QTest::newRow("a link to a closed folder") << "link"
                                                   << "cache";
        QTest::newRow("a file") << "file"
                                << "cache";
        // In a folder that others can write and that has no sticky bit, anyone could rename or
        // remove the program's folder and put another in its place; with the sticky bit only its
        // owner, the owner of TEMP or root can, which is why the next row stays in TEMP.
        QTest::newRow("TEMP others can write, not sticky") << "loose temp"
                                                           << "cache";
        QTest::newRow("TEMP shared and sticky") << "sticky temp"
                                                << "temp";
        // Sets up two things: the value begins with "link", which plants the link in TEMP, and
        // ends with "cache link", which plants one in the cache folder. Plain "link" meets only
        // the first test.
        QTest::newRow("nowhere safe") << "link, cache link"
                                      << "none";
    }
    void privateTemporaryFolder() {
        QFETCH(QString, planted);
        QFETCH(QString, chosen);
        if (planted == QLatin1String("other") && ::geteuid() != 0) QSKIP("needs root for chown");
        TestEnvironment env;
        const QString temp = qEnvironmentVariable("TEMP");
        const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
        // The name carries the effective user id, for example zelvor-1000 for user 1000, so two
        // users sharing TEMP do not meet at one name.
        const QString name = temp + QStringLiteral("/zelvor-%1").arg(::geteuid());
        const QString elsewhere = temp + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (planted == QLatin1String("own")) QCOMPARE(::mkdir(Native(name).constData(), 0700), 0);
        if (planted == QLatin1String("open") || planted == QLatin1String("other")) {
            QCOMPARE(::mkdir(Native(name).constData(), 0700), 0);
            if (planted == QLatin1String("open"))
                QCOMPARE(::chmod(Native(name).constData(), 0755), 0);
            if (planted == QLatin1String("other")) {
                QCOMPARE(::chown(Native(name).constData(), kOtherUser, kOtherUser), 0);
            }
        }
        if (planted.startsWith(QLatin1String("link"))) QVERIFY(QFile::link(elsewhere, name));
        if (planted == QLatin1String("file")) WriteAll(name, "x");
        if (planted == QLatin1String("loose temp"))
            QCOMPARE(::chmod(Native(temp).constData(), 0777), 0);
        if (planted == QLatin1String("sticky temp")) {
            QCOMPARE(::chmod(Native(temp).constData(), 01777), 0);
        }
        if (planted.endsWith(QLatin1String("cache link"))) {
            QVERIFY(QDir().mkpath(cache));
            QVERIFY(QFile::link(elsewhere, cache + QStringLiteral("/zelvor")));
        }
        // Taken before the call, as the call may make the folder; 0 means there is nothing to
        // compare afterwards. The type is part of the value, so a link replaced by a folder would
        // show too.
        const mode_t before = ModeOf(name);

        const QString folder = platform::PrivateTempFolder();
        if (chosen == QLatin1String("none")) {
            QCOMPARE(folder, QString());
        } else {
            QCOMPARE(folder,
                     (chosen == QLatin1String("temp") ? name : cache + QStringLiteral("/zelvor")) +
                         QLatin1Char('/'));
            // 07777 drops the file type and keeps the permissions with the setuid, setgid and
            // sticky bits, so the folder must be 0700 with nothing added.
            QCOMPARE(ModeOf(folder) & 07777, mode_t{0700});
        }
        // What stood at the name is left as it was: neither loosened, tightened nor taken over.
        if (before) QCOMPARE(ModeOf(name), before);
        QVERIFY(QFileInfo(elsewhere).isDir());
        ::chmod(Native(temp).constData(), 0700);
    }

    void instanceFolder_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("used");
        QTest::newRow("own and closed") << "own" << true;
        QTest::newRow("unset") << "unset" << false;
        QTest::newRow("open to others") << "open" << false;
        QTest::newRow("another user's") << "other" << false;
        QTest::newRow("a link to a closed folder") << "link" << false;
        QTest::newRow("relative") << "relative" << false;
    }
    void instanceFolder() {
        QFETCH(QString, runtime);
        QFETCH(bool, used);
        if (runtime == QLatin1String("other") && ::geteuid() != 0) QSKIP("needs root for chown");
        TestEnvironment env;
        const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime == QLatin1String("unset")) qunsetenv("XDG_RUNTIME_DIR");
        if (runtime == QLatin1String("open"))
            QCOMPARE(::chmod(Native(folder).constData(), 0755), 0);
        if (runtime == QLatin1String("other")) {
            QCOMPARE(::chown(Native(folder).constData(), kOtherUser, kOtherUser), 0);
        }
        if (runtime == QLatin1String("link")) {
            QVERIFY(QFile::link(folder, folder + QStringLiteral("-link")));
            qputenv("XDG_RUNTIME_DIR", Native(folder + QStringLiteral("-link")));
        }
        if (runtime == QLatin1String("relative")) qputenv("XDG_RUNTIME_DIR", "runtime");
        // When the run-time folder is refused, the private temporary folder must take its place.
        // Both sides are worked out in the same changed environment, so they would also agree if
        // both were empty, which the next check rules out.
        QCOMPARE(platform::InstanceFolder(),
                 used ? folder + QLatin1Char('/') : platform::PrivateTempFolder());
        QVERIFY(!platform::InstanceFolder().isEmpty());
    }

    void boundedRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("a small file") << "small" << true;
        // The bound is included: 65536 bytes are read whole, and 65537 give no result rather than
        // the first 65536.
        QTest::newRow("exactly the bound") << "bound" << true;
        QTest::newRow("one byte more") << "over" << false;
        QTest::newRow("a sparse file of 40 GB") << "sparse" << false;
        QTest::newRow("a pipe nobody writes") << "fifo" << false;
        QTest::newRow("a pipe held open by a writer") << "fifo with writer" << false;
        QTest::newRow("a link to /dev/zero") << "link to device" << false;
        QTest::newRow("a link to a small file") << "link to file" << false;
        QTest::newRow("a device") << "device" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("missing") << "missing" << false;
    }
    void boundedRead() {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        constexpr qint64 kBound = 64 * 1024;
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("copy.tmp"));
        // Written in every row but under another name, as the target for the link row; in the
        // "missing" row nothing is ever made at path.
        const QString small = dir.filePath(QStringLiteral("small.tmp"));
        WriteAll(small, "1.3.4.0|x\r\n");
        QByteArray expected;
        int writer = -1;
        if (kind == QLatin1String("small")) {
            expected = "1.3.4.0|x\r\n";
        } else if (kind == QLatin1String("bound") || kind == QLatin1String("over")) {
            expected = QByteArray(kind == QLatin1String("bound") ? kBound : kBound + 1, 'a');
        }
        if (!expected.isEmpty()) WriteAll(path, expected);
        if (kind == QLatin1String("sparse")) {
            const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT, 0600);
            QVERIFY(fd >= 0);
            // Extends the file to its full length without writing data, so the row costs almost no
            // disk space while the size reported is 40 GB.
            QCOMPARE(::ftruncate(fd, 40LL * 1024 * 1024 * 1024), 0);
            ::close(fd);
        }
        if (kind.startsWith(QLatin1String("fifo"))) {
            QCOMPARE(::mkfifo(Native(path).constData(), 0600), 0);
            if (kind.endsWith(QLatin1String("writer"))) {
                // Opening a pipe only for writing fails with O_NONBLOCK while nobody reads it; on
                // Linux O_RDWR succeeds at once. The open descriptor also keeps a reader from
                // meeting the end of the file, so a blocking read to the end would hang.
                writer = ::open(Native(path).constData(), O_RDWR | O_NONBLOCK);
                QVERIFY(writer >= 0);
                QVERIFY(::write(writer, "1.3.4.0|x\r\n", 11) == 11);
            }
        }
        if (kind == QLatin1String("link to device")) QVERIFY(QFile::link("/dev/zero", path));
        if (kind == QLatin1String("link to file")) QVERIFY(QFile::link(small, path));
        if (kind == QLatin1String("device")) path = QStringLiteral("/dev/zero");
        if (kind == QLatin1String("folder")) QVERIFY(QDir().mkdir(path));

        QElapsedTimer clock;
        clock.start();
        const std::optional<QByteArray> bytes = platform::ReadOrdinaryFile(path, kBound);
        // Closed before the checks, since a failing check returns from the test and would leave
        // the pipe open.
        if (writer >= 0) ::close(writer);
        QCOMPARE(bytes.has_value(), read);
        if (read) QCOMPARE(*bytes, expected);
        // Nothing is read whole or waited for: the call returns at once whatever stands there.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // A copy killed before it wrote its lock leaves an empty file: held while it is being
    // written, abandoned once it is older than a write could take.
    void anEmptyLockIsAbandonedOnceItIsOld() {
        TestEnvironment env;
        const QString lock = platform::InstanceFolder() + QStringLiteral("q7t2-smp-instance.lock");
        QFile empty(lock);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        {
            platform::SingleInstanceGuard young;
            QVERIFY(!young.acquire());
        }
        // ReadWrite leaves the file in place, and setFileTime needs it open. Ten seconds back is
        // past the age at which the guard takes an empty lock for abandoned.
        QVERIFY(empty.open(QIODevice::ReadWrite));
        QVERIFY(empty.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                                  QFileDevice::FileModificationTime));
        empty.close();
        platform::SingleInstanceGuard old;
        QVERIFY(old.acquire());
        platform::SingleInstanceGuard second;
        QVERIFY(!second.acquire());
    }

    void aLockPlantedInTheSharedFolderBlocksNothing() {
        TestEnvironment env;
        qunsetenv("XDG_RUNTIME_DIR");
        const QString temp = qEnvironmentVariable("TEMP");
        QCOMPARE(::chmod(Native(temp).constData(), 01777), 0);
        // Another user's lock where the lock used to go without a run-time folder, naming a
        // live process of the program's name.
        for (const QString& planted :
             {temp + QStringLiteral("/q7t2-smp-instance.lock"),
              temp + QStringLiteral("/runtime-%1/q7t2-smp-instance.lock").arg(qgetenv("USER"))}) {
            QDir().mkpath(QFileInfo(planted).path());
            // The first three lines that QLockFile writes: process id, program name and host name.
            // The id is this test's own, so the process is alive and the lock would look held to
            // anyone who read it.
            WriteAll(planted, QByteArray::number(::getpid()) + "\nzelvor\n" +
                                  QSysInfo::machineHostName().toUtf8() + "\n");
        }

        platform::SingleInstanceGuard first;
        QVERIFY(first.acquire());
        const QString lock =
            platform::PrivateTempFolder() + QStringLiteral("q7t2-smp-instance.lock");
        QVERIFY(QFileInfo::exists(lock));
        QVERIFY(lock.startsWith(temp + QStringLiteral("/zelvor-")));
        // The guard still guards: a second copy of the same user finds it held.
        platform::SingleInstanceGuard second;
        QVERIFY(!second.acquire());
        ::chmod(Native(temp).constData(), 0700);
    }

    void silentAndHalfSentConnectionsLeaveRoomForTheRequest() {
        TestEnvironment env;
        platform::InstanceChannel channel;
        QVERIFY(channel.listen());
        QSignalSpy toggles(&channel, &platform::InstanceChannel::toggleRequested);
        std::vector<std::unique_ptr<QLocalSocket>> peers;
        constexpr int kPeers = 300;
        int connected = 0;
        for (int i = 0; i < kPeers; ++i) {
            auto peer = std::make_unique<QLocalSocket>();
            QLocalSocket* raw = peer.get();
            // The odd ones, 150 of the 300, send four letters and no line end; the others stay
            // silent. The index is captured by value, as the loop may have moved on when the slot
            // runs.
            connect(raw, &QLocalSocket::connected, this, [raw, i, &connected] {
                ++connected;
                // Every other one sends a request it never ends.
                if (i % 2) raw->write("togg");
            });
            peer->connectToServer(platform::InstanceChannelName());
            peers.push_back(std::move(peer));
        }
        const auto closedPeers = [&] {
            int closed = 0;
            // A socket that never connected would count as closed too, so the wait for all 300
            // connections has to come before this count is used.
            for (const auto& peer : peers)
                closed += peer->state() == QLocalSocket::UnconnectedState;
            return closed;
        };
        // Every one is taken, and the channel holds only a few of them at a time, the newest.
        QTRY_COMPARE_WITH_TIMEOUT(connected, kPeers, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            closedPeers() >= kPeers - platform::InstanceChannel::kMaxConnections, 10000);
        QVERIFY(channel.openConnections() <= platform::InstanceChannel::kMaxConnections);

        {
            // Silent peers may still fill the channel at this moment, so the request gets through
            // only if room is made for a new connection. The block ends the Sender, and joins its
            // thread, before the checks go on.
            Sender sender(2000);
            QTRY_COMPARE_WITH_TIMEOUT(sender.result(), 1, 10000);
        }
        QCOMPARE(toggles.count(), 1);
        // Those left are closed once their time for a line is over.
        QTRY_COMPARE_WITH_TIMEOUT(channel.openConnections(), 0,
                                  platform::InstanceChannel::kLineTimeMs + 2000);
        QTRY_COMPARE_WITH_TIMEOUT(closedPeers(), kPeers, 2000);
        QCOMPARE(toggles.count(), 1);
    }

    void aRemovedSocketFileIsMadeAgain() {
        TestEnvironment env;
        platform::InstanceChannel channel;
        QVERIFY(channel.listen());
        QSignalSpy toggles(&channel, &platform::InstanceChannel::toggleRequested);
        const QString socketFile = platform::InstanceChannelName();
        QVERIFY(platform::ChannelEndpointPresent(socketFile));
        // Removing the file leaves the listening socket open, but a new client finds the socket by
        // its path and could not reach it, so the channel has to notice and listen again.
        QVERIFY(QFile::remove(socketFile));
        QTRY_VERIFY_WITH_TIMEOUT(platform::ChannelEndpointPresent(socketFile),
                                 platform::InstanceChannel::kCheckMs + 2000);
        // A file at the path is not proof enough; a request that arrives shows that the new socket
        // is served.
        Sender sender(2000);
        QTRY_COMPARE_WITH_TIMEOUT(sender.result(), 1, 5000);
        QCOMPARE(toggles.count(), 1);
    }

    void withNoSafeFolderTheChannelStopsLooking() {
        TestEnvironment env;
        // No run-time folder, and the temporary and cache folders open to everyone.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString temp = qEnvironmentVariable("TEMP");
        // TEMP is open to all without the sticky bit, so both choices of PrivateTempFolder() now
        // lie in a folder it refuses, and no channel name is left.
        qputenv("XDG_CACHE_HOME", Native(temp));
        QCOMPARE(::chmod(Native(temp).constData(), 0777), 0);
        QVERIFY(platform::InstanceChannelName().isEmpty());
        platform::InstanceChannel channel;
        QVERIFY(!channel.listen());
        QVERIFY(!channel.isListening());
        const QList<QTimer*> timers = channel.findChildren<QTimer*>();
        QVERIFY(
            std::none_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); }));
        ::chmod(Native(temp).constData(), 0700);
    }

    void aRequestWaitsForACopyThatStartsListeningLate() {
        TestEnvironment env;
        platform::InstanceChannel channel;
        QSignalSpy toggles(&channel, &platform::InstanceChannel::toggleRequested);
        Sender sender(platform::InstanceChannel::kStartWaitMs);
        // The copy is still starting when the request is sent.
        QTest::qWait(700);
        // Still -1 after 700 ms: a first failed connection does not end the request, which goes on
        // until its wait is over.
        QCOMPARE(sender.result(), -1);
        QVERIFY(channel.listen());
        QTRY_COMPARE_WITH_TIMEOUT(sender.result(), 1, platform::InstanceChannel::kStartWaitMs);
        QCOMPARE(toggles.count(), 1);
    }

    void aRequestWithNoCopyGivesUpWithinItsWait() {
        TestEnvironment env;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!platform::InstanceChannel::SendToggle(500));
        // The lower limit shows that the wait is used up and not cut short at the first refusal;
        // 50 ms are left for coarse timers.
        QVERIFY(clock.elapsed() >= 450);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    void signalsToEndBecomeOneRequest_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalsToEndBecomeOneRequest() {
        QFETCH(int, signal);
        // Must exist before the signal is raised: by default each of the three signals ends the
        // process, and the test with it.
        platform::EndRequests requests;
        QSignalSpy ended(&requests, &platform::EndRequests::endRequested);
        QCOMPARE(::raise(signal), 0);
        QTRY_COMPARE(ended.count(), 1);
    }

    void anEndRequestWritesWhatTheTrayMenusCloseWrites() {
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories(
            {ProgramFolder::CategoryLine("Первая", "first", "http://127.0.0.1/x/")});
        folder.makeFolder("first");
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        // Both values are changed only in the widgets, so they reach the file only if the end
        // request saves them.
        Child<QLineEdit>(window.get(), "EditMaska")->setText(QStringLiteral("[b]*[/b]"));
        Child<QSlider>(window.get(), "TB")->setValue(120);
        QVERIFY(AsksToEnd(window.get(), [&] { window->EndRequested(); }));
        // The whole file is compared byte for byte, line ends included, so a further key or
        // section would fail the test as well.
        QCOMPARE(folder.settingsBytes(),
                 QByteArray("[Nastroyki]\r\nMaska=[b]*[/b]\r\nprozra4=120\r\n"));
    }
};

QTEST_MAIN(PrivateFilesTest)
#include "tst_private_files.moc"
