#include "platform/FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zelvor::platform {
namespace {

class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> work)
        : QObject(window), window_(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window shown minimised (a start without a tray to hide in) paints nothing until it
        // is restored, but its taskbar entry stands from the moment it is shown.
        const bool shownMinimised = event->type() == QEvent::Show && window_->isMinimized();
        if (watched == window_ && (event->type() == QEvent::Paint || shownMinimised)) {
            window_->removeEventFilter(this);
            // After the paint event the frame still goes to the display; the work comes after.
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> work = std::move(work_);
                deleteLater();
                work();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    std::function<void()> work_;
};

}  // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work) {
    new FirstPaintWatch(window, std::move(work));
}

}  // namespace zelvor::platform
