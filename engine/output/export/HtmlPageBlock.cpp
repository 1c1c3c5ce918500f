#include "engine/output/export/HtmlPageBlock.h"

#include "engine/model/TvlMemoView.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/export/HtmlLinks.h"
#include "engine/output/export/HtmlMarkup.h"
#include "engine/output/export/HtmlTextLines.h"

#include <QFontMetricsF>

namespace vl {

namespace {

constexpr int kFrameSides = vlftLeft | vlftRight | vlftTop | vlftBottom;

// The line's own element: where it starts, relative to origin, and for a
// justified line the width its spaces stretch it to.
QString LineElement(const HtmlTextLine& line, const QPoint& origin) {
    QString style = QStringLiteral("left:%1px;top:%2px;")
                        .arg(qint64{line.at.x()} - origin.x())
                        .arg(qint64{line.at.y()} - origin.y());
    QString attributes;
    if (line.justifiedWidth > 0) {
        style += QStringLiteral("width:%1px;").arg(line.justifiedWidth);
        attributes += HtmlAttribute("class", QStringLiteral("j"));
    }
    if (line.rightToLeft) attributes += HtmlAttribute("dir", QStringLiteral("rtl"));
    return QStringLiteral("<div") + attributes + HtmlAttribute("style", style) + QLatin1Char('>') +
           HtmlEscaped(line.text) + QStringLiteral("</div>");
}

} // namespace

HtmlPageBlock::HtmlPageBlock(TvlEMFPages& pages, int index, const HtmlLinks& links)
    : page_(pages, index), geometry_(pages.PageAt(index)), links_(links) {}

QString HtmlPageBlock::markup(const QString& classes) {
    const QSize paper = geometry_.paper();
    out_ = QStringLiteral("<div") + HtmlAttribute("class", classes) +
           HtmlAttribute("id", HtmlLinks::anchor(page_.index())) +
           HtmlAttribute(
               "style",
               QStringLiteral("width:%1px;height:%2px").arg(paper.width()).arg(paper.height())) +
           QStringLiteral(">\n");
    // the page's objects leave out those no page drawing draws
    for (const ExportedObject& object : page_.objects())
        add(object);
    return out_ + QStringLiteral("</div>\n");
}

void HtmlPageBlock::add(const ExportedObject& object) {
    TvlView& view = *object.view;
    switch (HtmlFormOf(object)) {
    case HtmlForm::Text:
        addText(static_cast<TvlMemoView&>(view), object.text);
        break;
    case HtmlForm::Line:
        addLine(view);
        break;
    case HtmlForm::Picture:
        addPicture(view, object.text);
        break;
    }
}

void HtmlPageBlock::addText(TvlMemoView& memo, std::string_view text) {
    // drawn first: a text object that sizes itself settles its box there
    const HtmlTextLines lines(memo, geometry_);
    const QRect box = geometry_.box(memo);
    open(memo, text, CssBox(box) + CssFill(memo));
    addFrame(memo, memo.FrameTyp, box);
    if (memo.hasFlag(TvlMemoView::mfUnderlines)) {
        const QRect area = geometry_.drawnArea(memo);
        addImage(geometry_.ruledLines(memo, area), area, box);
    }
    addTextLines(lines, box.topLeft());
    close();
}

void HtmlPageBlock::addLine(TvlView& line) {
    // a line is the top or left side of a flat box, whichever way it is
    // longer, as it draws itself
    QRect box = geometry_.box(line);
    const bool horizontal = line.Height < line.Width;
    if (horizontal)
        box.setHeight(0);
    else
        box.setWidth(0);
    open(line, {}, CssBox(box));
    addFrame(line, horizontal ? vlftTop : vlftLeft, box);
    close();
}

void HtmlPageBlock::addPicture(TvlView& view, std::string_view text) {
    const QRect area = geometry_.drawnArea(view);
    if (area.isEmpty()) return;
    const QImage picture = geometry_.picture(view, area);
    const QRect box = geometry_.box(view);
    open(view, text, CssBox(box));
    addImage(picture, area, box);
    close();
}

void HtmlPageBlock::addImage(const QImage& image, const QRect& area, const QRect& box) {
    if (image.isNull()) return;
    out_ += QStringLiteral("<img alt=\"\"") + HtmlAttribute("src", PngDataUri(image)) +
            HtmlAttribute("style", CssBox(area, box.topLeft())) + QStringLiteral("/>");
}

void HtmlPageBlock::open(const TvlView& view, std::string_view text, const QString& style) {
    const QString target = links_.target(view, text);
    const bool link = !target.isEmpty();
    out_ += link ? QStringLiteral("<a") + HtmlAttribute("href", target) : QStringLiteral("<div");
    out_ += HtmlAttribute("style", style) + QLatin1Char('>');
    closing_ = link ? QStringLiteral("</a>\n") : QStringLiteral("</div>\n");
}

void HtmlPageBlock::close() {
    out_ += closing_;
}

void HtmlPageBlock::addFrame(const TvlView& view, int sides, const QRect& box) {
    if ((sides & kFrameSides) == 0) return;
    const int width = geometry_.frameWidth(view);
    QString style =
        CssBox(FrameBox(view, box, width), box.topLeft()) + CssBorder(view, sides, width);
    // between the two lines of a double frame the engine draws the fill
    if (view.FrameStyle == psDouble) style += CssFill(view);
    out_ += QStringLiteral("<div") + HtmlAttribute("style", style) + QStringLiteral("></div>");
}

void HtmlPageBlock::addTextLines(const HtmlTextLines& lines, const QPoint& origin) {
    if (lines.lines().empty()) return;
    // A line box as high as the font's ascent and descent puts the
    // baseline the ascent below the line's top, where the engine draws it.
    const QFontMetricsF metrics(lines.font());
    const int height = qRound(metrics.ascent()) + qRound(metrics.descent());
    const QRect clip = lines.clip();
    const QString style = CssBox(clip, origin) + CssFont(lines.font(), lines.color()) +
                          QStringLiteral("line-height:%1px;").arg(height);
    out_ += QStringLiteral("<div class=\"c\"") + HtmlAttribute("style", style) + QLatin1Char('>');
    for (const HtmlTextLine& line : lines.lines())
        if (!line.text.isEmpty()) out_ += LineElement(line, clip.topLeft());
    out_ += QStringLiteral("</div>");
}

} // namespace vl
