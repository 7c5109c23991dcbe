#pragma once
// The frame that shows which smiley the keyboard is on. It is drawn around a cell, in the gap
// between cells, and lets every mouse event through to what lies below it.
#include <QWidget>

namespace zelvor::widgets {

class FocusFrame : public QWidget {
    Q_OBJECT
public:
    explicit FocusFrame(QWidget* parent);

    // Frames the cell at `place` (in the parent's coordinates) and shows the frame.
    void frame(const QRect& place);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zelvor::widgets
