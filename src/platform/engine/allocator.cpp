#include "platform/engine/allocator.h"

#include <malloc.h>

namespace platform {

void configure_allocator() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

} // namespace platform
