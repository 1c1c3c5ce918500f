/*
 * Turns one page's exported objects into sheet cells and floating pictures on a grid of the
 * objects' edges. The constructor sorts objects in one pass: texts and pictures are placed at
 * once, while boxes and then lines wait, so boxes see which cells texts hold and lines land on the
 * cells both left. taken_ records which entry of cells_ holds each cell, and add updates both
 * together.
 */
#include "engine/output/export/PagePlacement.h"

#include "engine/model/TvlView.h"
#include "engine/output/export/ExportedPage.h"

namespace vl {

namespace {

// A background larger than this many cells shades only the texts on it:
// a filled box behind a wide cross-tab would otherwise make hundreds of
// thousands of blank cells.
constexpr long kMaxShadedCells = 65536;

// A square counts as vertical.
bool isHorizontal(const QRect& line) {
    return line.height() < line.width();
}

// Where a line is drawn: along the top of its rectangle when it is wider
// than high, along the left side otherwise.
QRect lineRect(const QRect& rect) {
    if (isHorizontal(rect)) return {rect.x(), rect.y(), rect.width(), 0};
    return {rect.x(), rect.y(), 0, rect.height()};
}

QRect gridRect(const ExportedObject& object) {
    // A line enters the grid as a zero-height or zero-width rectangle along its drawn edge, so
    // only that edge counts and not its thickness.
    return object.kind == ExportedObject::Kind::Line ? lineRect(object.rect) : object.rect;
}

// The cell a line on the edge at position borders, and whether the line
// lies on the cell's far side (the last edge has no cell after it).
std::optional<std::pair<int, bool>> borderedCell(const GridAxis& axis, int position) {
    // Edge e starts cell e; only the grid's final edge lies past the last cell and borders it from
    // the far side. With four edges and three cells, edge 3 gives cell 2 on its far side.
    const int edge = axis.edgeOf(position);
    if (edge < 0) return std::nullopt;
    if (edge < axis.cellCount()) return std::pair{edge, false};
    if (edge > 0 && edge == axis.cellCount() && edge == axis.edgeCount() - 1)
        return std::pair{edge - 1, true};
    return std::nullopt;
}

// Whether the cell (row, column) of the range lies on that side of it.
bool onSide(const CellRange& r, CellSide side, int row, int column) {
    switch (side) {
    case CellSide::Left:
        return r.firstColumn == column;
    case CellSide::Right:
        return r.lastColumn == column;
    case CellSide::Top:
        return r.firstRow == row;
    default:
        return r.lastRow == row;
    }
}

long areaOf(const CellRange& r) {
    // Both ends are inclusive: rows 2 to 4 and columns 0 to 9 give 30 cells.
    return static_cast<long>(r.lastRow - r.firstRow + 1) * (r.lastColumn - r.firstColumn + 1);
}

} // namespace

void AddGridEdges(const ExportedObject& object, std::vector<int>& columns, std::vector<int>& rows) {
    if (!FitsSheetGrid(object.rect)) return;
    const QRect rect = gridRect(object);
    columns.push_back(rect.x());
    columns.push_back(FarX(rect));
    rows.push_back(rect.y());
    rows.push_back(FarY(rect));
}

PagePlacement::PagePlacement(const std::vector<ExportedObject>& objects, const SheetGrid& grid)
    : grid_(grid), taken_(grid.rows().cellCount()) {
    std::vector<const ExportedObject*> boxes, lines;
    for (const ExportedObject& object : objects) {
        if (!FitsSheetGrid(object.rect) || !object.view) continue;
        if (object.kind == ExportedObject::Kind::Line)
            lines.push_back(&object);
        else if (object.kind != ExportedObject::Kind::Text)
            placePicture(object);
        else if (object.text.empty())
            boxes.push_back(&object);
        else
            placeText(object);
    }
    // texts first: they keep their cells whichever was drawn first
    for (const ExportedObject* box : boxes)
        placeBox(*box);
    for (const ExportedObject* line : lines)
        placeLine(*line);
}

void PagePlacement::add(const CellRange& range, CellValue value, CellStyle style) {
    // The occupancy gets the index the new entry will have, so holderAt returns positions in
    // cells_.
    taken_.take(range, static_cast<int>(cells_.size()));
    cells_.push_back({range, std::move(value), std::move(style)});
}

void PagePlacement::placeText(const ExportedObject& object) {
    const std::optional<CellRange> range = grid_.cellsOf(object.rect);
    if (!range) return;
    // The first row with a free column decides: the text takes what freeRangeFrom gives from that
    // cell, and later rows are not tried.
    for (int row = range->firstRow; row <= range->lastRow; ++row) {
        const std::optional<int> column =
            taken_.firstFree(row, range->firstColumn, range->lastColumn);
        if (!column) continue;
        add(taken_.freeRangeFrom(row, *column, *range), object.value,
            CellStyleOf(*object.view, object.value));
        return;
    }
}

void PagePlacement::placeBox(const ExportedObject& object) {
    const std::optional<CellRange> range = grid_.cellsOf(object.rect);
    if (!range) return;
    CellStyle style = CellStyleOf(*object.view, CellValue{});
    // A style equal to the default shows no frame or fill, so nothing is added.
    if (style == CellStyle{}) return;
    if (taken_.isFree(*range)) {
        add(*range, CellValue{}, std::move(style));
    } else if (style.fillColor) {
        shade(*range, *style.fillColor);
    }
}

void PagePlacement::shade(const CellRange& range, std::uint32_t fill) {
    // Free cells get blank shaded cells only for small ranges; 300 x 300 = 90000 cells exceeds
    // 65536, so such a box only tints cells already held.
    const bool blanks = areaOf(range) <= kMaxShadedCells;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            const int holder = taken_.holderAt(row, column);
            if (holder >= 0) {
                CellStyle& style = cells_[static_cast<std::size_t>(holder)].style;
                // An earlier fill wins: the cell keeps its own or another box's.
                if (!style.fillColor) style.fillColor = fill;
            } else if (blanks) {
                CellStyle style;
                style.fillColor = fill;
                add({row, column, row, column}, CellValue{}, std::move(style));
            }
        }
    }
}

void PagePlacement::placeLine(const ExportedObject& object) {
    const TvlView& view = *object.view;
    const CellBorder border = BorderOf(view.FrameWidth, view.FrameStyle, view.FrameColor);
    if (border.line == BorderLine::None) return;
    const QRect rect = lineRect(object.rect);
    if (isHorizontal(object.rect)) {
        const auto row = borderedCell(grid_.rows(), rect.y());
        const auto columns = grid_.columns().cellsOf(rect.x(), FarX(rect));
        if (!row || !columns) return;
        for (int column = columns->first; column <= columns->last; ++column)
            addBorder(row->first, column, row->second ? CellSide::Bottom : CellSide::Top, border);
    } else {
        const auto column = borderedCell(grid_.columns(), rect.x());
        const auto rows = grid_.rows().cellsOf(rect.y(), FarY(rect));
        if (!column || !rows) return;
        for (int row = rows->first; row <= rows->last; ++row)
            addBorder(row, column->first, column->second ? CellSide::Right : CellSide::Left,
                      border);
    }
}

void PagePlacement::addBorder(int row, int column, CellSide side, const CellBorder& border) {
    const int holder = taken_.holderAt(row, column);
    // A cell nobody holds becomes a blank one-cell entry carrying just that border.
    if (holder < 0) {
        CellStyle style;
        BorderAt(style, side) = border;
        add({row, column, row, column}, CellValue{}, std::move(style));
        return;
    }
    PlacedCells& placed = cells_[static_cast<std::size_t>(holder)];
    // a line through the middle of merged cells has no border to become
    if (onSide(placed.cells, side, row, column)) BorderAt(placed.style, side) = border;
}

void PagePlacement::placePicture(const ExportedObject& object) {
    if (object.rect.isEmpty()) return;
    const std::optional<CellRange> range = grid_.cellsOf(object.rect);
    if (!range) return;
    // The offset puts the picture within its first cell: an object at x 130 in a column starting
    // at 100 gets an offset of 30.
    const QPoint offset(object.rect.x() - grid_.columns().start(range->firstColumn),
                        object.rect.y() - grid_.rows().start(range->firstRow));
    pictures_.push_back({&object, range->firstRow, range->firstColumn, offset});
}

} // namespace vl
