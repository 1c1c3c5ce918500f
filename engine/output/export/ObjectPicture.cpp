/*
 * Draws one page object alone into a transparent picture of its drawn area and packs it as PNG
 * bytes, with its page position and scale.
 */
#include "engine/output/export/ObjectPicture.h"

#include "engine/output/PageRendering.h"
#include "engine/output/export/PageDeviceGeometry.h"

#include <QBuffer>
#include <QImage>

namespace vl {

ObjectPicture DrawObjectPicture(const PageDeviceGeometry& geometry, TvlView& view, QPoint from,
                                double detail) {
    QRect area = geometry.drawnArea(view);
    area.setLeft(std::max(area.left(), from.x()));
    area.setTop(std::max(area.top(), from.y()));
    if (area.isEmpty()) return {};
    const QImage image = geometry.picture(view, area, detail);
    if (image.isNull()) return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", kPagePngQuality)) return {};
    // Scale is picture pixels per device pixel: an area 100 pixels wide drawn 200 pixels wide
    // gives 2.
    return {buffer.data(), area.topLeft(), static_cast<double>(image.width()) / area.width()};
}

} // namespace vl
