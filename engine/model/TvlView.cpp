/*
 * Base behaviour of every page object. Script properties and methods are matched by upper-cased
 * name, designer entries are registered, bracketed expressions are expanded, and unique names and
 * owning bands are found. Objects are copied by a save-and-load round trip, and records are
 * written into the page being built. Shared state (host, designer hooks, pages, current band,
 * template version, export filter) is reached through viewState() of the object's model context.
 * WritePrepared fixes the output order: prepare and reset text, host hook, script, visibility
 * check, tag and content evaluation, band alignment, then the record.
 */
#include "engine/model/TvlView.h"

#include "engine/model/MeasuringCanvas.h"
#include "engine/model/ModelContext.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlControl.h"
#include "engine/model/ViewState.h"
#include "engine/script/Errors.h"
#include "engine/script/ExpressionScan.h"
#include "engine/script/ScopedValue.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/Stream.h"
#include "engine/script/TextUtils.h"

namespace vl {

namespace {

// Every expression evaluation goes through here and throws VlError when no report host is
// attached, instead of returning an empty value.
TvlViewHost& RequireHost(const TvlView& view) {
    TvlViewHost* host = view.viewState().host;
    if (!host) throw VlError("No report is attached to evaluate expressions");
    return *host;
}

// Compares with SameText, skipping empty slots and the object itself, so renaming an object to its
// own current name is not a clash.
bool NameTakenOnPage(const TvlViewPage* page, const std::string& name, const TvlView* self) {
    if (!page) return false;
    for (int i = 0; i < page->viewCount(); ++i) {
        const TvlView* v = page->viewAt(i);
        if (v && v != self && SameText(v->Name, name)) return true;
    }
    return false;
}

} // namespace

// An object belongs to the instance whose template load, build or designer
// makes it: the one the thread works for.
TvlView::TvlView() : model_(&ModelGlobals()) {
    // Format holds the locale's decimal separator in the low byte and 2 in the next. With '.',
    // that is 2*256+46 = 558.
    const char separator = model_->script().localeService().decimalSeparator();
    Format = 2 * 256 + static_cast<std::uint8_t>(separator);
}

TvlViewState& TvlView::viewState() const {
    return model_->views();
}

TvlMeasuringCanvas& TvlView::measuringCanvas() const {
    return model_->measuringCanvas();
}

TvlView::~TvlView() {
    // Clears the state's current view only when it points here, so the state never keeps a pointer
    // to a destroyed object.
    TvlViewState& state = viewState();
    if (state.currentView == this) state.currentView = nullptr;
}

void TvlView::SetProperty(std::string_view name, const Variant& value) {
    const std::string n = UpperName(name);
    // Unknown names are silently ignored. MEMO and DATAFIELD both replace the whole Memo list with
    // the value split into lines.
    if (n == "NAME")
        Name = value.toString();
    else if (n == "LEFT")
        Left = PropertyInt(name, value);
    else if (n == "TOP")
        Top = PropertyInt(name, value);
    else if (n == "WIDTH")
        Width = PropertyInt(name, value);
    else if (n == "HEIGHT")
        Height = PropertyInt(name, value);
    else if (n == "FLAGS")
        Flags = static_cast<std::uint16_t>(PropertyInt(name, value));
    else if (n == "FRAMETYP")
        FrameTyp = static_cast<std::uint16_t>(PropertyInt(name, value));
    else if (n == "FRAMEWIDTH")
        FrameWidth = static_cast<float>(PropertyFloat(name, value));
    else if (n == "FRAMECOLOR")
        FrameColor = PropertyInt(name, value);
    else if (n == "FRAMESTYLE")
        FrameStyle = static_cast<std::uint16_t>(PropertyInt(name, value));
    else if (n == "FILLCOLOR")
        FillColor = PropertyInt(name, value);
    else if (n == "TAG")
        Tag = value.toString();
    else if (n == "BANDALIGN")
        BandAlign = static_cast<std::uint8_t>(PropertyInt(name, value));
    else if (n == "VISIBLE")
        Visible = PropertyBool(name, value);
    else if (n == "MEMO" || n == "DATAFIELD")
        Memo = SplitLines(value.toString());
    else if (n == "GAPX")
        GapX = PropertyInt(name, value);
    else if (n == "GAPY")
        GapY = PropertyInt(name, value);
    else if (n == "STRETCHED") {
        if (PropertyBool(name, value))
            Flags |= flStretched;
        else
            Flags &= static_cast<std::uint16_t>(~flStretched);
    }
}

Variant TvlView::GetProperty(std::string_view name) {
    const std::string n = UpperName(name);
    if (n == "NAME") return Name;
    if (n == "LEFT") return Left;
    if (n == "TOP") return Top;
    if (n == "WIDTH") return Width;
    if (n == "HEIGHT") return Height;
    if (n == "FLAGS") return static_cast<int>(Flags);
    if (n == "FRAMETYP") return static_cast<int>(FrameTyp);
    if (n == "FRAMEWIDTH") return static_cast<double>(FrameWidth);
    if (n == "FRAMECOLOR") return static_cast<int>(FrameColor);
    if (n == "FRAMESTYLE") return static_cast<int>(FrameStyle);
    if (n == "FILLCOLOR") return static_cast<int>(FillColor);
    if (n == "TAG") return Tag;
    if (n == "BANDALIGN") return static_cast<int>(BandAlign);
    if (n == "VISIBLE") return Visible;
    // MEMO joins all lines, while DATAFIELD below returns only the first line, or an empty string
    // when Memo is empty.
    if (n == "MEMO") return JoinLines(Memo);
    if (n == "MEMO.COUNT") return static_cast<int>(Memo.size());
    if (n == "GAPX") return GapX;
    if (n == "GAPY") return GapY;
    if (n == "STRETCHED") return isStretched();
    if (n == "DATAFIELD") return Memo.empty() ? std::string() : Memo.front();
    // A null result for an unknown name lets subclasses and callers tell it apart from a real
    // value.
    return {};
}

Variant TvlView::CallMethod(std::string_view name, const Variant& p1, const Variant& p2,
                            const Variant& p3) {
    Variant result = TvlObject::CallMethod(name, p1, p2, p3);
    if (!result.isNull()) return result;
    // HIDE and SHOW go through SetProperty, so any override of Visible handling also applies.
    if (name == "HIDE") {
        SetProperty("Visible", false);
        return {};
    }
    if (name == "SHOW") {
        SetProperty("Visible", true);
        return {};
    }
    // Remaining names are list methods on Memo under the MEMO prefix, with arguments evaluated
    // through the report host.
    return CallListMethod(Memo, name, p1, p2, p3, "MEMO",
                          [this](const Variant& v) { return Evaluate(v); });
}

void TvlView::RegisterViewProperties(bool withFrame) {
    // Clears first, so registering again does not duplicate entries.
    ClearProperties();
    AddProperty("Name", pkText | pkSingle);
    for (const char* n : {"Left", "Top", "Width", "Height"})
        AddProperty(n, pkSize);
    AddProperty("Flags", pkHidden);
    auto edit = [this](const char* prop) {
        return [this, prop] {
            if (TvlDesignerHooks* d = viewState().designer) d->editProperty(*this, prop);
        };
    };
    if (withFrame) {
        AddProperty("FrameTyp", pkInteger);
        AddProperty("FrameWidth", pkSize | pkFloat);
        AddProperty("FrameColor", pkColor);
        AddEnumProperty("FrameStyle", "psSolid;psDash;psDot;psDashDot;psDashDotDot;psDouble",
                        {0, 1, 2, 3, 4, 5});
        AddProperty("FillColor", pkColor);
        AddProperty("Tag", pkEditor | pkSingle, edit("Tag"));
        AddEnumProperty("BandAlign", "baNone;baLeft;baRight;baCenter;baWidth;baBottom;baTop;baRest",
                        {0, 1, 2, 3, 4, 5, 6, 7});
    }
    AddProperty("Visible", pkBoolean);
    AddProperty("Memo", pkEditor | pkSingle, edit("Memo"));
    AddProperty("Memo.Count", pkHidden);
    AddProperty("Restrictions", pkEditor, edit("Restrictions"));
}

void TvlView::RegisterProperties() {
    const std::string cls = className();
    // Band and sub-report views, recognised by class name, get no frame, fill, tag or
    // band-alignment entries.
    RegisterViewProperties(cls != "TvlBandView" && cls != "TvlSubReportView");
}

Variant TvlView::Evaluate(const Variant& argument) {
    return RequireHost(*this).evaluate(argument.toString());
}

std::string TvlView::ExpandText(std::string_view text) {
    std::string result(text);
    std::size_t pos = 0;
    // Quotes count only from the bracket on: "Bob's [Name]" has a bracket.
    while ((pos = result.find('[', pos)) != std::string::npos) {
        // ReadBracketed sets end to the closing bracket's index. For "Sum: [Total] pcs", pos and
        // start are 5 and end is 11, so 7 characters are replaced.
        std::size_t start = pos, end = 0;
        const std::string inner(ReadBracketed(result, start, end));
        // An unclosed bracket stops expansion and leaves the rest of the text literal.
        if (end >= result.size()) break; // never closed
        const std::string value = RequireHost(*this).expandBracket(inner, *this);
        result.replace(pos, end - pos + 1, value);
        // Moves past the inserted value, so a '[' inside an expanded value is never evaluated
        // again.
        pos += value.size();
    }
    return result;
}

void TvlView::MakeUniqueName() {
    Name.clear();
    const TvlViewState& state = viewState();
    // Tries BaseName1 up to BaseName10000 and takes the first free one; if all are taken, Name
    // stays empty. With Memo1 and Memo2 in use, the result is Memo3.
    for (int i = 1; i <= 10000; ++i) {
        const std::string candidate = BaseName + std::to_string(i);
        // An attached host searches the whole report; without one, only the designer page and the
        // current page are checked.
        bool taken = state.host ? state.host->findObject(candidate) != nullptr
                                : NameTakenOnPage(state.designerPage, candidate, this) ||
                                      NameTakenOnPage(state.currentPage, candidate, this);
        // A control's name must also be free on its form.
        if (const auto* control = dynamic_cast<const TvlControl*>(this);
            control && control->Control)
            taken = taken || control->Control->formHasComponent(candidate);
        if (!taken) {
            // Set through SetProperty so that overrides see the new name.
            SetProperty("Name", candidate);
            return;
        }
    }
}

void TvlView::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

TvlView* TvlView::FindOwnerBand() const {
    const TvlViewPage* page = viewState().designerPage;
    if (!page) return nullptr;
    TvlView* owner = nullptr;
    for (int i = 0; i < page->viewCount(); ++i) {
        TvlView* v = page->viewAt(i);
        if (!v || !dynamic_cast<TvlBandView*>(v)) continue;
        // Edges are inclusive, and the last matching band in page order wins when bands overlap.
        if (Left >= v->Left && Left <= v->Left + v->Width && Top >= v->Top &&
            Top <= v->Top + v->Height)
            owner = v;
    }
    return owner;
}

void TvlView::CopyFrom(TvlView& other) {
    Name = other.Name;
    Typ = other.Typ;
    // Both objects switch to template mode so the stream carries template-only fields such as
    // highlights, and both sides read and write the same layout.
    WriteMode = wmTemplate;
    other.WriteMode = wmTemplate;
    // Raises the template version for this copy only, so LoadFromStream reads every field
    // SaveToStream wrote. ScopedValue restores the old version on return.
    const ScopedValue version(viewState().templateVersion, kCurrentTemplateVersion);
    MemoryStream stream = RecordStream();
    other.SaveToStream(stream);
    stream.seek(0);
    LoadFromStream(stream);
}

void TvlView::WriteRecordWithType(Stream& stream) {
    WriteByte(stream, Typ);
    // Add-in objects carry their class name after the type byte.
    if (Typ == otAddIn) WriteString(stream, className());
    SaveToStream(stream);
}

void TvlView::WriteBuiltRecord(Stream& stream) {
    // The record's start position lets the host rewrite from there if the page must change to
    // UTF-8.
    const std::int64_t start = stream.position();
    TvlViewHost* host = viewState().host;
    try {
        WriteRecordWithType(stream);
    } catch (const UnstorableTextError&) {
        // A built page keeps its code page until an object brings a text
        // that the code page cannot hold.
        if (!host || !host->storeBuiltPageAsUtf8(stream, start)) throw;
        // Writes the whole record again from the start position after the conversion.
        WriteRecordWithType(stream);
    }
    // The host is notified only after the record is complete.
    if (host) host->builtRecordWritten(stream, *this);
}

void TvlView::WritePrepared(Stream& stream) {
    TvlViewState& state = viewState();
    // Measures with the shared measuring canvas, whatever the final output device.
    PrepareDraw(TvlDrawContext::at(&measuringCanvas().painter()));
    // Resets the text to the template lines before the host hook and script can change it.
    EvaluatedText = Memo;
    if (state.host) state.host->beforeObjectOutput(*this);
    if (!Script.empty() && state.host) state.host->runScript(*this, Script);
    // Hidden objects write no record at all, but their script has already run.
    if (!Visible) return;
    // the expanded tag goes into the record; the object keeps its own
    const ScopedValue<std::string> tag(Tag, Tag);
    {
        // Only tags containing a bracket are expanded. Unlike Tag, the Top and Width changes below
        // are not restored afterwards.
        if (Tag.find('[') != std::string::npos) Tag = ExpandText(Tag);
        EvaluateForOutput();
        if (const TvlRuntimeBand* band = state.currentBand) {
            // Bottom and top alignment move the object inside the current band; width alignment
            // applies only to cross-band types.
            if (BandAlign == baBottom)
                Top = band->top() + band->height() - Height;
            else if (BandAlign == baTop)
                Top = band->top();
            else if (BandAlign == baWidth && IsCrossBandType(band->bandType()))
                Width = band->width();
        }
        WriteBuiltRecord(stream);
    }
}

void TvlView::ExportToFilter() {
    // Does nothing when no export filter is set.
    if (TvlExportFilter* filter = viewState().exportFilter) filter->addObject(*this, Left, Top);
}

Variant TvlStretcheable::CallMethod(std::string_view name, const Variant& p1, const Variant& p2,
                                    const Variant& p3) {
    // CALCHEIGHT is answered before any TvlView method and returns the height the content needs.
    if (name == "CALCHEIGHT") return CalcHeight();
    return TvlView::CallMethod(name, p1, p2, p3);
}

} // namespace vl
