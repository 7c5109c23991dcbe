#include "platform/WindowServices.h"

#include <QWidget>
#include <QWindow>

namespace zelvor::platform {

void SetWindowAlpha(QWidget* window, int alpha) { window->setWindowOpacity(alpha / 255.0); }

void StartWindowMove(QWidget* window) {
    QWidget* top = window->window();
    if (QWindow* handle = top->windowHandle()) handle->startSystemMove();
}

}  // namespace zelvor::platform
