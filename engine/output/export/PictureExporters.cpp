/*
 * Connects three picture formats to their writers: each exporter copies the title where the format
 * keeps one, resolves the pages with PagesToExport, and returns the paths written.
 */
#include "engine/output/export/PictureExporters.h"

#include "engine/output/PageRendering.h"
#include "engine/output/PdfDocumentWriter.h"
#include "engine/output/SvgPageWriter.h"

namespace vl {

QStringList PdfExporter::write(TvlEMFPages& pages, const QString& target,
                               const ExportOptions& options) const {
    PdfDocumentWriter writer;
    writer.Title = options.title;
    writer.PageIndexes = PagesToExport(pages, options);
    writer.write(pages, target);
    // The whole document goes to target, which is the only path returned.
    return {target};
}

QStringList PngExporter::write(TvlEMFPages& pages, const QString& target,
                               const ExportOptions& options) const {
    return SavePageImages(pages, target, options.dotsPerInch, options.stopped,
                          PagesToExport(pages, options));
}

QStringList SvgExporter::write(TvlEMFPages& pages, const QString& target,
                               const ExportOptions& options) const {
    SvgPageWriter writer;
    writer.Title = options.title;
    return writer.write(pages, target, options.stopped, PagesToExport(pages, options));
}

} // namespace vl
