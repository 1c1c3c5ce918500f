/*
 * Maps a page object's frame, fill and text properties onto a spreadsheet cell style. CellStyleOf
 * takes the frame sides through BorderOf, which turns pen width and style into the nearest border
 * line. It then takes the fill colour and, for memo views, the font, alignment, wrapping and
 * reading direction. Number and date values also carry their number format. Colours go through
 * RgbOf, where a fully transparent colour becomes no colour, and black is left unset to mean
 * automatic.
 */
#include "engine/output/export/CellStyle.h"

#include "engine/model/TvlMemoView.h"
#include "engine/output/export/CellValue.h"
#include "engine/output/export/SheetText.h"

namespace vl {

namespace {

// Pens of two pixels and more look like the medium lines of a sheet.
bool wide(float width) {
    return width >= 2;
}

// Widths step up by whole pixels: below 1 gives hair, below 2 thin, below 3 medium, and 3 or more
// thick. A width of 2.5 gives Medium.
BorderLine solidLine(float width) {
    if (width < 1) return BorderLine::Hair;
    if (width < 2) return BorderLine::Thin;
    if (width < 3) return BorderLine::Medium;
    return BorderLine::Thick;
}

// Dotted and double lines have no medium form, so width only matters for the dashed styles and for
// solid lines. Any pen style not listed draws as a solid line.
BorderLine lineOf(float width, int penStyle) {
    switch (penStyle) {
    case psDash:
        return wide(width) ? BorderLine::MediumDashed : BorderLine::Dashed;
    case psDot:
        return BorderLine::Dotted;
    case psDashDot:
        return wide(width) ? BorderLine::MediumDashDot : BorderLine::DashDot;
    case psDashDotDot:
        return wide(width) ? BorderLine::MediumDashDotDot : BorderLine::DashDotDot;
    case psDouble:
        return BorderLine::Double;
    default:
        return solidLine(width);
    }
}

// A transparent frame colour yields a border of None, so no side is set at all.
void takeFrame(const TvlView& view, CellStyle& style) {
    const CellBorder border = BorderOf(view.FrameWidth, view.FrameStyle, view.FrameColor);
    if (border.line == BorderLine::None) return;
    if (view.hasSide(vlftLeft)) style.left = border;
    if (view.hasSide(vlftTop)) style.top = border;
    if (view.hasSide(vlftRight)) style.right = border;
    if (view.hasSide(vlftBottom)) style.bottom = border;
}

void takeFont(const TvlFont& font, CellStyle& style) {
    style.fontName = SheetText(font.name);
    // A size of zero or less falls back to the default size.
    style.fontSize = font.size > 0 ? font.size : 0;
    // the stream's style code: 1 italic, 2 bold, 4 underline, 8 strike-out
    style.italic = (font.style & 1) != 0;
    style.bold = (font.style & 2) != 0;
    style.underline = (font.style & 4) != 0;
    style.strikeOut = (font.style & 8) != 0;
    const std::optional<std::uint32_t> color = RgbOf(font.color);
    // black is the sheet's automatic colour; leaving it unset keeps one
    // format for the common case
    if (color && *color != 0) style.fontColor = color;
}

// Only the low two bits select the horizontal alignment; the other bits are ignored here.
HorizontalAlign horizontalOf(std::int32_t alignment) {
    switch (alignment & 3) {
    case TvlMemoView::vltaRight:
        return HorizontalAlign::Right;
    case TvlMemoView::vltaCenter:
        return HorizontalAlign::Center;
    case TvlMemoView::vltaJustify:
        return HorizontalAlign::Justify;
    default:
        return HorizontalAlign::Left;
    }
}

// Down wins when both vertical flags are set. With neither flag the cell is top-aligned, not at
// the sheet's default of bottom.
VerticalAlign verticalOf(std::int32_t alignment) {
    if (alignment & TvlMemoView::vltaDown) return VerticalAlign::Bottom;
    if (alignment & TvlMemoView::vltaMiddle) return VerticalAlign::Middle;
    return VerticalAlign::Top;
}

void takeText(const TvlMemoView& memo, const CellValue& value, CellStyle& style) {
    takeFont(memo.Font, style);
    style.horizontal = horizontalOf(memo.Alignment);
    style.vertical = verticalOf(memo.Alignment);
    style.rotated = memo.isRotated();
    style.rightToLeft = memo.hasFlag(TvlMemoView::mfRTLReading);
    // a sheet shows line breaks only in wrapped cells
    style.wrap =
        memo.hasFlag(TvlMemoView::mfWordWrap) || value.text.find('\n') != std::string::npos;
}

} // namespace

// The alpha is tested on the converted colour, and a zero alpha gives no colour. Otherwise the
// alpha byte is masked off, leaving 0xRRGGBB.
std::optional<std::uint32_t> RgbOf(TvlColor color) {
    const QColor qt = ToQColor(color);
    if (qt.alpha() == 0) return std::nullopt;
    return static_cast<std::uint32_t>(qt.rgb() & 0xFFFFFFu);
}

CellBorder BorderOf(float width, int penStyle, TvlColor color) {
    const std::optional<std::uint32_t> rgb = RgbOf(color);
    if (!rgb) return {};
    // black is the border's automatic colour
    return {lineOf(width, penStyle), *rgb == 0 ? std::nullopt : rgb};
}

CellStyle CellStyleOf(const TvlView& view, const CellValue& value) {
    CellStyle style;
    takeFrame(view, style);
    style.fillColor = RgbOf(view.FillColor);
    // Only memo views get font, alignment and wrapping; other objects keep the defaults.
    if (const auto* memo = dynamic_cast<const TvlMemoView*>(&view)) takeText(*memo, value, style);
    // Text values keep an empty number format, which means General.
    if (value.kind == CellValue::Kind::Number || value.kind == CellValue::Kind::DateTime)
        style.numberFormat = SheetText(value.numberFormat);
    return style;
}

} // namespace vl
