#include "engine/output/export/ObjectPicture.h"

#include "engine/model/ModelContext.h"
#include "engine/model/TvlView.h"
#include "engine/model/ViewState.h"
#include "engine/output/OutputContext.h"
#include "engine/output/PageRendering.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/script/ScopedValue.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>

namespace vl {

namespace {

// The most pixels one object's picture takes: a whole A4 page at twice the
// screen's resolution fits.
constexpr double kMaxPicturePixels = 16.0 * 1024 * 1024;
constexpr int kDotsPerMetreAt96 = 3780;

double fittingDetail(QSize size, double detail) {
    const double pixels = static_cast<double>(size.width()) * size.height() * detail * detail;
    if (pixels <= kMaxPicturePixels) return detail;
    return detail * std::sqrt(kMaxPicturePixels / pixels);
}

void drawAlone(TvlEMFPages& pages, int pageIndex, TvlView& view, double scaleX, double scaleY,
               QImage& image) {
    QPainter painter(&image);
    PreparedPage& page = pages.PageAt(pageIndex);
    TvlViewState& views = pages.Engine().model().views();
    const ScopedValue<TvlViewPage*> current(views.currentPage, page.Page.get());
    TvlDrawContext context = TvlDrawContext::at(&painter);
    context.scaleX = scaleX;
    context.scaleY = scaleY;
    context.offsetX = -Nearest(view.Left * scaleX);
    context.offsetY = -Nearest(view.Top * scaleY);
    view.Draw(context);
    view.Canvas = nullptr;
}

} // namespace

ObjectPicture DrawObjectPicture(TvlEMFPages& pages, int pageIndex, TvlView& view, QSize size,
                                double detail) {
    if (view.Width <= 0 || view.Height <= 0 || size.isEmpty()) return {};
    detail = fittingDetail(size, detail);
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(size.width() * detail))),
                       std::max(1, static_cast<int>(std::ceil(size.height() * detail))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    // spreadsheet programs size a picture by its resolution
    image.setDotsPerMeterX(kDotsPerMetreAt96);
    image.setDotsPerMeterY(kDotsPerMetreAt96);
    drawAlone(pages, pageIndex, view, detail * size.width() / view.Width,
              detail * size.height() / view.Height, image);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", kPagePngQuality)) return {};
    return {buffer.data(), detail};
}

} // namespace vl
