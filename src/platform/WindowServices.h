#pragma once
// Whole-window opacity and moving a window by its body.
class QWidget;

namespace zelvor::platform {

// alpha 0..255; 255 is opaque.
void SetWindowAlpha(QWidget* window, int alpha);

// Hands the window to the window manager's interactive move, as if its caption were grabbed;
// the window follows the mouse until the button is released.
void StartWindowMove(QWidget* window);

}  // namespace zelvor::platform
