#pragma once
// Menu items that show a text as it is, whoever draws the menu.
#include <QString>

class QMenu;

namespace zelvor::platform {

// The item text under which `menu` shows `text` letter for letter: no "&" and no "_" in it marks
// a shortcut letter. A menu that Qt draws takes "&" as the mark; one that a StatusNotifier host
// draws from the D-Bus menu takes "_", after Qt has turned the first "&" into one.
QString MenuItemText(QMenu* menu, const QString& text);

}  // namespace zelvor::platform
