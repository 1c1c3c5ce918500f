/*
 * Loads one prepared page's objects for the lifetime of an ExportedPage. Each object the drawing
 * keeps and the geometry places becomes an ExportedObject with its kind, 96-dpi rectangle and band
 * origin. Text objects also get their joined lines and cell value. The destructor releases the
 * objects only when the page had none loaded at construction, so an ExportedPage made over an
 * already loaded page leaves it loaded. ExportedObject::view points into the loaded views and is
 * usable only while the page lives.
 */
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

// Only memos count as text; every view type not listed is Other.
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
        // The newline goes between lines only, so there is no trailing newline. Paragraph marks
        // are dropped rather than replaced.
        if (i > 0) text += '\n';
        for (char c : lines[i])
            if (c != kParagraphMark) text += c;
    }
    return text;
}

} // namespace

ExportedPage::ExportedPage(TvlEMFPages& pages, int index)
    : pages_(pages), index_(index), wasLoaded_(pages.PageAt(index).Page != nullptr),
      geometry_(pages.PageAt(index)) {
    PreparedPage& page = pages.PageAt(index);
    // A constructor that throws gets no destructor call, so an unloaded page is released here
    // before rethrowing.
    try {
        pages.LoadPageObjects(index);
    } catch (...) {
        if (!wasLoaded_) pages.ReleasePageObjects(index);
        throw;
    }
    const auto& views = page.Page->objects();
    LocaleService& locale = pages.Engine().model().script().localeService();
    // records and live objects match one to one unless a record failed to
    // read; then the origins are not trusted
    const bool originsMatch = page.RecordOrigins.size() == views.size();
    objects_.reserve(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        TvlView& view = *views[i];
        // Skipped views leave gaps, so positions in objects_ do not line up with positions in the
        // page's views.
        if (!SaneGeometry(view)) continue;
        const std::optional<QRect> place = geometry_.placedBox(view);
        if (!place) continue;
        ExportedObject object;
        object.kind = kindOf(view);
        object.view = &view;
        object.rect = *place;
        // Without matching record counts the origin keeps its default-constructed value.
        if (originsMatch) object.origin = page.RecordOrigins[i];
        if (object.kind == ExportedObject::Kind::Text) {
            object.text = joinedLines(view.Memo);
            // The cell value depends on the origin's format word and pattern, so an untrusted
            // origin gives the value of the default origin.
            object.value = CellValueOf(object.text, object.origin.formatWord,
                                       object.origin.formatPattern, locale);
        }
        objects_.push_back(std::move(object));
    }
}

ExportedPage::~ExportedPage() {
    // Releases only what the constructor found unloaded.
    if (!wasLoaded_) pages_.ReleasePageObjects(index_);
}

} // namespace vl
