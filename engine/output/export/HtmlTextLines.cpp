#include "engine/output/export/HtmlTextLines.h"

#include "engine/model/LineWrapper.h"
#include "engine/model/MeasuringCanvas.h"
#include "engine/model/TvlMemoView.h"
#include "engine/model/ViewState.h"
#include "engine/output/export/PageDeviceGeometry.h"
#include "engine/script/CodePage.h"
#include "engine/script/EngineText.h"
#include "engine/script/ScopedValue.h"

#include <QPainter>

namespace vl {

namespace {

// As the text object decides it: only UTF-8 text can start with a
// character of a right-to-left script.
bool StartsRightToLeft(std::string_view line) {
    if (EngineTextEncoding() != TextEncoding::Utf8 || text::IsAscii(line)) return false;
    return ToQt(line).isRightToLeft();
}

bool HasSpace(const QString& text) {
    return text.contains(QLatin1Char(' ')) || text.contains(QChar(0xA0));
}

} // namespace

HtmlTextLines::HtmlTextLines(TvlMemoView& memo, const PageDeviceGeometry& geometry) : memo_(memo) {
    // In export mode the object goes through its whole drawing but hands
    // its lines to the filter instead of painting anything.
    const ScopedValue<TvlExportFilter*> filter(memo.viewState().exportFilter, this);
    const ScopedValue<bool> exportMode(memo.ExportMode, true);
    geometry.draw(memo, memo.measuringCanvas().painter());
}

void HtmlTextLines::addTextLine(TvlView&, int x, int y, std::string_view text, std::uint16_t) {
    if (lines_.empty() && memo_.Canvas) {
        // the object set its pen up for all its lines before the first
        const QPainter& pen = *memo_.Canvas;
        font_ = pen.font();
        color_ = pen.pen().color();
        // the clip of the object's own text drawing
        const TvlRect& r = memo_.DRect;
        clip_ = QRect(ClampToInt(r.Left + std::int64_t{1}), r.Top,
                      ClampToInt(r.width() - std::int64_t{3}),
                      ClampToInt(r.height() - std::int64_t{1}));
    }
    HtmlTextLine line;
    line.at = QPoint(x, y);
    line.text = ToQt(text);
    const bool startsRightToLeft = StartsRightToLeft(text);
    line.rightToLeft = startsRightToLeft || memo_.hasFlag(TvlMemoView::mfRTLReading);
    line.justifiedWidth = startsRightToLeft ? 0 : justifiedWidth(line.text);
    lines_.push_back(std::move(line));
}

int HtmlTextLines::justifiedWidth(const QString& text) const {
    constexpr std::int32_t justify = TvlMemoView::vltaJustify;
    if ((memo_.Alignment & justify) != justify || !HasSpace(text)) return 0;
    // The object is in the middle of its drawing: its text holds the
    // wrapped lines, each paragraph's last one marked (and not stretched),
    // and its gaps are scaled to the device.
    const std::size_t index = lines_.size();
    if (index >= memo_.EvaluatedText.size()) return 0;
    const std::string& drawn = memo_.EvaluatedText[index];
    if (!drawn.empty() && drawn.back() == kParagraphMark) return 0;
    return memo_.DRect.width() - 2 * memo_.GapX;
}

} // namespace vl
