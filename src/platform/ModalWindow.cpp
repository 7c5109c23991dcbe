#include "platform/ModalWindow.h"

#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zelvor::platform {
namespace {

// Ends the loop when the window is closed or hidden. A window the window system hides (when it
// is minimised) is still open.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous()) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

void RunModal(QWidget* window) {
    QPointer<QWidget> guarded(window);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    if (window->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guarded) {
        guarded->removeEventFilter(&watcher);
        guarded->setWindowModality(Qt::NonModal);
    }
}

}  // namespace

ModalRunner& SystemModalRunner() {
    class Loop final : public ModalRunner {
    public:
        void run(QWidget* window) override { RunModal(window); }
    };
    static Loop loop;
    return loop;
}

}  // namespace zelvor::platform
