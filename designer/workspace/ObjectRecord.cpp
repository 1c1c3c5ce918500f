/*
 * Stores one report object as a byte record (a type byte, an add-in's class name, then the
 * object's own template-mode stream) and later turns it back into a new object or loads it into an
 * existing one of the same kind. The constructor writes the record, create builds a fresh object
 * from it, and restoreInto reloads a matching object in place. Each of these pins the template
 * version to the current one while it writes or reads, so a record is always read with the format
 * it was written in. The object's ID is kept beside the bytes and given to every object that
 * create makes.
 */
#include "designer/workspace/ObjectRecord.h"

#include "engine/model/ModelContext.h"
#include "engine/model/ObjectFactory.h"
#include "engine/model/TvlView.h"
#include "engine/model/ViewState.h"
#include "engine/script/ScopedValue.h"
#include "engine/script/Stream.h"

namespace vl {

namespace {

// The leading part of every record; className is present only for add-ins, since every other type
// is made from its type byte alone.
struct RecordHeader {
    std::uint8_t type = otAddIn;
    std::string className;
};

RecordHeader readHeader(Stream& stream) {
    RecordHeader header;
    header.type = ReadByte(stream);
    if (header.type == otAddIn) header.className = ReadString(stream);
    return header;
}

// An add-in matches only when its class name is the same too; any other type matches on its type
// byte alone.
bool sameClass(const TvlView& view, const RecordHeader& header) {
    return view.Typ == header.type &&
           (header.type != otAddIn || view.className() == header.className);
}

} // namespace

TvlObjectRecord::TvlObjectRecord(TvlView& view) : sequence_(view.ID) {
    const ScopedValue version(view.viewState().templateVersion, kCurrentTemplateVersion);
    view.WriteMode = wmTemplate;
    MemoryStream stream = RecordStream();
    WriteByte(stream, view.Typ);
    if (view.Typ == otAddIn) WriteString(stream, view.className());
    view.SaveToStream(stream);
    // The bytes are taken out of the stream and the spare capacity is freed, since the record may
    // be held for a long time.
    bytes_ = stream.takeData();
    bytes_.shrink_to_fit();
}

std::unique_ptr<TvlView> TvlObjectRecord::create(TvlModelContext& engine) const {
    // A record that holds no bytes gives no object.
    if (bytes_.empty()) return nullptr;
    const ScopedValue version(engine.views().templateVersion, kCurrentTemplateVersion);
    MemoryStream stream = RecordStream(bytes_.data(), bytes_.size());
    const RecordHeader header = readHeader(stream);
    std::unique_ptr<TvlView> view = CreateObject(engine, header.type, header.className);
    // The factory may know neither the type nor the class; nothing is read then.
    if (!view) return nullptr;
    view->WriteMode = wmTemplate;
    view->LoadFromStream(stream);
    // The new object takes the recorded ID, not whatever ID the factory gave it.
    view->ID = sequence_;
    return view;
}

bool TvlObjectRecord::restoreInto(TvlView& view) const {
    if (bytes_.empty()) return false;
    const ScopedValue version(view.viewState().templateVersion, kCurrentTemplateVersion);
    MemoryStream stream = RecordStream(bytes_.data(), bytes_.size());
    // Reading the header moves the stream to the body; on a mismatch the view is not touched and
    // false is returned.
    if (!sameClass(view, readHeader(stream))) return false;
    view.WriteMode = wmTemplate;
    view.LoadFromStream(stream);
    return true;
}

} // namespace vl
