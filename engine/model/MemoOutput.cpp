// Evaluation, measuring and prepared output of text objects.
#include "engine/model/MeasuringCanvas.h"
#include "engine/model/TvlMemoView.h"
#include "engine/model/ViewState.h"
#include "engine/model/ViewXml.h"
#include "engine/script/Errors.h"
#include "engine/script/ScopedValue.h"

#include <algorithm>

namespace vl {

namespace {

// Puts back what one output changed: the font and fill (highlight) and,
// when asked, Tag and BandAlign.
class OutputScope {
public:
    // Copies the font, fill colour, Tag and BandAlign when constructed; the destructor writes them
    // back, so every exit from the enclosing function restores them.
    explicit OutputScope(TvlMemoView& view)
        : view_(view), font_(view.Font), fill_(view.FillColor), tag_(view.Tag),
          bandAlign_(view.BandAlign) {}
    ~OutputScope() {
        view_.Font = font_;
        view_.FillColor = fill_;
        view_.Tag = std::move(tag_);
        view_.BandAlign = bandAlign_;
    }
    OutputScope(const OutputScope&) = delete;
    OutputScope& operator=(const OutputScope&) = delete;

private:
    TvlMemoView& view_;
    TvlFont font_;
    TvlColor fill_;
    std::string tag_;
    std::uint8_t bandAlign_;
};

// True when any line contains kParagraphMark anywhere in it; an empty list gives false.
bool HasMark(const StringList& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(kParagraphMark) != std::string::npos;
    });
}

} // namespace

int TvlMemoView::FontPixelHeight96() const {
    return Font.pixelHeight96();
}

std::string TvlMemoView::EvaluatedTextString() const {
    return StringsText(EvaluatedText);
}

// Runs the object's Script only when there is both a script and a host; otherwise it does nothing.
void TvlMemoView::RunScript() {
    TvlViewHost* host = viewState().host;
    if (!Script.empty() && host) host->runScript(*this, Script);
}

// Rebuilds EvaluatedText from Memo, expanding each line unless mfTextOnly is set. One expanded
// line may become several lines through SplitLines.
void TvlMemoView::ExpandMemo() {
    const StringList lines = Memo; // scripts run by brackets may change Memo
    EvaluatedText.clear();
    for (const std::string& line : lines) {
        const std::string s = hasFlag(mfTextOnly) ? line : ExpandText(line);
        // An empty result still adds exactly one empty entry, so blank Memo lines keep their place
        // in the output.
        if (s.empty()) {
            EvaluatedText.emplace_back();
            continue;
        }
        for (std::string& part : SplitLines(s))
            EvaluatedText.push_back(std::move(part));
    }
}

// Fills EvaluatedText with the raw Memo before calling the host's beforeObjectOutput hook, so the
// hook can replace the text.
void TvlMemoView::EvaluateWithHook() {
    EvaluatedText = Memo;
    if (TvlViewHost* host = viewState().host) host->beforeObjectOutput(*this);
    // The text is expanded normally only when the hook left it equal to Memo. A hook that sets
    // text identical to Memo therefore still gets it expanded.
    if (EvaluatedText == Memo) ExpandMemo();
}

void TvlMemoView::ApplyHighlight() {
    if (HighlightCondition.empty()) return;
    TvlViewHost* host = viewState().host;
    if (!host) return;
    try {
        // A condition whose value compares equal to 0 leaves the object unhighlighted.
        if (Variant::compare(host->evaluate(HighlightCondition), Variant(0)) == 0) return;
    } catch (const VlError&) {
        return; // a condition that does not evaluate shows no highlight
    }
    // Only the low four bits of HighlightStyle become the font style.
    Font.style = HighlightStyle & 0x0F;
    Font.color = HighlightFontColor;
    FillColor = HighlightFillColor;
}

// Sets OutputPass to opMeasured, so a later WritePrepared reuses the text evaluated here instead
// of running the script and evaluation again. An invisible object returns 0 before OutputScope
// exists, so highlight and scaling are never applied to it. The returned height is the wrapped
// TextHeight, or 0 when there is no evaluated text.
int TvlMemoView::CalcHeight() {
    OutputPass = opMeasured;
    PrepareDraw(TvlDrawContext::at(&measuringCanvas().painter()));
    RunScript();
    if (!Visible) return 0;
    EvaluateWithHook();
    // Created after evaluation, so the highlight and scaling applied below are undone when the
    // function returns.
    const OutputScope scope(*this);
    ApplyHighlight();
    ScaleForOutput();
    int result = 0;
    if (!EvaluatedText.empty()) {
        PreWrapped = false; // freshly evaluated text is never wrapped yet
        WrapMemo();
        EvaluatedText = WrappedLines;
        result = TextHeight;
    }
    const std::string text = EvaluatedTextString();
    // With mfSuppress, text equal to the previous object's text measures as 0 high. LastText is
    // only updated here when the host reports the first of two passes.
    if (hasFlag(mfSuppress)) {
        if (text == LastText) result = 0;
        if (const TvlViewHost* host = viewState().host; host && host->isFirstOfTwoPasses())
            LastText = text;
    }
    RestoreGeometry();
    return result;
}

// Also stores LineHeight as a side effect: the font's 96-dpi pixel height plus LineSpacing.
int TvlMemoView::MinimumHeight() {
    LineHeight = LineSpacing + FontPixelHeight96();
    return Nearest(2.0 * FrameWidth) + 2 * GapY + LineHeight;
}

int TvlMemoView::LeftoverHeight() {
    const int frame = Nearest(2.0 * FrameWidth);
    // A line height below one pixel (large negative spacing) counts as one.
    const int lineHeight = std::max(1, LineSpacing + FontPixelHeight96());
    // Returns the height that a whole number of lines does not use, plus frame and gaps. Example:
    // Height 100, FrameWidth 1 (frame 2), GapY 2, line height 14 gives 94 % 14 = 10, and 10 + 4 +
    // 2 = 16.
    return (Height - frame - 2 * GapY) % lineHeight + 2 * GapY + frame;
}

void TvlMemoView::WritePrepared(Stream& stream) {
    TvlViewState& state = viewState();
    PrepareDraw(TvlDrawContext::at(&measuringCanvas().painter()));
    SplitMode = true;
    // Resets OutputPass to opFull and SplitMode to false on every exit, the early return for an
    // invisible object included.
    struct PassEnd {
        TvlMemoView& v;
        ~PassEnd() {
            v.OutputPass = opFull;
            v.SplitMode = false;
        }
    } passEnd{*this};

    // Only a full pass evaluates here; after CalcHeight or for a part, the text already in
    // EvaluatedText is written.
    if (OutputPass == opFull) {
        RunScript();
        if (state.host && state.host->hasBeforePrintHandler())
            EvaluateWithHook();
        else
            ExpandMemo();
    }
    if (!Visible) return;

    const OutputScope scope(*this);
    ApplyHighlight();
    const bool part = OutputPass == opPart;
    StringList remainder;
    if (part) {
        ScaleForOutput();
        ShowMemo();
        RestoreGeometry();
        // Keeps the first LinesDone lines, clamped to 0 through the line count, and holds the rest
        // back for the next part. Example: 10 lines with LinesDone 4 keeps 4 and holds back 6; a
        // LinesDone of -1 keeps none.
        const auto done = static_cast<std::ptrdiff_t>(std::min<std::size_t>(
            static_cast<std::size_t>(std::max(LinesDone, 0)), EvaluatedText.size()));
        remainder.assign(EvaluatedText.begin() + done, EvaluatedText.end());
        EvaluatedText.resize(static_cast<std::size_t>(done));
        // Adds a line holding only kParagraphMark when no kept line contains one.
        if (!HasMark(EvaluatedText)) EvaluatedText.emplace_back(1, kParagraphMark);
    }

    {
        // the tag expands without the object's display format
        const ScopedValue<std::int32_t> noFormat(Format, 0);
        Tag = ExpandText(Tag);
    }
    // Bottom alignment is cleared. Top alignment moves the object to the current band's top. Width
    // alignment takes the band's width only for a cross-band type, and then clears BandAlign.
    if (BandAlign == baBottom) {
        BandAlign = baNone;
    } else if (const TvlRuntimeBand* band = state.currentBand) {
        if (BandAlign == baTop) {
            Top = band->top();
        } else if (BandAlign == baWidth && IsCrossBandType(band->bandType())) {
            Width = band->width();
            BandAlign = baNone;
        }
    }

    const std::string text = EvaluatedTextString();
    // With mfSuppress, a record is written only when the text differs from the last one written.
    if (!hasFlag(mfSuppress) || text != LastText) {
        WriteBuiltRecord(stream);
        if (hasFlag(mfSuppress)) LastText = text;
    }
    // The held-back lines become EvaluatedText, ready for the next part's output.
    if (part) EvaluatedText = std::move(remainder);
}

} // namespace vl
