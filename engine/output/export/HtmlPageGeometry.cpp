/*
 * Maps a prepared page's objects onto a 96 dpi pixel grid and renders single objects into
 * transparent images. The constructor computes the paper size, the offset of the drawing area and
 * a scale per axis once. box, frameWidth and drawnArea derive rectangles from these, and context
 * gives the engine's drawing the same scale and offset, so the HTML positions and the drawings
 * agree. picture and ruledLines both go through drawing, which maps the page area onto the image.
 */
#include "engine/output/export/HtmlPageGeometry.h"

#include "engine/model/TvlMemoView.h"
#include "engine/model/ViewState.h"
#include "engine/output/PageRendering.h"
#include "engine/output/PreparedPage.h"
#include "engine/script/Errors.h"
#include "engine/script/ScopedValue.h"

#include <QPainter>
#include <algorithm>

namespace vl {

namespace {

constexpr int kDeviceDpi = 96;

} // namespace

HtmlPageGeometry::HtmlPageGeometry(PreparedPage& page) : page_(page) {
    const double scale = ScaleForResolution(kDeviceDpi);
    // A page with no size still yields a valid 1x1 size.
    paper_ = PaperDeviceSize(page, scale).expandedTo(QSize(1, 1));
    const TvlRect area = PageDrawRect(page, scale);
    left_ = area.Left;
    top_ = area.Top;
    // as the page drawing scales its objects into that rectangle
    const PageMetrics& m = page.Metrics;
    // A zero pixel width or height in the page metrics leaves that axis at scale 1.
    scaleX_ = m.PixelPaperWidth > 0 ? static_cast<double>(area.width()) / m.PixelPaperWidth : 1;
    scaleY_ = m.PixelPaperHeight > 0 ? static_cast<double>(area.height()) / m.PixelPaperHeight : 1;
}

TvlDrawContext HtmlPageGeometry::context(QPainter* canvas) const {
    TvlDrawContext context = TvlDrawContext::at(canvas);
    context.scaleX = scaleX_;
    context.scaleY = scaleY_;
    context.offsetX = left_;
    context.offsetY = top_;
    return context;
}

QRect HtmlPageGeometry::box(const TvlView& view) const {
    // rounded as the object's own output geometry rounds
    const int left = Nearest(view.Left * scaleX_) + left_;
    const int top = Nearest(view.Top * scaleY_) + top_;
    const int right = Nearest((static_cast<double>(view.Left) + view.Width) * scaleX_ + left_);
    const int bottom = Nearest((static_cast<double>(view.Top) + view.Height) * scaleY_ + top_);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

int HtmlPageGeometry::frameWidth(const TvlView& view) const {
    // A frame width of zero still draws at least one pixel.
    return std::max(1, Nearest(view.FrameWidth * scaleX_));
}

QRect HtmlPageGeometry::drawnArea(const TvlView& view) const {
    // a double frame reaches one and a half widths out, and lines of one
    // pixel take the pixel after their end
    const int margin = 2 + (3 * frameWidth(view) + 1) / 2;
    const QRect box = this->box(view);
    const QRect area(box.x() - margin, box.y() - margin, box.width() + 2 * margin,
                     box.height() + 2 * margin);
    return area & QRect(QPoint(0, 0), paper_);
}

void HtmlPageGeometry::draw(TvlView& view, QPainter& canvas) const {
    TvlViewState& state = view.viewState();
    // ScopedValue sets the page for the object's drawing and restores it afterwards. CanvasReset
    // clears Canvas even when Draw throws.
    const ScopedValue<TvlViewPage*> page(state.currentPage, page_.Page.get());
    struct CanvasReset {
        TvlView& view;
        ~CanvasReset() { view.Canvas = nullptr; }
    } reset{view};
    view.Draw(context(&canvas));
}

QImage HtmlPageGeometry::picture(TvlView& view, const QRect& area, int zoom) const {
    return drawing(area, zoom, [&](QPainter& painter) { draw(view, painter); });
}

QImage HtmlPageGeometry::ruledLines(TvlMemoView& memo, const QRect& area, int zoom) const {
    return drawing(area, zoom, [&](QPainter& painter) {
        // the object's output geometry, as its drawing sets it up first
        memo.UseDrawContext(context(&painter));
        memo.ScaleForOutput();
        memo.PaintUnderlines();
        memo.RestoreGeometry();
        memo.Canvas = nullptr;
    });
}

QImage HtmlPageGeometry::drawing(const QRect& area, int zoom,
                                 const std::function<void(QPainter&)>& draw) const {
    if (area.isEmpty()) return {};
    // zoom multiplies the pixel size. Allocation failure shows up as a null image and is turned
    // into VlError.
    QImage picture(area.size() * zoom, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        throw VlError("Not enough memory for a picture of " + std::to_string(area.width()) + " x " +
                      std::to_string(area.height()) + " pixels");
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // the page's own coordinates, zoomed: the object keeps the geometry
    // the page drawing rounds it to
    painter.scale(zoom, zoom);
    painter.translate(-area.topLeft());
    draw(painter);
    return picture;
}

} // namespace vl
