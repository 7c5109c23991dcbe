/*
 * Turns each kind of message into a request with its caption, icon and buttons, and hands it to
 * the presenter the caller passed in. Nothing is drawn or kept here, so how a box looks and when
 * the call returns is up to that presenter. Only the system box passes the answer on; the other
 * kinds drop it.
 */
#include "platform/Messages.h"

#include <QApplication>

namespace zelvor::platform {
namespace {

MessageRequest StandardError(const QString& text) {
    QString shown = text;
    // Only a final "." counts: "Disk full" becomes "Disk full.", "Failed!" becomes "Failed!." and
    // an empty text shows as ".".
    if (!shown.endsWith(QLatin1Char('.'))) shown += QLatin1Char('.');
    return {MessageKind::StandardError, ApplicationTitle(), shown, MessageIcon::Error,
            MessageButtons::Ok};
}

}  // namespace

QString ApplicationTitle() { return QStringLiteral("Zelvor"); }

void ShowError(MessagePresenter& messages, QWidget* parent, const QString& text) {
    messages.present(parent, {MessageKind::Error, QStringLiteral("Error"), text, MessageIcon::Error,
                              MessageButtons::Ok});
}

void ShowInformation(MessagePresenter& messages, QWidget* parent, const QString& text) {
    messages.present(parent, {MessageKind::Information, QStringLiteral("Information"), text,
                              MessageIcon::Information, MessageButtons::Ok});
}

void ShowConfirmation(MessagePresenter& messages, QWidget* parent, const QString& text) {
    messages.present(parent, {MessageKind::Confirmation, QStringLiteral("Confirm"), text,
                              MessageIcon::Question, MessageButtons::Ok});
}

void ShowPlain(MessagePresenter& messages, QWidget* parent, const QString& text) {
    messages.present(parent, {MessageKind::Plain, ApplicationTitle(), text, MessageIcon::None,
                              MessageButtons::Ok});
}

void ShowStandardError(MessagePresenter& messages, const QString& text) {
    // The parent is whichever window of the program is active at this moment, null when none is.
    messages.present(QApplication::activeWindow(), StandardError(text));
}

bool ShowSystemBox(MessagePresenter& messages, QWidget* parent, const QString& caption,
                   const QString& text, MessageIcon icon, MessageButtons buttons) {
    return messages.present(parent, {MessageKind::SystemBox, caption, text, icon, buttons});
}

}  // namespace zelvor::platform
