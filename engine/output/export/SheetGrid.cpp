/*
 * Builds spreadsheet cells from object edges. GridAxis sorts and dedupes the given edges, merges
 * each run within the tolerance into its first edge and caps the cell count; cellsOf maps a pair
 * of given edges to a span of cells. SheetGrid runs a rectangle's x range through the column axis
 * and its y range through the row axis.
 */
#include "engine/output/export/SheetGrid.h"

#include <algorithm>

namespace vl {

// With tolerance 2, edges 3,0,1,2,10 become 0,3,10 with mergedInto 0,0,0,1,2, which gives two
// cells.
GridAxis::GridAxis(std::vector<int> edges, int tolerance, int maxCells) {
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    positions_ = std::move(edges);
    mergedInto_.reserve(positions_.size());
    for (int position : positions_) {
        // measured from the run's first edge, so that edges a pixel apart
        // each cannot chain into one edge across a whole page
        if (edges_.empty() || position - edges_.back() > tolerance) edges_.push_back(position);
        mergedInto_.push_back(static_cast<int>(edges_.size()) - 1);
    }
    const int cells = std::max(0, static_cast<int>(edges_.size()) - 1);
    cellCount_ = std::clamp(cells, 0, std::max(0, maxCells));
}

int GridAxis::edgeOf(int position) const {
    const auto at = std::lower_bound(positions_.begin(), positions_.end(), position);
    if (at == positions_.end() || *at != position) return -1;
    return mergedInto_[static_cast<std::size_t>(at - positions_.begin())];
}

std::optional<CellSpan> GridAxis::cellsOf(int from, int to) const {
    int first = edgeOf(from);
    const int end = edgeOf(to);
    if (first < 0 || end < 0 || cellCount_ == 0) return std::nullopt;
    const bool lastEdge = first == static_cast<int>(edges_.size()) - 1;
    // A thin object at the last edge takes the cell that ends there: with edges 0,3,10, the range
    // 10 to 10 gives cell 1, while 1 to 2 gives cell 0.
    if (lastEdge && cellCount_ == first) --first;
    if (first >= cellCount_) return std::nullopt;
    const int last = std::clamp(end - 1, first, cellCount_ - 1);
    return CellSpan{first, last};
}

std::optional<CellRange> SheetGrid::cellsOf(const QRect& rect) const {
    const std::optional<CellSpan> across = columns_.cellsOf(rect.x(), FarX(rect));
    const std::optional<CellSpan> down = rows_.cellsOf(rect.y(), FarY(rect));
    if (!across || !down) return std::nullopt;
    return CellRange{down->first, across->first, down->last, across->last};
}

} // namespace vl
