// Finding which of many boxes overlap without comparing every pair: a uniform grid over x and
// y, so the cost grows with the number of boxes and of overlaps, not with their square.
#pragma once

#include "platform/physics/physics.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace platform::detail {

// Every pair (i, j), i < j, of `boxes` that intersect (Bounds::intersects), each once, in no
// particular order.
std::vector<std::pair<std::uint32_t, std::uint32_t>>
overlapping_pairs(std::span<const Bounds> boxes);

} // namespace platform::detail
