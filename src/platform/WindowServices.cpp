#include "platform/WindowServices.h"

#include <cstdio>

#include <QFont>
#include <QGuiApplication>
#include <QWidget>

namespace zelvor::platform {
namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

void SetWindowAlpha(QWidget* window, int alpha) {
    if (OnWayland()) {
        // Qt's Wayland plug-in would warn at every step of the slider.
        static bool said = false;
        if (alpha < 255 && !said) {
            said = true;
            std::fputs("Zelvor: transparency is not available on this Wayland display\n", stderr);
        }
        return;
    }
    window->setWindowOpacity(alpha / 255.0);
}

void BringWindowBack(QWidget* window) {
    // On Wayland a minimised window still counts as shown; mapping it anew brings it back.
    if (OnWayland() && window->isVisible()) window->hide();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void InstallFontSubstitutes() {
    for (const char* designed : {"MS Sans Serif", "Tahoma"}) {
        QFont::insertSubstitutions(QString::fromLatin1(designed),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                    QStringLiteral("DejaVu Sans")});
    }
}

}  // namespace zelvor::platform
