#pragma once
// Folders and addresses that come from the environment.
#include <QString>

namespace zelvor::platform {

// The folder of the running executable, ending with "/".
QString ExecutableFolder();
// The full path of the running executable.
QString ExecutablePath();

// "TEMP" when it is set, otherwise the platform's temporary folder; ending with "/".
QString TempFolder();

// The program's web site without a trailing "/": "ZELVOR_SITE" from the environment when set,
// otherwise the address built in.
QString SiteBase();

// The per-user folder for run-time files such as the single-instance lock.
QString RuntimeFolder();

}  // namespace zelvor::platform
