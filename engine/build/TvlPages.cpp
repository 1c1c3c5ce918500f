/*
 * Manages the report's ordered list of pages and reads and writes the template's page part. The
 * part starts with the printer settings, then holds one tagged record per page, one framed record
 * per object that names its page by index, the dictionary, and an end tag. SaveToStream writes
 * every page before any object, so each page exists by the time an object names it. LoadFromStream
 * clears the report first and dispatches on each tag byte until an end tag or the end of the
 * stream.
 */
#include "engine/build/TvlPages.h"

#include "engine/build/TvlEngine.h"
#include "engine/build/TvlReport.h"
#include "engine/model/ObjectFactory.h"
#include "engine/model/ViewState.h"
#include "engine/model/ViewXml.h"
#include "engine/output/TvlPrinter.h"
#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"
#include "engine/script/StreamIO.h"

namespace vl {

namespace {

// Bytes that start the parts of the page part.
constexpr std::uint8_t kPageTag = 255;
constexpr std::uint8_t kDictionaryTag = 254;
constexpr std::uint8_t kDataManagerTag = 253;
constexpr std::uint8_t kEndTag = 252;
constexpr std::uint8_t kLastObjectCode = otAddIn;

// How the pseudo printer "Virtual printer" is stored.
const std::string kVirtualPrinterTag = "\x01";

constexpr int kMaxPageNumber = 10000;
// The byte after a framed memo's record that nothing reads.
constexpr std::size_t kFramedMemoTail = 8;

// Add-in classes of older programs that this engine reads under other names.
struct ClassAlias {
    std::uint8_t code;
    std::string className;
    // Bytes to skip after the object's record has been read.
    std::size_t skipAfter = 0;
};

// Renames only add-in classes, comparing names case-insensitively; the framed memo becomes a plain
// memo with trailing bytes to skip. Any other code or class passes through unchanged.
ClassAlias aliasOf(std::uint8_t code, std::string className) {
    if (code != otAddIn) return {code, std::move(className)};
    const std::string upper = text::Upper(className);
    if (upper == "TVLBDELOOKUPCONTROL" || upper == "TVLIBXLOOKUPCONTROL")
        return {otAddIn, "TvlDBLookupControl"};
    if (upper == "TVLFRAMEDMEMOVIEW") return {otMemo, {}, kFramedMemoTail};
    return {otAddIn, std::move(className)};
}

// Fails instead of seeking past the end when fewer than count bytes remain.
void skipBytes(Stream& stream, std::size_t count) {
    if (stream.remaining() < static_cast<std::int64_t>(count)) throw StreamReadError();
    stream.seek(stream.position() + static_cast<std::int64_t>(count));
}

} // namespace

TvlPage& TvlPages::Add() {
    auto page = std::make_unique<TvlPage>(report_.Engine());
    // Each new page gets the first free PageN name.
    page->Name = FreePageName();
    page->OwnerReport = &report_;
    pages_.push_back(std::move(page));
    return *pages_.back();
}

TvlPage& TvlPages::Adopt(std::unique_ptr<TvlPage> page) {
    page->OwnerReport = &report_;
    pages_.push_back(std::move(page));
    return *pages_.back();
}

// Out-of-range or equal indexes do nothing. The page is removed before it is inserted, so to
// counts in the shortened list: moving 0 to 2 in A, B, C gives B, C, A.
void TvlPages::Move(int from, int to) {
    if (from < 0 || to < 0 || from >= Count() || to >= Count() || from == to) return;
    auto page = std::move(pages_[static_cast<std::size_t>(from)]);
    pages_.erase(pages_.begin() + from);
    pages_.insert(pages_.begin() + to, std::move(page));
}

void TvlPages::Delete(int index) {
    if (index >= 0 && index < Count()) pages_.erase(pages_.begin() + index);
}

// Tries Page1 upward, comparing names case-insensitively, and returns the first one no page uses;
// an empty name comes back when all 10000 are taken.
std::string TvlPages::FreePageName() const {
    for (int i = 1; i <= kMaxPageNumber; ++i) {
        const std::string name = "Page" + std::to_string(i);
        bool used = false;
        for (const auto& page : pages_)
            used = used || SameText(page->Name, name);
        if (!used) return name;
    }
    return {};
}

TvlView* TvlPages::FindObject(std::string_view name) const {
    for (const auto& page : pages_)
        if (TvlView* view = page->FindObject(name)) return view;
    return nullptr;
}

void TvlPages::readHeader(Stream& stream) {
    const int v = report_.Engine().views().templateVersion;
    report_.PrintToDefault = ReadBool16(stream);
    report_.TwoPass = ReadBool16(stream);
    std::string printer = ReadStringFor(stream, v);
    // The stored tag stands for the printer at the virtual index; SaveToStream writes it for a
    // virtual or unlisted selection.
    if (printer == kVirtualPrinterTag) {
        const TvlPrinter& p = report_.Engine().printer();
        printer = p.PrinterList().at(static_cast<std::size_t>(p.VirtualPrinterIndex()));
    }
    report_.SetPrinterName(printer);
}

void TvlPages::LoadFromStream(Stream& stream) {
    // Clear empties pages, dictionary and info, so a load replaces what the report held.
    report_.Clear();
    readHeader(stream);
    while (stream.remaining() > 0) {
        const std::uint8_t tag = ReadByte(stream);
        if (tag == kPageTag) {
            TvlPage& page = Add();
            // An older record has no name: the one Add gave stays.
            std::string name = page.Name;
            if (!page.LoadFromStream(stream)) page.Name = std::move(name);
        } else if (tag == kDictionaryTag) {
            report_.Dictionary().LoadFromStream(stream, report_.Engine().views().templateVersion);
        } else if (tag == kDataManagerTag) {
            // No data manager reads its block here; the byte after it ends
            // the page part.
            ReadByte(stream);
            return;
        } else if (tag == kEndTag) {
            return;
        } else if (tag <= kLastObjectCode) {
            readObjectFrame(stream, tag);
        } else {
            throw UnsupportedTemplateError("unknown part " + std::to_string(tag));
        }
    }
}

void TvlPages::readObjectFrame(Stream& stream, std::uint8_t code) {
    const int v = report_.Engine().views().templateVersion;
    std::string className = code == otAddIn ? ReadStringFor(stream, v) : std::string();
    const int pageIndex = ReadByte(stream);
    // Frames of version 23 and older carry no end position after the page index.
    if (v <= 23) {
        // Without an end position a record that fails leaves the stream
        // where the failure happened.
        try {
            readObject(stream, code, std::move(className), pageIndex);
        } catch (const VlError&) {
            // the engine's own errors skip the damaged object; others are faults
        }
        return;
    }
    const std::int64_t end = ReadInteger(stream);
    // An end that does not lie ahead would send the reader back over the
    // same bytes: the frame is damaged.
    if (end < stream.position() || end > stream.size())
        throw UnsupportedTemplateError("an object record ends outside the stream");
    try {
        readObject(stream, code, std::move(className), pageIndex);
    } catch (const VlError&) {
        // the engine's own errors skip the damaged object; others are faults
    }
    // Reading always continues at the recorded end, whether the object read fewer bytes, more, or
    // failed.
    stream.seek(end);
}

void TvlPages::readObject(Stream& stream, std::uint8_t code, std::string className, int pageIndex) {
    const ClassAlias cls = aliasOf(code, std::move(className));
    // A frame naming a page that does not exist raises the engine's own error, which
    // readObjectFrame swallows to skip the object.
    if (pageIndex >= Count())
        throw VlError("Object of page " + std::to_string(pageIndex) + " of " +
                      std::to_string(Count()) + " pages");
    std::unique_ptr<TvlView> created =
        CreateObject(report_.Engine().model(), cls.code, cls.className);
    // An unknown class yields no object and its bytes stay unread; a framed record is still passed
    // over by the seek to its end.
    if (!created) return;
    TvlView& view = (*this)[pageIndex].AddObject(std::move(created));
    view.LoadFromStream(stream);
    skipBytes(stream, cls.skipAfter);
    view.SetProperty("Name", Variant(view.Name));
}

void TvlPages::writeObjectFrame(Stream& stream, TvlView& view, int pageIndex) const {
    // Page indexes are stored in one byte, so index 255 is the last one that fits.
    if (pageIndex > 0xFF) throw StreamWriteError("A template holds objects on at most 256 pages");
    WriteByte(stream, view.Typ);
    if (view.Typ == otAddIn) WriteString(stream, view.className());
    WriteByte(stream, static_cast<std::uint8_t>(pageIndex));
    // The end position is written as zero first and patched once the record is written; it is the
    // absolute stream position, which the reader checks against the stream size.
    const std::int64_t placeholder = stream.position();
    WriteInteger(stream, 0);
    view.WriteMode = wmTemplate;
    view.SaveToStream(stream);
    const std::int64_t end = stream.position();
    stream.seek(placeholder);
    WriteInteger(stream, static_cast<std::int32_t>(end));
    stream.seek(end);
}

namespace {

// Writes one part of the template; a text the stream cannot store is
// reported with the part that holds it, so the user knows what to change.
template <typename Write> void writeNamedPart(const std::string& part, Write write) {
    try {
        write();
    } catch (const UnstorableTextError& error) {
        throw UnstorableTextError(part + ": " + error.what(), error.text());
    }
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

} // namespace

void TvlPages::SaveToStream(Stream& stream) const {
    WriteBool16(stream, report_.PrintToDefault);
    WriteBool16(stream, report_.TwoPass);
    const TvlPrinter& printer = report_.Engine().printer();
    // A selection outside the printer list is stored like the virtual printer.
    const auto selected = static_cast<std::size_t>(printer.SelectedPrinter());
    writeNamedPart("The printer name", [&] {
        WriteString(stream, printer.IsVirtual() || selected >= printer.PrinterList().size()
                                ? kVirtualPrinterTag
                                : printer.PrinterList()[selected]);
    });
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        WriteByte(stream, kPageTag);
        writeNamedPart("Page " + std::to_string(i + 1) + " " + quoted(pages_[i]->Name),
                       [&] { pages_[i]->SaveToStream(stream); });
    }
    // Objects follow all pages; their frames name the page by its index in this list.
    for (int i = 0; i < Count(); ++i)
        for (const auto& view : pages_[static_cast<std::size_t>(i)]->Objects)
            writeNamedPart("Object " + quoted(view->Name) + " on page " + std::to_string(i + 1),
                           [&] { writeObjectFrame(stream, *view, i); });
    WriteByte(stream, kDictionaryTag);
    writeNamedPart("The data dictionary", [&] { report_.Dictionary().SaveToStream(stream); });
    WriteByte(stream, kEndTag);
}

} // namespace vl
