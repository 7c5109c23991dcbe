#pragma once
// Work that the window's first frame does not need, put off until that frame is drawn.
#include <functional>

class QWidget;

namespace zelvor::platform {

// Runs `work` once, from the event loop, after `window` (a top-level widget) has painted for
// the first time (a window hidden until later, once it is shown and painted; one shown
// minimised, once it is shown). Nothing runs when the window goes first.
void AfterFirstFrame(QWidget* window, std::function<void()> work);

}  // namespace zelvor::platform
