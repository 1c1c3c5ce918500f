/*
 * Copies the selected objects of a page into a list of byte records and turns those records back
 * into objects on paste. copy writes one record per selected view, in page order: a type byte, the
 * class name, and then the view's own template-mode stream. paste reads every record back. It
 * drops any record whose class can no longer be made, or whose object may not join the target
 * page. The survivors are shifted so that the top-left-most one lands at the requested point, and
 * they are added under names that are unique.
 */
#include "designer/workspace/DesignerClipboard.h"

#include "designer/workspace/ObjectSelection.h"
#include "engine/build/TvlEngine.h"
#include "engine/build/TvlPage.h"
#include "engine/model/ModelContext.h"
#include "engine/model/ObjectFactory.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/ViewState.h"
#include "engine/script/Errors.h"
#include "engine/script/ScopedValue.h"
#include "engine/script/Stream.h"
#include "engine/script/StreamIO.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace vl {

void DesignerClipboard::copy(const TvlPage& page, const TvlObjectSelection& selection) {
    // Each copy replaces what was held before, so an empty selection leaves the clipboard empty.
    records_.clear();
    // templateVersion holds kCurrentTemplateVersion while the objects write themselves; paste sets
    // the same value while reading, so writer and reader agree.
    const ScopedValue version(page.Engine().views().templateVersion, kCurrentTemplateVersion);
    for (const auto& view : page.Objects) {
        if (!selection.contains(*view)) continue;
        // Record layout is type byte, class name, object stream; ReadRecord reads the parts back
        // in exactly this order.
        MemoryStream stream = RecordStream();
        WriteByte(stream, view->Typ);
        WriteString(stream, view->className());
        // The view is switched to template writing before it saves itself, and it is left in that
        // mode afterwards.
        view->WriteMode = wmTemplate;
        view->SaveToStream(stream);
        const auto& bytes = stream.data();
        records_.emplace_back(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size()));
    }
}

namespace {

// One clipboard record made into an object again; none when its class is
// not known any more or the record is damaged.
std::unique_ptr<TvlView> ReadRecord(TvlModelContext& engine, const QByteArray& record) {
    // A record that ends early makes a read throw VlError, which the catch turns into no object.
    MemoryStream stream = RecordStream(record.constData(), static_cast<std::size_t>(record.size()));
    try {
        const std::uint8_t type = ReadByte(stream);
        const std::string className = ReadString(stream);
        // When CreateObject gives null for an unknown class, loading is skipped and null is passed
        // on.
        auto view = CreateObject(engine, type, className);
        if (view) view->LoadFromStream(stream);
        return view;
    } catch (const VlError&) {
        return nullptr;
    }
}

// Compares class names only; an empty page gives false.
bool HasClass(const TvlPage& page, const std::string& className) {
    return std::any_of(page.Objects.begin(), page.Objects.end(),
                       [&](const auto& v) { return v->className() == className; });
}

// Band types 4 to 12, 16 and 17 may appear any number of times on a page; MayJoin lets every other
// band type appear only once.
bool MayRepeatBandType(int type) {
    return (type >= 4 && type <= 12) || type == 16 || type == 17;
}

bool HasBandType(const TvlPage& page, int type) {
    return std::any_of(page.Objects.begin(), page.Objects.end(), [&](const auto& v) {
        const auto* band = dynamic_cast<const TvlBandView*>(v.get());
        return band && band->bandType() == type;
    });
}

bool NameTaken(const TvlPage& page, const std::string& name) {
    // With a view host the host's lookup decides, so a name can count as taken beyond this page;
    // without one only the page's own objects are checked.
    if (const TvlViewHost* host = page.Engine().views().host)
        return host->findObject(name) != nullptr;
    return page.FindObject(name) != nullptr;
}

// Whether the object may join the page: one-per-page classes and most band
// types appear once.
bool MayJoin(const TvlPage& page, const TvlView& view) {
    // A second object of a one-per-page class is refused, for example when pasting into the page
    // it came from.
    if ((view.Flags & ofOnePerPage) && HasClass(page, view.className())) return false;
    const auto* band = dynamic_cast<const TvlBandView*>(&view);
    return !band || MayRepeatBandType(band->bandType()) || !HasBandType(page, band->bandType());
}

} // namespace

std::vector<TvlView*> DesignerClipboard::paste(TvlPage& page, QPoint shift,
                                               std::optional<int> bandTop) const {
    TvlViewState& state = page.Engine().views();
    const ScopedValue version(state.templateVersion, kCurrentTemplateVersion);
    // A class that went away is skipped here, not reported as a load error.
    const ScopedValue errorFlag(state.errorFlag, state.errorFlag);
    const ScopedValue errorText(state.errorText, state.errorText);
    std::vector<std::unique_ptr<TvlView>> objects;
    // Minimums cover only accepted objects. When none are accepted the second loop never runs, so
    // INT_MAX is never used in arithmetic.
    int minLeft = INT_MAX, minTop = INT_MAX;
    for (const QByteArray& record : records_) {
        auto view = ReadRecord(page.Engine().model(), record);
        // This first check runs against the page as it was before pasting; it decides which
        // objects count towards the minimums.
        if (!view || !MayJoin(page, *view)) continue;
        minLeft = std::min(minLeft, view->Left);
        minTop = std::min(minTop, view->Top);
        objects.push_back(std::move(view));
    }
    std::vector<TvlView*> added;
    for (auto& view : objects) {
        // Two pasted bands of one type: the second one may not join.
        if (!MayJoin(page, *view)) continue;
        // An empty name, or one already in use, is replaced; other names are kept as they were
        // copied.
        if (view->Name.empty() || NameTaken(page, view->Name)) view->MakeUniqueName();
        view->SetProperty("Name", Variant(view->Name));
        // Example: objects at (50,80) and (70,120) with shift (10,20) land at (10,20) and (30,60);
        // with bandTop 200 the tops become 200 and 240, and shift.y is ignored.
        view->Left = view->Left - minLeft + shift.x();
        view->Top = view->Top - minTop + bandTop.value_or(shift.y());
        // The page owns the added objects; the returned pointers follow record order and leave out
        // rejected records.
        added.push_back(&page.AddObject(std::move(view)));
    }
    return added;
}

} // namespace vl
