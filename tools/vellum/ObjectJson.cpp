/*
 * Writes report views as JSON objects through JsonWriter. Every view gets its common fields, then
 * the fields of whichever band, picture, subreport or barcode class it is. Text objects also get
 * their font, highlight and spacing, which are read back from the view's own saved record.
 * Template mode writes the memo and script lines, while prepared mode writes the memo as "text"
 * and no script. Engine strings pass through vl::ToQt before they reach the writer.
 */
#include "tools/vellum/ObjectJson.h"

#include "engine/model/TvlBandView.h"
#include "engine/model/TvlBarcodeView.h"
#include "engine/model/TvlPictureView.h"
#include "engine/model/TvlSubReportView.h"
#include "engine/model/ViewState.h"
#include "engine/script/CodePage.h"
#include "engine/script/Stream.h"

namespace vellum_cli {

namespace {

void writeCommon(JsonWriter& json, const vl::TvlView& v, ObjectJsonMode mode) {
    // Enum and flag fields are written as their integer values, and frameWidth is widened to
    // double.
    json.field("type", static_cast<int>(v.Typ));
    json.key("class");
    WriteEngineText(json, v.className());
    json.key("name");
    WriteEngineText(json, v.Name);
    json.field("left", v.Left);
    json.field("top", v.Top);
    json.field("width", v.Width);
    json.field("height", v.Height);
    json.field("flags", static_cast<int>(v.Flags));
    json.field("frameTyp", static_cast<int>(v.FrameTyp));
    json.field("frameWidth", static_cast<double>(v.FrameWidth));
    json.field("frameColor", v.FrameColor);
    json.field("frameStyle", static_cast<int>(v.FrameStyle));
    json.field("fillColor", v.FillColor);
    json.field("format", v.Format);
    json.key("formatText");
    WriteEngineText(json, v.FormatStr);
    json.field("visible", v.Visible);
    // Only template output carries the script; prepared output keeps just the memo, under another
    // key.
    if (mode == ObjectJsonMode::Template) {
        WriteEngineLines(json, "memo", v.Memo);
        WriteEngineLines(json, "script", v.Script);
    } else {
        WriteEngineLines(json, "text", v.Memo);
    }
    json.key("tag");
    WriteEngineText(json, v.Tag);
    json.field("gapX", v.GapX);
    json.field("gapY", v.GapY);
    json.field("restrictions", static_cast<int>(v.Restrictions));
    json.field("bandAlign", static_cast<int>(v.BandAlign));
}

// A text object's own fields as its record holds them: whatever class
// reads text objects, its record follows the common record of every view.
void writeText(JsonWriter& json, vl::TvlView& v) {
    vl::TvlViewState& state = v.viewState();
    const int version = state.templateVersion;
    const vl::TvlWriteMode mode = v.WriteMode;
    // Saving at the current template version in template write mode fixes the record layout that
    // the reads below expect. The view's own version and mode are put back right after both saves.
    state.templateVersion = vl::kCurrentTemplateVersion;
    v.WriteMode = vl::wmTemplate;
    vl::MemoryStream common = vl::RecordStream(), record = vl::RecordStream();
    // The qualified call runs only the base class's save, giving the length of the common part;
    // the virtual call below writes the whole record of the view's class.
    v.TvlView::SaveToStream(common);
    v.SaveToStream(record);
    state.templateVersion = version;
    v.WriteMode = mode;
    // If the class writes nothing past the common record, the view gets no font, highlight or
    // spacing fields.
    if (record.size() <= common.size()) return;
    // The reads below must follow the record's field order exactly: moving one would shift every
    // field after it.
    record.seek(common.size());
    json.key("font");
    json.beginObject();
    json.key("name");
    WriteEngineText(json, vl::ReadString(record));
    json.field("size", vl::ReadInteger(record));
    json.field("style", static_cast<int>(vl::ReadUWord(record)));
    json.field("color", vl::ReadInteger(record));
    // Alignment sits between color and charset in the record but is written after the font object,
    // so it is read here and held.
    const std::int32_t alignment = vl::ReadInteger(record);
    json.field("charset", static_cast<int>(vl::ReadUWord(record)));
    json.endObject();
    json.field("alignment", alignment);
    json.key("highlight");
    json.beginObject();
    json.field("style", static_cast<int>(vl::ReadUWord(record)));
    json.field("color", vl::ReadInteger(record));
    json.field("fill", vl::ReadInteger(record));
    json.key("condition");
    WriteEngineText(json, vl::ReadString(record));
    json.endObject();
    json.field("lineSpacing", vl::ReadInteger(record));
    json.field("charSpacing", vl::ReadInteger(record));
}

void writeBand(JsonWriter& json, const vl::TvlBandView& b) {
    json.key("childBand");
    WriteEngineText(json, b.ChildBand);
    json.key("master");
    WriteEngineText(json, b.Master);
    json.field("columns", b.Columns);
    json.field("columnWidth", b.ColumnWidth);
    json.field("columnGap", b.ColumnGap);
    json.field("newColumnAfter", b.NewColumnAfter);
}

const char* graphicName(vl::TvlGraphicKind kind) {
    switch (kind) {
    case vl::TvlGraphicKind::Bitmap:
        return "bitmap";
    case vl::TvlGraphicKind::Metafile:
        return "metafile";
    case vl::TvlGraphicKind::Icon:
        return "icon";
    case vl::TvlGraphicKind::Jpeg:
        return "jpeg";
    case vl::TvlGraphicKind::None:
        break;
    }
    // None, and any value outside the listed kinds, is written as "none".
    return "none";
}

void writePicture(JsonWriter& json, const vl::TvlPictureView& p) {
    // An empty picture is treated as having no graphic, giving kind "none" and 0 bytes.
    const vl::TvlGraphic* graphic = p.Picture.empty() ? nullptr : p.Picture.graphic();
    json.field("graphic", graphicName(graphic ? graphic->kind() : vl::TvlGraphicKind::None));
    json.field("blobType", static_cast<int>(p.BlobType));
    // The byte count is the size of what graphic->save() returns.
    json.field("graphicBytes",
               static_cast<std::int64_t>(graphic ? graphic->save().size() : std::size_t{0}));
}

void writeBarcode(JsonWriter& json, const vl::TvlBarcodeView& b) {
    json.key("barcode");
    json.beginObject();
    const std::optional<vl::BarcodeSymbology> kind = b.symbology();
    // A known symbology is written by name and an unknown code as its number, so "symbology" may
    // be a string or an integer.
    if (kind)
        json.field("symbology", vl::InfoOf(*kind).name);
    else
        json.field("symbology", static_cast<int>(b.SymbologyCode));
    json.key("data");
    WriteEngineText(json, b.data());
    json.field("checkDigit", b.CheckDigit);
    json.field("showText", b.ShowText);
    json.field("quietZones", b.QuietZones);
    json.field("rotation", b.Rotation);
    // Divided by 1000, so 330 is written as 0.33.
    json.field("moduleWidth", b.ModuleWidthUm / 1000.0);
    // Only the low two bits of ErrorLevel are used: 0 to 3 give L, M, Q and H, and 5 gives "M".
    // The array is a one-letter C string.
    const char level[] = {"LMQH"[b.ErrorLevel & 3], '\0'};
    json.field("errorCorrection", level);
    json.field("barColor", b.BarColor);
    json.field("backColor", b.BackColor);
    json.key("font");
    json.beginObject();
    json.key("name");
    WriteEngineText(json, b.Font.name);
    json.field("size", b.Font.size);
    json.field("style", b.Font.style);
    json.field("color", b.Font.color);
    json.endObject();
    json.endObject();
}

} // namespace

void WriteEngineText(JsonWriter& json, std::string_view text) {
    json.value(vl::ToQt(text));
}

void WriteEngineLines(JsonWriter& json, std::string_view key, const vl::StringList& lines) {
    json.key(key);
    json.beginArray();
    for (const std::string& line : lines)
        WriteEngineText(json, line);
    json.endArray();
}

void WriteObjectJson(JsonWriter& json, vl::TvlView& view, ObjectJsonMode mode) {
    json.beginObject();
    writeCommon(json, view, mode);
    // The text fields are chosen by Typ, not by class, while each dynamic_cast below is an
    // independent check. A view matching several of them gets each set of fields.
    if (view.Typ == vl::otMemo) writeText(json, view);
    if (const auto* band = dynamic_cast<const vl::TvlBandView*>(&view)) writeBand(json, *band);
    if (const auto* picture = dynamic_cast<const vl::TvlPictureView*>(&view))
        writePicture(json, *picture);
    if (const auto* sub = dynamic_cast<const vl::TvlSubReportView*>(&view))
        json.field("subPage", sub->SubPage);
    if (const auto* barcode = dynamic_cast<const vl::TvlBarcodeView*>(&view))
        writeBarcode(json, *barcode);
    json.endObject();
}

void WritePaperJson(JsonWriter& json, const PaperJson& paper) {
    json.key("paper");
    json.beginObject();
    json.field("size", paper.size);
    json.field("width", paper.width);
    json.field("height", paper.height);
    json.field("orientation", paper.orientation);
    json.field("bin", paper.bin);
    json.endObject();
}

} // namespace vellum_cli
