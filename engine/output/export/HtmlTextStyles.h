#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <deque>

namespace vl {

// How the lines of text objects in one font and colour are set.
struct HtmlTextStyle {
    QString name; // its style-sheet class: "f1", "f2", ...
    QString font; // the font and colour declarations (CssFont)
    // The height of a line box that puts the baseline the font's ascent
    // below the line's top, where the engine draws it.
    int lineHeight = 0;
};

// The text styles of one document, each worked out once: a page of a list
// holds hundreds of texts in a handful of fonts, and resolving a font's
// family and metrics costs more than writing its text.
class HtmlTextStyles {
public:
    // The style of text in font and color; the same object for the same
    // font and colour, valid while this exists.
    const HtmlTextStyle& of(const QFont& font, const QColor& color);
    // A rule per style so far, ".f1{...line-height:..px}", one per line.
    QString rules() const;

private:
    std::deque<HtmlTextStyle> styles_;
    QHash<QString, const HtmlTextStyle*> byKey_;
};

} // namespace vl
