#include "engine/output/export/ExportedPage.h"

#include "engine/model/LineWrapper.h"
#include "engine/model/ModelContext.h"
#include "engine/model/TvlView.h"
#include "engine/output/OutputContext.h"
#include "engine/output/PageMetrics.h"
#include "engine/output/PageRendering.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/script/ScriptContext.h"

#include <cmath>
#include <optional>

namespace vl {

namespace {

ExportedObject::Kind kindOf(const TvlView& view) {
    switch (view.Typ) {
    case otMemo:
        return ExportedObject::Kind::Text;
    case otPicture:
        return ExportedObject::Kind::Picture;
    case otLine:
        return ExportedObject::Kind::Line;
    default:
        return ExportedObject::Kind::Other;
    }
}

// The lines as one text, without the marks that end the paragraphs of
// wrapped text (they are the engine's, not the report's).
std::string joinedLines(const StringList& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        for (char c : lines[i])
            if (c != kParagraphMark) text += c;
    }
    return text;
}

// Where the page's drawing puts the object on the paper: object coordinates
// are page pixels, scaled into the drawing area as DrawPage scales them.
// None for an object that lands far off any paper (a damaged file's paper
// can scale a sane object out of every range).
std::optional<QRect> placeOf(const TvlView& view, const PreparedPage& page, const TvlRect& area) {
    constexpr double kLimit = 1 << 24;
    const PageMetrics& m = page.Metrics;
    const double kx = m.PixelPaperWidth > 0 ? double(area.width()) / m.PixelPaperWidth : 1;
    const double ky = m.PixelPaperHeight > 0 ? double(area.height()) / m.PixelPaperHeight : 1;
    const double edges[] = {area.Left + view.Left * kx, area.Top + view.Top * ky,
                            area.Left + (double(view.Left) + view.Width) * kx,
                            area.Top + (double(view.Top) + view.Height) * ky};
    for (double edge : edges)
        if (!(std::fabs(edge) < kLimit)) return std::nullopt;
    const int left = area.Left + Nearest(view.Left * kx);
    const int top = area.Top + Nearest(view.Top * ky);
    const int right = area.Left + Nearest((double(view.Left) + view.Width) * kx);
    const int bottom = area.Top + Nearest((double(view.Top) + view.Height) * ky);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

ExportedPage::ExportedPage(TvlEMFPages& pages, int index)
    : pages_(pages), index_(index), wasLoaded_(pages.PageAt(index).Page != nullptr) {
    PreparedPage& page = pages.PageAt(index);
    try {
        pages.LoadPageObjects(index);
    } catch (...) {
        if (!wasLoaded_) pages.ReleasePageObjects(index);
        throw;
    }
    const double scale = ScaleForResolution(96);
    paperSize_ = PaperDeviceSize(page, scale).expandedTo(QSize(1, 1));
    const TvlRect area = PageDrawRect(page, scale);
    const auto& views = page.Page->objects();
    LocaleService& locale = pages.Engine().model().script().localeService();
    // records and live objects match one to one unless a record failed to
    // read; then the origins are not trusted
    const bool originsMatch = page.RecordOrigins.size() == views.size();
    objects_.reserve(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        TvlView& view = *views[i];
        if (!SaneGeometry(view)) continue;
        const std::optional<QRect> place = placeOf(view, page, area);
        if (!place) continue;
        ExportedObject object;
        object.kind = kindOf(view);
        object.view = &view;
        object.rect = *place;
        if (originsMatch) object.origin = page.RecordOrigins[i];
        if (object.kind == ExportedObject::Kind::Text) {
            object.text = joinedLines(view.Memo);
            object.value = CellValueOf(object.text, object.origin.formatWord,
                                       object.origin.formatPattern, locale);
        }
        objects_.push_back(std::move(object));
    }
}

ExportedPage::~ExportedPage() {
    if (!wasLoaded_) pages_.ReleasePageObjects(index_);
}

} // namespace vl
