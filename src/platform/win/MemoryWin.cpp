#include "platform/Memory.h"

namespace zelvor::platform {

// The system's heap already gives large blocks their own pages and releases them when freed.
void ReturnLargeBlocksAtOnce() {}

}  // namespace zelvor::platform
