#pragma once

#include "engine/output/export/CellStyle.h"
#include "engine/output/export/SheetGrid.h"

#include <QByteArray>
#include <QPoint>
#include <vector>

struct lxw_worksheet;

namespace vl {

class XlsxFormatCache;
struct CellValue;

// One sheet of a workbook being written: typed values in styled cells and
// merged ranges, pictures, sizes of rows and columns, page breaks. Every
// call raises VlError when the library refuses it.
class XlsxSheet {
public:
    // Excel's limits.
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    XlsxSheet(lxw_worksheet* sheet, XlsxFormatCache& formats) : sheet_(sheet), formats_(formats) {}

    // The value in the first cell of the range, the others merged with it;
    // an empty value leaves a blank cell that shows the style, or nothing
    // when the style is the default one.
    void put(const CellRange& cells, const CellValue& value, const CellStyle& style);
    // A PNG picture with its top left corner offset pixels into the cell,
    // shown at scale times its pixel size.
    void putPicture(int row, int column, const QByteArray& png, QPoint offset, double scale);
    void setColumnWidth(int column, int pixels);
    void setRowHeight(int row, int pixels);
    // New printed pages start at these rows (zero-based, ascending).
    void setPageBreaks(const std::vector<int>& rows);
    // Prints the sheet as the report's pages: their paper (a paper code of
    // the printer's table, which spreadsheets share; 0 for their default)
    // and orientation, the columns fitted to the paper's width.
    void printOnPaper(int paperCode, bool landscape);
    // A filter on the header row over the table below it, and the header
    // row kept in view.
    void filterTable(int lastRow, int lastColumn);

private:
    void putValue(int row, int column, const CellValue& value, const CellStyle& style);

    lxw_worksheet* sheet_;
    XlsxFormatCache& formats_;
};

} // namespace vl
