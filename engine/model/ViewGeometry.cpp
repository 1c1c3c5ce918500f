/*
 * Converts a view's stored geometry into output pixels and back, builds its clip region and places
 * band-aligned objects on their row or band. PrepareDraw copies the draw context's mode, scale and
 * offset into the view and then aligns it against the current or designer page. ScaleForOutput
 * saves the seven geometry fields and overwrites them with scaled values plus the frame rectangle
 * DRect, and RestoreGeometry copies the saved values back, so it is only meaningful after
 * ScaleForOutput. OutputRight and OutputBottom read the saved fields, so they also depend on that
 * order.
 */
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlView.h"
#include "engine/model/ViewState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vl {

// Rounds with RoundHalfEven, then maps NaN to 0 and clamps anything past the int range to its end,
// so 1e10 gives INT_MAX instead of an undefined cast.
int Nearest(double value) {
    // Damaged files can hold any geometry; out-of-range results saturate.
    const double rounded = RoundHalfEven(value);
    if (std::isnan(rounded)) return 0;
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

// Right edge in output units, from the saved design values: SavedLeft 10, SavedWidth 100, ScaleX 2
// and OffsetX 5 give 225.
double TvlView::OutputRight() const {
    return (static_cast<double>(SavedLeft) + SavedWidth) * ScaleX + OffsetX;
}

double TvlView::OutputBottom() const {
    return (static_cast<double>(SavedTop) + SavedHeight) * ScaleY + OffsetY;
}

namespace {

// Damaged files scale to any size: sums saturate as Nearest does.
int Sum(std::int64_t a, std::int64_t b) {
    // Both arguments fit in 64 bits, so the sum cannot overflow before it is clamped back to int.
    return ClampToInt(a + b);
}

} // namespace

// FrameWidth is not limited, and limit must be non-negative because std::clamp needs -limit <=
// limit.
void TvlView::LimitGeometry(int limit) {
    for (int* v : {&Left, &Top, &Width, &Height, &GapX, &GapY})
        *v = std::clamp(*v, -limit, limit);
}

void TvlView::ScaleForOutput() {
    SavedLeft = Left;
    SavedTop = Top;
    SavedWidth = Width;
    SavedHeight = Height;
    SavedGapX = GapX;
    SavedGapY = GapY;
    SavedFrameWidth = FrameWidth;
    // In design mode the context's scale and offset are replaced in the fields themselves, so
    // later reads of ScaleX and OffsetX also see 1 and 0.
    if (DrawMode == rmDesign) {
        ScaleX = ScaleY = 1;
        OffsetX = OffsetY = 0;
    }
    const double sx = ScaleX, sy = ScaleY;
    Left = Sum(Nearest(Left * sx), OffsetX);
    Top = Sum(Nearest(Top * sy), OffsetY);
    Width = Nearest(Width * sx);
    Height = Nearest(Height * sy);

    // Splits the frame width around the edge line: fw 3 at scale 1 gives lx and ty 1 (inside at
    // left and top) and rx and by 2, of which GapY takes by / 2 = 1.
    const double fw = SavedFrameWidth;
    const int lx = Nearest((fw * sx - 1) / 2);
    const int rx = Nearest(fw * sx / 2);
    const int ty = Nearest((fw * sy - 1) / 2);
    const int by = Nearest(fw * sy / 2);
    FrameWidth = static_cast<float>(fw * sx);
    GapX = Sum(Nearest(GapX * sx), rx);
    GapY = Sum(Nearest(GapY * sy), by / 2);

    // Framed right and bottom sides pull the rectangle in by rx or by, and framed left and top
    // push it in by lx or ty. Example: Left 10, Width 100, scale 1, fw 3, all sides framed gives
    // left 11 and right 108.
    const int right = Sum(Nearest(OutputRight()), hasSide(vlftRight) ? -std::int64_t{rx} : 0);
    const int bottom = Sum(Nearest(OutputBottom()), hasSide(vlftBottom) ? -std::int64_t{by} : 0);
    const int left = Sum(Left, hasSide(vlftLeft) ? lx : 0);
    const int top = Sum(Top, hasSide(vlftTop) ? ty : 0);
    // Right and bottom get +1 because TvlRect is exclusive there, so the example above stores
    // Right 109.
    DRect = {left, top, Sum(right, 1), Sum(bottom, 1)};
}

// Only the seven geometry fields come back; DRect and the scale and offset written by
// UseDrawContext or ScaleForOutput stay as they are.
void TvlView::RestoreGeometry() {
    Left = SavedLeft;
    Top = SavedTop;
    Width = SavedWidth;
    Height = SavedHeight;
    GapX = SavedGapX;
    GapY = SavedGapY;
    FrameWidth = SavedFrameWidth;
}

// Works on the current fields, so the region is in whatever units they hold when it is called.
// Example: solid frame fw 4 at Left 10, Width 100 on both sides gives outer 2 and inner
// Nearest(1.5) = 2, so l = 8, r = 113 and the width is 105.
QRegion TvlView::CreateClipRegion(bool extended) {
    const double fw = FrameWidth;
    int outer, inner;
    if (FrameStyle == psDouble) {
        outer = Nearest(fw * 1.5);
        inner = Nearest(fw + (fw - 1) / 2);
    } else {
        outer = Nearest(fw / 2);
        inner = Nearest((fw - 1) / 2);
    }
    int l = Left - (hasSide(vlftLeft) ? outer : 0);
    int t = Top - (hasSide(vlftTop) ? outer : 0);
    int r = Left + Width + (hasSide(vlftRight) ? inner + 1 : 1);
    int b = Top + Height + (hasSide(vlftBottom) ? inner + 1 : 1);
    // The extended region grows by 10 on every side.
    if (extended) {
        l -= 10;
        t -= 10;
        r += 10;
        b += 10;
    }
    // std::max keeps the size at zero when a negative Width or Height would make it negative.
    return QRegion(l, t, std::max(0, r - l), std::max(0, b - t));
}

void TvlView::UseDrawContext(const TvlDrawContext& context) {
    Canvas = context.canvas;
    DrawMode = context.mode;
    ScaleX = context.scaleX;
    ScaleY = context.scaleY;
    OffsetX = context.offsetX;
    OffsetY = context.offsetY;
    Printing = context.printing;
}

void TvlView::PrepareDraw(const TvlDrawContext& context) {
    UseDrawContext(context);
    TvlViewState& state = viewState();
    state.currentView = this;
    // Without a page of the mode's kind the object keeps its position.
    TvlViewPage* page = DrawMode == rmOutput ? state.currentPage : state.designerPage;
    if (page && BandAlign != baNone) ApplyBandAlignment(*page);
}

namespace {

bool IsBand(const TvlView* v) {
    return dynamic_cast<const TvlBandView*>(v) != nullptr;
}

// The nearest object on the same row with the given alignment: to the left
// (largest smaller Left, later wins ties) or to the right (smallest larger
// Left, earlier wins ties).
const TvlView* Neighbour(const TvlViewPage& page, const TvlView& self, std::uint8_t align,
                         bool toLeft) {
    const TvlView* best = nullptr;
    for (int i = 0; i < page.viewCount(); ++i) {
        const TvlView* v = page.viewAt(i);
        if (!v || v == &self || IsBand(v) || v->BandAlign != align || v->Top != self.Top) continue;
        if (toLeft) {
            if (v->Left < self.Left && (!best || v->Left >= best->Left)) best = v;
        } else {
            if (v->Left > self.Left && (!best || v->Left < best->Left)) best = v;
        }
    }
    return best;
}

} // namespace

// The neighbour search only looks at objects with the same Top, and it skips bands. Positions use
// the page's usable edges L and R.
void TvlView::ApplyBandAlignment(TvlViewPage& page) {
    const int L = page.leftEdge(), R = page.rightEdge();
    const bool design = DrawMode == rmDesign;
    switch (BandAlign) {
    case baLeft: {
        const TvlView* n = Neighbour(page, *this, baLeft, true);
        // Abuts the nearest left-aligned object's right edge, or starts at L: a neighbour at 0
        // with width 100 gives Left 100.
        Left = n ? n->Left + n->Width : L;
        break;
    }
    case baRight: {
        const TvlView* m = Neighbour(page, *this, baRight, false);
        // Ends one pixel before the next right-aligned object: m->Left 200 and Width 50 give Left
        // 149. With no such object it ends flush at R.
        Left = m ? m->Left - Width - 1 : R - Width;
        break;
    }
    case baCenter:
        // L 0, R 600, Width 100 give Left 250.
        Left = (R - L - Width) / 2 + L;
        break;
    case baWidth:
        if (!design) {
            // While a runtime band is current, the object is left untouched during output.
            if (viewState().currentBand) break;
            Left = L;
            Width = R - L - 1;
        } else if (const TvlView* band = FindOwnerBand(); band && IsCrossBandType(band->FrameTyp)) {
            Left = band->Left;
            Width = band->Width;
        } else {
            Left = L;
            Width = R - L;
        }
        break;
    case baBottom:
        // Bottom and top alignment act only in the designer and only when FindOwnerBand returns a
        // band.
        if (const TvlView* band = design ? FindOwnerBand() : nullptr)
            Top = band->Top + band->Height - Height;
        break;
    case baTop:
        if (const TvlView* band = design ? FindOwnerBand() : nullptr) Top = band->Top;
        break;
    case baRest: {
        // Fills the gap between the left-aligned and right-aligned neighbours (not other baRest
        // objects). A neighbour ending at 100 and one at 400 give Left 100 and Width 300. When the
        // gap is negative the width is clamped to 0.
        const TvlView* n = Neighbour(page, *this, baLeft, true);
        const TvlView* m = Neighbour(page, *this, baRight, false);
        Left = n ? n->Left + n->Width : L;
        Width = std::max(0, (m ? m->Left : R) - Left);
        break;
    }
    default:
        break;
    }
}

} // namespace vl
