// The one random source of the shared library: every random choice of CommonUtils and the
// animation library is drawn here, so a run can be repeated from one seed.
#pragma once

#include <cstdint>

namespace Common::RandomSource {

// A whole number from `min` up to but not including `maxExclusive`; `min` when the range is empty.
int Range(int min, int maxExclusive);
// A number from `min` to `max`, both included.
float Range(float min, float max);
// Starts the sequence of draws over from `seed`.
void Seed(std::uint32_t seed);

} // namespace Common::RandomSource
