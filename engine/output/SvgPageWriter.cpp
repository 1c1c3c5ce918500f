/*
 * Draws each prepared page into an in-memory SVG document at 96 dpi and hands the bytes to
 * WritePageFiles, which writes one file per selected page.
 */
#include "engine/output/SvgPageWriter.h"

#include "engine/output/PageFiles.h"
#include "engine/output/PageRendering.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "engine/script/Stream.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QSvgGenerator>

namespace vl {

namespace {

// Page pixels are of a 96-dpi screen, as the preview shows them at 100 %.
constexpr int kPageDpi = 96;

QByteArray pictureOf(TvlEMFPages& pages, int i, const QString& title) {
    const PreparedPage& page = pages.PageAt(i);
    const double scale = ScaleForResolution(kPageDpi);
    // Expanding to 1 × 1 keeps a page with a zero paper size a valid picture.
    const QSize size = PaperDeviceSize(page, scale).expandedTo(QSize(1, 1));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(kPageDpi);
    svg.setSize(size);
    // The view box uses the same units as the size, so one SVG unit is one page pixel.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.Count()));
    QPainter painter(&svg);
    // A white background is filled first, so transparent areas show as paper.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    DrawPageOnce(pages, i, painter, PageDrawRect(page, scale));
    painter.end();
    return buffer.data();
}

} // namespace

QStringList SvgPageWriter::write(TvlEMFPages& pages, const QString& dir,
                                 const std::function<bool()>& stopped,
                                 const std::vector<int>& indexes) const {
    // An empty store fails here, before any file is written.
    if (pages.Count() == 0) throw VlError("The report has no pages to write");
    return WritePageFiles(
        pages, dir, QStringLiteral("svg"), [&](int i) { return pictureOf(pages, i, Title); },
        stopped, indexes);
}

} // namespace vl
