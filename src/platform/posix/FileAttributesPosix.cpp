#include "platform/FileAttributes.h"

namespace zelvor::platform {

// A leading dot is how these systems hide a file, and the settings file's name is fixed, so
// there is nothing to do here.
void HideSettingsFile(const QString&) {}

}  // namespace zelvor::platform
