// A menu with a platform menu behind it is exported over D-Bus here (the StatusNotifier
// item's menu): Qt on X11 and Wayland makes no other kind.
#include <QMenu>

#include "platform/MenuText.h"

namespace zelvor::platform {

QString MenuItemText(QMenu* menu, const QString& text) {
    QString shown = text;
    if (!menu || !menu->platformMenu()) {
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        return shown;
    }
    // The D-Bus menu's hosts draw "__" as "_" and take a single "_" as the mark. Qt turns only
    // the first "&" of an item into "_": doubled, that one becomes "_&", a marked "&", which
    // draws as itself; the others are plain letters to the host.
    shown.replace(QLatin1Char('_'), QStringLiteral("__"));
    const qsizetype firstAmpersand = shown.indexOf(QLatin1Char('&'));
    if (firstAmpersand >= 0) shown.insert(firstAmpersand, QLatin1Char('&'));
    return shown;
}

}  // namespace zelvor::platform
