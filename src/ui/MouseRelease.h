#pragma once
// Mouse releases on a control, seen after the control has handled them itself (a check box
// has toggled by then).
#include <functional>

class QMouseEvent;
class QWidget;

namespace zelvor::ui {

// Calls `handler` for every mouse button released on `widget` (the widget the button was
// pressed on receives the release, wherever the mouse is by then).
void OnMouseRelease(QWidget* widget, std::function<void(QMouseEvent*)> handler);

// Calls `handler` for a click of the left button: pressed and released on `widget`, with the
// mouse still over it at the release.
void OnLeftClick(QWidget* widget, std::function<void()> handler);

}  // namespace zelvor::ui
