// Windows' menus, Qt's own and the system's alike, take "&" as the mark and "&&" for itself.
#include "platform/MenuText.h"

namespace zelvor::platform {

QString MenuItemText(QMenu*, const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return shown;
}

}  // namespace zelvor::platform
