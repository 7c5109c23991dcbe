#pragma once
// Folders and addresses that come from the environment.
#include <QString>

namespace zelvor::platform {

// The folder of the running executable, ending with "/".
QString ExecutableFolder();
// The command that starts the program, as the autostart entry records it: the full path of
// the running executable, unless the program was started by a launcher that names itself in
// "ZELVOR_LAUNCHER" (an absolute path to an executable file). An installed copy runs from
// the user's own folder, which its launcher makes and keeps up to date, so starting the
// launcher is what starts the program as the user knows it.
QString ExecutablePath();

// "TEMP" when it is set, otherwise the platform's temporary folder; ending with "/".
QString TempFolder();

// The program's web site without a trailing "/": "ZELVOR_SITE" from the environment when set,
// otherwise the address built in.
QString SiteBase();

// What the windows and the update check take from the environment: the site they address and
// the command the autostart entry records.
class ProgramEnvironment {
public:
    virtual ~ProgramEnvironment() = default;
    // As SiteBase.
    virtual QString siteBase() = 0;
    // As ExecutablePath.
    virtual QString executablePath() = 0;
};

// The process's own environment (SiteBase, ExecutablePath).
ProgramEnvironment& SystemProgramEnvironment();

}  // namespace zelvor::platform
