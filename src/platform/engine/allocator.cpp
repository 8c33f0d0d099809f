#include "platform/engine/allocator.h"

#include <malloc.h>

namespace platform {

void configure_allocator() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The GL driver takes and frees about a megabyte of working memory every frame. Given back
    // as soon as it is free, the heap shrinks and grows again each frame and every page of it
    // is faulted in anew; this much free memory stays to serve the next frame.
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
    malloc_trim(0);
}

} // namespace platform
