#include "platform/DisplayPlatform.h"

namespace zelvor::platform {

// Windows has one display plug-in.
std::vector<std::string> DisplayPlatformArguments(const std::vector<std::string>&) { return {}; }

}  // namespace zelvor::platform
