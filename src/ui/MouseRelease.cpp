#include "ui/MouseRelease.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace zelvor::ui {
namespace {

class ReleaseWatcher : public QObject {
public:
    ReleaseWatcher(QWidget* widget, std::function<void(QMouseEvent*)> handler)
        : QObject(widget), handler_(std::move(handler)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease || delivering_) return false;
        // Let the control handle the release first (it comes back here and passes), then
        // report it. The release counts as handled, so that it does not reach the parents a
        // second time.
        delivering_ = true;
        QCoreApplication::sendEvent(watched, event);
        delivering_ = false;
        event->accept();
        handler_(static_cast<QMouseEvent*>(event));
        return true;
    }

private:
    std::function<void(QMouseEvent*)> handler_;
    bool delivering_ = false;
};

}  // namespace

void OnMouseRelease(QWidget* widget, std::function<void(QMouseEvent*)> handler) {
    new ReleaseWatcher(widget, std::move(handler));
}

void OnLeftClick(QWidget* widget, std::function<void()> handler) {
    OnMouseRelease(widget, [widget, handler = std::move(handler)](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton &&
            widget->rect().contains(event->position().toPoint())) {
            handler();
        }
    });
}

}  // namespace zelvor::ui
