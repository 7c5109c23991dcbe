#include "platform/TrayPresence.h"

namespace zelvor::platform {
TrayPresence& SystemTrayPresence() {
    // Made on first use, when the application object exists, and kept for the whole run: it
    // is never destroyed, since its connections must not outlive the application's.
    static TrayPresence* const system = MakeSystemTrayPresence().release();
    return *system;
}

}  // namespace zelvor::platform
