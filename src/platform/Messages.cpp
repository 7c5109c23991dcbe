#include "platform/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace zelvor::platform {
namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Ctrl+C copies the box's caption, text and buttons, in the layout the system's own message
// boxes use on Windows (where Qt's box does the same), on every platform.
class CopyableBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event != QKeySequence::Copy) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString line = QStringLiteral("---------------------------\n");
        QString copied =
            line + windowTitle() + QLatin1Char('\n') + line + text() + QLatin1Char('\n') + line;
        for (const QAbstractButton* button : buttons()) {
            copied += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
        }
        copied += QLatin1Char('\n') + line;
        QApplication::clipboard()->setText(copied);
    }
};

class DialogPresenter : public MessagePresenter {
public:
    bool present(QWidget* parent, const MessageRequest& request) override {
        CopyableBox box(ToQtIcon(request.icon), request.caption, request.text,
                        QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("MessageBox"));
        if (request.buttons == MessageButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            return box.exec() == QMessageBox::Yes;
        }
        box.setStandardButtons(QMessageBox::Ok);
        // "OK" as the program has always said it, whatever the toolkit's translation says.
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.exec();
        return true;
    }
};

DialogPresenter g_dialogs;

MessageRequest StandardError(const QString& text) {
    QString shown = text;
    if (!shown.endsWith(QLatin1Char('.'))) shown += QLatin1Char('.');
    return {MessageKind::StandardError, ApplicationTitle(), shown, MessageIcon::Error,
            MessageButtons::Ok};
}

}  // namespace

QString ApplicationTitle() { return QStringLiteral("Zelvor"); }

MessagePresenter& SystemMessagePresenter() { return g_dialogs; }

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
    messages.present(QApplication::activeWindow(), StandardError(text));
}

bool ShowSystemBox(MessagePresenter& messages, QWidget* parent, const QString& caption,
                   const QString& text, MessageIcon icon, MessageButtons buttons) {
    return messages.present(parent, {MessageKind::SystemBox, caption, text, icon, buttons});
}

}  // namespace zelvor::platform
