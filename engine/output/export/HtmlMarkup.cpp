/*
 * Helpers that turn engine text, numbers, colours, fonts, frames and images into HTML fragments
 * and inline CSS for the page exporters. Most come in two forms: an Append form that writes into
 * the caller's string, so a page's markup grows in one buffer, and a returning form built on top
 * of it. Text escaping drops every character that Unwritable reports. Positions and sizes are
 * written as whole pixels, optionally relative to an origin, and HtmlFormOf decides how each
 * exported object is rendered.
 */
#include "engine/output/export/HtmlMarkup.h"

#include "engine/model/TvlMemoView.h"
#include "engine/output/export/ExportedPage.h"
#include "engine/output/export/XmlText.h"

#include <QBuffer>
#include <QFontInfo>
#include <charconv>

namespace vl {

namespace {

// Characters an HTML document may not hold, even as character references:
// those XML cannot, the C1 controls and the carriage return (HTML reads
// it as a line break).
bool Unwritable(char16_t u) {
    // Line feeds are dropped as well as carriage returns. The range 0x7F to 0x9F takes in DEL
    // along with the C1 controls.
    return !XmlCharacter(u) || u == '\n' || u == '\r' || (u >= 0x7F && u <= 0x9F);
}

// Only the four markup characters become entities, so the result fits element content and
// double-quoted attributes. A single quote passes through unchanged.
void AppendEscapedChar(QString& out, QChar c) {
    switch (c.unicode()) {
    case '&':
        out += QLatin1String("&amp;");
        break;
    case '<':
        out += QLatin1String("&lt;");
        break;
    case '>':
        out += QLatin1String("&gt;");
        break;
    case '"':
        out += QLatin1String("&quot;");
        break;
    case '\t':
        out += QLatin1Char(' ');
        break;
    default:
        if (!Unwritable(c.unicode())) out += c;
    }
}

// The three dash pen styles share "dashed" because CSS has no dash-dot border. Every other value,
// known or not, falls back to "solid".
QString BorderStyle(int frameStyle) {
    switch (frameStyle) {
    case psDash:
    case psDashDot:
    case psDashDotDot:
        return QStringLiteral("dashed");
    case psDot:
        return QStringLiteral("dotted");
    case psDouble:
        return QStringLiteral("double");
    default:
        return QStringLiteral("solid");
    }
}

// For example, Px(12) gives "12px".
QString Px(int value) {
    QString px;
    AppendNumber(px, value);
    return px + QLatin1String("px");
}

} // namespace

// Text needs both the Text kind and an unrotated TvlMemoView view. A rotated memo, or a Text-kind
// object whose view is of another class, falls through to Picture.
HtmlForm HtmlFormOf(const ExportedObject& object) {
    if (object.kind == ExportedObject::Kind::Line) return HtmlForm::Line;
    const auto* memo = dynamic_cast<const TvlMemoView*>(object.view);
    const bool text = object.kind == ExportedObject::Kind::Text && memo && !memo->isRotated();
    return text ? HtmlForm::Text : HtmlForm::Picture;
}

QString HtmlEscaped(QStringView text) {
    QString out;
    AppendEscaped(out, text);
    return out;
}

// The reservation covers one output unit per input unit, and entities grow the string beyond that.
// A two-unit character is a surrogate pair and is copied unchanged; a single unit goes through
// AppendEscapedChar, where it is escaped or dropped.
void AppendEscaped(QString& out, QStringView text) {
    out.reserve(out.size() + text.size());
    ForEachCharacter(text, [&](QStringView c) {
        if (c.size() == 2)
            out += c;
        else
            AppendEscapedChar(out, c[0]);
        return true;
    });
}

void AppendNumber(QString& out, qint64 value) {
    // Twenty-four chars hold any qint64, which needs at most 19 digits and a sign, so the
    // conversion cannot run out of room. For example, -42 gives "-42".
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out += QLatin1StringView(digits, end - digits);
}

void AppendPx(QString& out, QLatin1StringView name, qint64 value) {
    out += name;
    AppendNumber(out, value);
    out += QLatin1String("px;");
}

// Only the value is escaped, not the name. The leading space lets the result follow a tag name
// directly: ("id", "page-1") gives ` id="page-1"`.
QString HtmlAttribute(const char* name, const QString& value) {
    QString out = QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"");
    AppendEscaped(out, value);
    return out + QLatin1Char('"');
}

// HexRgb drops alpha, so a translucent colour is written as opaque.
QString CssColor(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// Quotes and backslashes are escaped with a backslash, so O'Neil becomes 'O\'Neil'. Unwritable
// characters are left out rather than escaped.
QString CssString(QStringView text) {
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
        if (!Unwritable(c.unicode())) out += c;
    }
    return out + QLatin1Char('\'');
}

QString CssBox(const QRect& rect, const QPoint& origin) {
    QString css;
    AppendCssBox(css, rect, origin);
    return css;
}

// The subtraction is done in qint64 so that offsets near the int limits cannot overflow, and only
// the position is offset. For example, rect (110,50,30,20) with origin (100,40) gives
// "left:10px;top:10px;width:30px;height:20px;".
void AppendCssBox(QString& out, const QRect& rect, const QPoint& origin) {
    AppendPx(out, QLatin1String("left:"), qint64{rect.x()} - origin.x());
    AppendPx(out, QLatin1String("top:"), qint64{rect.y()} - origin.y());
    AppendPx(out, QLatin1String("width:"), rect.width());
    AppendPx(out, QLatin1String("height:"), rect.height());
}

QString CssFill(const TvlView& view) {
    // Returning empty for clNone lets callers append the result unconditionally.
    if (view.FillColor == clNone) return {};
    return QStringLiteral("background:") + CssColor(ToQColor(view.FillColor)) + QLatin1Char(';');
}

QString CssFont(const QFont& font, const QColor& color) {
    // QFontInfo reports the family this system actually matched. It is added as a second choice
    // only when it differs from the requested name, ignoring case.
    QString families = CssString(font.family());
    const QString resolved = QFontInfo(font).family();
    if (!resolved.isEmpty() && resolved.compare(font.family(), Qt::CaseInsensitive) != 0)
        families += QLatin1Char(',') + CssString(resolved);
    QString css =
        QStringLiteral("font-family:%1;font-size:%2;").arg(families, Px(font.pixelSize()));
    if (font.bold()) css += QLatin1String("font-weight:bold;");
    if (font.italic()) css += QLatin1String("font-style:italic;");
    if (font.underline() || font.strikeOut()) {
        QStringList lines;
        if (font.underline()) lines << QStringLiteral("underline");
        if (font.strikeOut()) lines << QStringLiteral("line-through");
        css += QLatin1String("text-decoration:") + lines.join(QLatin1Char(' ')) + QLatin1Char(';');
    }
    if (font.letterSpacing() != 0)
        css += QLatin1String("letter-spacing:") + QString::number(font.letterSpacing()) +
               QLatin1String("px;");
    return css + QLatin1String("color:") + CssColor(color) + QLatin1Char(';');
}

// The CSS order is top, right, bottom, left. For example, a double frame with width 2 and sides
// top|left gives "border-width:6px 0px 0px 6px".
QString CssBorder(const TvlView& view, int sides, int width) {
    const int line = view.FrameStyle == psDouble ? 3 * width : width;
    const auto side = [&](int bit) { return Px((sides & bit) != 0 ? line : 0); };
    return QStringLiteral("border-style:%1;border-color:%2;border-width:%3 %4 %5 %6;")
        .arg(BorderStyle(view.FrameStyle), CssColor(ToQColor(view.FrameColor)), side(vlftTop),
             side(vlftRight), side(vlftBottom), side(vlftLeft));
}

// With width 2 and box (10,10,100,50), a single frame gives outside 1 and across 2, so
// (9,9,102,52). A double frame gives outside 3 and across 6, so (7,7,106,56).
QRect FrameBox(const TvlView& view, const QRect& box, int width) {
    // a double frame is a line on either side of the single one
    const int outside = width / 2 + (view.FrameStyle == psDouble ? width : 0);
    const int across = view.FrameStyle == psDouble ? 3 * width : width;
    return {box.x() - outside, box.y() - outside, box.width() + across, box.height() + across};
}

// The image is encoded in memory. Base64 output is pure ASCII, so fromLatin1 converts it exactly.
QString PngDataUri(const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(buffer.data().toBase64());
}

} // namespace vl
