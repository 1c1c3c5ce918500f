/*
 * Gives each distinct font and colour pair one style-sheet class, built on first request and found
 * by key afterwards, and writes the classes as CSS rules in first-request order.
 */
#include "engine/output/export/HtmlTextStyles.h"

#include "engine/output/export/HtmlMarkup.h"

#include <QFontMetricsF>

namespace vl {

const HtmlTextStyle& HtmlTextStyles::of(const QFont& font, const QColor& color) {
    // the font's description holds every attribute it is drawn with
    const QString key = font.toString() + QLatin1Char('#') + QString::number(color.rgba(), 16);
    if (const HtmlTextStyle* known = byKey_.value(key)) return *known;
    const QFontMetricsF metrics(font);
    // A deque keeps each style at a fixed address as more are appended, so the pointers stored in
    // byKey_ stay valid.
    HtmlTextStyle& style = styles_.emplace_back();
    style.name = QLatin1Char('f') + QString::number(styles_.size());
    style.font = CssFont(font, color);
    style.lineHeight = qRound(metrics.ascent()) + qRound(metrics.descent());
    byKey_.insert(key, &style);
    return style;
}

QString HtmlTextStyles::rules() const {
    QString rules;
    for (const HtmlTextStyle& style : styles_) {
        rules += QLatin1Char('.') + style.name + QLatin1Char('{') + style.font;
        rules += QLatin1String("line-height:");
        AppendNumber(rules, style.lineHeight);
        rules += QLatin1String("px}\n");
    }
    return rules;
}

} // namespace vl
