/*
 * Builds the HTML block of one page: a div the size of the paper carrying the page's anchor, then
 * one element per exported object in the page's object order. For each object, add picks text,
 * line or picture through HtmlFormOf. Every branch calls open, may append style declarations,
 * calls openEnd, writes its child elements, then calls close. close writes the closing_ tag set by
 * the latest open, so object elements never nest. Child elements sit relative to the object's box,
 * text lines relative to the text clip, and fonts are registered in the shared HtmlTextStyles.
 */
#include "engine/output/export/HtmlPageBlock.h"

#include "engine/model/TvlMemoView.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/export/HtmlLinks.h"
#include "engine/output/export/HtmlMarkup.h"
#include "engine/output/export/HtmlTextLines.h"
#include "engine/output/export/HtmlTextStyles.h"

namespace vl {

namespace {

// Only these four bits count when deciding whether a frame is drawn; any other bits in a frame
// type are ignored.
constexpr int kFrameSides = vlftLeft | vlftRight | vlftTop | vlftBottom;

// The line's own element: where it starts, relative to origin, and for a
// justified line the width its spaces stretch it to.
void AppendLine(QString& out, const HtmlTextLine& line, const QPoint& origin) {
    // The "j" class and dir attribute are picked up by the document's style sheet. Only justified
    // lines get a width; the others take the width of their text.
    out += QLatin1String("<div");
    if (line.justifiedWidth > 0) out += QLatin1String(" class=\"j\"");
    if (line.rightToLeft) out += QLatin1String(" dir=\"rtl\"");
    out += QLatin1String(" style=\"left:");
    // The subtraction is done in qint64 for the same reason as in AppendCssBox.
    AppendNumber(out, qint64{line.at.x()} - origin.x());
    out += QLatin1String("px;top:");
    AppendNumber(out, qint64{line.at.y()} - origin.y());
    out += QLatin1String("px;");
    if (line.justifiedWidth > 0) {
        out += QLatin1String("width:");
        AppendNumber(out, line.justifiedWidth);
        out += QLatin1String("px;");
    }
    out += QLatin1String("\">");
    AppendEscaped(out, line.text);
    out += QLatin1String("</div>");
}

} // namespace

HtmlPageBlock::HtmlPageBlock(TvlEMFPages& pages, int index, const HtmlLinks& links,
                             HtmlTextStyles& styles)
    : page_(pages, index), links_(links), styles_(styles) {}

QString HtmlPageBlock::markup(const QString& classes) {
    const QSize paper = geometry().paper();
    // Clearing here makes the block start over on each call, because the move at the end leaves
    // out_ in an unspecified state.
    out_.clear();
    // about what a page of a long list takes, grown once at most
    out_.reserve(32 * 1024);
    out_ += QLatin1String("<div") + HtmlAttribute("class", classes) +
            HtmlAttribute("id", HtmlLinks::anchor(page_.index())) + QLatin1String(" style=\"");
    AppendPx(out_, QLatin1String("width:"), paper.width());
    AppendPx(out_, QLatin1String("height:"), paper.height());
    out_ += QLatin1String("\">\n");
    // the page's objects leave out those no page drawing draws
    for (const ExportedObject& object : page_.objects())
        add(object);
    out_ += QLatin1String("</div>\n");
    return std::move(out_);
}

void HtmlPageBlock::add(const ExportedObject& object) {
    TvlView& view = *object.view;
    switch (HtmlFormOf(object)) {
    case HtmlForm::Text:
        // The cast holds because HtmlFormOf returns Text only when the view is a TvlMemoView.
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
    const HtmlTextLines lines(memo, geometry());
    const QRect box = geometry().box(memo);
    // The fill, frame, ruled lines and text follow in document order, so each later part paints
    // over the earlier ones.
    open(memo, text, box);
    out_ += CssFill(memo);
    openEnd();
    addFrame(memo, memo.FrameTyp, box);
    if (memo.hasFlag(TvlMemoView::mfUnderlines)) {
        const QRect area = geometry().drawnArea(memo);
        // The drawn area reaches beyond the box by the frame margin, so the image can start at
        // negative offsets within the element.
        addImage(geometry().ruledLines(memo, area), area, box);
    }
    addTextLines(lines, box.topLeft());
    close();
}

void HtmlPageBlock::addLine(TvlView& line) {
    // a line is the top or left side of a flat box, whichever way it is
    // longer, as it draws itself
    QRect box = geometry().box(line);
    // Equal sides count as vertical. For example, Width 100 and Height 2 give a box of height 0
    // with a top border.
    const bool horizontal = line.Height < line.Width;
    if (horizontal)
        box.setHeight(0);
    else
        box.setWidth(0);
    // A line passes empty text, so only its tag or name can make it a link.
    open(line, {}, box);
    openEnd();
    addFrame(line, horizontal ? vlftTop : vlftLeft, box);
    close();
}

void HtmlPageBlock::addPicture(TvlView& view, std::string_view text) {
    const QRect area = geometry().drawnArea(view);
    // For an object lying wholly off the paper nothing is written, not even a link element.
    if (area.isEmpty()) return;
    const QImage picture = geometry().picture(view, area);
    const QRect box = geometry().box(view);
    open(view, text, box);
    openEnd();
    addImage(picture, area, box);
    close();
}

void HtmlPageBlock::addImage(const QImage& image, const QRect& area, const QRect& box) {
    // A null image writes nothing, while the enclosing element stays intact.
    if (image.isNull()) return;
    out_ += QLatin1String("<img alt=\"\"") + HtmlAttribute("src", PngDataUri(image)) +
            QLatin1String(" style=\"");
    AppendCssBox(out_, area, box.topLeft());
    out_ += QLatin1String("\"/>");
}

void HtmlPageBlock::open(const TvlView& view, std::string_view text, const QRect& box) {
    const QString target = links_.target(view, text);
    if (target.isEmpty()) {
        out_ += QLatin1String("<div");
        closing_ = QLatin1String("</div>\n");
    } else {
        out_ += QLatin1String("<a") + HtmlAttribute("href", target);
        closing_ = QLatin1String("</a>\n");
    }
    out_ += QLatin1String(" style=\"");
    // The box is given relative to the page block itself, which is the positioning context for the
    // object elements.
    AppendCssBox(out_, box);
}

void HtmlPageBlock::openEnd() {
    out_ += QLatin1String("\">");
}

void HtmlPageBlock::close() {
    out_ += closing_;
}

void HtmlPageBlock::addFrame(const TvlView& view, int sides, const QRect& box) {
    if ((sides & kFrameSides) == 0) return;
    // The geometry makes the width at least one pixel.
    const int width = geometry().frameWidth(view);
    out_ += QLatin1String("<div style=\"");
    AppendCssBox(out_, FrameBox(view, box, width), box.topLeft());
    out_ += CssBorder(view, sides, width);
    // between the two lines of a double frame the engine draws the fill
    if (view.FrameStyle == psDouble) out_ += CssFill(view);
    out_ += QLatin1String("\"></div>");
}

void HtmlPageBlock::addTextLines(const HtmlTextLines& lines, const QPoint& origin) {
    if (lines.lines().empty()) return;
    // Looking up the style also records this font and colour in the shared styles, so the
    // document's style sheet can define the class.
    const HtmlTextStyle& style = styles_.of(lines.font(), lines.color());
    const QRect clip = lines.clip();
    out_ += QLatin1String("<div class=\"c ") + style.name + QLatin1String("\" style=\"");
    AppendCssBox(out_, clip, origin);
    out_ += QLatin1String("\">");
    for (const HtmlTextLine& line : lines.lines())
        if (!line.text.isEmpty()) AppendLine(out_, line, clip.topLeft());
    out_ += QLatin1String("</div>");
}

} // namespace vl
