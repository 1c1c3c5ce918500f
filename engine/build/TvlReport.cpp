/*
 * Ties a report's template to its engine: loading and saving the binary template, exporting it as
 * XML, keeping it in a form property, and answering lookups of objects, expressions and data
 * fields. A binary template is a version byte, the page part that TvlPages reads and writes, and a
 * trailer with the report info. Loads set the engine's shared view state (host, template version,
 * error flag and text) before the page part is read and check the error flag afterwards. Failures
 * during a load leave one empty page and surface as the engine's error types, which LoadFromFile
 * turns into an outcome.
 */
#include "engine/build/TvlReport.h"

#include "engine/build/BuildRun.h"
#include "engine/build/TemplateXml.h"
#include "engine/build/TvlEngine.h"
#include "engine/model/ObjectFactory.h"
#include "engine/model/ViewState.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/TvlPrinter.h"
#include "engine/script/CodePage.h"
#include "engine/script/DataFieldRef.h"
#include "engine/script/ScopedValue.h"
#include "engine/script/StreamIO.h"
#include "engine/script/TextUtils.h"
#include "engine/script/TvlLocale.h"
#include "engine/script/TvlParser.h"
#include "engine/script/TvlTable.h"
#include "engine/script/UiService.h"

#include <QFileInfo>
#include <utility>

namespace vl {

namespace {

// A first byte up to this value is no version byte: the stream starts with
// the page part of a version 21 template.
constexpr int kLastUnversioned = 20;
constexpr int kOldestVersion = 21;

} // namespace

TvlReport::TvlReport(std::string name, TvlComponent* owner)
    : TvlReport(Globals(), std::move(name), owner) {}

TvlReport::TvlReport(TvlEngine& engine, std::string name, TvlComponent* owner)
    : TvlComponent(std::move(name), owner), EmptyReportBinding(engine.script()),
      FileName(LoadResString(kUntitledId)), engine_(engine), pages_(*this), dictionary_(*this),
      emfPages_(std::make_unique<TvlEMFPages>(engine.output())) {
    Info.Reset();
    connectPages();
}

// Forwards page starts of the current page store to OnBeginPage, with the running build's page
// index or 0 when no build runs; it must run again whenever the store is replaced.
void TvlReport::connectPages() {
    emfPages_->Events.BeginPage = [this](int) {
        if (Events.OnBeginPage) Events.OnBeginPage(run_ ? run_->state().currentPageIndex : 0);
    };
}

// Hands the current page store to the caller and leaves a fresh, connected one in its place.
std::unique_ptr<TvlEMFPages> TvlReport::TakeEMFPages() {
    std::unique_ptr<TvlEMFPages> taken = std::move(emfPages_);
    emfPages_ = std::make_unique<TvlEMFPages>(engine_.output());
    connectPages();
    return taken;
}

void TvlReport::GiveBackPages(std::unique_ptr<TvlEMFPages> pages) {
    // A null store is ignored; otherwise the store held until now is replaced and destroyed.
    if (!pages) return;
    emfPages_ = std::move(pages);
    connectPages();
}

TvlReport::~TvlReport() {
    TvlViewState& state = engine_.views();
    if (state.host == this) state.host = nullptr;
}

void TvlReport::Clear() {
    TwoPass = false;
    pages_.Clear();
    dictionary_.Clear();
    Info.Reset();
}

void TvlReport::resetToEmptyPage() {
    pages_.Clear();
    pages_.Add();
}

void TvlReport::SetPrinterName(const std::string& name) {
    // The printer is switched only when the report does not print to the default printer, and then
    // to the first case-insensitive match; the name is kept even when no printer matches.
    if (!PrintToDefault) {
        TvlPrinter& printer = engine_.printer();
        const StringList& list = printer.PrinterList();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!SameText(list[i], name)) continue;
            printer.SelectPrinter(static_cast<int>(i));
            break;
        }
    }
    PrinterName = name;
}

void TvlReport::LoadFromStream(Stream& stream) {
    // what the objects read may reach the engine: the report's own
    const TvlEngineScope inEngine(engine_);
    TvlViewState& state = engine_.views();
    state.host = this;
    dictionary_.Clear();
    // An empty stream leaves everything but the dictionary as it was.
    if (stream.remaining() <= 0) return;
    const std::int64_t start = stream.position();
    int version = ReadByte(stream);
    // A first byte of 5 is taken as the start of a version 21 page part and read again; a byte of
    // 22 is kept as the version.
    if (version <= kLastUnversioned) {
        version = kOldestVersion;
        stream.seek(start);
    }
    state.errorFlag = false;
    state.errorText.clear();
    if (version > kUtf8TemplateVersion)
        throw UnsupportedTemplateError("version " + std::to_string(version) + ", newer than " +
                                       std::to_string(kUtf8TemplateVersion));
    state.templateVersion = version;
    // The version decides how stored text is decoded.
    stream.setStoredText(StoredTextOfVersion(version));
    loadTemplate(stream);
    checkPassword(stream);
}

void TvlReport::LoadPagePart(Stream& stream) {
    const TvlEngineScope inEngine(engine_);
    TvlViewState& state = engine_.views();
    state.host = this;
    state.errorFlag = false;
    state.errorText.clear();
    // A template file's page part is always read as the current version in the code page, as
    // SavePagePart writes it.
    state.templateVersion = kCurrentTemplateVersion;
    stream.setStoredText(StoredText::CodePage);
    loadTemplate(stream);
}

void TvlReport::SavePagePart(Stream& stream) {
    const TvlEngineScope inEngine(engine_);
    engine_.views().templateVersion = kCurrentTemplateVersion;
    stream.setStoredText(StoredText::CodePage);
    pages_.SaveToStream(stream);
}

void TvlReport::loadTemplate(Stream& stream) {
    TvlViewState& state = engine_.views();
    try {
        pages_.LoadFromStream(stream);
    } catch (const UnsupportedTemplateError& error) {
        // Both failures leave one empty page; an unsupported template keeps its cause, and other
        // engine errors become unsupported with their message.
        resetToEmptyPage();
        throw UnsupportedTemplateError(error.cause());
    } catch (const VlError& error) {
        resetToEmptyPage();
        throw UnsupportedTemplateError(error.what());
    }
    // Missing classes set the flag during the load; the error comes before AfterTemplateLoad and
    // before the trailer, so the report keeps the objects that loaded but not its info.
    if (state.errorFlag) throw ClassNotFoundError(NonPluggedComponentsText(state.errorText));
    ForEachObject([](TvlView& view) { view.AfterTemplateLoad(); });
    readTrailer(stream);
}

void TvlReport::readTrailer(Stream& stream) {
    if (stream.remaining() <= 0) {
        Info.Reset();
        return;
    }
    try {
        Info.ReadTrailer(stream);
    } catch (const VlError& error) {
        Info.Reset();
        resetToEmptyPage();
        throw UnsupportedTemplateError(error.what());
    }
}

void TvlReport::checkPassword(const Stream& stream) {
    // Templates read from memory, such as the one FormLoaded keeps, are not asked for a password.
    if (!Info.Protected || dynamic_cast<const MemoryStream*>(&stream)) return;
    const std::optional<std::string> entered = engine_.uiService().askPassword(
        LoadResString(kPasswordCaptionId), LoadResString(kPasswordPromptId));
    // A cancelled prompt and a wrong entry both empty the report; the error carries whether
    // anything was entered.
    if (entered && *entered == Info.Password) return;
    Info.Reset();
    FileName = LoadResString(kUntitledId);
    resetToEmptyPage();
    throw WrongPasswordError(entered.has_value());
}

void TvlReport::SaveToStream(Stream& stream) {
    const TvlEngineScope inEngine(engine_);
    if (XmlExport) {
        engine_.views().host = this;
        WriteTemplateXml(*this, stream);
        return;
    }
    MemoryStream bytes;
    // SaveVersion set to the UTF-8 version writes UTF-8. Otherwise the current code-page version
    // is tried, and a text it cannot store falls back to UTF-8 unless SaveVersion names the
    // current version; 0 falls back. The bytes are built in memory first, so a failed attempt
    // writes nothing to the stream.
    if (SaveVersion == kUtf8TemplateVersion) {
        bytes = templateBytes(kUtf8TemplateVersion);
    } else {
        try {
            bytes = templateBytes(kCurrentTemplateVersion);
        } catch (const UnstorableTextError&) {
            if (SaveVersion == kCurrentTemplateVersion) throw;
            bytes = templateBytes(kUtf8TemplateVersion);
        }
    }
    stream.write(bytes.data().data(), bytes.data().size());
}

bool TvlReport::IsWritableTemplateVersion(int version) {
    // 0 counts as writable: SaveToStream treats it as the current version with UTF-8 fallback.
    return version == 0 || version == kCurrentTemplateVersion || version == kUtf8TemplateVersion;
}

MemoryStream TvlReport::templateBytes(int version) {
    MemoryStream bytes;
    bytes.setStoredText(StoredTextOfVersion(version));
    // The engine's template version stays at the written version after the save.
    engine_.views().templateVersion = version;
    WriteByte(bytes, static_cast<std::uint8_t>(version));
    pages_.SaveToStream(bytes);
    try {
        Info.WriteTrailer(bytes);
    } catch (const UnstorableTextError& error) {
        throw UnstorableTextError("The report's description: " + std::string(error.what()),
                                  error.text());
    }
    return bytes;
}

namespace {

// Takes only names that end in a carriage return and skips empty pieces: A, an empty piece and B,
// each ending in a carriage return, give A and B.
std::vector<std::string> LostClasses(const std::string& collected) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t end; (end = collected.find('\r', start)) != std::string::npos; start = end + 1)
        if (end > start) names.push_back(collected.substr(start, end - start));
    return names;
}

} // namespace

TvlLoadOutcome TvlReport::LoadFromFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {
            TvlLoadOutcome::NoFile, "There is no template file \"" + FromQt(path) + "\"", {}, {}};
    // The name is taken before the template is read, so that a template
    // emptied for a wrong password is not saved over the protected file.
    std::string previous = std::exchange(FileName, FromQt(path));
    try {
        FileStream file(path, FileStream::Mode::Read);
        LoadFromStream(file);
        return {};
    } catch (const WrongPasswordError& error) {
        // emptied and untitled: nothing is saved over either file
        return {TvlLoadOutcome::WrongPassword, error.what(), {}, {}};
    } catch (const ClassNotFoundError& error) {
        // Every failure other than a wrong password puts the previous name back.
        FileName = std::move(previous);
        return {
            TvlLoadOutcome::PartlyLoaded, error.what(), {}, LostClasses(engine_.views().errorText)};
    } catch (const UnsupportedTemplateError& error) {
        FileName = std::move(previous);
        return {TvlLoadOutcome::Unreadable, error.what(), error.cause(), {}};
    } catch (const std::exception& error) {
        FileName = std::move(previous);
        return {TvlLoadOutcome::Unreadable, error.what(), {}, {}};
    }
}

void TvlReport::SaveToFile(const QString& path) {
    ReplacingFileStream file(path);
    SaveToStream(file);
    file.Commit();
}

void TvlReport::ExportXml(const QString& path) {
    const QFileInfo info(path);
    // Keeps the folder and replaces only the last suffix: a.b.vl2 becomes a.b.vl3.
    const QString target =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".vl3");
    ReplacingFileStream file(target);
    // XML export lasts only for this save.
    const ScopedValue xml(XmlExport, true);
    SaveToStream(file);
    file.Commit();
}

void TvlReport::WriteFormProperty(Stream& stream) {
    // The version is always written; the template follows, with its byte count, only when
    // StoreInDFM is set.
    WriteInteger(stream, kCurrentTemplateVersion);
    if (!StoreInDFM) return;
    MemoryStream bytes;
    SaveToStream(bytes);
    WriteInteger(stream, static_cast<std::int32_t>(bytes.size()));
    stream.write(bytes.data().data(), bytes.data().size());
}

void TvlReport::ReadFormProperty(Stream& stream) {
    // The version is read and not used; with nothing after it the report keeps no form template.
    ReadInteger(stream);
    formTemplate_.clear();
    if (stream.remaining() <= 0) return;
    const std::int32_t count = ReadInteger(stream);
    // A negative count or one beyond the remaining bytes fails before anything is allocated.
    if (count < 0 || count > stream.remaining()) throw StreamReadError();
    formTemplate_.resize(static_cast<std::size_t>(count));
    stream.readBuffer(formTemplate_.data(), formTemplate_.size());
}

void TvlReport::FormLoaded() {
    if (formTemplate_.empty()) return;
    // The kept bytes are taken out first, so a second call loads nothing.
    MemoryStream bytes(std::exchange(formTemplate_, {}));
    LoadFromStream(bytes);
}

TvlView* TvlReport::findObject(std::string_view name) const {
    return pages_.FindObject(name);
}

Variant TvlReport::evaluate(std::string_view expression) {
    return engine_.globalParser().Evaluate(expression);
}

bool TvlReport::resolveDataField(std::string_view reference, TvlComponent*& dataSet,
                                 std::string& field) {
    // A dictionary variable with a cache item answers directly and succeeds only when the item has
    // a data set.
    if (dictionary_.IsVariable(reference)) {
        if (const TvlCacheItem* item = dictionary_.FindCacheItem(reference)) {
            dataSet = item->DataSet.get();
            field = item->FieldName;
            return dataSet != nullptr;
        }
    }
    // Otherwise the band's context table is the default data set; a lookup that throws an engine
    // error counts as unresolved.
    dataSet = bandContextTable();
    field.clear();
    try {
        GetDataSetAndField(dictionaryComponents(), owner(), reference, dataSet, field);
    } catch (const VlError&) {
        return false;
    }
    return dataSet && !field.empty();
}

const ComponentDirectory& TvlReport::dictionaryComponents() const {
    return engine_.components();
}

TvlScriptContext& TvlReport::dictionaryEngine() const {
    return engine_.script();
}

} // namespace vl
