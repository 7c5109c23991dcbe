#pragma once
// Showing a window modally: the call returns once the window is closed or hidden. Tests put a
// hook in its place that receives the window, so that no test waits on a modal loop.
#include <functional>

class QWidget;

namespace zelvor::platform {

// Shows `window` blocking every other window of the program and returns when it has been
// closed, hidden or destroyed. The window is not deleted.
void RunModal(QWidget* window);

// Who shows windows modally: the system's own runs the loop above; a test's shows the window,
// acts on it and returns.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Returns once `window` has been closed, hidden or destroyed; the window is not deleted.
    virtual void run(QWidget* window) = 0;
};

ModalRunner& SystemModalRunner();
// The system's runner, or the hook while one is set.
ModalRunner& CurrentModalRunner();

// Tests: the hook runs instead of the modal loop (it may show the window, act on it, close it)
// and RunModal returns when the hook does. nullptr restores the real loop.
void SetModalHook(std::function<void(QWidget*)> hook);

}  // namespace zelvor::platform
