#include "platform/Environment.h"
#include "platform/PrivateFolder.h"

namespace zelvor::platform {

// "TEMP" is the user's own folder on Windows.
QString PrivateTempFolder() { return TempFolder(); }

// The single-instance guard and the channel are named kernel objects here, not files.
QString InstanceFolder() { return TempFolder(); }

}  // namespace zelvor::platform
