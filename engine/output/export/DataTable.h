#pragma once

#include "engine/output/export/CellValue.h"

#include <string>
#include <vector>

namespace vl {

class TvlEMFPages;

// The report's data as one table: one row per output of a data band (master,
// detail and sub-detail data with the cross-tab cells they printed), under
// a header row of column names: the line of the first column header (or
// else data header, or else page header) output whose texts start where
// the columns do. Page headers and footers, titles, summaries, group
// headers and footers are left out. Columns come from the left edges of the data
// rows' text objects over all pages, so a column of values stays one column
// when its texts change width.
struct DataTable {
    std::vector<std::string> header;          // empty when the report has none
    std::vector<std::vector<CellValue>> rows; // each as wide as columnCount
    int columnCount = 0;
};

// Raises VlError when the pages do not know which band wrote their objects
// (files written before that was kept, pages edited after the build).
DataTable BuildDataTable(TvlEMFPages& pages, const std::vector<int>& pageIndexes);

} // namespace vl
