// Windows always has its notification area.
#include "platform/TrayPresence.h"

namespace zelvor::platform {
namespace {

class NotificationArea : public TrayPresence {
public:
    bool available() const override { return true; }
};

}  // namespace

std::unique_ptr<TrayPresence> MakeSystemTrayPresence() {
    return std::make_unique<NotificationArea>();
}

}  // namespace zelvor::platform
