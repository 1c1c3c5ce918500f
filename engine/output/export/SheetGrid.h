#pragma once

#include <QRect>
#include <optional>
#include <vector>

namespace vl {

// The first and last cell (both included) of a run along one direction.
struct CellSpan {
    int first = 0;
    int last = 0;
    bool operator==(const CellSpan&) const = default;
};

// The cells of one direction of a spreadsheet grid made from the edges of
// objects: a cell lies between two neighbouring edges. Edges no further
// than the tolerance from the first edge of a run are one edge (that first
// one), so that objects a pixel or two apart share a column instead of
// leaving a sliver of one between them.
class GridAxis {
public:
    GridAxis() = default;
    // At most maxCells cells; edges beyond them have no cell.
    GridAxis(std::vector<int> edges, int tolerance, int maxCells);

    int cellCount() const { return cellCount_; }
    int edgeCount() const { return static_cast<int>(edges_.size()); }
    // Index of the merged edge that an edge given to the constructor
    // became; -1 for a position that was not given.
    int edgeOf(int position) const;
    // The pixel where a cell starts and its width.
    int start(int cell) const { return edges_[static_cast<std::size_t>(cell)]; }
    int size(int cell) const { return start(cell + 1) - start(cell); }
    // The cells from one given edge to another. An object thinner than the
    // tolerance takes the cell that starts at its edge (the one that ends
    // there at the last edge); none lies beyond the last cell.
    std::optional<CellSpan> cellsOf(int from, int to) const;

private:
    std::vector<int> positions_;  // the given edges, sorted, without repeats
    std::vector<int> mergedInto_; // for each of them, the index of its merged edge
    std::vector<int> edges_;      // the merged edges
    int cellCount_ = 0;
};

// Cells of a sheet, rows and columns zero-based; both ends included.
struct CellRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool single() const { return firstRow == lastRow && firstColumn == lastColumn; }
    bool operator==(const CellRange&) const = default;
};

// The horizontal and vertical cells of a sheet built from object edges.
class SheetGrid {
public:
    // Objects closer than this many pixels share an edge.
    static constexpr int kEdgeTolerance = 2;

    SheetGrid(const GridAxis& columns, const GridAxis& rows) : columns_(columns), rows_(rows) {}

    const GridAxis& columns() const { return columns_; }
    const GridAxis& rows() const { return rows_; }
    // The cells a rectangle whose edges made the grid covers.
    std::optional<CellRange> cellsOf(const QRect& rect) const;

private:
    const GridAxis& columns_;
    const GridAxis& rows_;
};

// The rectangle's left and right (or top and bottom) edges, the far ones
// exclusive: a rectangle 10 wide at 0 ends at 10.
inline int FarX(const QRect& r) {
    return r.x() + r.width();
}
inline int FarY(const QRect& r) {
    return r.y() + r.height();
}

// Whether a rectangle can take part in a grid: not inside out, and within
// the range any page can have (damaged files hold any number, and the edge
// arithmetic must not overflow).
inline bool FitsSheetGrid(const QRect& r) {
    constexpr int kLimit = 1 << 24;
    const auto within = [](int v) { return v > -kLimit && v < kLimit; };
    return within(r.x()) && within(r.y()) && within(r.width()) && within(r.height()) &&
           r.width() >= 0 && r.height() >= 0;
}

} // namespace vl
