#pragma once
// Whole-window opacity, moving a window by its body, and the fonts the windows are laid out in.
#include <QPointer>
#include <Qt>

class QWidget;

namespace zelvor::platform {

// alpha 0..255; 255 is opaque. Where the display cannot make a window translucent (Wayland
// itself), nothing is applied and that is said once on the error output.
void SetWindowAlpha(QWidget* window, int alpha);

// Shows, restores and raises a window, also one the compositor put out of sight without
// telling the program (minimising on Wayland).
void BringWindowBack(QWidget* window);

// A fixed-size window is never left maximised or full screen: some compositors offer it
// (their own title bar, a double click on it) and end the program when it keeps its size.
void KeepFixedSize(QWidget* window);

// Moving a window by its body, as if its caption were grabbed: the window follows the mouse
// until the button is released. The window manager's interactive move is started on the first
// movement with the button held rather than on the press itself: a window manager that sees
// the request only after a quick click was already released would otherwise keep the window
// glued to the mouse until the next click.
class WindowMover {
public:
    // A button went down on the window's body.
    void pressed(QWidget* window);
    // The mouse moved over the body with `buttons` held.
    void moved(Qt::MouseButtons buttons);
    void released();
    // A press is waiting for the first movement.
    bool isArmed() const { return !armed_.isNull(); }

private:
    QPointer<QWidget> armed_;
};

// The windows are designed in "MS Sans Serif" and "Tahoma"; where those are missing, fonts of
// the same metrics stand in, so that captions fit their designed sizes.
void InstallFontSubstitutes();

}  // namespace zelvor::platform
