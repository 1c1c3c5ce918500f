#pragma once

#include "engine/output/export/PageExporter.h"

namespace vl {

// The PDF document of the pages.
class PdfExporter : public PageExporter {
public:
    QStringList write(TvlEMFPages& pages, const QString& target,
                      const ExportOptions& options) const override;
};

// A PNG picture per page, target/page-N.png, at the options' resolution.
class PngExporter : public PageExporter {
public:
    QStringList write(TvlEMFPages& pages, const QString& target,
                      const ExportOptions& options) const override;
};

// An SVG picture per page, target/page-N.svg, with text as text.
class SvgExporter : public PageExporter {
public:
    QStringList write(TvlEMFPages& pages, const QString& target,
                      const ExportOptions& options) const override;
};

} // namespace vl
