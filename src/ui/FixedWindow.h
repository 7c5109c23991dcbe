#pragma once
// The program's windows as they were designed: fixed in size, with a caption that cannot
// maximise them, and moved by their body as if their caption were grabbed.
#include <functional>
#include <initializer_list>

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

namespace zelvor::platform {
class MessagePresenter;
}  // namespace zelvor::platform

namespace zelvor::ui {

// A caption with the system menu, the minimise and the close button and no maximise button;
// `size` for good, even where a compositor maximises the window all the same (its own title
// bar, a double click on it) and would end a program that keeps its size; the focus moved by
// clicks only.
void MakeFixedWindow(QWidget* window, QSize size);

// The window in the middle of the primary screen's free area.
void CentreOnScreen(QWidget* window);

// Dragging a window by its body. A press on the window itself (or one that a child lets
// through to it) or on one of the watched areas runs `pressed` with the widget pressed, inside
// the handler guard: the window's FormMouseDown handler, which starts the move with
// startMove(). Presses that a child keeps (WA_NoMousePropagation) move nothing.
class DragByBody final : public QObject {
    Q_OBJECT
public:
    DragByBody(QWidget* window, platform::MessagePresenter& messages,
               std::function<void(QWidget* area)> pressed);

    // Presses on these drag the window too: group boxes, a page, the status bar.
    void watch(std::initializer_list<QWidget*> areas);

    // The system's move command: the window follows the mouse until the button is released.
    // The window manager's interactive move begins on the first movement with the button held
    // rather than at once: a window manager that saw the request only after a quick click was
    // already released would otherwise keep the window glued to the mouse until the next click.
    void startMove(QWidget* area);
    // A press is waiting for the first movement.
    bool isArmed() const { return !armed_.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    platform::MessagePresenter& messages_;
    std::function<void(QWidget*)> pressed_;
    QPointer<QWidget> armed_;
};

}  // namespace zelvor::ui
