#include <sys/stat.h>

#include <QFile>

#include "platform/InstanceChannel.h"
#include "platform/PrivateFolder.h"
#include "platform/SingleInstance.h"

namespace zelvor::platform {

// A socket file beside the single-instance lock, in a folder only the user can write.
QString InstanceChannelName() {
    const QString folder = InstanceFolder();
    return folder.isEmpty() ? QString()
                            : folder + QLatin1String(kInstanceName) + QStringLiteral(".sock");
}

bool ChannelEndpointPresent(const QString& fullName) {
    struct stat info {};
    return ::lstat(QFile::encodeName(fullName).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// X11 has no foreground lock: the running copy's panel takes the keyboard itself.
void LetServerComeForward(qintptr) {}

}  // namespace zelvor::platform
