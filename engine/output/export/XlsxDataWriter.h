#pragma once

#include <vector>

namespace vl {

class TvlEMFPages;
class XlsxWorkbook;
struct ExportOptions;

// Writes the report's data table on one sheet: the column header's texts
// in bold on the first row, kept in view and filtered, then a row per
// output of a data band with typed cells.
void WriteXlsxDataSheet(XlsxWorkbook& book, TvlEMFPages& pages, const std::vector<int>& indexes,
                        const ExportOptions& options);

} // namespace vl
