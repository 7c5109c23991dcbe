#pragma once
// Where the update check keeps its local copy of the answer, which nothing on the screen shows.
#include <QString>

#include "UpdateChecks.h"

namespace zelvor::app {

struct UpdateChecksProbe {
    // The folder (ending with "/", or "" when there is no copy) and the copy's name.
    static const QString& TempDir(const UpdateChecks* checks) { return checks->tempDir_; }
    static const QString& UpdateTempName(const UpdateChecks* checks) {
        return checks->updateTempName_;
    }
};

}  // namespace zelvor::app
