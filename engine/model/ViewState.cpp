/*
 * Keeps the add-in classes in a vector that is searched linearly by exact class name. Both the
 * constructor and clear register the barcode view, so the engine's own entry is always back at the
 * front after either. add rejects a full registry, an entry without a factory and a taken name.
 * Pointers returned by find and at point into the vector, so a later add can invalidate them.
 */
#include "engine/model/ViewState.h"

#include "engine/model/ModelContext.h"
#include "engine/model/TvlBarcodeView.h"

#include <algorithm>

namespace vl {

TvlAddInRegistry::TvlAddInRegistry() {
    RegisterBarcodeView(*this);
}

void TvlAddInRegistry::clear() {
    entries_.clear();
    RegisterBarcodeView(*this);
}

bool TvlAddInRegistry::setEditor(std::string_view className, std::function<void(TvlView&)> editor) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const TvlAddInEntry& e) { return e.className == className; });
    // An unknown class leaves the registry unchanged.
    if (it == entries_.end()) return false;
    it->editor = std::move(editor);
    return true;
}

bool TvlAddInRegistry::add(TvlAddInEntry entry) {
    // The duplicate check uses find, so names differing only in case both get in.
    if (entries_.size() >= kMaxEntries || !entry.create || find(entry.className)) return false;
    entries_.push_back(std::move(entry));
    return true;
}

const TvlAddInEntry* TvlAddInRegistry::find(std::string_view className) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const TvlAddInEntry& e) { return e.className == className; });
    return it == entries_.end() ? nullptr : &*it;
}

} // namespace vl
