#pragma once
// How the process hands memory back to the system.

namespace zelvor::platform {

// From now on, a large block (a decoded frame of a very large picture, say) goes back to the
// system as soon as it is freed, rather than staying with the process for later use: a few
// large pictures decoded once then leave nothing resident behind. Call it once, early in main().
void ReturnLargeBlocksAtOnce();

}  // namespace zelvor::platform
