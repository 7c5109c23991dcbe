#include "CodeCopier.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>

#include "SmilePanel.h"
#include "core/SmileCode.h"
#include "platform/Clipboard.h"
#include "ui/GuardedConnect.h"
#include "widgets/SmileyMimeData.h"

namespace zelvor::app {

CodeCopier::CodeCopier(const SmilePanel& panel, const QLineEdit& mask, QStatusBar& status,
                       platform::ClipboardAccess& clipboard, platform::MessagePresenter& messages,
                       QObject* parent)
    : QObject(parent), panel_(panel), mask_(mask), status_(status), clipboard_(clipboard) {
    setObjectName(QStringLiteral("CodeCopier"));
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    ui::ConnectGuarded(messages, Timer, &QTimer::timeout, this, &CodeCopier::TimerTimer);
}

QString CodeCopier::CodeAt(const QString& address) const {
    return QString::fromStdString(
        core::ApplyMask(mask_.text().toStdString(), address.toStdString()));
}

QString CodeCopier::CodeFor(int k) const { return CodeAt(panel_.CellAddress(k)); }

void CodeCopier::CopySmileCode(int k) {
    // After a reload that found no lines the old cells stay on screen with nothing behind them.
    const QString address = panel_.CellAddress(k);
    if (address.isNull() || panel_.Source(k)->file.isEmpty()) return;
    const SmileSource used = *panel_.Source(k);
    PutCode(CodeAt(address));
    emit smileUsed(used);
}

void CodeCopier::PutCode(const QString& code, bool remember) {
    platform::SetClipboardText(clipboard_, code);  // on failure nothing below changes
    ShowCopied(code, code);
    if (remember) emit codeToRemember(code);
}

void CodeCopier::CopyPicture(int k) {
    platform::SetClipboardMimeData(
        clipboard_,
        widgets::MakeSmileyMimeData(panel_.CellPath(k), QString(), panel_.CellAddress(k)));
    // The status bar names the picture.
    const SmileSource* source = panel_.Source(k);
    ShowCopied(source ? source->file : QString(),
               platform::ClipboardText(clipboard_).value_or(QString()));
}

void CodeCopier::ShowCopied(const QString& shown, const QString& clipboardText) {
    const QString status = QStringLiteral("Буфер обмена: ") + shown;
    status_.showMessage(status);
    // Screen readers hear what the status bar now says.
    status_.setAccessibleName(status);
    QAccessibleEvent event(&status_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    // The watch clears the status once the clipboard holds something else.
    Timer->setInterval(1000);
    Timer->start();
    lastCopiedText_ = clipboardText;
}

void CodeCopier::TimerTimer() {
    // A clipboard that cannot be read at this moment is looked at again on the next tick.
    const auto now = platform::ClipboardText(clipboard_);
    if (!now) return;
    if (*now != lastCopiedText_) {
        status_.clearMessage();
        Timer->stop();
    }
}

}  // namespace zelvor::app
