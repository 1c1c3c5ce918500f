/*
 * Writes the data table onto one sheet. WriteXlsxDataSheet builds the table, and DataSheet writes
 * the optional bold header, then rows until the sheet is full or the export is stopped, keeping
 * the widest text seen in each column. finish must come last, because it sets the column widths
 * from those texts and puts the filter over the rows written.
 */
#include "engine/output/export/XlsxDataWriter.h"

#include "engine/output/export/DataTable.h"
#include "engine/output/export/PageExporter.h"
#include "engine/output/export/SheetText.h"
#include "engine/output/export/XlsxSheet.h"
#include "engine/output/export/XlsxWorkbook.h"
#include "engine/script/EngineText.h"

#include <algorithm>

namespace vl {

namespace {

// Column widths from the longest text of a column, within sensible bounds
// (a sheet program cannot fit columns on its own when it opens a file).
constexpr int kPixelsPerCharacter = 7;
constexpr int kColumnPadding = 12;
constexpr int kMinColumnPixels = 48;
constexpr int kMaxColumnPixels = 400;
constexpr int kPixelsPerLine = 20;

// The characters of a text's longest line, and its number of lines.
std::pair<int, int> extentOf(const std::string& text) {
    // Empty text counts as one line of length zero, and a trailing line feed adds an empty line:
    // "ab\ncde" gives 3 and 2, and "a\n" gives 1 and 2.
    int longest = 0, lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        longest =
            std::max(longest, text::Length(std::string_view(text).substr(start, end - start)));
        ++lines;
        start = end + 1;
    }
    return {longest, lines};
}

class DataSheet {
public:
    // Columns are capped at the sheet's limit, and widths_ holds one entry per kept column.
    DataSheet(XlsxWorkbook& book, int columns)
        : sheet_(book.addSheet("Report"), book.formats()),
          columns_(std::min(columns, XlsxSheet::kMaxColumns)),
          widths_(static_cast<std::size_t>(std::max(columns_, 0)), 0) {}

    int columns() const { return columns_; }
    int rows() const { return row_; }
    bool full() const { return row_ >= XlsxSheet::kMaxRows; }

    void addHeader(const std::vector<std::string>& header) {
        CellStyle bold;
        bold.bold = true;
        for (int c = 0; c < columns_ && c < static_cast<int>(header.size()); ++c)
            put(c, CellValue{CellValue::Kind::Text, header[static_cast<std::size_t>(c)], 0, {}},
                bold);
        ++row_;
    }

    // A text of several lines wraps at its line breaks, in a row as high as
    // its lines.
    void addRow(const std::vector<CellValue>& cells) {
        int lines = 1;
        for (int c = 0; c < columns_ && c < static_cast<int>(cells.size()); ++c) {
            const CellValue& value = cells[static_cast<std::size_t>(c)];
            CellStyle style;
            if (value.kind == CellValue::Kind::Number || value.kind == CellValue::Kind::DateTime)
                style.numberFormat = SheetText(value.numberFormat);
            style.wrap = value.text.find('\n') != std::string::npos;
            lines = std::max(lines, put(c, value, style));
        }
        // Rows of one line keep the sheet's default height; a text of three lines gives 60 pixels.
        if (lines > 1) sheet_.setRowHeight(row_, lines * kPixelsPerLine);
        ++row_;
    }

    void finish(bool filtered) {
        for (int c = 0; c < columns_; ++c)
            sheet_.setColumnWidth(c, std::clamp(widths_[static_cast<std::size_t>(c)],
                                                kMinColumnPixels, kMaxColumnPixels));
        // The filter and the frozen header need a header row, and the filter spans row 0 through
        // the last row written, over every kept column.
        if (filtered && row_ > 0) sheet_.filterTable(row_ - 1, columns_ - 1);
    }

private:
    // Returns the text's number of lines.
    int put(int column, const CellValue& value, const CellStyle& style) {
        sheet_.put({row_, column, row_, column}, value, style);
        const auto [longest, lines] = extentOf(value.text);
        // A text of 10 characters asks for 82 pixels; one of 3 characters asks for 33, which
        // finish raises to 48.
        const int characters = std::min(longest, kMaxColumnPixels);
        int& width = widths_[static_cast<std::size_t>(column)];
        width = std::max(width, characters * kPixelsPerCharacter + kColumnPadding);
        return lines;
    }

    XlsxSheet sheet_;
    int columns_;
    std::vector<int> widths_;
    int row_ = 0;
};

} // namespace

void WriteXlsxDataSheet(XlsxWorkbook& book, TvlEMFPages& pages, const std::vector<int>& indexes,
                        const ExportOptions& options) {
    const DataTable table = BuildDataTable(pages, indexes);
    DataSheet sheet(book, table.columnCount);
    // Without header texts, or with no column, no header row is written and finish sets no filter.
    const bool header = !table.header.empty() && sheet.columns() > 0;
    if (header) sheet.addHeader(table.header);
    for (const auto& row : table.rows) {
        // Checked before each row, so a stop keeps the rows written so far and still sets the
        // widths and the filter.
        if (sheet.full() || (options.stopped && options.stopped())) break;
        sheet.addRow(row);
    }
    sheet.finish(header);
}

} // namespace vl
