#pragma once
// One more command in a window's system menu (the caption's menu, Alt+Space).
#include <functional>

#include <QString>

class QWidget;

namespace zelvor::platform {

// Adds `text` at the end of `window`'s system menu; choosing it runs `chosen` from the event
// loop. Where the window manager draws that menu itself and takes no items from programs (X11,
// Wayland), nothing is added and the answer is false.
bool AddSystemMenuCommand(QWidget* window, const QString& text, std::function<void()> chosen);

}  // namespace zelvor::platform
