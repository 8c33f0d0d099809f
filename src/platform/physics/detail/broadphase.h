// Finding which of many boxes overlap, or which meet a query, without comparing every box: a
// uniform grid over x and y, so the cost grows with the number of boxes and of overlaps, not
// with their square, and a query costs what the cells it crosses hold.
#pragma once

#include "platform/physics/bounds.h"

#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace platform::detail {

using BoxPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A grid over a fixed list of boxes. Boxes that are not finite, or that span many cells, are
// kept apart and offered to every query.
class BoxGrid {
public:
    BoxGrid() : BoxGrid(std::vector<Bounds>{}) {}
    explicit BoxGrid(std::vector<Bounds> boxes);

    const std::vector<Bounds>& boxes() const { return boxes_; }
    // Gives box `i` new bounds where that leaves it in the cells it was in; false (and nothing
    // changed) where the grid has to be built again.
    bool move(std::uint32_t i, const Bounds& bounds);

    // Every pair (i, j), i < j, of boxes that intersect (Bounds::intersects), each once, in no
    // particular order.
    BoxPairs overlapping_pairs() const;
    // The boxes that may intersect `region` (every one that does, and some neighbours),
    // ascending, each once. A region that is not a number anywhere gets every box.
    std::vector<std::uint32_t> near(const Bounds& region) const;
    // The boxes that may come within `margin` of the segment `from + t * direction`,
    // 0 <= t <= length (length may be infinite), ascending, each once.
    std::vector<std::uint32_t> near_segment(const Vector3& from, const Vector3& direction,
                                            float length, float margin) const;

private:
    // Cells from x0, y0 to x1, y1, inclusive.
    struct Span {
        std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // The cells `b` covers, and whether that many are kept apart.
    Span span_of(const Bounds& b) const;
    static bool too_many_cells(const Span& s);
    std::int64_t column_of(double x) const;
    std::int64_t row_of(double y) const;
    std::size_t cell_index(std::int64_t x, std::int64_t y) const {
        return static_cast<std::size_t>(y * columns_ + x);
    }
    // Adds the members of cells x0..x1, y0..y1 to `found`.
    void collect(const Span& cells, std::vector<std::uint32_t>& found) const;
    // `found` and the kept-apart boxes, ascending and each once.
    std::vector<std::uint32_t> finish(std::vector<std::uint32_t> found) const;
    std::vector<std::uint32_t> all() const;

    std::vector<Bounds> boxes_;
    std::vector<Span> spans_;
    // Whether each box is kept apart: not finite, far larger than the typical box (`huge_` or
    // more across), or over too many cells.
    std::vector<bool> apart_;
    double huge_ = std::numeric_limits<double>::infinity();
    // Boxes kept apart, and boxes in the grid, ascending.
    std::vector<std::uint32_t> large_;
    std::vector<std::uint32_t> small_;
    // The grid as one array of box indices per cell: cell c holds members_[starts_[c]] up to
    // members_[starts_[c + 1]].
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> members_;
    double low_x_ = 0, low_y_ = 0, high_x_ = 0, high_y_ = 0, cell_ = 1;
    // How far a query reaches past its own edges, against rounding in the shapes' own tests.
    double slack_ = 0;
    std::int64_t columns_ = 0, rows_ = 0;
};

// Every pair (i, j), i < j, of `boxes` that intersect (Bounds::intersects), each once, in no
// particular order.
BoxPairs overlapping_pairs(std::span<const Bounds> boxes);

} // namespace platform::detail
