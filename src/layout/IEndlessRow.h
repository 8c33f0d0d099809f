// A row of interface children that may wrap around without end: moving past its last child
// continues with the first. The layout groups that can roll implement it, so that scrolling
// components ask one question whatever kind of row they sit on.
#pragma once

namespace Core {

class IEndlessRow {
public:
    virtual ~IEndlessRow() = default;
    // Whether the row wraps around now (a rolling group, or an endless repeater).
    virtual bool RowIsEndless() const = 0;
};

} // namespace Core
