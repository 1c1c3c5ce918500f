#pragma once

#include <vector>

namespace vl {

class ExportedPage;
class GridAxis;
class PagePlacement;
class TvlEMFPages;
class XlsxSheet;
class XlsxWorkbook;
struct ExportOptions;

// Writes pages as they look: each page's objects on a grid of cells made
// from their edges, texts as typed values with their fonts, frames, fills
// and alignment, pictures over the cells. One sheet holds the pages one
// below the other, a printed page each, or each page has a sheet of its
// own. Beyond the sheet's last row or column, cells are left out.
class XlsxLayoutWriter {
public:
    XlsxLayoutWriter(XlsxWorkbook& book, TvlEMFPages& pages, const ExportOptions& options)
        : book_(book), pages_(pages), options_(options) {}

    void write(const std::vector<int>& indexes);

private:
    void writeOneSheet(const std::vector<int>& indexes);
    void writeSheetPerPage(const std::vector<int>& indexes);
    // Writes the page from row firstRow on; returns the number of rows it
    // took.
    int writePage(XlsxSheet& sheet, const ExportedPage& page, const GridAxis& columns,
                  int firstRow);
    void writePictures(XlsxSheet& sheet, const ExportedPage& page, const PagePlacement& placement,
                       int firstRow);
    GridAxis columnsOf(const std::vector<int>& indexes);
    bool stopped() const;

    XlsxWorkbook& book_;
    TvlEMFPages& pages_;
    const ExportOptions& options_;
};

} // namespace vl
