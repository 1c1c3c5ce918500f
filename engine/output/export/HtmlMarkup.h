#pragma once

#include "engine/model/TvlColor.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringView>

namespace vl {

struct ExportedObject;
class TvlView;

// How an object goes into HTML: text objects (unrotated TvlMemoView) as
// text, lines as borders, anything else as a picture.
enum class HtmlForm { Text, Line, Picture };
HtmlForm HtmlFormOf(const ExportedObject& object);

// Text as HTML element content or a double-quoted attribute value: & < >
// and " as entities. Characters neither HTML nor XML may hold (control
// characters, lone surrogates, U+FFFE and U+FFFF) are left out, as the
// engine draws nothing for them; a tab becomes a space.
QString HtmlEscaped(QStringView text);
// The same appended to out: a page's markup is built in one string.
void AppendEscaped(QString& out, QStringView text);
// A whole number in decimal, appended to out.
void AppendNumber(QString& out, qint64 value);
// "name" followed by "...px;" of value, appended to out (name holds the
// colon: "width:").
void AppendPx(QString& out, QLatin1StringView name, qint64 value);

// ' name="value"', the value escaped.
QString HtmlAttribute(const char* name, const QString& value);

// "#rrggbb" for an opaque colour.
QString CssColor(const QColor& color);
// A quoted CSS string (for font family names).
QString CssString(QStringView text);
// "left:..px;top:..px;width:..px;height:..px;" of a rectangle relative to
// origin.
QString CssBox(const QRect& rect, const QPoint& origin = QPoint());
void AppendCssBox(QString& out, const QRect& rect, const QPoint& origin = QPoint());
// The background declaration of a view's fill; empty when it has none.
QString CssFill(const TvlView& view);
// Family, size, weight, slant, decoration, spacing and colour of text drawn
// with that font. The family the font resolves to on this system follows
// the object's own, so that a browser lacking the one finds the other.
QString CssFont(const QFont& font, const QColor& color);
// Border declarations for frame sides (vlft bits) in the frame style and
// colour of a view, drawn with lines of width pixels (the border of a
// double frame is three times as wide).
QString CssBorder(const TvlView& view, int sides, int width);
// Where the frame of a view around box (device pixels) drawn with lines of
// width pixels lies: the box its border declarations go on. Frame lines
// are centred on the edges of box and reach half their width beyond its
// corners.
QRect FrameBox(const TvlView& view, const QRect& box, int width);
// The image as a PNG data URI.
QString PngDataUri(const QImage& image);

} // namespace vl
