#pragma once
// The frame that shows which smiley the keyboard is on. It is drawn around a cell, in the gap
// between cells, and lets every mouse event through to what lies below it.
#include <QWidget>

namespace zelvor::platform {

class FocusFrame : public QWidget {
    Q_OBJECT
public:
    explicit FocusFrame(QWidget* parent);

    // Frames `cell` (a widget with the same parent) and shows the frame.
    void frame(const QWidget* cell);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zelvor::platform
