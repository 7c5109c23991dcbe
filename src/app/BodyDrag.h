#pragma once
// Moving the main window by its body: a press on the window itself or on one of the free
// areas handed to `Watch` (the group boxes, the smiley page, the status bar) moves it as if
// its caption were grabbed, until the button is released.
#include <functional>

#include <QObject>

#include "platform/WindowServices.h"

class QWidget;

namespace zelvor::app {

class BodyDrag final : public QObject {
    Q_OBJECT
public:
    // `pressed` runs for every press on a watched area (the window's FormMouseDown), inside
    // the handler guard of whoever calls it.
    BodyDrag(QWidget* window, std::function<void(QWidget*)> pressed);

    // The area's presses, moves and releases drag the window and go no further.
    void Watch(QWidget* area);

    // A button went down on `area`: the window follows the mouse once it moves.
    void Pressed(QWidget* area);
    void Moved(Qt::MouseButtons buttons);
    void Released();
    // A press is waiting for the mouse to move the window.
    bool IsArmed() const { return mover_.isArmed(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> pressed_;
    platform::WindowMover mover_;
};

}  // namespace zelvor::app
