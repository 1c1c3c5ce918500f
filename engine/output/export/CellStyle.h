#pragma once

#include "engine/model/TvlColor.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace vl {

class TvlView;
struct CellValue;

// The line styles a spreadsheet cell border knows.
enum class BorderLine : std::uint8_t {
    None,
    Hair,
    Thin,
    Medium,
    Thick,
    Double,
    Dotted,
    Dashed,
    MediumDashed,
    DashDot,
    MediumDashDot,
    DashDotDot,
    MediumDashDotDot,
};

// One side of a cell's border; the colour as 0xRRGGBB, none for automatic.
struct CellBorder {
    BorderLine line = BorderLine::None;
    std::optional<std::uint32_t> color;
    auto operator<=>(const CellBorder&) const = default;
};

enum class HorizontalAlign : std::uint8_t { General, Left, Center, Right, Justify };
enum class VerticalAlign : std::uint8_t { Bottom, Top, Middle };

// How a spreadsheet cell looks: what one workbook format carries. Texts are
// UTF-8, colours 0xRRGGBB (none for automatic or no fill). Styles compare
// by every property, so equal looks can share one format.
struct CellStyle {
    std::string fontName; // empty for the workbook's default font
    double fontSize = 0;  // points; 0 for the default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::optional<std::uint32_t> fontColor;
    std::optional<std::uint32_t> fillColor;
    CellBorder left, top, right, bottom;
    HorizontalAlign horizontal = HorizontalAlign::General;
    VerticalAlign vertical = VerticalAlign::Bottom;
    bool wrap = false;
    bool rotated = false; // text upwards, a quarter turn
    bool rightToLeft = false;
    std::string numberFormat; // spreadsheet format code; empty for General

    auto operator<=>(const CellStyle&) const = default;
};

enum class CellSide : std::uint8_t { Left, Top, Right, Bottom };

// The style's border on that side.
inline CellBorder& BorderAt(CellStyle& style, CellSide side) {
    switch (side) {
    case CellSide::Left:
        return style.left;
    case CellSide::Top:
        return style.top;
    case CellSide::Right:
        return style.right;
    default:
        return style.bottom;
    }
}

// The colour as 0xRRGGBB; none for clNone (transparent).
std::optional<std::uint32_t> RgbOf(TvlColor color);
// The cell border nearest to a frame or line of that width, pen style and
// colour; none for a transparent colour.
CellBorder BorderOf(float width, int penStyle, TvlColor color);
// How an object of a page looks as a cell holding value: its frame sides
// and fill, and for text objects their font, alignment, wrapping (when the
// object wraps or the value has several lines) and the value's number
// format.
CellStyle CellStyleOf(const TvlView& view, const CellValue& value);

} // namespace vl
