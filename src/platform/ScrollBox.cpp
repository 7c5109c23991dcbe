#include "platform/ScrollBox.h"

#include "platform/GifAnimator.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace zelvor::platform {

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);  // the content moves while the thumb is dragged
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("content"));
    area->setAutoFillBackground(true);
    setWidget(area);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &ScrollBox::updateOnScreen);
    }
    fitContent();
}

void ScrollBox::setBoxColour(const QColor& colour) {
    for (QWidget* w : {static_cast<QWidget*>(viewport()), widget()}) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, colour);
        w->setPalette(palette);
    }
}

QColor ScrollBox::boxColour() const { return widget()->palette().color(QPalette::Window); }

void ScrollBox::fitContent() {
    QRect extent;
    for (QObject* child : widget()->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isHidden()) extent |= w->geometry();
    }
    // The viewport paints the box's colour around smaller content, and content no wider than
    // the cells needs no horizontal scroll bar once the vertical one takes its room.
    widget()->resize(extent.right() + 1, extent.bottom() + 1);
    updateOnScreen();
}

void ScrollBox::updateOnScreen() {
    const bool shown = isVisible();
    const QRect seen(-widget()->pos(), viewport()->size());
    QList<GifAnimator*> cameIntoSight;
    GifAnimator* enlarged = nullptr;
    for (QObject* child : widget()->children()) {
        if (auto* cell = qobject_cast<GifAnimator*>(child)) {
            const bool inSight = shown && cell->geometry().intersects(seen);
            if (inSight && !cell->isOnScreen()) cameIntoSight.append(cell);
            cell->setOnScreen(inSight);
            if (cell->isEnlarged()) enlarged = cell;
        }
    }
    // Cells in sight are kept above the others: each repaint of a playing cell looks at every
    // sibling above it, which is then a row or two however many cells the box holds. Cells in
    // their places do not overlap, so their order shows nowhere; an enlarged one (a preview)
    // stays on top.
    for (GifAnimator* cell : cameIntoSight) cell->raise();
    if (enlarged && !cameIntoSight.isEmpty()) enlarged->raise();
}

void ScrollBox::mousePressEvent(QMouseEvent* event) {
    // A press on the box's free area or between its pictures stays here: it does not reach
    // the page under the box (which would drag the window).
    event->accept();
}

void ScrollBox::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void ScrollBox::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    updateOnScreen();
}

void ScrollBox::hideEvent(QHideEvent* event) {
    QScrollArea::hideEvent(event);
    updateOnScreen();
}

void ScrollBox::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateOnScreen();
}

void ScrollBox::enterEvent(QEnterEvent* event) {
    QScrollArea::enterEvent(event);
    emit mouseEntered();
}

void ScrollBox::leaveEvent(QEvent* event) {
    QScrollArea::leaveEvent(event);
    emit mouseLeft();
}

void ScrollBox::wheelEvent(QWheelEvent* event) {
    bool handled = false;
    emit mouseWheel(event->angleDelta().y(), handled);
    if (handled) {
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

}  // namespace zelvor::platform
