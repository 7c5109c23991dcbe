// The desktop's opener on Linux and other free desktops: xdg-open, which picks the desktop's
// own tool (gio, kde-open, ...) or, without a desktop, a browser or a mailcap entry. Qt's own
// call reports success as soon as xdg-open starts; here its exit code is awaited without
// blocking, so a target nothing handles is reported.
#include <QProcess>

#include "platform/DesktopOpener.h"

namespace zelvor::platform {
namespace {

// xdg-open's exit code for "no program found for it".
constexpr int kNoHandler = 3;
constexpr int kStartMs = 5000;
constexpr int kQueryMs = 5000;

QString ReasonFor(int exitCode) {
    if (exitCode == kNoHandler || exitCode == 4) {
        return QStringLiteral("Нет программы, которая открывает такие адреса или файлы.");
    }
    return QString();
}

class XdgOpener : public DesktopOpener {
public:
    explicit XdgOpener(MessagePresenter& messages) : messages_(messages) {}

    bool open(const QUrl& target) override {
        // Not owned by anything: when the opener waits for the program it started (a browser
        // without a desktop), it may outlive this program and must not be ended with it.
        auto* process = new QProcess;
        process->setProgram(QStringLiteral("xdg-open"));
        process->setArguments(
            {target.isLocalFile() ? target.toLocalFile() : target.toString(QUrl::FullyEncoded)});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        // Said only while the opener (and so its presenter) is still there.
        QObject::connect(process, &QProcess::finished, &alive_,
                         [this, target](int exitCode, QProcess::ExitStatus status) {
                             if (status == QProcess::NormalExit && exitCode == 0) return;
                             ReportOpenFailure(messages_, target, ReasonFor(exitCode));
                         });
        process->start();
        if (!process->waitForStarted(kStartMs)) {
            delete process;
            return false;
        }
        return true;
    }

    bool hasChmViewer() override {
        // The help file's type under both of its names in the shared MIME database.
        for (const char* type : {"application/vnd.ms-htmlhelp", "application/x-chm"}) {
            QProcess query;
            query.setStandardInputFile(QProcess::nullDevice());
            query.start(
                QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(type)});
            if (!query.waitForFinished(kQueryMs)) {
                query.kill();
                query.waitForFinished(kQueryMs);
                continue;
            }
            if (query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
                !query.readAllStandardOutput().trimmed().isEmpty()) {
                return true;
            }
        }
        return false;
    }

private:
    MessagePresenter& messages_;
    QObject alive_;
};

}  // namespace

std::unique_ptr<DesktopOpener> MakeDesktopOpener(MessagePresenter& messages) {
    return std::make_unique<XdgOpener>(messages);
}

}  // namespace zelvor::platform
