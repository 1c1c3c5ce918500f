#pragma once

#include "engine/output/export/SheetGrid.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace vl {

// Which cells of a sheet's rows something holds already, and what: each
// row keeps its held runs of columns, so that an object over a thousand
// columns costs a run per row instead of a thousand cells.
class CellOccupancy {
public:
    explicit CellOccupancy(int rows) : rows_(static_cast<std::size_t>(std::max(rows, 0))) {}

    // The holder of a cell, or -1 when it is free.
    int holderAt(int row, int column) const;
    // The first free column from first to last in the row.
    std::optional<int> firstFree(int row, int first, int last) const;
    // Whether every cell of the range is free.
    bool isFree(const CellRange& cells) const;
    // The largest free range that starts at the free cell (row, column) and
    // stays within the bounds: as wide as the row allows, then as deep as
    // that width allows.
    CellRange freeRangeFrom(int row, int column, const CellRange& bounds) const;
    // Marks the cells as held; they must be free.
    void take(const CellRange& cells, int holder);

private:
    struct Run {
        int last = 0;
        int holder = 0;
    };
    using Row = std::map<int, Run>; // first column -> run

    // The run holding the column, or the end of the row.
    static Row::const_iterator runAt(const Row& row, int column);
    bool freeRun(int row, int first, int last) const;

    std::vector<Row> rows_;
};

} // namespace vl
