#include "widgets/ScrollBox.h"

#include "widgets/GifAnimator.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace zelvor::widgets {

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
    QRect extent = cellExtent_;
    for (QObject* child : widget()->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isHidden()) extent |= w->geometry();
    }
    // The viewport paints the box's colour around smaller content, and content no wider than
    // the cells needs no horizontal scroll bar once the vertical one takes its room.
    widget()->resize(extent.right() + 1, extent.bottom() + 1);
    updateOnScreen();
}

void ScrollBox::ensureRectVisible(const QRect& rect, int margin) {
    const QRect visible(-widget()->pos(), viewport()->size());
    if (visible.contains(rect)) return;
    const QRect wanted = rect.adjusted(0, -margin, 0, margin);
    const auto follow = [](QScrollBar* bar, int start, int end, int shownStart, int shownLength) {
        if (end - start + 1 > shownLength) {
            bar->setValue((start + end) / 2 - shownLength / 2);
        } else if (end >= shownStart + shownLength) {
            bar->setValue(end - shownLength + 1);
        } else if (start < shownStart) {
            bar->setValue(start);
        }
    };
    follow(horizontalScrollBar(), wanted.left(), wanted.right(), visible.left(), visible.width());
    follow(verticalScrollBar(), wanted.top(), wanted.bottom(), visible.top(), visible.height());
}

void ScrollBox::updateOnScreen() {
    // The box covers a little more than its viewport (the scroll bars' room), and before it is
    // first shown only its own size is known.
    emit viewChanging(QRect(-widget()->pos(), size()));
    const bool shown = isVisible();
    const QRect seen(-widget()->pos(), viewport()->size());
    bool cameIntoSight = false;
    GifAnimator* enlarged = nullptr;
    for (QObject* child : widget()->children()) {
        if (auto* cell = qobject_cast<GifAnimator*>(child)) {
            const bool inSight = shown && cell->geometry().intersects(seen);
            cameIntoSight = cameIntoSight || (inSight && !cell->isOnScreen());
            cell->setOnScreen(inSight);
            if (cell->isEnlarged()) enlarged = cell;
        }
    }
    // A cell enlarged over its neighbours (a preview) stays above the ones made since.
    if (enlarged && cameIntoSight) enlarged->raise();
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

}  // namespace zelvor::widgets
