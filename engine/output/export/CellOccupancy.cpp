/*
 * Answers occupancy queries over per-row maps of held column runs, each keyed by its first column.
 * runAt finds the run that covers a column, and every query builds on it. freeRun checks that no
 * run reaches into a span, either from before it or by starting inside it. isFree and
 * freeRangeFrom repeat that check row by row, and take records one run per row. Row indices must
 * lie within the row count given at construction.
 */
#include "engine/output/export/CellOccupancy.h"

#include <iterator>

namespace vl {

// upper_bound gives the first run starting after the column, so the run before it is the only one
// that can cover the column. With runs 2..5 and 9..9, column 4 steps back to the run at 2, and 5
// >= 4 makes it a hit. Column 7 also steps back to 2, but 5 < 7, so the result is the end.
CellOccupancy::Row::const_iterator CellOccupancy::runAt(const Row& row, int column) {
    auto after = row.upper_bound(column);
    if (after == row.begin()) return row.end();
    const auto at = std::prev(after);
    return at->second.last >= column ? at : row.end();
}

int CellOccupancy::holderAt(int row, int column) const {
    const Row& runs = rows_[static_cast<std::size_t>(row)];
    const auto at = runAt(runs, column);
    return at == runs.end() ? -1 : at->second.holder;
}

// Jumps to the column after each covering run, so every run costs one lookup. The result is empty
// when runs cover all of first..last.
std::optional<int> CellOccupancy::firstFree(int row, int first, int last) const {
    const Row& runs = rows_[static_cast<std::size_t>(row)];
    int column = first;
    while (column <= last) {
        const auto at = runAt(runs, column);
        if (at == runs.end()) return column;
        column = at->second.last + 1;
    }
    return std::nullopt;
}

// A run starting before first could still reach into the span, which runAt catches. A run starting
// at or after first must start past last.
bool CellOccupancy::freeRun(int row, int first, int last) const {
    const Row& runs = rows_[static_cast<std::size_t>(row)];
    if (runAt(runs, first) != runs.end()) return false;
    const auto next = runs.lower_bound(first);
    return next == runs.end() || next->first > last;
}

bool CellOccupancy::isFree(const CellRange& cells) const {
    for (int row = cells.firstRow; row <= cells.lastRow; ++row)
        if (!freeRun(row, cells.firstColumn, cells.lastColumn)) return false;
    return true;
}

// The width is cut just before the first run starting at or after column: column 3 with a run from
// 7 gives lastColumn 6. Rows below are then added while that whole width stays free.
CellRange CellOccupancy::freeRangeFrom(int row, int column, const CellRange& bounds) const {
    const Row& runs = rows_[static_cast<std::size_t>(row)];
    CellRange range{row, column, row, bounds.lastColumn};
    const auto next = runs.lower_bound(column);
    if (next != runs.end() && next->first <= bounds.lastColumn) range.lastColumn = next->first - 1;
    while (range.lastRow < bounds.lastRow &&
           freeRun(range.lastRow + 1, range.firstColumn, range.lastColumn))
        ++range.lastRow;
    return range;
}

// Each row of the range gets a single map entry, however many columns the range spans.
void CellOccupancy::take(const CellRange& cells, int holder) {
    for (int row = cells.firstRow; row <= cells.lastRow; ++row)
        rows_[static_cast<std::size_t>(row)][cells.firstColumn] = Run{cells.lastColumn, holder};
}

} // namespace vl
