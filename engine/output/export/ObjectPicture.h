#pragma once

#include <QByteArray>
#include <QSize>

namespace vl {

class TvlEMFPages;
class TvlView;

// An object of a page drawn alone as a PNG picture with a transparent
// background, marked as 96 dpi.
struct ObjectPicture {
    QByteArray png;   // empty when there is nothing to draw
    double scale = 1; // picture pixels per pixel of the size asked for
};

// Draws the view (of page pageIndex, whose objects are loaded) to fill a
// picture of size times detail pixels, or fewer when that would be too
// many.
ObjectPicture DrawObjectPicture(TvlEMFPages& pages, int pageIndex, TvlView& view, QSize size,
                                double detail);

} // namespace vl
