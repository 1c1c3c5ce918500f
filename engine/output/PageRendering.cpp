/*
 * Maps prepared pages from page pixels to device pixels and draws them into images, PDF pages or
 * printer canvases. Rectangles are computed in doubles and 64-bit sums and brought back through
 * Nearest and ClampToInt, so damaged metrics saturate instead of overflowing. DrawPageOnce is the
 * one drawing path here; it restores the page's Shown flag afterwards. RenderPageImage checks the
 * pixel budget before it allocates, and SavePageImages feeds its PNG bytes through WritePageFiles.
 */
#include "engine/output/PageRendering.h"

#include "engine/model/ModelContext.h"
#include "engine/model/TvlView.h"
#include "engine/output/OutputContext.h"
#include "engine/output/PageFiles.h"
#include "engine/output/PageMetrics.h"
#include "engine/output/PageUnits.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "engine/script/ScriptContext.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>

namespace vl {

double ScaleForResolution(double dotsPerInch) {
    // At a resolution equal to kPagePixelsPerInch the scale is 1.
    return dotsPerInch / kPagePixelsPerInch;
}

QSize PaperDeviceSize(const PreparedPage& page, double scale) {
    const PageMetrics& m = page.Metrics;
    return {Nearest(m.PixelPaperWidth * scale), Nearest(m.PixelPaperHeight * scale)};
}

TvlRect PageDrawRect(const PreparedPage& page, double scale) {
    return PageDrawRect(page, scale, scale);
}

TvlRect PageDrawRect(const PreparedPage& page, double scaleX, double scaleY) {
    const PageMetrics& m = page.Metrics;
    // With paper coordinates the rectangle starts at the paper corner and covers the whole scaled
    // paper.
    if (page.PaperCoordinates)
        return {0, 0, Nearest(m.PixelPaperWidth * scaleX), Nearest(m.PixelPaperHeight * scaleY)};
    // in doubles and 64 bits: a damaged file's margins can be any number
    const double width =
        static_cast<double>(m.PixelPrintWidth) - page.LeftMargin - page.RightMargin;
    const double height =
        static_cast<double>(m.PixelPrintHeight) - page.TopMargin - page.BottomMargin;
    const int left = Nearest((static_cast<double>(m.PixelOffsetX) + page.LeftMargin) * scaleX);
    const int top = Nearest((static_cast<double>(m.PixelOffsetY) + page.TopMargin) * scaleY);
    // Width and height are rounded on their own and then added to the rounded corner, so the drawn
    // size does not depend on where the page sits.
    return {left, top, ClampToInt(std::int64_t{left} + Nearest(width * scaleX)),
            ClampToInt(std::int64_t{top} + Nearest(height * scaleY))};
}

namespace {

int scaledMargin(int margin, int device, int pixels) {
    // Rescales a margin by the device-to-pixel ratio: margin 50, device 4800 and pixels 800 give
    // 300. A zero pixel size yields 0 instead of dividing by zero.
    return pixels == 0 ? 0 : Nearest(static_cast<double>(margin) * device / pixels);
}

} // namespace

TvlRect PrinterPageRect(const PreparedPage& page, const PageMetrics& device, int dpiX, int dpiY) {
    if (SamePixelGeometry(page.Metrics, device)) {
        // Laid out for this printer: the page fills its printable area.
        const PageMetrics& m = device;
        // The negative device offsets put the origin at the paper corner, because printer
        // coordinates start at the printable area.
        if (page.PaperCoordinates)
            return {-m.DeviceOffsetX, -m.DeviceOffsetY, m.DevicePaperWidth - m.DeviceOffsetX,
                    m.DevicePaperHeight - m.DeviceOffsetY};
        return {
            scaledMargin(page.LeftMargin, m.DevicePrintWidth, m.PixelPrintWidth),
            scaledMargin(page.TopMargin, m.DevicePrintHeight, m.PixelPrintHeight),
            ClampToInt(std::int64_t{m.DevicePrintWidth} -
                       scaledMargin(page.RightMargin, m.DevicePrintWidth, m.PixelPrintWidth)),
            ClampToInt(std::int64_t{m.DevicePrintHeight} -
                       scaledMargin(page.BottomMargin, m.DevicePrintHeight, m.PixelPrintHeight))};
    }
    // Without a usable resolution there is no scale, so the rectangle is empty.
    if (dpiX <= 0 || dpiY <= 0) return {};
    // Laid out for another geometry: the page keeps its place on the sheet.
    TvlRect r = PageDrawRect(page, ScaleForResolution(dpiX), ScaleForResolution(dpiY));
    const auto shifted = [](int edge, int offset) {
        return ClampToInt(std::int64_t{edge} - offset);
    };
    // Subtracting the device offsets turns sheet coordinates into coordinates from the printable
    // area's corner.
    return {shifted(r.Left, device.DeviceOffsetX), shifted(r.Top, device.DeviceOffsetY),
            shifted(r.Right, device.DeviceOffsetX), shifted(r.Bottom, device.DeviceOffsetY)};
}

void DrawPageOnce(TvlEMFPages& pages, int i, QPainter& painter, const TvlRect& rect) {
    PreparedPage& page = pages.PageAt(i);
    const bool wasShown = page.Shown;
    // Puts Shown back and, for a page that was not being shown before, calls DrawPage with no
    // painter to release its live objects. It runs on both the normal and the exception path.
    auto release = [&] {
        page.Shown = wasShown;
        if (!wasShown) pages.DrawPage(i, nullptr, {});
    };
    page.Shown = true;
    try {
        pages.DrawPage(i, &painter, rect);
    } catch (...) {
        release();
        throw;
    }
    release();
}

void RequirePagePixels(const PreparedPage& page, int i, double scale, std::int64_t budget) {
    // in doubles: a damaged paper size may not fit an int once scaled
    const double width = std::max(1.0, page.Metrics.PixelPaperWidth * scale);
    const double height = std::max(1.0, page.Metrics.PixelPaperHeight * scale);
    if (budget <= 0 || width * height <= static_cast<double>(budget)) return;
    const auto text = [](double n) { return std::to_string(static_cast<long long>(n + 0.5)); };
    throw VlError("page " + std::to_string(i + 1) + " would be " + text(width) + " x " +
                  text(height) + " pixels, more than the " + text(static_cast<double>(budget)) +
                  " pixels one page image may take; choose a lower resolution");
}

QImage RenderPageImage(TvlEMFPages& pages, int i, double dotsPerInch) {
    const double scale = ScaleForResolution(dotsPerInch);
    const PreparedPage& page = pages.PageAt(i);
    RequirePagePixels(page, i, scale, pages.Engine().model().script().limits().pagePixels);
    // A size rounding to zero still gets a one-pixel image.
    const QSize size = PaperDeviceSize(page, scale).expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    // A null QImage here means the allocation failed.
    if (image.isNull())
        throw VlError("not enough memory for page " + std::to_string(i + 1) + " as an image of " +
                      std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                      " pixels");
    image.fill(Qt::white);
    // Stores the resolution in the image so viewers see it: 300 dpi gives 300 / 0.0254 = 11811.02,
    // rounded to 11811.
    const int dotsPerMetre = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    DrawPageOnce(pages, i, painter, PageDrawRect(page, scale));
    return image;
}

QStringList SavePageImages(TvlEMFPages& pages, const QString& dir, double dotsPerInch,
                           const std::function<bool()>& stopped, const std::vector<int>& indexes) {
    // Each page is encoded into memory first, so a failed render or encode throws before its file
    // is touched and stops the remaining pages.
    const auto png = [&](int i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!RenderPageImage(pages, i, dotsPerInch).save(&buffer, "PNG", kPagePngQuality))
            throw VlError("Cannot make the picture of page " + std::to_string(i + 1));
        return bytes;
    };
    return WritePageFiles(pages, dir, QStringLiteral("png"), png, stopped, indexes);
}

} // namespace vl
