#include <malloc.h>

#include "platform/Memory.h"

namespace zelvor::platform {

void ReturnLargeBlocksAtOnce() {
    // A fixed threshold: blocks of 1 MiB and more are mapped on their own and unmapped when
    // freed. (Left to itself, the allocator raises the threshold to the largest block freed so
    // far, and then keeps such blocks, up to twice that size in every thread's arena.)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

}  // namespace zelvor::platform
