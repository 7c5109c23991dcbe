#include <cstdlib>

#include "platform/DisplayPlatform.h"

namespace zelvor::platform {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

std::vector<std::string> DisplayPlatformArguments(const std::vector<std::string>& arguments) {
    // The user's own choice stands.
    if (IsSet("QT_QPA_PLATFORM")) return {};
    for (const std::string& argument : arguments) {
        if (argument == "-platform" || argument == "--platform") return {};
    }
    if (!IsSet("DISPLAY")) return {};
    // Wayland remains where Xwayland cannot be reached after all.
    return {"-platform", IsSet("WAYLAND_DISPLAY") ? "xcb;wayland" : "xcb"};
}

}  // namespace zelvor::platform
