// Drawing of text objects on screen, printer and export.
#include "engine/model/MeasuringCanvas.h"
#include "engine/model/TvlMemoView.h"
#include "engine/model/ViewState.h"
#include "engine/script/CodePage.h"
#include "engine/script/EngineText.h"

#include <QPainter>
#include <algorithm>
#include <limits>

namespace vl {

struct TvlMemoView::TextPen {
    const TvlFontMetrics& metrics;
    int spacing; // extra pixels after every character
    QRect clip;
};

namespace {

// The step from one line to the next; a damaged file's spacing saturates.
int LineStep(double spacing, int fontPixels) {
    return ClampToInt(std::int64_t{Nearest(spacing)} + fontPixels);
}

// Whether position + step is still an int: lines beyond are beyond any page.
bool StepFits(int position, int step) {
    const std::int64_t next = std::int64_t{position} + step;
    return next >= std::numeric_limits<int>::min() && next <= std::numeric_limits<int>::max();
}

// The byte size of the space (or no-break space) at byte i, 0 for other
// characters.
std::size_t SpaceAt(std::string_view text, std::size_t i) {
    if (text[i] == ' ') return 1;
    const std::size_t size = text::CharSize(text, i);
    return text::CodeAt(text, i) == 0xA0 ? size : 0;
}

int CountSpaces(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); i += text::CharSize(text, i))
        count += SpaceAt(text, i) > 0 ? 1 : 0;
    return count;
}

// Removes a trailing paragraph mark; true when there was one (the line
// ends its paragraph).
bool TakeMark(std::string_view& line) {
    if (line.empty() || line.back() != kParagraphMark) return false;
    line.remove_suffix(1);
    return true;
}

// Whether the line is written right to left: its first strongly directed
// character is Hebrew, Arabic or of another right-to-left script. Only
// UTF-8 text can hold one; the engine's code pages have none.
bool StartsRightToLeft(std::string_view line) {
    if (EngineTextEncoding() != TextEncoding::Utf8) return false;
    return !text::IsAscii(line) && ToQt(line).isRightToLeft();
}

bool HasMark(const StringList& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(kParagraphMark) != std::string::npos;
    });
}

// Frame sides a line of a multi-line text keeps for the export: the first
// line has no bottom, the last no top, lines between neither.
std::uint16_t LineSides(std::uint16_t sides, std::size_t index, std::size_t count) {
    if (count <= 1) return sides;
    if (index > 0) sides &= static_cast<std::uint16_t>(~vlftTop);
    if (index + 1 < count) sides &= static_cast<std::uint16_t>(~vlftBottom);
    return sides;
}

} // namespace

void TvlMemoView::Draw(const TvlDrawContext& context) {
    const bool output = context.mode == rmOutput;
    if (output && hasFlag(mfAutoWidth) && !Memo.empty()) {
        UseDrawContext(context);
        const int w = CalcWidth();
        if (isRotated()) {
            Height = w;
        } else if ((Alignment & vltaJustify) == vltaRight) {
            Left += Width - w;
            Width = w;
        } else {
            Width = w;
        }
    }
    PrepareDraw(context);
    SplitMode = false;
    EvaluatedText = Memo;
    if (!EvaluatedText.empty()) {
        PreWrapped = HasMark(EvaluatedText);
        if (EvaluatedText.back() == std::string(1, kParagraphMark)) EvaluatedText.pop_back();
        // Prepared pages wrap as the build measured: at scale 1.
        const double sx = ScaleX, sy = ScaleY;
        ScaleX = ScaleY = 1;
        ScaleForOutput();
        if (output && hasFlag(mfAutoWidth)) Width += 100;
        WrapMemo();
        ScaleX = sx;
        ScaleY = sy;
        RestoreGeometry();
        EvaluatedText = WrappedLines;
    }
    ScaleForOutput();
    if (!ExportMode) {
        PaintFill();
        PaintFrame();
        PaintUnderlines();
    }
    if (!EvaluatedText.empty()) ShowMemo();
    RestoreGeometry();
}

void TvlMemoView::ShowMemo() {
    if (!Canvas) return;
    QPainter& p = *Canvas;
    const TvlFontMetrics& metrics = OutputMetrics();
    const TextPen pen{metrics, Nearest(CharSpacing * ScaleX),
                      QRect(ClampToInt(DRect.Left + std::int64_t{1}), DRect.Top,
                            ClampToInt(DRect.width() - std::int64_t{3}),
                            ClampToInt(DRect.height() - std::int64_t{1}))};
    p.save();
    QFont font = metrics.font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, pen.spacing);
    p.setFont(font);
    p.setPen(ToQColor(Font.color));
    p.setBackgroundMode(Qt::TransparentMode);

    const int textHeight = Nearest(TextHeight * ScaleY);
    const int savedLeft = Left, savedTop = Top;
    const bool middle = (Alignment & vltaMiddle) != 0;
    const bool bottom = !middle && (Alignment & vltaDown) != 0;
    if (isRotated()) {
        if (middle) Left = ClampToInt(Left + (std::int64_t{DRect.width()} - textHeight) / 2);
        if (bottom) Left = ClampToInt(std::int64_t{DRect.Right} - textHeight);
    } else if (!SplitMode) {
        if (middle) Top = ClampToInt(Top + (std::int64_t{DRect.height()} - textHeight) / 2);
        if (bottom) Top = ClampToInt(std::int64_t{DRect.Bottom} - textHeight - 1);
    }
    if (isRotated()) {
        DrawRotated(pen);
    } else {
        p.setClipRect(pen.clip);
        DrawHorizontal(pen);
    }
    Left = savedLeft;
    Top = savedTop;
    p.restore();
}

void TvlMemoView::DrawHorizontal(const TextPen& pen) {
    // Positions are worked out in 64 bits: a damaged file's objects can
    // be scaled to any size, and their lines then lie beyond any page.
    const std::int64_t left = Left, gapX = GapX, width = DRect.width();
    int y = ClampToInt(std::int64_t{Top} + GapY);
    const int lineHeight = LineStep(LineSpacing * ScaleY, pen.metrics.pixelHeight());
    LinesDone = 0;
    const std::size_t count = EvaluatedText.size();
    bool longExpression = false;
    if (DrawMode == rmDesign && count == 1) {
        std::string_view only = EvaluatedText[0];
        TakeMark(only);
        longExpression = !only.empty() && only[0] == '[' &&
                         pen.metrics.width(only, pen.spacing) > pen.clip.width();
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (SplitMode && DRect.Bottom < std::int64_t{y} + lineHeight) break;
        std::string_view line = EvaluatedText[i];
        const bool lastOfParagraph = TakeMark(line);
        const std::int64_t w = Nearest(pen.metrics.width(line, pen.spacing));
        // A right-to-left line starts at the right: left and right trade
        // places, and it is not stretched, as its spaces run the other way.
        const bool rightToLeft = StartsRightToLeft(line);
        int align = longExpression ? vltaRight : Alignment & vltaJustify;
        if (rightToLeft)
            align = align == vltaCenter ? vltaCenter : align == vltaRight ? vltaLeft : vltaRight;
        std::int64_t x = left + gapX;
        std::int64_t extra = 0;
        if (align == vltaRight)
            x = DRect.Right - (DRect.Left - left) - gapX - w - 1;
        else if (align == vltaCenter)
            x = (width - 2 * gapX - w) / 2 + left + gapX;
        else if (align == vltaJustify && !lastOfParagraph)
            extra = width - 2 * gapX - w;
        if (ExportMode)
            ExportLine(ClampToInt(x), y, line, LineSides(FrameTyp, i, count));
        else
            DrawLine(pen, ClampToInt(x), y, line, ClampToInt(extra), false, rightToLeft);
        ++LinesDone;
        if (!StepFits(y, lineHeight)) break; // the next line lies beyond any page
        y += lineHeight;
    }
}

void TvlMemoView::DrawRotated(const TextPen& pen) {
    const std::int64_t top = Top, gapY = GapY, bottom = DRect.Bottom, height = DRect.height();
    int x = ClampToInt(std::int64_t{Left} + GapX);
    const int lineHeight = LineStep(LineSpacing * ScaleX, pen.metrics.pixelHeight());
    LinesDone = 0;
    for (const std::string& text : EvaluatedText) {
        std::string_view line = text;
        const bool lastOfParagraph = TakeMark(line);
        const std::int64_t w = Nearest(pen.metrics.width(line, pen.spacing));
        std::int64_t y = bottom - gapY;
        std::int64_t extra = 0;
        // as unrotated lines: a right-to-left line starts at the other end
        // and is not stretched
        const bool rightToLeft = StartsRightToLeft(line);
        int align = Alignment & (vltaVertical | vltaJustify);
        if (rightToLeft && align != (vltaVertical | vltaCenter))
            align = align == (vltaVertical | vltaRight) ? vltaVertical : vltaVertical | vltaRight;
        switch (align) {
        case vltaVertical | vltaRight:
            y = w + top + gapY;
            break;
        case vltaVertical | vltaCenter:
            y = bottom - gapY - (height - 2 * gapY - w) / 2 - 1;
            break;
        case vltaVertical | vltaJustify:
            y = bottom + top - DRect.Top - gapY;
            if (!lastOfParagraph) extra = height - 2 * gapY - w;
            break;
        default:
            break;
        }
        if (ExportMode)
            ExportLine(x, ClampToInt(y), line, 0);
        else
            DrawLine(pen, x, ClampToInt(y), line, ClampToInt(extra), true, rightToLeft);
        ++LinesDone;
        if (!StepFits(x, lineHeight)) break;
        x += lineHeight;
    }
}

void TvlMemoView::DrawLine(const TextPen& pen, double x, double y, std::string_view text, int extra,
                           bool rotated, bool rightToLeft) {
    QPainter& p = *Canvas;
    const double ascent = pen.metrics.ascent();
    const bool rtl = rightToLeft || hasFlag(mfRTLReading);
    auto segment = [&](double offset, std::string_view part) {
        if (part.empty()) return;
        const QString qt = ToQt(part);
        // a right-to-left run laid out as such from the left of its cell
        const auto drawRightToLeft = [&](QPointF at) {
            const QRectF cell(at, QSizeF(pen.metrics.width(part, pen.spacing) + 1,
                                         pen.metrics.pixelHeight() * 2.0));
            p.drawText(cell,
                       Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextSingleLine |
                           Qt::TextDontClip | Qt::TextForceRightToLeft,
                       qt);
        };
        if (rotated) {
            p.save();
            p.translate(x, y - offset);
            p.rotate(-90);
            if (rtl)
                drawRightToLeft(QPointF(0, 0));
            else
                p.drawText(QPointF(0, ascent), qt);
            p.restore();
        } else if (rtl) {
            drawRightToLeft(QPointF(x + offset, y));
        } else {
            p.drawText(QPointF(x + offset, y + ascent), qt);
        }
    };
    const int spaces = CountSpaces(text);
    if (extra <= 0 || spaces == 0) {
        segment(0, text);
        return;
    }
    // Every space takes extra / spaces more pixels, the first ones one more
    // until the remainder is used up.
    const int each = extra / spaces, remainder = extra % spaces;
    double offset = 0;
    int space = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); i += text::CharSize(text, i)) {
        const std::size_t size = SpaceAt(text, i);
        if (size == 0) continue;
        const std::string_view part = text.substr(start, i + size - start);
        segment(offset, part);
        offset += pen.metrics.width(part, pen.spacing) + each + (space < remainder ? 1 : 0);
        ++space;
        start = i + size;
    }
    segment(offset, text.substr(start));
}

void TvlMemoView::ExportLine(double x, double y, std::string_view text, std::uint16_t sides) {
    if (TvlExportFilter* filter = viewState().exportFilter)
        filter->addTextLine(*this, static_cast<int>(x), static_cast<int>(y), text, sides);
}

void TvlMemoView::PaintUnderlines() {
    if (!hasFlag(mfUnderlines) || !Canvas) return;
    const int pixels = OutputPixelHeight();
    const int lineHeight = LineStep(LineSpacing * ScaleY, pixels);
    if (lineHeight <= 0) return;
    const int penWidth = std::max(1, Nearest(FrameWidth));
    const QColor color = ToQColor(FrameColor);
    const std::int64_t first = std::int64_t{Top} + GapY + Nearest(2 * ScaleY) + pixels;
    for (int i = 0; i < Height / lineHeight; ++i) {
        const std::int64_t y = first + std::int64_t{i} * lineHeight;
        // The line stops before its end point, as the platform's lines do.
        Canvas->fillRect(QRect(Left, ClampToInt(y - penWidth / 2),
                               ClampToInt(Width - std::int64_t{1}), penWidth),
                         color);
    }
}

void TvlMemoView::ExportToFilter() {
    TvlView::ExportToFilter();
    struct ModeReset {
        bool& mode;
        ~ModeReset() { mode = false; }
    } reset{ExportMode};
    ExportMode = true;
    Draw(TvlDrawContext::at(&measuringCanvas().painter()));
}

} // namespace vl
