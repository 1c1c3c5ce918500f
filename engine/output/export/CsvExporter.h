#pragma once

#include "engine/output/export/PageExporter.h"

namespace vl {

// Writes the report's data table (one row per data-band output under the
// column header's texts) as RFC 4180 CSV: fields quoted when they hold the
// separator, the quote or a line break, lines ended by CR LF. Numbers and
// dates are written invariantly (1234.5, 2026-12-11) unless the options ask
// for them as the report showed them.
class CsvExporter : public PageExporter {
public:
    QStringList write(TvlEMFPages& pages, const QString& target,
                      const ExportOptions& options) const override;
};

} // namespace vl
