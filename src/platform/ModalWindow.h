#pragma once
// Showing a window modally: the call returns once the window is closed or hidden. Tests hand
// in a runner of their own that receives the window, so that no test waits on a modal loop.
class QWidget;

namespace zelvor::platform {

// Who shows windows modally: the system's own runs a modal loop; a test's shows the window,
// acts on it and returns.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Returns once `window` has been closed, hidden or destroyed; the window is not deleted.
    virtual void run(QWidget* window) = 0;
};

// Shows the window blocking every other window of the program.
ModalRunner& SystemModalRunner();

}  // namespace zelvor::platform
