#pragma once

#include "engine/output/export/CellOccupancy.h"
#include "engine/output/export/CellStyle.h"
#include "engine/output/export/CellValue.h"
#include "engine/output/export/SheetGrid.h"

#include <QPoint>
#include <vector>

namespace vl {

struct ExportedObject;

// Cells of a sheet that show one value (or none) in one style; merged when
// the range has more than one cell.
struct PlacedCells {
    CellRange cells;
    CellValue value;
    CellStyle style;
};

// A picture over the cells: its top left corner lies offset pixels into the
// cell (row, column).
struct PlacedPicture {
    const ExportedObject* object = nullptr;
    int row = 0, column = 0;
    QPoint offset;
};

// Adds the edges an object brings to the grid of its sheet: those of its
// rectangle, and for a line the one it is drawn along.
void AddGridEdges(const ExportedObject& object, std::vector<int>& columns, std::vector<int>& rows);

// Where the objects of one page go on a sheet grid made from their edges
// (rows relative to the page's first row):
// - texts take the cells they cover; a text that finds some of them taken
//   by an earlier one takes the free part from its first free cell on, and
//   is left out only when all are taken. Overlaps on pages are mostly a
//   pixel or two of a stretched text into the next band, and dropping the
//   later value would lose data without a trace;
// - empty framed or filled objects (boxes, shaded bands) become blank
//   cells showing their frame and fill where nothing else is; under texts
//   only their fill survives, on the cells the texts leave without one;
// - lines become borders of the cells they run along;
// - pictures and other objects float over the cells as pictures.
class PagePlacement {
public:
    PagePlacement(const std::vector<ExportedObject>& objects, const SheetGrid& grid);

    const std::vector<PlacedCells>& cells() const { return cells_; }
    const std::vector<PlacedPicture>& pictures() const { return pictures_; }

private:
    void placeText(const ExportedObject& object);
    void placeBox(const ExportedObject& object);
    void shade(const CellRange& range, std::uint32_t fill);
    void placeLine(const ExportedObject& object);
    void placePicture(const ExportedObject& object);
    void addBorder(int row, int column, CellSide side, const CellBorder& border);
    void add(const CellRange& range, CellValue value, CellStyle style);

    const SheetGrid& grid_;
    CellOccupancy taken_;
    std::vector<PlacedCells> cells_;
    std::vector<PlacedPicture> pictures_;
};

} // namespace vl
