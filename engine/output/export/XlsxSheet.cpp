/*
 * Writes to one libxlsxwriter worksheet within the sheet's limits: cells outside them are dropped,
 * and sizes and ranges are clamped. Values go through putValue, which picks a number, a blank or a
 * text cell and takes its format from the shared format cache. Every library call passes through
 * CheckXlsx with a description of its step.
 */
#include "engine/output/export/XlsxSheet.h"

#include "engine/output/export/CellValue.h"
#include "engine/output/export/SheetText.h"
#include "engine/output/export/XlsxFormatCache.h"
#include "engine/output/export/XlsxWorkbook.h"

#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

namespace vl {

namespace {

// The widest column and the tallest row a sheet can have (255 characters,
// 409 points).
constexpr int kMaxColumnPixels = 1790;
constexpr int kMaxRowPixels = 545;

bool inSheet(int row, int column) {
    return row >= 0 && row < XlsxSheet::kMaxRows && column >= 0 && column < XlsxSheet::kMaxColumns;
}

// A number the sheet can store as one: sheets show no dates before 1900,
// and have no infinities.
bool storableNumber(const CellValue& value) {
    if (!std::isfinite(value.number)) return false;
    // A date with a negative serial number is written as its text instead.
    return value.kind != CellValue::Kind::DateTime || value.number >= 0;
}

} // namespace

void XlsxSheet::put(const CellRange& cells, const CellValue& value, const CellStyle& style) {
    if (!inSheet(cells.firstRow, cells.firstColumn)) return;
    // The last cell is pulled into the sheet and never lies before the first cell: a range ending
    // at row -5 shrinks to its first row.
    const int lastRow = std::clamp(cells.lastRow, cells.firstRow, kMaxRows - 1);
    const int lastColumn = std::clamp(cells.lastColumn, cells.firstColumn, kMaxColumns - 1);
    if (lastRow != cells.firstRow || lastColumn != cells.firstColumn) {
        // The merge writes an empty text into the first cell, so the value must be written after
        // it; the style's format covers the whole merged range.
        CheckXlsx(worksheet_merge_range(
                      sheet_, static_cast<lxw_row_t>(cells.firstRow),
                      static_cast<lxw_col_t>(cells.firstColumn), static_cast<lxw_row_t>(lastRow),
                      static_cast<lxw_col_t>(lastColumn), "", formats_.formatOf(style)),
                  "merging cells");
    }
    putValue(cells.firstRow, cells.firstColumn, value, style);
}

void XlsxSheet::putValue(int row, int column, const CellValue& value, const CellStyle& style) {
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(column);
    lxw_format* format = formats_.formatOf(style);
    if (value.kind == CellValue::Kind::Empty) {
        if (format) CheckXlsx(worksheet_write_blank(sheet_, r, c, format), "writing a cell");
        return;
    }
    // Storable numbers and dates go in as numbers with the style's format, so the sheet can
    // compute with them.
    if (value.kind != CellValue::Kind::Text && storableNumber(value)) {
        CheckXlsx(worksheet_write_number(sheet_, r, c, value.number, format), "writing a number");
        return;
    }
    if (value.kind != CellValue::Kind::Text) {
        // shown as the report showed it, without the number's format
        CellStyle plain = style;
        plain.numberFormat.clear();
        format = formats_.formatOf(plain);
    }
    // Every text passes through SheetText before it is written, so it is UTF-8, carries no
    // characters XML cannot hold and stays within the cell limit.
    const std::string text = SheetText(value.text);
    CheckXlsx(worksheet_write_string(sheet_, r, c, text.c_str(), format), "writing a text");
}

void XlsxSheet::putPicture(int row, int column, const QByteArray& png, QPoint offset,
                           double scale) {
    if (!inSheet(row, column) || png.isEmpty()) return;
    // Zero-initialised, so any option not set here keeps the library's default.
    lxw_image_options options{};
    options.x_offset = offset.x();
    options.y_offset = offset.y();
    options.x_scale = scale;
    options.y_scale = scale;
    CheckXlsx(worksheet_insert_image_buffer_opt(
                  sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                  reinterpret_cast<const unsigned char*>(png.constData()),
                  static_cast<std::size_t>(png.size()), &options),
              "placing a picture");
}

void XlsxSheet::setColumnWidth(int column, int pixels) {
    if (!inSheet(0, column)) return;
    const auto c = static_cast<lxw_col_t>(column);
    // Widths run from 1 to 1790 pixels: 0 becomes 1, and 5000 becomes 1790.
    CheckXlsx(worksheet_set_column_pixels(
                  sheet_, c, c, static_cast<std::uint32_t>(std::clamp(pixels, 1, kMaxColumnPixels)),
                  nullptr),
              "setting a column's width");
}

void XlsxSheet::setRowHeight(int row, int pixels) {
    if (!inSheet(row, 0)) return;
    // Heights run from 1 to 545 pixels.
    CheckXlsx(worksheet_set_row_pixels(
                  sheet_, static_cast<lxw_row_t>(row),
                  static_cast<std::uint32_t>(std::clamp(pixels, 1, kMaxRowPixels)), nullptr),
              "setting a row's height");
}

void XlsxSheet::setPageBreaks(const std::vector<int>& rows) {
    // the list ends at a zero, and a sheet holds no more breaks than this
    std::vector<lxw_row_t> breaks;
    for (int row : rows) {
        if (breaks.size() == LXW_BREAKS_MAX) break;
        // Row 0, rows past the sheet and rows not below the last kept break are skipped:
        // 0,30,30,25,60 keeps 30 and 60.
        if (row > 0 && row < kMaxRows &&
            (breaks.empty() || breaks.back() < static_cast<lxw_row_t>(row)))
            breaks.push_back(static_cast<lxw_row_t>(row));
    }
    if (breaks.empty()) return;
    breaks.push_back(0);
    CheckXlsx(worksheet_set_h_pagebreaks(sheet_, breaks.data()), "setting page breaks");
}

void XlsxSheet::printOnPaper(int paperCode, bool landscape) {
    constexpr int kLastSharedPaperCode = 41;
    // Codes outside 1 to 41 leave the sheet's default paper.
    if (paperCode > 0 && paperCode <= kLastSharedPaperCode)
        worksheet_set_paper(sheet_, static_cast<std::uint8_t>(paperCode));
    if (landscape)
        worksheet_set_landscape(sheet_);
    else
        worksheet_set_portrait(sheet_);
    // The sheet fits one page wide, and a height of 0 sets no limit on the number of pages down.
    worksheet_fit_to_pages(sheet_, 1, 0);
}

void XlsxSheet::filterTable(int lastRow, int lastColumn) {
    if (lastColumn < 0) return;
    // The filter always starts at the top left cell, with row 0 as the header, and its far corner
    // is clamped into the sheet.
    const int row = std::clamp(lastRow, 0, kMaxRows - 1);
    const int column = std::min(lastColumn, kMaxColumns - 1);
    CheckXlsx(worksheet_autofilter(sheet_, 0, 0, static_cast<lxw_row_t>(row),
                                   static_cast<lxw_col_t>(column)),
              "setting a filter");
    // Freezing one row keeps row 0 in view while scrolling.
    worksheet_freeze_panes(sheet_, 1, 0);
}

} // namespace vl
