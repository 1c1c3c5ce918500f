#pragma once

#include <QByteArray>
#include <QPoint>

namespace vl {

class PageDeviceGeometry;
class TvlView;

// An object of a page drawn alone as a PNG picture with a transparent
// background, frame lines included.
struct ObjectPicture {
    QByteArray png;   // empty when there is nothing to draw
    QPoint at;        // where its top-left corner lies on the page, in device pixels
    double scale = 1; // picture pixels per device pixel
};

// Draws the view as the page does, from no further left or up than from,
// at detail times the device's resolution or less when that would take too
// many pixels.
ObjectPicture DrawObjectPicture(const PageDeviceGeometry& geometry, TvlView& view, QPoint from,
                                double detail);

} // namespace vl
