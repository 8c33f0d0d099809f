// How the C library serves memory to the program, set once its first frame is drawn.
#pragma once

namespace platform {

// Pictures are rasterised into buffers of megabytes, on several threads at once. By default the
// C library starts serving blocks of a size it has once freed from its heaps, which keep them:
// memory then grows with every picture drawn again. This keeps large blocks mapped on their own,
// so that each goes back to the system when it is freed, and gives back what the heaps hold
// free now, keeping a few megabytes of free heap for what every frame takes and frees again. Until
// then the default serves the first frame's dozens of short-lived rasters from memory it has
// already touched, a few milliseconds sooner than fresh pages each.
void configure_allocator();

} // namespace platform
