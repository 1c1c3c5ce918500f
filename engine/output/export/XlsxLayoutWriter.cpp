/*
 * Writes pages as a grid of cells. write picks either one sheet for all pages or a sheet per page.
 * Either way, a page's objects give the edges of its rows, and the columns come from the edges of
 * the pages that share the sheet. PagePlacement maps the objects to cells and pictures, and
 * writePage writes them with the row heights. Column widths and print settings follow once a
 * sheet's pages are written.
 */
#include "engine/output/export/XlsxLayoutWriter.h"

#include "engine/output/TvlEMFPages.h"
#include "engine/output/export/ExportedPage.h"
#include "engine/output/export/ObjectPicture.h"
#include "engine/output/export/PageExporter.h"
#include "engine/output/export/PagePlacement.h"
#include "engine/output/export/XlsxSheet.h"
#include "engine/output/export/XlsxWorkbook.h"

#include <map>

namespace vl {

namespace {

// Pictures are drawn at twice their size, crisp when the sheet is zoomed
// or printed.
constexpr double kPictureDetail = 2;

GridAxis axisOf(std::vector<int> edges, int maxCells) {
    return GridAxis(std::move(edges), SheetGrid::kEdgeTolerance, maxCells);
}

// AddGridEdges fills both lists; the row edges are dropped here, because writePage builds the rows
// of each page itself.
void addColumnEdges(const ExportedPage& page, std::vector<int>& columns) {
    std::vector<int> rows;
    for (const ExportedObject& object : page.objects())
        AddGridEdges(object, columns, rows);
}

void setColumnWidths(XlsxSheet& sheet, const GridAxis& columns) {
    for (int column = 0; column < columns.cellCount(); ++column)
        sheet.setColumnWidth(column, columns.size(column));
}

// "Page 3", and "Page 3 (2)" for a page exported a second time.
std::string sheetName(int index, std::map<int, int>& uses) {
    // Counts are kept per page index, so the third export of index 2 is named "Page 3 (3)".
    const int use = ++uses[index];
    std::string name = "Page " + std::to_string(index + 1);
    return use == 1 ? name : name + " (" + std::to_string(use) + ")";
}

} // namespace

void XlsxLayoutWriter::write(const std::vector<int>& indexes) {
    if (options_.sheetPerPage)
        writeSheetPerPage(indexes);
    else
        writeOneSheet(indexes);
    // a workbook holds a sheet at least, also when stopped before the first page
    if (book_.sheetCount() == 0) book_.addSheet("Report");
}

bool XlsxLayoutWriter::stopped() const {
    return options_.stopped && options_.stopped();
}

GridAxis XlsxLayoutWriter::columnsOf(const std::vector<int>& indexes) {
    std::vector<int> edges;
    for (int index : indexes)
        addColumnEdges(ExportedPage(pages_, index), edges);
    // The columns are capped at the sheet's limit, and edges beyond it get no cell.
    return axisOf(std::move(edges), XlsxSheet::kMaxColumns);
}

void XlsxLayoutWriter::writeOneSheet(const std::vector<int>& indexes) {
    // the pages share the sheet's columns, so the grid's columns come from
    // the edges of every page
    const GridAxis columns = columnsOf(indexes);
    XlsxSheet sheet(book_.addSheet("Report"), book_.formats());
    std::vector<int> breaks;
    int row = 0;
    for (int index : indexes) {
        if (stopped()) break;
        // A page break goes before every page but the first. Pages taking 30 and 12 rows put the
        // second page at row 30 with a break there, and a third page at row 42.
        if (row > 0) breaks.push_back(row);
        const ExportedPage page(pages_, index);
        row += writePage(sheet, page, columns, row);
    }
    setColumnWidths(sheet, columns);
    sheet.setPageBreaks(breaks);
    // The whole sheet prints on the paper of the first exported page, with an orientation of 1
    // taken as landscape.
    const PreparedPage& first = pages_.PageAt(indexes.front());
    sheet.printOnPaper(first.PaperSize, first.Orientation == 1);
}

void XlsxLayoutWriter::writeSheetPerPage(const std::vector<int>& indexes) {
    std::map<int, int> uses;
    for (int index : indexes) {
        if (stopped()) break;
        const ExportedPage page(pages_, index);
        std::vector<int> edges;
        addColumnEdges(page, edges);
        const GridAxis columns = axisOf(std::move(edges), XlsxSheet::kMaxColumns);
        XlsxSheet sheet(book_.addSheet(sheetName(index, uses)), book_.formats());
        writePage(sheet, page, columns, 0);
        setColumnWidths(sheet, columns);
        const PreparedPage& paper = pages_.PageAt(index);
        sheet.printOnPaper(paper.PaperSize, paper.Orientation == 1);
    }
}

int XlsxLayoutWriter::writePage(XlsxSheet& sheet, const ExportedPage& page, const GridAxis& columns,
                                int firstRow) {
    std::vector<int> ignored, edges;
    for (const ExportedObject& object : page.objects())
        AddGridEdges(object, ignored, edges);
    // Rows are capped at what is left of the sheet below firstRow, so a late page cannot pass the
    // sheet's last row; with no rows left, the page gets none.
    const GridAxis rows = axisOf(std::move(edges), XlsxSheet::kMaxRows - firstRow);
    const SheetGrid grid(columns, rows);
    const PagePlacement placement(page.objects(), grid);
    for (const PlacedCells& placed : placement.cells()) {
        CellRange cells = placed.cells;
        // Placement counts rows from the page's top, so they move down to where the page starts on
        // the sheet.
        cells.firstRow += firstRow;
        cells.lastRow += firstRow;
        sheet.put(cells, placed.value, placed.style);
    }
    writePictures(sheet, page, placement, firstRow);
    // Each row of the page gets the pixel height of its cell on the grid.
    for (int row = 0; row < rows.cellCount(); ++row)
        sheet.setRowHeight(firstRow + row, rows.size(row));
    return rows.cellCount();
}

void XlsxLayoutWriter::writePictures(XlsxSheet& sheet, const ExportedPage& page,
                                     const PagePlacement& placement, int firstRow) {
    for (const PlacedPicture& placed : placement.pictures()) {
        const ExportedObject& object = *placed.object;
        // the picture starts in the object's first cell, its frame lines
        // reaching as far out as that cell and the grid allow
        const QPoint cellStart = object.rect.topLeft() - placed.offset;
        const ObjectPicture picture =
            DrawObjectPicture(page.geometry(), *object.view, cellStart, kPictureDetail);
        // The picture's offset is measured from cellStart. It is drawn at kPictureDetail and shown
        // at the inverse of its scale, so a scale of 2 shows at 0.5.
        sheet.putPicture(firstRow + placed.row, placed.column, picture.png, picture.at - cellStart,
                         1 / picture.scale);
    }
}

} // namespace vl
