#include "platform/TrayPresence.h"

namespace zelvor::platform {
namespace {

TrayPresence* g_replacement = nullptr;

}  // namespace

TrayPresence* CurrentTrayPresence() {
    if (g_replacement) return g_replacement;
    // Made on first use, when the application object exists, and kept for the whole run: it
    // is never destroyed, since its connections must not outlive the application's.
    static TrayPresence* const system = MakeSystemTrayPresence().release();
    return system;
}

TrayPresence* SetTrayPresence(TrayPresence* presence) {
    TrayPresence* previous = g_replacement;
    g_replacement = presence;
    return previous;
}

}  // namespace zelvor::platform
