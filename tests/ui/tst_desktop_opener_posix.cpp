// The desktop's own opener on a free desktop: xdg-open's answer comes after it has started,
// and a target it finds no program for is still said; xdg-mime tells whether a help viewer
// exists. The desktop's tools are stand-ins on PATH that answer as a real desktop would.
#include <signal.h>

#include <cerrno>
#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "UiTestSupport.h"
#include "platform/DesktopOpener.h"

using namespace zelvor::testing;
namespace platform = zelvor::platform;

namespace {

// Puts `script` on PATH as the program `name` while it lives.
class StandIn {
public:
    StandIn(const QString& name, const QByteArray& script) : path_(qgetenv("PATH")) {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            QTest::qFail("cannot write a stand-in", __FILE__, __LINE__);
        file.write("#!/bin/sh\n" + script + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", dir_.path().toLocal8Bit() + ':' + path_);
    }
    ~StandIn() { qputenv("PATH", path_); }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray path_;
};

QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The process id that a stand-in which writes it to "pid" in its folder wrote there once it
// started; 0 when it did not within the usual wait.
pid_t StartedPid(const StandIn& standIn) {
    const QString pidFile = standIn.folder() + QStringLiteral("/pid");
    if (!QTest::qWaitFor([&] { return ReadAll(pidFile).endsWith(u'\n'); })) return 0;
    return ReadAll(pidFile).trimmed().toInt();
}

}  // namespace

class DesktopOpenerPosixTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void xdgOpensAnswerIsAwaited_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");  // %1: the target
        QTest::newRow("opened") << 0 << QString();
        QTest::newRow("no program for it")
            << 3
            << QStringLiteral(
                   "Не удалось открыть \"%1\".\rНет программы, которая открывает "
                   "такие адреса или файлы.");
        QTest::newRow("failed otherwise") << 1 << QStringLiteral("Не удалось открыть \"%1\".");
    }
    void xdgOpensAnswerIsAwaited() {
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TestEnvironment env;
        const StandIn xdgOpen(QStringLiteral("xdg-open"),
                              "printf '%s' \"$1\" > \"$(dirname \"$0\")/asked\"\n"
                              "echo $$ > \"$(dirname \"$0\")/pid\"\nexit " +
                                  QByteArray::number(exitCode));
        const QString target = QStringLiteral("/no/such/place/Help.chm");
        const auto opener = platform::MakeDesktopOpener(env.messages);
        QVERIFY(opener->open(QUrl::fromLocalFile(target)));
        // The stand-in was asked for the target itself.
        QTRY_COMPARE(ReadAll(xdgOpen.folder() + QStringLiteral("/asked")), target);
        if (message.isEmpty()) {
            // The opener's process is reaped on this thread just before its end is handled, so
            // once it is gone the answer has come, and it said nothing.
            const pid_t pid = StartedPid(xdgOpen);
            QVERIFY(pid > 0);
            QTRY_VERIFY(::kill(pid, 0) == -1 && errno == ESRCH);
            QVERIFY(env.messages.texts().isEmpty());
        } else {
            QTRY_COMPARE(env.messages.texts(), QStringList{message.arg(target)});
        }
    }

    // The answer may come after whoever made the opener is gone, and its presenter with it or
    // not: then it is said to no one.
    void aLateFailureOutlivingItsOpenerIsSaidToNoOne_data() {
        QTest::addColumn<bool>("presenterKept");
        QTest::newRow("only the opener gone") << true;
        QTest::newRow("its presenter gone too") << false;
    }
    void aLateFailureOutlivingItsOpenerIsSaidToNoOne() {
        QFETCH(bool, presenterKept);
        TestEnvironment env;
        const StandIn xdgOpen(QStringLiteral("xdg-open"),
                              "here=\"$(dirname \"$0\")\"\necho $$ > \"$here/pid\"\n"
                              "i=0\nwhile [ ! -e \"$here/go\" ] && [ $i -lt 400 ]; do\n"
                              "  sleep 0.05; i=$((i + 1))\ndone\nexit 1");
        auto presenter = std::make_unique<RecordingPresenter>();
        auto opener = platform::MakeDesktopOpener(*presenter);
        QVERIFY(opener->open(QUrl(QStringLiteral("http://site.test/"))));
        const pid_t pid = StartedPid(xdgOpen);
        QVERIFY(pid > 0);
        opener.reset();
        if (!presenterKept) presenter.reset();
        QFile go(xdgOpen.folder() + QStringLiteral("/go"));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        // Reaped on this thread just before its end is handled: once it is gone, the answer
        // has come.
        QTRY_VERIFY(::kill(pid, 0) == -1 && errno == ESRCH);
        if (presenterKept) QVERIFY(presenter->texts().isEmpty());
        QVERIFY(env.messages.texts().isEmpty());
    }

    void aMissingOpenerIsARefusal() {
        TestEnvironment env;
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toLocal8Bit());
        const auto opener = platform::MakeDesktopOpener(env.messages);
        const bool opened =
            platform::OpenAddress(*opener, env.messages, QStringLiteral("http://site.test/"));
        qputenv("PATH", path);
        QVERIFY(!opened);
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("Не удалось открыть \"http://site.test/\".")});
    }

    void aHelpViewerIsWhatXdgMimeNames_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("viewer");
        QTest::newRow("a viewer") << QByteArray("echo xchm.desktop") << true;
        QTest::newRow("only under the other name")
            << QByteArray("[ \"$3\" = application/x-chm ] && echo xchm.desktop; exit 0") << true;
        QTest::newRow("none") << QByteArray("exit 0") << false;
        QTest::newRow("xdg-mime fails") << QByteArray("exit 4") << false;
    }
    void aHelpViewerIsWhatXdgMimeNames() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, viewer);
        const StandIn xdgMime(QStringLiteral("xdg-mime"), answer);
        RecordingPresenter messages;
        QCOMPARE(platform::SystemDesktopOpener(messages).hasChmViewer(), viewer);
    }
};

QTEST_MAIN(DesktopOpenerPosixTest)
#include "tst_desktop_opener_posix.moc"
