#include "platform/ClipboardExit.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>

#include "platform/posix/X11Selection.h"

namespace zelvor::platform {
namespace {

// The program started with this first argument serves the clipboard; nothing else starts.
constexpr char kServeArgument[] = "--keep-clipboard";
constexpr char kReady[] = "ready\n";

// Whether the X server is Xwayland: its bridge to the compositor owns "CLIPBOARD_MANAGER" but
// loses the text it was handed when the owner ends, so there the keeper holds it itself.
bool RunsOnXwayland(xcb_connection_t* connection) {
    // Xwayland announces itself by an extension only from version 23 on; before that, a
    // Wayland display beside the X display tells.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return true;
    static constexpr char kExtension[] = "XWAYLAND";
    xcb_query_extension_reply_t* extension = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof kExtension - 1, kExtension), nullptr);
    const bool found = extension && extension->present;
    std::free(extension);
    return found;
}

// Whether a clipboard manager runs: it owns the selection "CLIPBOARD_MANAGER" and takes the
// clipboard's content over from an owner that asks it to before ending.
bool ClipboardManagerRuns() {
    xcb_connection_t* connection = X11Connection();
    if (!connection || RunsOnXwayland(connection)) return false;
    return SelectionOwned(connection, "CLIPBOARD_MANAGER");
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return bytes;
        }
    }
}

// Tells the ending program that the text is safe, then lets go of its pipes.
void SayReady() {
    [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, kReady, sizeof kReady - 1);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
}

}  // namespace

// The X11 clipboard is only a promise of its owner; when the owner ends, the text is gone. So
// the ending program hands the text to a small copy of itself, which offers it until another
// program takes the clipboard, or passes it to the clipboard manager where one runs.
void KeepClipboardAfterExit() {
    // Only an X11 clipboard needs its owner to stay. On Wayland itself a copy of the program
    // could not keep it either (the compositor offers a selection only from a window that has
    // the focus), and it would wait there for ever.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Another program has taken the clipboard meanwhile: nothing of ours to keep.
    if (!clipboard || !clipboard->ownsClipboard()) return;
    // Only text is kept; a picture copied from a smiley's menu goes with the program.
    const QMimeData* offered = clipboard->mimeData(QClipboard::Clipboard);
    if (!offered || !offered->hasText()) return;
    const QByteArray text = clipboard->text(QClipboard::Clipboard).toUtf8();

    // Never deleted: the process ends right after, and deleting it would end the server too.
    auto* server = new QProcess;
    server->setProgram(QCoreApplication::applicationFilePath());
    // On the same display as the program, whatever the session would choose by itself.
    server->setArguments(
        {QString::fromLatin1(kServeArgument), QStringLiteral("-platform"), QStringLiteral("xcb")});
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->start();
    if (!server->waitForStarted(3000)) return;
    server->write(text);
    server->closeWriteChannel();
    server->waitForBytesWritten(3000);
    // Until it holds the text (or has passed it on), so that the clipboard is never empty.
    server->waitForReadyRead(3000);
}

std::optional<int> ServeClipboardIfAsked(int& argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], kServeArgument) != 0) return std::nullopt;
    // Out of the terminal's session: closing it does not take the text away.
    ::setsid();
    std::signal(SIGPIPE, SIG_IGN);
    const std::string text = ReadAll(STDIN_FILENO);
    // Without an X display there is nothing to keep the text on: end at once rather than
    // leave Qt to look for another display.
    {
        xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
        const bool reachable = !xcb_connection_has_error(probe);
        xcb_disconnect(probe);
        if (!reachable) return 1;
    }
    {
        QGuiApplication application(argc, argv);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                           QClipboard::Clipboard);
        if (!clipboard->ownsClipboard()) return 1;
        if (!ClipboardManagerRuns()) {
            SayReady();
            QObject::connect(clipboard, &QClipboard::changed, &application,
                             [clipboard](QClipboard::Mode mode) {
                                 if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) {
                                     QCoreApplication::quit();
                                 }
                             });
            return QGuiApplication::exec();
        }
        // Ending the application asks the clipboard manager to take the text over and waits
        // until it has.
    }
    SayReady();
    return 0;
}

}  // namespace zelvor::platform
