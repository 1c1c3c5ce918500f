/*
 * Lays one page's objects out as nested tables without absolute positioning, so they read one
 * after another. markup collects one item per exported object, then addBands and addColumns call
 * each other. Items are split into bands where their vertical spans overlap, and each band into
 * columns where the horizontal spans overlap. A band that splits no further is written one object
 * per row. Gaps between bands become empty divs and gaps before columns become spacer cells, each
 * measured from the previous group's far edge. Every object lands in a sized cell, linked when
 * HtmlLinks gives a target, and all output gathers in out_, which markup resets.
 */
#include "engine/output/export/HtmlFlowBlock.h"

#include "engine/model/TvlMemoView.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/export/HtmlLinks.h"
#include "engine/output/export/HtmlMarkup.h"
#include "engine/output/export/HtmlTextLines.h"
#include "engine/output/export/HtmlTextStyles.h"

#include <QFontMetricsF>
#include <algorithm>

namespace vl {

namespace {

using M = TvlMemoView;

// Only the bits of vltaJustify are compared; any other masked value gives start.
QString TextAlignment(std::int32_t alignment) {
    // a line written right to left starts at the other side, as the
    // engine sets it
    switch (alignment & M::vltaJustify) {
    case M::vltaRight:
        return QStringLiteral("end");
    case M::vltaCenter:
        return QStringLiteral("center");
    case M::vltaJustify:
        return QStringLiteral("justify");
    default:
        return QStringLiteral("start");
    }
}

QString VerticalAlignment(std::int32_t alignment) {
    // Middle wins when both middle and down are set; neither gives top.
    if (alignment & M::vltaMiddle) return QStringLiteral("middle");
    if (alignment & M::vltaDown) return QStringLiteral("bottom");
    return QStringLiteral("top");
}

// The distance from one line to the next as the engine sets them.
int LineStep(const HtmlTextLines& lines, const HtmlTextStyle& style) {
    const auto& all = lines.lines();
    // Lines at y 10 and 27 give 17px. The difference is taken in 64 bits and clamped to int.
    if (all.size() >= 2) return ClampToInt(std::int64_t{all[1].at.y()} - all[0].at.y());
    return style.lineHeight;
}

// Rows are one-row tables with no padding or spacing and collapsed borders, so the spacer and
// object cells alone set the offsets.
constexpr const char* kRowStart = "<table role=\"presentation\" cellpadding=\"0\" "
                                  "cellspacing=\"0\" style=\"border-collapse:collapse\"><tr>";
constexpr const char* kRowEnd = "</tr></table>\n";

QString Spacer(int width) {
    // Touching or overlapping objects get no spacer.
    if (width <= 0) return {};
    return QStringLiteral("<td style=\"width:%1px\"></td>").arg(width);
}

QRect Bounds(const std::vector<HtmlFlowBlock::Item>& items) {
    // items must not be empty; markup checks before calling, and Groups never makes an empty
    // group.
    QRect bounds = items.front().box;
    for (const auto& item : items)
        bounds = bounds.united(item.box);
    return bounds;
}

// The items in groups whose spans along the direction overlap, in order
// along it: bands from top to bottom, or columns from left to right.
std::vector<std::vector<HtmlFlowBlock::Item>> Groups(std::vector<HtmlFlowBlock::Item> items,
                                                     Qt::Orientation along) {
    const auto start = [&](const HtmlFlowBlock::Item& item) {
        return along == Qt::Vertical ? item.box.y() : item.box.x();
    };
    const auto end = [&](const HtmlFlowBlock::Item& item) {
        return start(item) + (along == Qt::Vertical ? item.box.height() : item.box.width());
    };
    // The stable sort keeps the page's drawing order among items with the same start.
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return start(a) < start(b); });
    std::vector<std::vector<HtmlFlowBlock::Item>> groups;
    int reach = 0;
    // reach is the farthest end in the current group, and an item starting at or past it opens a
    // new group. Spans 0–10, 5–20 and 20–30 give {0–10, 5–20} and {20–30}.
    for (const auto& item : items) {
        if (groups.empty() || start(item) >= reach) groups.emplace_back();
        groups.back().push_back(item);
        reach = std::max(groups.back().size() == 1 ? start(item) : reach, end(item));
    }
    return groups;
}

QString Cell(const QRect& box, const QString& style, const QString& content) {
    const QString size =
        QStringLiteral("width:%1px;height:%2px;").arg(box.width()).arg(box.height());
    // The size comes first in the style, so a later width or height in the object's own style
    // wins.
    return QStringLiteral("<td") + HtmlAttribute("style", size + style) + QLatin1Char('>') +
           content + QStringLiteral("</td>");
}

} // namespace

HtmlFlowBlock::HtmlFlowBlock(TvlEMFPages& pages, int index, const HtmlLinks& links,
                             HtmlTextStyles& styles)
    : page_(pages, index), links_(links), styles_(styles) {}

QString HtmlFlowBlock::markup() {
    Items items;
    // the page's objects leave out those no page drawing draws
    for (const ExportedObject& object : page_.objects())
        items.push_back(itemOf(object));
    out_ = QStringLiteral("<div>\n");
    // The origin is the top-left corner of all items, so blank margin above and left of the
    // content adds no spacer.
    if (!items.empty()) addBands(items, Bounds(items).topLeft());
    return out_ + QStringLiteral("</div>\n");
}

HtmlFlowBlock::Item HtmlFlowBlock::itemOf(const ExportedObject& object) const {
    const TvlView& view = *object.view;
    const bool picture = HtmlFormOf(object) == HtmlForm::Picture;
    // Pictures are placed by the area actually drawn, other objects by their box.
    return {&object, picture ? geometry().drawnArea(view) : geometry().box(view)};
}

void HtmlFlowBlock::addBands(const Items& items, QPoint origin) {
    int bottom = origin.y();
    for (const Items& band : Groups(items, Qt::Vertical)) {
        const QRect bounds = Bounds(band);
        // Touching bands get no gap div; a band overlapping earlier ones is not moved up.
        if (bounds.y() > bottom)
            out_ += QStringLiteral("<div style=\"height:%1px\"></div>\n").arg(bounds.y() - bottom);
        // The band keeps the outer left origin, so its column spacers are measured from that edge.
        addColumns(band, QPoint(origin.x(), bounds.y()));
        bottom = std::max(bottom, bounds.y() + bounds.height());
    }
}

void HtmlFlowBlock::addColumns(const Items& items, QPoint origin) {
    const std::vector<Items> columns = Groups(items, Qt::Horizontal);
    // A band that does not split into columns is where the recursion stops.
    if (columns.size() == 1) {
        addOneByOne(items, origin);
        return;
    }
    out_ += QLatin1String(kRowStart);
    int right = origin.x();
    for (const Items& column : columns) {
        const QRect bounds = Bounds(column);
        // Each column is a top-aligned cell after a spacer from the previous column's right edge;
        // inside it, the column is split again into bands, with its own left edge as origin.
        out_ += Spacer(bounds.x() - right) + QStringLiteral("<td style=\"vertical-align:top\">");
        addBands(column, QPoint(bounds.x(), origin.y()));
        out_ += QStringLiteral("</td>");
        right = std::max(right, bounds.x() + bounds.width());
    }
    out_ += QLatin1String(kRowEnd);
}

void HtmlFlowBlock::addOneByOne(Items items, QPoint origin) {
    // Objects of one unsplittable group are stacked by top, one row each, instead of overlapping.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.box.y() < b.box.y(); });
    for (const Item& item : items) {
        out_ += QLatin1String(kRowStart) + Spacer(item.box.x() - origin.x());
        addCell(item);
        out_ += QLatin1String(kRowEnd);
    }
}

void HtmlFlowBlock::addCell(const Item& item) {
    TvlView& view = *item.object->view;
    switch (HtmlFormOf(*item.object)) {
    case HtmlForm::Text:
        addText(static_cast<TvlMemoView&>(view), item);
        break;
    case HtmlForm::Line:
        addLine(view, item);
        break;
    case HtmlForm::Picture:
        addPicture(view, item);
        break;
    }
}

void HtmlFlowBlock::addText(TvlMemoView& memo, const Item& item) {
    const HtmlTextLines lines(memo, geometry());
    QString content;
    // Each laid-out line becomes its own div, marked dir=rtl when it runs right to left.
    for (const HtmlTextLine& line : lines.lines())
        content += QStringLiteral("<div") +
                   (line.rightToLeft ? HtmlAttribute("dir", QStringLiteral("rtl")) : QString()) +
                   QLatin1Char('>') + HtmlEscaped(line.text) + QStringLiteral("</div>");
    QString style =
        CssFill(memo) + QStringLiteral("padding:%1px %2px;").arg(memo.GapY).arg(memo.GapX);
    if (memo.FrameTyp != vlftNone)
        style += CssBorder(memo, memo.FrameTyp, geometry().frameWidth(memo));
    // Font and line height are set only when there are lines, since the style is keyed on the
    // lines' font and colour.
    if (!lines.lines().empty()) {
        const HtmlTextStyle& text = styles_.of(lines.font(), lines.color());
        style += text.font + QStringLiteral("line-height:%1px;").arg(LineStep(lines, text));
    }
    style += QStringLiteral("white-space:pre-wrap;text-align:%1;vertical-align:%2;")
                 .arg(TextAlignment(memo.Alignment), VerticalAlignment(memo.Alignment));
    out_ += Cell(item.box, style, linked(item, content));
}

void HtmlFlowBlock::addLine(TvlView& line, const Item& item) {
    // A line wider than tall is drawn as the top border of a zero-height cell, otherwise as a left
    // border of a zero-width cell; a square counts as vertical.
    const int side = line.Height < line.Width ? vlftTop : vlftLeft;
    QRect box = item.box;
    if (side == vlftTop)
        box.setHeight(0);
    else
        box.setWidth(0);
    out_ += Cell(box, CssBorder(line, side, geometry().frameWidth(line)), QString());
}

void HtmlFlowBlock::addPicture(TvlView& view, const Item& item) {
    const QImage picture = geometry().picture(view, item.box);
    // A picture that renders to nothing writes no cell, so its row holds only the spacer.
    if (picture.isNull()) return;
    const QString image = QStringLiteral("<img alt=\"\"") +
                          HtmlAttribute("src", PngDataUri(picture)) +
                          QStringLiteral(" width=\"%1\" height=\"%2\" style=\"display:block\"/>")
                              .arg(item.box.width())
                              .arg(item.box.height());
    out_ += Cell(item.box, QStringLiteral("vertical-align:top;"), linked(item, image));
}

QString HtmlFlowBlock::linked(const Item& item, const QString& content) const {
    const QString target = links_.target(*item.object->view, item.object->text);
    // An empty target leaves the content unlinked.
    if (target.isEmpty()) return content;
    return QStringLiteral("<a") + HtmlAttribute("href", target) +
           QStringLiteral(" style=\"color:inherit;text-decoration:none\">") + content +
           QStringLiteral("</a>");
}

} // namespace vl
