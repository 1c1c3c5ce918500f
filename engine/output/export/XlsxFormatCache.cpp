/*
 * Makes the workbook's cell formats, one per distinct style. formatOf returns nullptr for the
 * default style. Otherwise it looks the style up and, on a miss, asks the workbook for a new
 * format and fills it from the style: font, fill, the four borders, alignment and number format.
 */
#include "engine/output/export/XlsxFormatCache.h"

#include "engine/script/Errors.h"

#include <xlsxwriter.h>

namespace vl {

namespace {

// The sheet's colour value: 0 there means "not set", so black has a code
// of its own.
lxw_color_t sheetColor(std::uint32_t rgb) {
    return rgb == 0 ? LXW_COLOR_BLACK : rgb;
}

std::uint8_t borderCode(BorderLine line) {
    switch (line) {
    case BorderLine::Hair:
        return LXW_BORDER_HAIR;
    case BorderLine::Thin:
        return LXW_BORDER_THIN;
    case BorderLine::Medium:
        return LXW_BORDER_MEDIUM;
    case BorderLine::Thick:
        return LXW_BORDER_THICK;
    case BorderLine::Double:
        return LXW_BORDER_DOUBLE;
    case BorderLine::Dotted:
        return LXW_BORDER_DOTTED;
    case BorderLine::Dashed:
        return LXW_BORDER_DASHED;
    case BorderLine::MediumDashed:
        return LXW_BORDER_MEDIUM_DASHED;
    case BorderLine::DashDot:
        return LXW_BORDER_DASH_DOT;
    case BorderLine::MediumDashDot:
        return LXW_BORDER_MEDIUM_DASH_DOT;
    case BorderLine::DashDotDot:
        return LXW_BORDER_DASH_DOT_DOT;
    case BorderLine::MediumDashDotDot:
        return LXW_BORDER_MEDIUM_DASH_DOT_DOT;
    // BorderLine::None and any line not listed here draw no border.
    default:
        return LXW_BORDER_NONE;
    }
}

// A format keeps its texts in fields of this many bytes and cuts longer
// ones anywhere, even inside a character; those are left out instead.
bool fitsField(const std::string& text) {
    // Empty texts are skipped as well, so the format keeps the workbook's own font or number
    // format.
    return !text.empty() && text.size() < LXW_FORMAT_FIELD_LEN;
}

using SetLine = void (*)(lxw_format*, std::uint8_t);
using SetColor = void (*)(lxw_format*, lxw_color_t);

void setBorder(lxw_format* format, const CellBorder& border, SetLine line, SetColor color) {
    // A side without a line sets no colour either; a line without a colour keeps the sheet's
    // default colour.
    if (border.line == BorderLine::None) return;
    line(format, borderCode(border.line));
    if (border.color) color(format, sheetColor(*border.color));
}

void setFont(lxw_format* format, const CellStyle& style) {
    if (fitsField(style.fontName)) format_set_font_name(format, style.fontName.c_str());
    // A size of zero or less keeps the default size.
    if (style.fontSize > 0) format_set_font_size(format, style.fontSize);
    if (style.bold) format_set_bold(format);
    if (style.italic) format_set_italic(format);
    if (style.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.strikeOut) format_set_font_strikeout(format);
    if (style.fontColor) format_set_font_color(format, sheetColor(*style.fontColor));
}

std::uint8_t horizontalCode(HorizontalAlign align) {
    switch (align) {
    case HorizontalAlign::Left:
        return LXW_ALIGN_LEFT;
    case HorizontalAlign::Center:
        return LXW_ALIGN_CENTER;
    case HorizontalAlign::Right:
        return LXW_ALIGN_RIGHT;
    case HorizontalAlign::Justify:
        return LXW_ALIGN_JUSTIFY;
    default:
        return LXW_ALIGN_NONE;
    }
}

void setAlignment(lxw_format* format, const CellStyle& style) {
    // General alignment leaves the horizontal alignment unset, and any vertical alignment other
    // than top or middle also sets nothing.
    if (style.horizontal != HorizontalAlign::General)
        format_set_align(format, horizontalCode(style.horizontal));
    if (style.vertical == VerticalAlign::Top) format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    if (style.vertical == VerticalAlign::Middle)
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (style.wrap) format_set_text_wrap(format);
    if (style.rotated) format_set_rotation(format, 90);
    if (style.rightToLeft) format_set_reading_order(format, 2);
}

void setUp(lxw_format* format, const CellStyle& style) {
    setFont(format, style);
    if (style.fillColor) {
        // A fill is a solid pattern in the fill colour, and a black fill uses the sheet's own
        // black code.
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, sheetColor(*style.fillColor));
    }
    setBorder(format, style.left, format_set_left, format_set_left_color);
    setBorder(format, style.top, format_set_top, format_set_top_color);
    setBorder(format, style.right, format_set_right, format_set_right_color);
    setBorder(format, style.bottom, format_set_bottom, format_set_bottom_color);
    setAlignment(format, style);
    if (fitsField(style.numberFormat)) format_set_num_format(format, style.numberFormat.c_str());
}

} // namespace

lxw_format* XlsxFormatCache::formatOf(const CellStyle& style) {
    // The default style needs no format: a null format writes a cell with the workbook's default
    // look.
    if (style == CellStyle{}) return nullptr;
    const auto found = formats_.find(style);
    if (found != formats_.end()) return found->second;
    // The workbook makes and owns the format; the cache keeps only its pointer.
    lxw_format* format = workbook_add_format(book_);
    if (!format)
        throw VlError("There is not enough memory for another cell format of the workbook");
    setUp(format, style);
    // Each new style adds one entry, and any later equal style finds it and shares the format.
    formats_.emplace(style, format);
    return format;
}

} // namespace vl
