#pragma once
// A scrolling box of freely placed children, painted in one colour, that reports the mouse
// entering and leaving it and lets its owner handle the wheel.
#include <QColor>
#include <QScrollArea>

namespace zelvor::widgets {

class ScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget* parent = nullptr);

    // The widget the children are placed on.
    QWidget* content() const { return widget(); }

    void setBoxColour(const QColor& colour);
    QColor boxColour() const;

    // Makes the scrollable area as large as the children's extent and that of the cells that
    // have no widget; call it after placing or resizing children.
    void fitContent();
    // Widens what fitContent() counts by the place of a cell that may have no widget.
    void addCellExtent(const QRect& place) { cellExtent_ |= place; }

    // Scrolls as little as it takes to show `rect` of the content with `margin` pixels above
    // and below it (or its middle, if it does not fit).
    void ensureRectVisible(const QRect& rect, int margin);

    // Lets the pictures that can be seen play and holds the others (scrolled out of view, or
    // the box hidden with its page or window). Called whenever that may change.
    void updateOnScreen();

signals:
    // Comes first whenever what is in sight may have changed: `seen` is the part of the content
    // the box covers. Whoever keeps widgets only for what is seen makes or drops them here.
    void viewChanging(const QRect& seen);
    void mouseEntered();
    void mouseLeft();
    // Set `handled` to stop the box's own scrolling.
    void mouseWheel(int angleDelta, bool& handled);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect cellExtent_;
};

}  // namespace zelvor::widgets
