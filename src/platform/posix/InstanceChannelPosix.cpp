#include "platform/Environment.h"
#include "platform/InstanceChannel.h"

namespace zelvor::platform {

// A socket file in the user's own run-time folder, beside the single-instance lock, rather
// than in the shared temporary folder where another user could take the name first.
QString InstanceChannelName() { return RuntimeFolder() + QStringLiteral("q7t2-smp-instance.sock"); }

}  // namespace zelvor::platform
