#include <windows.h>

#include "platform/InstanceChannel.h"
#include "platform/SingleInstance.h"

namespace zelvor::platform {

// Pipe names are machine-wide: the login session's number keeps sessions apart, and the
// server admits only its own user.
QString InstanceChannelName() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return QStringLiteral("%1-%2").arg(QLatin1String(kInstanceName)).arg(session);
}

// A pipe has no file that could be removed under the server.
bool ChannelEndpointPresent(const QString&) { return true; }

void LetServerComeForward(qintptr socket) {
    ULONG server = 0;
    if (GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket), &server)) {
        AllowSetForegroundWindow(server);
    }
}

}  // namespace zelvor::platform
