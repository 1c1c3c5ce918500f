#pragma once

#include "engine/model/ViewServices.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace vl {

class PageDeviceGeometry;
class TvlMemoView;

// One wrapped line of a text object where the object draws it.
struct HtmlTextLine {
    // The top-left corner of the line, in device pixels; the baseline lies
    // the font's ascent below it.
    QPoint at;
    QString text;
    // Laid out right to left from its left end (its first strong
    // character is of a right-to-left script, or the object reads right to
    // left).
    bool rightToLeft = false;
    // A justified line that is stretched over its spaces to this width;
    // zero for lines drawn at their natural width.
    int justifiedWidth = 0;
};

// The lines of an unrotated text object as the page drawing places them on
// a device: the object wraps and aligns its text itself and hands each line
// to the export filter instead of drawing it, so exports set every line
// where the engine draws it and the text wraps exactly as on the page.
class HtmlTextLines : public TvlExportFilter {
public:
    HtmlTextLines(TvlMemoView& memo, const PageDeviceGeometry& geometry);

    const std::vector<HtmlTextLine>& lines() const { return lines_; }
    // The font the lines are drawn with, at its device pixel size, with the
    // object's character spacing; and the text colour.
    const QFont& font() const { return font_; }
    QColor color() const { return color_; }
    // The text is clipped to this, in device pixels.
    QRect clip() const { return clip_; }

    void addObject(TvlView&, int, int) override {}
    void addTextLine(TvlView& view, int x, int y, std::string_view text,
                     std::uint16_t frameSides) override;

private:
    int justifiedWidth(const QString& text) const;

    TvlMemoView& memo_;
    std::vector<HtmlTextLine> lines_;
    QFont font_;
    QColor color_;
    QRect clip_;
};

} // namespace vl
