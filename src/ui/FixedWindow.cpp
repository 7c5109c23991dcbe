#include "ui/FixedWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/HandlerGuard.h"

namespace zelvor::ui {
namespace {

constexpr Qt::WindowStates kResized = Qt::WindowMaximized | Qt::WindowFullScreen;

// A compositor that maximises a window expects it to take the size it gives, and ends the
// program when it keeps another. So while the window is being maximised it may take any size;
// once it is, it is asked back to its normal state, and then it is fixed again.
class FixedSizeKeeper : public QObject {
public:
    explicit FixedSizeKeeper(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::WindowStateChange && (window_->windowState() & kResized)) {
            release();
            // Once the change is complete: asked from inside it, the platform may still count
            // the old state as current and so see nothing to change.
            QTimer::singleShot(0, this, [this] {
                if (window_->windowState() & kResized) {
                    window_->setWindowState(window_->windowState() & ~kResized);
                }
            });
        }
        // Fixed again only once the window is back at its size: sooner, the compositor would
        // still count it as maximised and refuse the size.
        if (released_ &&
            (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) &&
            !(window_->windowState() & kResized) && window_->size() == fixedSize_) {
            released_ = false;
            window_->setFixedSize(fixedSize_);
        }
        // A title bar that Qt draws itself (on Wayland) asks the compositor to maximise before
        // the widget hears of it; the native window's own signal comes at once, in time.
        if (event->type() == QEvent::Show && window_->windowHandle() && !watching_) {
            watching_ = true;
            connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
                    [this](Qt::WindowState state) {
                        if (state & kResized) release();
                    });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void release() {
        if (released_) return;
        released_ = true;
        fixedSize_ = window_->size();
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    QWidget* window_;
    QSize fixedSize_;
    bool released_ = false;
    bool watching_ = false;
};

}  // namespace

void MakeFixedWindow(QWidget* window, QSize size) {
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(size);
    window->installEventFilter(new FixedSizeKeeper(window));
    window->setFocusPolicy(Qt::ClickFocus);
}

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
}

DragByBody::DragByBody(QWidget* window, platform::MessagePresenter& messages,
                       std::function<void(QWidget* area)> pressed)
    : QObject(window), window_(window), messages_(messages), pressed_(std::move(pressed)) {
    setObjectName(QStringLiteral("BodyDrag"));
    window->installEventFilter(this);
}

void DragByBody::watch(std::initializer_list<QWidget*> areas) {
    for (QWidget* area : areas) area->installEventFilter(this);
}

void DragByBody::startMove(QWidget* area) { armed_ = area->window(); }

bool DragByBody::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return QObject::eventFilter(watched, event);
    auto* area = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            // The window treats a second click of its own as a press (as a widget does by
            // default); an area leaves it to whatever is under it.
            if (area != window_) break;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
            platform::RunGuarded(messages_, [&] { pressed_(area); });
            return true;
        case QEvent::MouseMove:
            if (armed_ && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) {
                QWidget* window = armed_;
                armed_ = nullptr;
                if (QWindow* handle = window->windowHandle()) handle->startSystemMove();
            }
            return true;
        case QEvent::MouseButtonRelease:
            armed_ = nullptr;
            return true;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zelvor::ui
