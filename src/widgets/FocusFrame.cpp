#include "widgets/FocusFrame.h"

#include <QPainter>

namespace zelvor::widgets {
namespace {

// The frame stands this far outside the cell: within the six pixels between two cells.
constexpr int kMargin = 2;

}  // namespace

FocusFrame::FocusFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SmileFocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusFrame::frame(const QRect& place) {
    setGeometry(place.adjusted(-kMargin, -kMargin, kMargin, kMargin));
    show();
    raise();
}

void FocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), kMargin);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // Only the ring around the cell is painted; the picture inside stays as it is.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

}  // namespace zelvor::widgets
