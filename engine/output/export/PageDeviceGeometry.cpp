/*
 * Maps a prepared page onto a 96-dpi device: the constructor fixes the paper size, the drawing
 * rectangle's corner and the horizontal and vertical scale from page pixels, and every box, frame
 * width, draw context and picture is derived from them. Pictures go through drawing, which sizes a
 * transparent image, zooms a painter so device coordinates fill it, and hands the painter to a
 * callback that draws the object or its ruled lines.
 */
#include "engine/output/export/PageDeviceGeometry.h"

#include "engine/model/TvlMemoView.h"
#include "engine/model/ViewState.h"
#include "engine/output/PageRendering.h"
#include "engine/output/PreparedPage.h"
#include "engine/script/Errors.h"
#include "engine/script/ScopedValue.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vl {

namespace {

constexpr int kDeviceDpi = 96;
constexpr double kPlacedLimit = 1 << 24;
constexpr int kMaxFrameWidth = 1 << 20;
// The most pixels one object's picture takes: a whole A4 page at twice the
// screen's resolution fits.
constexpr double kMaxPicturePixels = 4.0 * 1024 * 1024;
constexpr int kDotsPerMetreAt96 = 3780;

// Shrinks detail by the square root of the excess so the picture stays within kMaxPicturePixels: a
// 2048 x 2048 area at detail 2 needs four times the limit, so detail halves to 1.
double FittingDetail(QSize size, double detail) {
    const double pixels = static_cast<double>(size.width()) * size.height() * detail * detail;
    if (pixels <= kMaxPicturePixels) return detail;
    return detail * std::sqrt(kMaxPicturePixels / pixels);
}

} // namespace

PageDeviceGeometry::PageDeviceGeometry(PreparedPage& page) : page_(page) {
    const double scale = ScaleForResolution(kDeviceDpi);
    paper_ = PaperDeviceSize(page, scale).expandedTo(QSize(1, 1));
    const TvlRect area = PageDrawRect(page, scale);
    left_ = area.Left;
    top_ = area.Top;
    // as the page drawing scales its objects into that rectangle
    const PageMetrics& m = page.Metrics;
    // A page with no pixel width or height keeps scale 1 rather than dividing by zero.
    scaleX_ = m.PixelPaperWidth > 0 ? static_cast<double>(area.width()) / m.PixelPaperWidth : 1;
    scaleY_ = m.PixelPaperHeight > 0 ? static_cast<double>(area.height()) / m.PixelPaperHeight : 1;
}

TvlDrawContext PageDeviceGeometry::context(QPainter* canvas) const {
    TvlDrawContext context = TvlDrawContext::at(canvas);
    context.scaleX = scaleX_;
    context.scaleY = scaleY_;
    context.offsetX = left_;
    context.offsetY = top_;
    return context;
}

std::optional<QRect> PageDeviceGeometry::placedBox(const TvlView& view) const {
    const double edges[] = {left_ + view.Left * scaleX_, top_ + view.Top * scaleY_,
                            left_ + (static_cast<double>(view.Left) + view.Width) * scaleX_,
                            top_ + (static_cast<double>(view.Top) + view.Height) * scaleY_};
    // The negated test also rejects NaN edges, which fail every comparison.
    for (double edge : edges)
        if (!(std::fabs(edge) < kPlacedLimit)) return std::nullopt;
    return box(view);
}

QRect PageDeviceGeometry::box(const TvlView& view) const {
    // rounded as the object's own output geometry rounds
    const int left = ClampToInt(std::int64_t{Nearest(view.Left * scaleX_)} + left_);
    const int top = ClampToInt(std::int64_t{Nearest(view.Top * scaleY_)} + top_);
    const int right = Nearest((static_cast<double>(view.Left) + view.Width) * scaleX_ + left_);
    const int bottom = Nearest((static_cast<double>(view.Top) + view.Height) * scaleY_ + top_);
    return {left, top, ClampToInt(std::max<std::int64_t>(0, std::int64_t{right} - left)),
            ClampToInt(std::max<std::int64_t>(0, std::int64_t{bottom} - top))};
}

int PageDeviceGeometry::frameWidth(const TvlView& view) const {
    return std::clamp(Nearest(view.FrameWidth * scaleX_), 1, kMaxFrameWidth);
}

QRect PageDeviceGeometry::drawnArea(const TvlView& view) const {
    // a double frame reaches one and a half widths out, and lines of one
    // pixel take the pixel after their end
    const int margin = 2 + (3 * frameWidth(view) + 1) / 2;
    const QRect box = this->box(view);
    const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{box.x()} - margin);
    const std::int64_t top = std::max<std::int64_t>(0, std::int64_t{box.y()} - margin);
    const std::int64_t right =
        std::min<std::int64_t>(paper_.width(), std::int64_t{box.x()} + box.width() + margin);
    const std::int64_t bottom =
        std::min<std::int64_t>(paper_.height(), std::int64_t{box.y()} + box.height() + margin);
    if (right <= left || bottom <= top) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

void PageDeviceGeometry::draw(TvlView& view, QPainter& canvas) const {
    TvlViewState& state = view.viewState();
    // The object sees this page as its current one while it draws.
    const ScopedValue<TvlViewPage*> page(state.currentPage, page_.Page.get());
    // The destructor clears the view's canvas pointer even if Draw throws, so the view keeps no
    // pointer to this call's painter.
    struct CanvasReset {
        TvlView& view;
        ~CanvasReset() { view.Canvas = nullptr; }
    } reset{view};
    view.Draw(context(&canvas));
}

QImage PageDeviceGeometry::picture(TvlView& view, const QRect& area, double detail) const {
    return drawing(area, detail, [&](QPainter& painter) { draw(view, painter); });
}

// Paints only the underlines within the object's output geometry, restoring that geometry and
// clearing the canvas pointer before the painter goes away.
QImage PageDeviceGeometry::ruledLines(TvlMemoView& memo, const QRect& area, double detail) const {
    return drawing(area, detail, [&](QPainter& painter) {
        // the object's output geometry, as its drawing sets it up first
        memo.UseDrawContext(context(&painter));
        memo.ScaleForOutput();
        memo.PaintUnderlines();
        memo.RestoreGeometry();
        memo.Canvas = nullptr;
    });
}

QImage PageDeviceGeometry::drawing(const QRect& area, double detail,
                                   const std::function<void(QPainter&)>& draw) const {
    if (area.isEmpty()) return {};
    detail = FittingDetail(area.size(), detail);
    // Each side rounds up to at least one pixel: a 101 pixel side at detail 1.5 becomes 152.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(area.width() * detail))),
                       std::max(1, static_cast<int>(std::ceil(area.height() * detail))));
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    // A null image means the pixels could not be allocated, reported as an error rather than
    // drawing into nothing.
    if (picture.isNull())
        throw VlError("Not enough memory for a picture of " + std::to_string(pixels.width()) +
                      " x " + std::to_string(pixels.height()) + " pixels");
    picture.fill(Qt::transparent);
    // marked as 96 dpi, as spreadsheet programs size a picture by its
    // resolution before they scale it
    picture.setDotsPerMeterX(kDotsPerMetreAt96);
    picture.setDotsPerMeterY(kDotsPerMetreAt96);
    QPainter painter(&picture);
    // the page's own coordinates, zoomed: the object keeps the geometry
    // the page drawing rounds it to
    painter.scale(static_cast<double>(pixels.width()) / area.width(),
                  static_cast<double>(pixels.height()) / area.height());
    painter.translate(-area.topLeft());
    draw(painter);
    return picture;
}

} // namespace vl
