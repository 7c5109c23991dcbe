#include "SmileTip.h"

#include <QTimer>

#include "CodeCopier.h"
#include "SmilePanel.h"
#include "widgets/PictureTip.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"

namespace zelvor::app {

namespace {

// How long the pointer rests on a smiley before its tip shows, as the desktop's tooltips do.
constexpr int kTipDelayMs = 500;

}  // namespace

SmileTip::SmileTip(const SmilePanel& panel, const CodeCopier& codes, QWidget* owner)
    : QObject(owner), panel_(panel), codes_(codes), owner_(owner) {
    setObjectName(QStringLiteral("SmileTip"));
    SmileTipTimer = new QTimer(this);
    SmileTipTimer->setObjectName(QStringLiteral("SmileTipTimer"));
    SmileTipTimer->setSingleShot(true);
    SmileTipTimer->setInterval(kTipDelayMs);
    connect(SmileTipTimer, &QTimer::timeout, this, &SmileTip::Show);
}

void SmileTip::Arm(int k) {
    Hide();
    cell_ = k;
    cells_ = panel_.Cells();
    SmileTipTimer->start();
}

void SmileTip::Hide() {
    SmileTipTimer->stop();
    cell_ = -1;
    if (tip_) tip_->hide();
}

void SmileTip::Show() {
    const int k = cell_;
    widgets::SmileCells* cells = panel_.Cells();
    // The box may have been built again meanwhile: the tip was for a smiley that has gone.
    if (!cells || cells_ != cells || k < 0 || k >= cells->count() || !panel_.Source(k) ||
        !owner_->isVisible()) {
        return;
    }
    if (!tip_) tip_ = new widgets::PictureTip(owner_);
    const QRect place = cells->place(k);
    const QRect onScreen(panel_.Box()->content()->mapToGlobal(place.topLeft()), place.size());
    tip_->showFor(panel_.CellPath(k), panel_.Source(k)->file, codes_.CodeFor(k), onScreen);
}

}  // namespace zelvor::app
