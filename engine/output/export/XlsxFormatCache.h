#pragma once

#include "engine/output/export/CellStyle.h"

#include <cstddef>
#include <map>

struct lxw_format;
struct lxw_workbook;

namespace vl {

// The workbook formats of the cell styles used so far: one format for each
// distinct style, however many cells show it. A long report repeats a few
// looks over and over; a format per cell would make tens of thousands, past
// what spreadsheet programs open.
class XlsxFormatCache {
public:
    explicit XlsxFormatCache(lxw_workbook* book) : book_(book) {}
    XlsxFormatCache(const XlsxFormatCache&) = delete;
    XlsxFormatCache& operator=(const XlsxFormatCache&) = delete;

    // The format of the style; nullptr for the default style. Raises
    // VlError when the workbook has no memory for another.
    lxw_format* formatOf(const CellStyle& style);
    // The number of formats made.
    std::size_t size() const { return formats_.size(); }

private:
    lxw_workbook* book_;
    std::map<CellStyle, lxw_format*> formats_;
};

} // namespace vl
