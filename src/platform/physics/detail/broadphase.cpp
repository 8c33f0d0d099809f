#include "platform/physics/detail/broadphase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace platform::detail {
namespace {

// A box spanning more cells than this is compared with every other box instead: a few large
// zones would otherwise fill most of the grid.
constexpr double kMaxCellsPerBox = 16;
// Cells per box at most, so that far-apart boxes do not make a huge, empty grid.
constexpr double kMaxCellsPerBoxCount = 4;
// A box this many times the typical box's side is kept apart.
constexpr double kHugeSide = 64;
// How many boxes' sides are looked at to find the typical one.
constexpr std::uint32_t kSampledSides = 255;

double side_of(const Bounds& b) {
    return std::max(static_cast<double>(b.max.x) - b.min.x, static_cast<double>(b.max.y) - b.min.y);
}

bool finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}

} // namespace

BoxGrid::BoxGrid(std::vector<Bounds> boxes) : boxes_(std::move(boxes)) {
    const auto count = static_cast<std::uint32_t>(boxes_.size());

    // Boxes far larger than the typical one are kept apart and left out of the grid's size: one
    // endless zone would otherwise make a single cell of the whole table. The typical side is
    // the median of an even sample, as a median of all would cost a step a sort.
    std::vector<double> sides;
    const std::uint32_t stride = count / kSampledSides + 1;
    for (std::uint32_t i = 0; i < count; i += stride) {
        if (finite(boxes_[i])) {
            sides.push_back(side_of(boxes_[i]));
        }
    }
    if (!sides.empty()) {
        auto middle = sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2);
        std::nth_element(sides.begin(), middle, sides.end());
        const double typical = *middle > 0 ? *middle
                                           : std::accumulate(sides.begin(), sides.end(), 0.0) /
                                                 static_cast<double>(sides.size());
        huge_ = kHugeSide * std::max(typical, 1e-6);
    }
    apart_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        apart_[i] = !finite(boxes_[i]) || side_of(boxes_[i]) > huge_;
    }

    // Cells as large as a typical box, and no more of them than a few per box. Sums and
    // extents in double, so that boxes near the float range do not overflow them.
    double mean_side = 0;
    double low_x = std::numeric_limits<double>::max(), low_y = low_x;
    double high_x = std::numeric_limits<double>::lowest(), high_y = high_x;
    std::uint32_t measured = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!apart_[i]) {
            const Bounds& b = boxes_[i];
            mean_side += side_of(b);
            low_x = std::min(low_x, static_cast<double>(b.min.x));
            low_y = std::min(low_y, static_cast<double>(b.min.y));
            high_x = std::max(high_x, static_cast<double>(b.max.x));
            high_y = std::max(high_y, static_cast<double>(b.max.y));
            ++measured;
        }
    }
    if (measured == 0) {
        low_x = low_y = high_x = high_y = 0;
    } else {
        const double extent_x = high_x - low_x;
        const double extent_y = high_y - low_y;
        const double area_per_cell = extent_x * extent_y / (kMaxCellsPerBoxCount * measured);
        cell_ = std::max({mean_side / measured, std::sqrt(area_per_cell),
                          std::max(extent_x, extent_y) / (kMaxCellsPerBoxCount * measured), 1e-6});
    }
    low_x_ = low_x;
    low_y_ = low_y;
    high_x_ = high_x;
    high_y_ = high_y;
    slack_ =
        cell_ * 1e-3 +
        std::max({std::abs(low_x), std::abs(low_y), std::abs(high_x), std::abs(high_y)}) * 1e-5;
    columns_ = static_cast<std::int64_t>(std::floor((high_x - low_x) / cell_)) + 1;
    rows_ = static_cast<std::int64_t>(std::floor((high_y - low_y) / cell_)) + 1;

    spans_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!apart_[i]) {
            spans_[i] = span_of(boxes_[i]);
            apart_[i] = too_many_cells(spans_[i]);
        }
        if (apart_[i]) {
            large_.push_back(i);
        } else {
            small_.push_back(i);
        }
    }

    // Filled by counting: the cells' sizes first, then their members.
    starts_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
    for (std::uint32_t i : small_) {
        const Span& s = spans_[i];
        for (std::int64_t y = s.y0; y <= s.y1; ++y) {
            for (std::int64_t x = s.x0; x <= s.x1; ++x) {
                ++starts_[cell_index(x, y) + 1];
            }
        }
    }
    std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
    members_.resize(starts_.back());
    std::vector<std::uint32_t> filled(starts_.begin(), starts_.end() - 1);
    for (std::uint32_t i : small_) {
        const Span& s = spans_[i];
        for (std::int64_t y = s.y0; y <= s.y1; ++y) {
            for (std::int64_t x = s.x0; x <= s.x1; ++x) {
                members_[filled[cell_index(x, y)]++] = i;
            }
        }
    }
}

BoxGrid::Span BoxGrid::span_of(const Bounds& b) const {
    return {column_of(b.min.x), row_of(b.min.y), column_of(b.max.x), row_of(b.max.y)};
}

bool BoxGrid::too_many_cells(const Span& s) {
    return static_cast<double>((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1)) > kMaxCellsPerBox;
}

bool BoxGrid::move(std::uint32_t i, const Bounds& bounds) {
    const bool was_apart = apart_[i];
    if (!finite(bounds) || side_of(bounds) > huge_) {
        if (was_apart) {
            boxes_[i] = bounds;
        }
        return was_apart;
    }
    // Queries past the grid's edges skip its cells, so boxes in them have to stay inside.
    const bool inside = bounds.min.x >= low_x_ && bounds.min.y >= low_y_ &&
                        bounds.max.x <= high_x_ && bounds.max.y <= high_y_;
    const Span s = span_of(bounds);
    const bool apart = too_many_cells(s);
    const Span& old = spans_[i];
    const bool same_cells = s.x0 == old.x0 && s.y0 == old.y0 && s.x1 == old.x1 && s.y1 == old.y1;
    if (apart != was_apart || (!apart && (!inside || !same_cells))) {
        return false;
    }
    boxes_[i] = bounds;
    spans_[i] = s;
    return true;
}

std::int64_t BoxGrid::column_of(double x) const {
    // Clamped before the conversion, so that far or infinite values stay defined.
    return static_cast<std::int64_t>(
        std::clamp(std::floor((x - low_x_) / cell_), 0.0, static_cast<double>(columns_ - 1)));
}

std::int64_t BoxGrid::row_of(double y) const {
    return static_cast<std::int64_t>(
        std::clamp(std::floor((y - low_y_) / cell_), 0.0, static_cast<double>(rows_ - 1)));
}

BoxPairs BoxGrid::overlapping_pairs() const {
    BoxPairs pairs;
    // Two boxes meet in several cells; the pair is taken only in the cell of the lowest corner
    // of their overlap, which both of them cover.
    for (std::size_t c = 0; c + 1 < starts_.size(); ++c) {
        for (std::uint32_t m = starts_[c]; m < starts_[c + 1]; ++m) {
            for (std::uint32_t n = m + 1; n < starts_[c + 1]; ++n) {
                const std::uint32_t a = members_[m];
                const std::uint32_t b = members_[n];
                if (!boxes_[a].intersects(boxes_[b])) {
                    continue;
                }
                const std::int64_t x = std::max(spans_[a].x0, spans_[b].x0);
                const std::int64_t y = std::max(spans_[a].y0, spans_[b].y0);
                if (cell_index(x, y) == c) {
                    pairs.emplace_back(std::min(a, b), std::max(a, b));
                }
            }
        }
    }
    for (std::size_t l = 0; l < large_.size(); ++l) {
        const std::uint32_t a = large_[l];
        for (std::uint32_t b : small_) {
            if (boxes_[a].intersects(boxes_[b])) {
                pairs.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
        for (std::size_t k = l + 1; k < large_.size(); ++k) {
            if (boxes_[a].intersects(boxes_[large_[k]])) {
                pairs.emplace_back(std::min(a, large_[k]), std::max(a, large_[k]));
            }
        }
    }
    return pairs;
}

void BoxGrid::collect(const Span& cells, std::vector<std::uint32_t>& found) const {
    for (std::int64_t y = cells.y0; y <= cells.y1; ++y) {
        const std::size_t row = cell_index(0, y);
        found.insert(found.end(), members_.begin() + starts_[row + cells.x0],
                     members_.begin() + starts_[row + cells.x1 + 1]);
    }
}

std::vector<std::uint32_t> BoxGrid::finish(std::vector<std::uint32_t> found) const {
    found.insert(found.end(), large_.begin(), large_.end());
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<std::uint32_t> BoxGrid::all() const {
    std::vector<std::uint32_t> every(boxes_.size());
    std::iota(every.begin(), every.end(), 0);
    return every;
}

std::vector<std::uint32_t> BoxGrid::near(const Bounds& region) const {
    const double x0 = static_cast<double>(region.min.x) - slack_;
    const double y0 = static_cast<double>(region.min.y) - slack_;
    const double x1 = static_cast<double>(region.max.x) + slack_;
    const double y1 = static_cast<double>(region.max.y) + slack_;
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) {
        return all();
    }
    std::vector<std::uint32_t> found;
    // Every box in the grid lies inside its cells, so a region past them meets none of them.
    const double right = low_x_ + static_cast<double>(columns_) * cell_;
    const double top = low_y_ + static_cast<double>(rows_) * cell_;
    if (x0 <= right && x1 >= low_x_ && y0 <= top && y1 >= low_y_ && x0 <= x1 && y0 <= y1) {
        collect({column_of(x0), row_of(y0), column_of(x1), row_of(y1)}, found);
    }
    return finish(std::move(found));
}

std::vector<std::uint32_t> BoxGrid::near_segment(const Vector3& from, const Vector3& direction,
                                                 float length, float margin) const {
    const double reach = static_cast<double>(margin) + slack_;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(length) || std::isnan(reach)) {
        return all();
    }
    if (length < 0 || reach < 0) {
        return finish({});
    }
    // The part of the segment over the grid (grown by the reach), as t from enter to leave.
    const double origin[2] = {from.x, from.y};
    const double step[2] = {direction.x, direction.y};
    const double low[2] = {low_x_ - reach, low_y_ - reach};
    const double high[2] = {low_x_ + static_cast<double>(columns_) * cell_ + reach,
                            low_y_ + static_cast<double>(rows_) * cell_ + reach};
    double enter = 0;
    double leave = length;
    for (int axis = 0; axis < 2; ++axis) {
        if (step[axis] == 0) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return finish({});
            }
            continue;
        }
        double a = (low[axis] - origin[axis]) / step[axis];
        double b = (high[axis] - origin[axis]) / step[axis];
        if (a > b) {
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    if (enter > leave) {
        return finish({});
    }
    if (step[0] == 0 && step[1] == 0) {
        const Vector3 at(from.x, from.y, 0);
        return near({at - Vector3(margin), at + Vector3(margin)});
    }
    // Walks the segment's cells along its longer axis: for each column (or row) the stretch of
    // the segment over it, grown by the reach, gives the rows (or columns) to look in.
    const int along = std::abs(step[0]) >= std::abs(step[1]) ? 0 : 1;
    const int across = 1 - along;
    const double start = origin[along] + step[along] * enter;
    const double end = origin[along] + step[along] * leave;
    const auto line_of = [&](int axis, double value) {
        return axis == 0 ? column_of(value) : row_of(value);
    };
    const double first_line = std::min(start, end) - reach;
    const double last_line = std::max(start, end) + reach;
    const double lines_low = along == 0 ? low_x_ : low_y_;
    std::vector<std::uint32_t> found;
    for (std::int64_t line = line_of(along, first_line); line <= line_of(along, last_line);
         ++line) {
        // The part of this line's strip (grown by the reach) that the segment crosses.
        const double strip_low =
            std::max(lines_low + static_cast<double>(line) * cell_ - reach, std::min(start, end));
        const double strip_high = std::min(
            lines_low + static_cast<double>(line + 1) * cell_ + reach, std::max(start, end));
        const auto across_at = [&](double value) {
            return origin[across] + (value - origin[along]) / step[along] * step[across];
        };
        const double a = across_at(std::min(strip_low, strip_high));
        const double b = across_at(std::max(strip_low, strip_high));
        const std::int64_t from_line = line_of(across, std::min(a, b) - reach);
        const std::int64_t to_line = line_of(across, std::max(a, b) + reach);
        if (along == 0) {
            collect({line, from_line, line, to_line}, found);
        } else {
            collect({from_line, line, to_line, line}, found);
        }
    }
    return finish(std::move(found));
}

BoxPairs overlapping_pairs(std::span<const Bounds> boxes) {
    return BoxGrid(std::vector<Bounds>(boxes.begin(), boxes.end())).overlapping_pairs();
}

} // namespace platform::detail
