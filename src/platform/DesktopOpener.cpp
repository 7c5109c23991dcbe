#include "platform/DesktopOpener.h"

#include <QApplication>
#include <QDir>

#include "platform/Messages.h"

namespace zelvor::platform {
namespace {

// How the user knows the target: a file by its path in the system's own form, an address
// as given.
QString Shown(const QUrl& target) {
    return target.isLocalFile() ? QDir::toNativeSeparators(target.toLocalFile())
                                : target.toString();
}

bool Open(DesktopOpener& opener, MessagePresenter& messages, const QUrl& target) {
    if (opener.open(target)) return true;
    ReportOpenFailure(messages, target);
    return false;
}

// The error text for a target that could not be opened (`reason` may be empty).
QString OpenFailureText(const QUrl& target, const QString& reason) {
    QString text = QStringLiteral("Не удалось открыть \"%1\".").arg(Shown(target));
    if (!reason.isEmpty()) text += QLatin1Char('\r') + reason;
    return text;
}

}  // namespace

void ReportOpenFailure(MessagePresenter& messages, const QUrl& target, const QString& reason) {
    ShowError(messages, QApplication::activeWindow(), OpenFailureText(target, reason));
}

DesktopOpener& SystemDesktopOpener(MessagePresenter& messages) {
    static const std::unique_ptr<DesktopOpener> opener = MakeDesktopOpener(messages);
    return *opener;
}

bool OpenAddress(DesktopOpener& opener, MessagePresenter& messages, const QString& address) {
    return Open(opener, messages, QUrl(address, QUrl::StrictMode));
}

bool OpenLocalFile(DesktopOpener& opener, MessagePresenter& messages, const QString& path) {
    return Open(opener, messages, QUrl::fromLocalFile(path));
}

}  // namespace zelvor::platform
