/*
 * Implements the text object's script properties and methods, its designer property list, and its
 * persistence to template streams, data blobs and XML. Property access tries the font first, then
 * the object's own names and the flag bits in a shared name table, then hands the rest to TvlView.
 * SaveToStream and LoadFromStream must write and read the same fields in the same order. Highlight
 * fields are present only in template mode, and some fields depend on the template version.
 */
#include "engine/model/TvlMemoView.h"

#include "engine/model/ViewState.h"
#include "engine/model/ViewXml.h"
#include "engine/script/ExpressionScan.h"
#include "engine/script/Stream.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vl {

namespace {

// No text needs spacing beyond a few pages; larger values come from damaged
// files or scripts and would overflow the layout's arithmetic.
std::int32_t ClampSpacing(std::int32_t spacing) {
    // Holds spacing to ±65536: a value of 100000 is stored as 65536, and -70000 as -65536.
    constexpr std::int32_t kLimit = 1 << 16;
    return std::clamp(spacing, -kLimit, kLimit);
}

// The flag bits that scripts set and read by name.
constexpr std::array<std::pair<const char*, std::uint16_t>, 9> kFlagProperties = {{
    {"STRETCHED", flStretched},
    {"WORDWRAP", TvlMemoView::mfWordWrap},
    {"WORDBREAK", TvlMemoView::mfWordBreak},
    {"AUTOWIDTH", TvlMemoView::mfAutoWidth},
    {"TEXTONLY", TvlMemoView::mfTextOnly},
    {"SUPPRESS", TvlMemoView::mfSuppress},
    {"HIDEZEROS", TvlMemoView::mfHideZeros},
    {"UNDERLINES", TvlMemoView::mfUnderlines},
    {"RTLREADING", TvlMemoView::mfRTLReading},
}};

// Linear search of the upper-cased name. Any unlisted name gives 0, which callers treat as false
// so that the name falls through to the next handler.
std::uint16_t FlagOfProperty(std::string_view upperName) {
    for (const auto& [name, bit] : kFlagProperties)
        if (upperName == name) return bit;
    return 0;
}

// The character set of fonts in old templates and new objects.
constexpr int kDefaultCharset = 1;

} // namespace

// Replaces the base default of Flags, so a new text object both stretches and wraps.
TvlMemoView::TvlMemoView() {
    Typ = otMemo;
    BaseName = "Memo";
    Font.charset = kDefaultCharset;
    Flags = flStretched | mfWordWrap;
}

// Font names are matched first and never reach the checks below. STRETCHED is caught by the flag
// table before TvlView sees it, and unknown names end in TvlView::SetProperty.
void TvlMemoView::SetProperty(std::string_view name, const Variant& value) {
    if (SetFontProperty(Font, name, value)) return;
    const std::string n = UpperName(name);
    if (n == "ALIGNMENT")
        Alignment = PropertyInt(name, value);
    else if (n == "LINESPACING")
        LineSpacing = ClampSpacing(PropertyInt(name, value));
    else if (n == "CHARSPACING")
        CharSpacing = ClampSpacing(PropertyInt(name, value));
    else if (const std::uint16_t bit = FlagOfProperty(n)) {
        // The ~ operator yields an int, so the cast brings it back to 16 bits before only that bit
        // is cleared.
        if (PropertyBool(name, value))
            Flags |= bit;
        else
            Flags &= static_cast<std::uint16_t>(~bit);
    } else
        TvlView::SetProperty(name, value);
}

Variant TvlMemoView::GetProperty(std::string_view name) {
    if (auto font = GetFontProperty(Font, name)) return *font;
    const std::string n = UpperName(name);
    if (n == "ALIGNMENT") return Alignment;
    if (n == "LINESPACING") return LineSpacing;
    if (n == "CHARSPACING") return CharSpacing;
    // Read-only here: SetProperty has no LINES.COUNT branch, so an assignment reaches
    // TvlView::SetProperty, which ignores unknown names.
    if (n == "LINES.COUNT") return static_cast<int>(Memo.size());
    if (const std::uint16_t bit = FlagOfProperty(n)) return hasFlag(bit);
    return TvlView::GetProperty(name);
}

Variant TvlMemoView::CallMethod(std::string_view name, const Variant& p1, const Variant& p2,
                                const Variant& p3) {
    // TvlStretcheable answers CALCHEIGHT and passes other names on to TvlView. Only a null result
    // falls through to the list methods on Memo under the LINES prefix, whose arguments are
    // evaluated through the report.
    Variant result = TvlStretcheable::CallMethod(name, p1, p2, p3);
    if (!result.isNull()) return result;
    return CallListMethod(Memo, name, p1, p2, p3, "LINES",
                          [this](const Variant& v) { return Evaluate(v); });
}

void TvlMemoView::RegisterProperties() {
    TvlView::RegisterProperties();
    // Each callback does nothing when no designer hooks are attached. The prop argument points at
    // a string literal, so it stays valid for later calls.
    auto edit = [this](const char* prop) {
        return [this, prop] {
            if (TvlDesignerHooks* d = viewState().designer) d->editProperty(*this, prop);
        };
    };
    for (const char* n : {"Font.Name", "Font.Size", "Font.Style", "Font.Color"})
        AddProperty(n, pkHidden);
    AddProperty("Font", pkEditor, edit("Font"));
    AddProperty("Alignment", pkHidden);
    AddProperty("DisplayFormat", pkEditor, edit("DisplayFormat"));
    AddProperty("Highlight", pkEditor, edit("Highlight"));
    for (const char* n : {"LineSpacing", "CharSpacing", "GapX", "GapY"})
        AddProperty(n, pkInteger);
    for (const char* n :
         {"Stretched", "WordWrap", "WordBreak", "AutoWidth", "TextOnly", "Suppress", "HideZeros"})
        AddProperty(n, pkBoolean);
    AddProperty("Lines.Count", pkHidden);
    AddProperty("Underlines", pkBoolean);
    AddProperty("RTLReading", pkBoolean);
}

void TvlMemoView::LoadFromBlob(const TvlBlobField& field) {
    // A null field clears the text rather than keeping the previous record's lines.
    if (field.isNull) {
        EvaluatedText.clear();
        return;
    }
    EvaluatedText = SplitLines(std::string(field.bytes.begin(), field.bytes.end()));
}

void TvlMemoView::OpenEditor() {
    if (TvlDesignerHooks* d = viewState().designer) d->editProperty(*this, "Memo");
}

// The field order must match LoadFromStream exactly.
void TvlMemoView::SaveToStream(Stream& stream) {
    TvlView::SaveToStream(stream);
    WriteString(stream, Font.name);
    WriteInteger(stream, Font.size);
    WriteUWord(stream, static_cast<std::uint16_t>(Font.style));
    WriteInteger(stream, Font.color);
    WriteInteger(stream, Alignment);
    WriteUWord(stream, static_cast<std::uint16_t>(Font.charset));
    // LoadFromStream tests the same WriteMode, so both sides must agree on it, or every later
    // field is misread.
    if (WriteMode == wmTemplate) {
        WriteUWord(stream, HighlightStyle);
        WriteInteger(stream, HighlightFontColor);
        WriteInteger(stream, HighlightFillColor);
        WriteString(stream, HighlightCondition);
    }
    WriteInteger(stream, LineSpacing);
    WriteInteger(stream, CharSpacing);
}

void TvlMemoView::LoadFromStream(Stream& stream) {
    TvlView::LoadFromStream(stream);
    const int v = viewState().templateVersion;
    Font.name = ReadStringFor(stream, v);
    Font.size = ReadInteger(stream);
    // Keeps only the low four style bits of the stored word.
    Font.style = ReadUWord(stream) & 0x0F;
    Font.color = ReadInteger(stream);
    Alignment = ReadInteger(stream);
    const int charset = ReadUWord(stream);
    // The charset word is always read so the stream stays aligned, but templates before version 23
    // get the default charset instead.
    Font.charset = v < 23 ? kDefaultCharset : charset;
    if (WriteMode == wmTemplate) {
        HighlightStyle = ReadUWord(stream);
        HighlightFontColor = ReadInteger(stream);
        HighlightFillColor = ReadInteger(stream);
        HighlightCondition = ReadStringFor(stream, v);
    }
    // Only templates after version 23 carry spacing; older ones keep the values already in the
    // object.
    if (v > 23) {
        LineSpacing = ClampSpacing(ReadInteger(stream));
        CharSpacing = ClampSpacing(ReadInteger(stream));
    }
    // Version 21 stored no word-wrap flag: its text objects always wrapped.
    if (v == 21) Flags |= mfWordWrap;
}

void TvlMemoView::WriteXml(Stream& stream) {
    TvlView::WriteXml(stream);
    auto attr = [&](std::string_view name, std::string_view value) {
        WriteXmlAttr(stream, name, value);
    };
    auto num = [&](std::string_view name, long long value) { attr(name, std::to_string(value)); };
    // Each flag adds an attribute in one state only: WordWrap when cleared, the others when set,
    // with TextOnly written as AllowExpressions=False.
    if (isStretched()) attr("StretchMode", "smMaxHeight");
    if (!hasFlag(mfWordWrap)) attr("WordWrap", "False");
    if (hasFlag(mfAutoWidth)) attr("AutoWidth", "True");
    if (hasFlag(mfSuppress)) attr("SuppressRepeated", "True");
    if (hasFlag(mfHideZeros)) attr("HideZeros", "True");
    if (hasFlag(mfUnderlines)) attr("Underlines", "True");
    if (hasFlag(mfRTLReading)) attr("RTLReading", "True");
    if (hasFlag(mfTextOnly)) attr("AllowExpressions", "False");
    attr("Font.Name", EscapeXml(Font.name));
    // The font's height as the platform keeps it: negative for a character
    // height given in points.
    num("Font.Height", -Font.pixelHeight96());
    num("Font.Color", Font.color);
    // Swaps the two low style bits and keeps the next two: style 1 becomes 2, 2 becomes 1, 3 stays
    // 3, and 12 stays 12.
    const int s = Font.style;
    num("Font.Style",
        ((s & 2) ? 1 : 0) + ((s & 1) ? 2 : 0) + ((s & 4) ? 4 : 0) + ((s & 8) ? 8 : 0));
    attr("Highlight.Condition", EscapeXml(HighlightCondition));
    num("Highlight.Font.Style", HighlightStyle);
    num("Highlight.Font.Color", HighlightFontColor);
    num("Highlight.Color", HighlightFillColor);
    num("LineSpacing", LineSpacing);
    num("CharSpacing", CharSpacing);
    // HAlign is the low two bits. VAlign tests vltaDown before vltaMiddle, so it is 2 when both
    // are set. Alignment 18 (vltaDown plus vltaCenter) gives HAlign 2 and VAlign 2.
    num("HAlign", Alignment & vltaJustify);
    num("VAlign", (Alignment & vltaDown) ? 2 : (Alignment & vltaMiddle) ? 1 : 0);
    if (isRotated()) attr("Rotation", "90");
}

std::optional<TvlDisplayFormat> TvlMemoView::SingleValueFormat() const {
    // Qualifies only one template line; TextOnly text is never evaluated.
    if (Memo.size() != 1 || hasFlag(mfTextOnly)) return std::nullopt;
    const std::string_view line = Memo.front();
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    std::size_t start = 0, end = 0;
    const std::string_view inner = ReadBracketed(line, start, end);
    // The closing bracket must be the last character: "[Total]" passes, while "[Total] pcs" does
    // not.
    if (end + 1 != line.size()) return std::nullopt;
    const TvlDisplayFormat format = SplitInlineFormat(inner, {Format, FormatStr}).format;
    const int category = format.category();
    // Any other category, such as plain text, gives no format.
    if (category != fcNumber && category != fcDate && category != fcTime) return std::nullopt;
    return format;
}

} // namespace vl
