#pragma once

#include "engine/model/DrawContext.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QPainter;

namespace vl {

struct PreparedPage;
class TvlMemoView;
class TvlView;

// A prepared page as a 96-dpi device shows it, the way the preview at
// 100 % and the page images draw it: page pixels are scaled to the paper's
// size at 96 dpi (and into the printable area when the page uses margins).
// Every exporter takes its geometry from here, so that an object lands
// where the page images draw it.
class PageDeviceGeometry {
public:
    explicit PageDeviceGeometry(PreparedPage& page);

    // The paper in device pixels.
    QSize paper() const { return paper_; }
    // The drawing of the page's objects onto canvas at the device's scale.
    TvlDrawContext context(QPainter* canvas) const;
    // Where the object's fill goes, in device pixels; its frame lines are
    // centred on the edges of this box. Nothing for an object whose edges
    // land beyond 2^24 pixels: a damaged file's paper can scale objects out
    // of every range, and no page shows them.
    std::optional<QRect> placedBox(const TvlView& view) const;
    // The same of an object known to be placed.
    QRect box(const TvlView& view) const;
    // The width the object's frame lines are drawn with, in device pixels
    // (at most 2^20).
    int frameWidth(const TvlView& view) const;
    // The box with room for the frame lines around it, cut to the paper:
    // what a picture of the object has to cover.
    QRect drawnArea(const TvlView& view) const;
    // Draws the object onto canvas as the page drawing would, the page
    // being the one its objects see.
    void draw(TvlView& view, QPainter& canvas) const;
    // The object drawn alone onto a transparent picture of area (device
    // pixels) at detail times the device's resolution, crisp when zoomed or
    // printed; less detailed when that would take more than 4 million
    // pixels; a null image for an empty area.
    QImage picture(TvlView& view, const QRect& area, double detail = 2) const;
    // The same of the ruled lines a text object draws under its text lines,
    // without anything else of the object.
    QImage ruledLines(TvlMemoView& memo, const QRect& area, double detail = 2) const;

private:
    QImage drawing(const QRect& area, double detail,
                   const std::function<void(QPainter&)>& draw) const;

    PreparedPage& page_;
    QSize paper_;
    int left_, top_;
    double scaleX_, scaleY_;
};

} // namespace vl
