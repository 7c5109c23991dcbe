#pragma once
// Whole-window opacity, bringing a window back, and the fonts the windows are laid out in.

class QWidget;

namespace zelvor::platform {

// alpha 0..255; 255 is opaque. Where the display cannot make a window translucent (Wayland
// itself), nothing is applied and that is said once on the error output.
void SetWindowAlpha(QWidget* window, int alpha);

// Whole-window opacity as the windows are handed it.
class WindowOpacity {
public:
    virtual ~WindowOpacity() = default;
    // As SetWindowAlpha.
    virtual void setAlpha(QWidget* window, int alpha) = 0;
};

// SetWindowAlpha itself.
WindowOpacity& SystemWindowOpacity();

// Shows, restores and raises a window, also one the compositor put out of sight without
// telling the program (minimising on Wayland).
void BringWindowBack(QWidget* window);

// The windows are designed in "MS Sans Serif" and "Tahoma"; where those are missing, fonts of
// the same metrics stand in, so that captions fit their designed sizes.
void InstallFontSubstitutes();

}  // namespace zelvor::platform
