#include "platform/physics/detail/broadphase.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform::detail {
namespace {

// A box spanning more cells than this is compared with every other box instead: a few large
// zones would otherwise fill most of the grid.
constexpr float kMaxCellsPerBox = 16;
// Cells per box at most, so that far-apart boxes do not make a huge, empty grid.
constexpr float kMaxCellsPerBoxCount = 4;

bool finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}

} // namespace

std::vector<std::pair<std::uint32_t, std::uint32_t>>
overlapping_pairs(std::span<const Bounds> boxes) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    const auto count = static_cast<std::uint32_t>(boxes.size());
    if (count < 2) {
        return pairs;
    }

    // Cells as large as a typical box, and no more of them than a few per box.
    double mean_side = 0;
    Vector2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    std::uint32_t measured = 0;
    for (const Bounds& b : boxes) {
        if (finite(b)) {
            mean_side += std::max(b.max.x - b.min.x, b.max.y - b.min.y);
            low = glm::min(low, Vector2(b.min));
            high = glm::max(high, Vector2(b.max));
            ++measured;
        }
    }
    std::vector<std::uint32_t> large;
    std::vector<std::uint32_t> small;
    float cell = 1;
    if (measured > 0) {
        const Vector2 extent = high - low;
        const double area_per_cell =
            static_cast<double>(extent.x) * extent.y / (kMaxCellsPerBoxCount * measured);
        cell = static_cast<float>(std::max(
            {mean_side / measured, std::sqrt(area_per_cell),
             static_cast<double>(std::max(extent.x, extent.y)) / (kMaxCellsPerBoxCount * measured),
             1e-6}));
    }
    const auto columns = static_cast<std::int64_t>(std::floor((high.x - low.x) / cell)) + 1;
    const auto rows = static_cast<std::int64_t>(std::floor((high.y - low.y) / cell)) + 1;
    const auto cell_of = [&](float value, float origin, std::int64_t limit) {
        return std::clamp(static_cast<std::int64_t>(std::floor((value - origin) / cell)),
                          std::int64_t{0}, limit - 1);
    };
    struct Span {
        std::int64_t x0, y0, x1, y1;
    };
    std::vector<Span> spans(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Bounds& b = boxes[i];
        if (!finite(b)) {
            large.push_back(i);
            continue;
        }
        Span& s = spans[i];
        s = {cell_of(b.min.x, low.x, columns), cell_of(b.min.y, low.y, rows),
             cell_of(b.max.x, low.x, columns), cell_of(b.max.y, low.y, rows)};
        if (static_cast<float>((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1)) > kMaxCellsPerBox) {
            large.push_back(i);
        } else {
            small.push_back(i);
        }
    }

    // The grid as one array of box indices per cell, filled by counting.
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(columns * rows) + 1, 0);
    const auto cell_index = [&](std::int64_t x, std::int64_t y) {
        return static_cast<std::size_t>(y * columns + x);
    };
    for (std::uint32_t i : small) {
        const Span& s = spans[i];
        for (std::int64_t y = s.y0; y <= s.y1; ++y) {
            for (std::int64_t x = s.x0; x <= s.x1; ++x) {
                ++starts[cell_index(x, y) + 1];
            }
        }
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<std::uint32_t> members(starts.back());
    std::vector<std::uint32_t> filled(starts.begin(), starts.end() - 1);
    for (std::uint32_t i : small) {
        const Span& s = spans[i];
        for (std::int64_t y = s.y0; y <= s.y1; ++y) {
            for (std::int64_t x = s.x0; x <= s.x1; ++x) {
                members[filled[cell_index(x, y)]++] = i;
            }
        }
    }

    // Two boxes meet in several cells; the pair is taken only in the cell of the lowest corner
    // of their overlap, which both of them cover.
    for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
        for (std::uint32_t m = starts[c]; m < starts[c + 1]; ++m) {
            for (std::uint32_t n = m + 1; n < starts[c + 1]; ++n) {
                const std::uint32_t a = members[m];
                const std::uint32_t b = members[n];
                if (!boxes[a].intersects(boxes[b])) {
                    continue;
                }
                const std::int64_t x = std::max(spans[a].x0, spans[b].x0);
                const std::int64_t y = std::max(spans[a].y0, spans[b].y0);
                if (cell_index(x, y) == c) {
                    pairs.emplace_back(std::min(a, b), std::max(a, b));
                }
            }
        }
    }
    for (std::size_t l = 0; l < large.size(); ++l) {
        const std::uint32_t a = large[l];
        for (std::uint32_t b : small) {
            if (boxes[a].intersects(boxes[b])) {
                pairs.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
        for (std::size_t k = l + 1; k < large.size(); ++k) {
            if (boxes[a].intersects(boxes[large[k]])) {
                pairs.emplace_back(std::min(a, large[k]), std::max(a, large[k]));
            }
        }
    }
    return pairs;
}

} // namespace platform::detail
