// A smiley's tooltip: resting the pointer on a smiley, or framing it with the keyboard, shows
// the whole picture at its own size, playing, with its file name and the code a click copies.
// It is how a picture larger than its cell is read without the preview.
#include <QTimer>

#include "Unit1.h"
#include "core/SmileCode.h"
#include "ui_Unit1.h"
#include "widgets/PictureTip.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace widgets = zelvor::widgets;

namespace {

// How long the pointer rests on a smiley before its tip shows, as the desktop's tooltips do.
constexpr int kTipDelayMs = 500;

}  // namespace

void TForm1::SetUpSmileTip() {
    SmileTipTimer = new QTimer(this);
    SmileTipTimer->setObjectName(QStringLiteral("SmileTipTimer"));
    SmileTipTimer->setSingleShot(true);
    SmileTipTimer->setInterval(kTipDelayMs);
    connect(SmileTipTimer, &QTimer::timeout, this, [this] { ShowSmileTip(); });
}

void TForm1::ArmSmileTip(int k) {
    HideSmileTip();
    tipCell_ = k;
    tipCells_ = smileCells_;
    SmileTipTimer->start();
}

void TForm1::HideSmileTip() {
    // (also while the window is being made, before the timer exists)
    if (SmileTipTimer) SmileTipTimer->stop();
    tipCell_ = -1;
    if (smileTip_) smileTip_->hide();
}

void TForm1::ShowSmileTip() {
    const int k = tipCell_;
    // The box may have been built again meanwhile: the tip was for a smiley that has gone.
    if (!smileCells_ || tipCells_ != smileCells_ || k < 0 || k >= smileCells_->count() ||
        k >= smileFiles_.size() || !isVisible()) {
        return;
    }
    if (!smileTip_) smileTip_ = new widgets::PictureTip(this);
    const QRect place = smileCells_->place(k);
    const QRect onScreen(JvScrollBox1_->content()->mapToGlobal(place.topLeft()), place.size());
    const QString code = QString::fromStdString(
        core::ApplyMask(ui->EditMaska->text().toStdString(), CellAddress(k).toStdString()));
    smileTip_->showFor(CellPath(k), smileFiles_[k], code, onScreen);
}

widgets::PictureTip* TForm1::SmileTip() const { return smileTip_; }
