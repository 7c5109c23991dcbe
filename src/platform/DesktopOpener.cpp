#include "platform/DesktopOpener.h"

#include <QApplication>
#include <QDir>

#include "platform/Messages.h"

namespace zelvor::platform {
namespace {

DesktopOpener* g_opener = nullptr;

// How the user knows the target: a file by its path in the system's own form, an address
// as given.
QString Shown(const QUrl& target) {
    return target.isLocalFile() ? QDir::toNativeSeparators(target.toLocalFile())
                                : target.toString();
}

bool Open(const QUrl& target) {
    if (CurrentDesktopOpener().open(target)) return true;
    ReportOpenFailure(target);
    return false;
}

}  // namespace

DesktopOpener* SetDesktopOpener(DesktopOpener* opener) {
    DesktopOpener* previous = &CurrentDesktopOpener();
    g_opener = opener;
    return previous;
}

DesktopOpener& CurrentDesktopOpener() { return g_opener ? *g_opener : SystemDesktopOpener(); }

bool OpenAddress(const QString& address) { return Open(QUrl(address, QUrl::StrictMode)); }

bool OpenLocalFile(const QString& path) { return Open(QUrl::fromLocalFile(path)); }

QString OpenFailureText(const QUrl& target, const QString& reason) {
    QString text = QStringLiteral("Не удалось открыть \"%1\".").arg(Shown(target));
    if (!reason.isEmpty()) text += QLatin1Char('\r') + reason;
    return text;
}

void ReportOpenFailure(const QUrl& target, const QString& reason) {
    ShowError(QApplication::activeWindow(), OpenFailureText(target, reason));
}

void ReportOpenFailure(MessagePresenter& messages, const QUrl& target, const QString& reason) {
    ShowError(messages, QApplication::activeWindow(), OpenFailureText(target, reason));
}

DesktopOpener& SystemDesktopOpener() {
    static const std::unique_ptr<DesktopOpener> opener =
        MakeDesktopOpener(SystemMessagePresenter());
    return *opener;
}

namespace {

bool Open(DesktopOpener& opener, MessagePresenter& messages, const QUrl& target) {
    if (opener.open(target)) return true;
    ReportOpenFailure(messages, target);
    return false;
}

}  // namespace

bool OpenAddress(DesktopOpener& opener, MessagePresenter& messages, const QString& address) {
    return Open(opener, messages, QUrl(address, QUrl::StrictMode));
}

bool OpenLocalFile(DesktopOpener& opener, MessagePresenter& messages, const QString& path) {
    return Open(opener, messages, QUrl::fromLocalFile(path));
}

}  // namespace zelvor::platform
