// A click on a smiley puts its code on the clipboard; the status bar shows it for as long as
// the clipboard still holds it.
#include <QAccessible>
#include <QStatusBar>
#include <QTimer>

#include "TrayMenu.h"
#include "Unit1.h"
#include "core/SmileCode.h"
#include "core/SmileGrid.h"
#include "core/SplitDelimited.h"
#include "platform/Clipboard.h"
#include "ui_Unit1.h"
#include "widgets/GifAnimator.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace widgets = zelvor::widgets;

void TForm1::JvGIFAnimator1Click(widgets::GifAnimator* cell) {
    if (const auto k = core::CellIndexFromName(cell->objectName().toStdString())) CopySmileCode(*k);
}

void TForm1::CopySmileCode(int k) {
    // After a reload that found no lines the old cells stay on screen with nothing behind them.
    const QString address = CellAddress(k);
    if (address.isNull() || smileFiles_[k].isEmpty()) return;
    const QString code = QString::fromStdString(
        core::ApplyMask(ui->EditMaska->text().toStdString(), address.toStdString()));
    PutCodeOnClipboard(code);
}

void TForm1::PutCodeOnClipboard(const QString& code, bool remember) {
    platform::SetClipboardText(code);  // on failure nothing below changes
    ShowCopied(code, code);
    if (remember) tray_->Remember(code);
}

void TForm1::ShowCopied(const QString& shown, const QString& clipboardText) {
    const QString status = QStringLiteral("Буфер обмена: ") + shown;
    ui->StatusBar->showMessage(status);
    AnnounceStatus(status);
    // The watch clears the status once the clipboard holds something else.
    Timer->setInterval(1000);
    Timer->start();
    lastCopiedText_ = clipboardText;
}

void TForm1::AnnounceStatus(const QString& text) {
    ui->StatusBar->setAccessibleName(text);
    QAccessibleEvent event(ui->StatusBar, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TForm1::TimerTimer() {
    // A clipboard that cannot be read at this moment is looked at again on the next tick.
    const auto now = platform::ClipboardText();
    if (!now) return;
    if (*now != lastCopiedText_) {
        ui->StatusBar->clearMessage();
        Timer->stop();
    }
}
