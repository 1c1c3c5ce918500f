#pragma once

#include "engine/output/export/PageExporter.h"

namespace vl {

// Writes an Excel workbook (XLSX). In the layout mode every page's objects
// keep their places on a grid of cells (one sheet with a printed page per
// report page, or a sheet per page); in the data mode the sheet holds the
// report's data table. Numbers and dates the report formatted are written
// as numbers and dates with a matching number format, other texts as text.
class XlsxExporter : public PageExporter {
public:
    QStringList write(TvlEMFPages& pages, const QString& target,
                      const ExportOptions& options) const override;
};

} // namespace vl
