/*
 * Writes the selected prepared pages into one PDF, drawing each through DrawPageOnce at the
 * writer's resolution. Every page gets its own borderless page layout from its paper size and
 * orientation. The output goes through QSaveFile, so the target only changes when commit succeeds.
 * Any exception while drawing ends the painter and cancels the save before it is rethrown.
 */
#include "engine/output/PdfDocumentWriter.h"

#include "engine/output/PageRendering.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace vl {

namespace {

// The paper as a page layout without margins. Paper sizes are held as
// oriented; page sizes are named upright.
QPageLayout PageLayoutFor(const PreparedPage& page) {
    // Orientation 1 counts as landscape and everything else as portrait.
    const bool landscape = page.Orientation == 1;
    // Paper sizes are in tenths of a millimetre: 2100 x 2970 becomes 210 x 297 mm. Non-positive
    // sizes fall back to 210 x 297.
    QSizeF size(page.PaperWidth / 10.0, page.PaperHeight / 10.0);
    if (size.width() <= 0 || size.height() <= 0) size = QSizeF(210, 297);
    // The stored size is already oriented, so a landscape page is turned upright before
    // QPageLayout applies the orientation.
    if (landscape) size.transpose();
    return QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

void PdfDocumentWriter::write(TvlEMFPages& pages, const QString& path) const {
    if (pages.Count() == 0) throw VlError("The report has no pages to write");
    std::vector<int> order = PageIndexes;
    if (order.empty())
        for (int i = 0; i < pages.Count(); ++i)
            order.push_back(i);
    // Every index is checked before the file is opened, so a bad index leaves no output behind.
    for (int i : order)
        if (i < 0 || i >= pages.Count())
            throw VlError("The report has no page " + std::to_string(i + 1));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw VlError("Cannot write the file " + FromQt(path));
    QPdfWriter writer(&file);
    writer.setResolution(Resolution);
    writer.setCreator(Creator);
    writer.setTitle(Title);
    // The first page's layout is set before painter.begin, which starts that page. Later pages
    // change the layout before newPage.
    writer.setPageLayout(PageLayoutFor(pages.PageAt(order.front())));
    QPainter painter;
    if (!painter.begin(&writer)) throw VlError("Cannot write the file " + FromQt(path));
    const double scale = ScaleForResolution(Resolution);
    try {
        for (std::size_t k = 0; k < order.size(); ++k) {
            const PreparedPage& page = pages.PageAt(order[k]);
            if (k > 0) {
                writer.setPageLayout(PageLayoutFor(page));
                writer.newPage();
            }
            DrawPageOnce(pages, order[k], painter, PageDrawRect(page, scale));
        }
    } catch (...) {
        // Ending the painter first lets cancelWriting discard the partial file before the error is
        // rethrown.
        painter.end();
        file.cancelWriting();
        throw;
    }
    // Both the painter's end and the commit are checked, because either can fail after all pages
    // were drawn.
    if (!painter.end() || !file.commit()) throw VlError("Cannot write the file " + FromQt(path));
}

} // namespace vl
