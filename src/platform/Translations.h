#pragma once
// The toolkit's own texts in Russian, as the rest of the program is: the Yes/No buttons of the
// system boxes, the colour dialog, the edit boxes' context menus.
#include <QString>

namespace zelvor::platform {

// Loads Qt's Russian translation from "translations/" in `programDir` (the program folder
// carries it), else from Qt's own installation. False when neither has it: the toolkit's
// texts then stay in English.
bool InstallToolkitTranslation(const QString& programDir);

}  // namespace zelvor::platform
