#include "platform/engine/allocator.h"

#include <malloc.h>

namespace platform {

void configure_allocator() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    malloc_trim(0);
}

} // namespace platform
