#pragma once

#include "engine/output/export/PageExporter.h"

namespace vl {

// Writes the pages as one self-contained HTML5 file in UTF-8: pictures are
// embedded as data URIs, so the file can be mailed or moved alone. Each
// page is a white block of its paper's size on a grey ground, as the
// preview shows them, and a browser prints one page per sheet of the
// page's paper. With options.htmlFlow the objects follow one another
// without pages and positioning, as e-mail bodies need. A stop before a
// page leaves the target as it was and returns no path.
class HtmlExporter : public PageExporter {
public:
    QStringList write(TvlEMFPages& pages, const QString& target,
                      const ExportOptions& options) const override;
};

} // namespace vl
