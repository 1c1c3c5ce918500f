/*
 * Turns the report's template into prepared pages and records how the build ended. PrepareReport
 * sets up the run, snapshots the template, runs the passes, then fixes the outcome and restores
 * the template. RunPasses and RunBuildPass call each other for a two-pass report: a first pass
 * with drawing off counts the pages, and a final pass rebuilds them from nothing. BuildPages runs
 * all pages once, or once per record of the report's data set. Errors go to HandleBuildError,
 * which stops the build and keeps only the first message.
 */
#include "engine/build/BuildRun.h"
#include "engine/build/BuildScope.h"
#include "engine/build/FindDataSource.h"
#include "engine/build/ProgressWindow.h"
#include "engine/build/TemplateSnapshot.h"
#include "engine/build/TvlBand.h"
#include "engine/build/TvlDataset.h"
#include "engine/build/TvlEngine.h"
#include "engine/build/TvlReport.h"
#include "engine/model/MeasuringCanvas.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlMemoView.h"
#include "engine/model/ViewState.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/script/DatabaseFunctionLibrary.h"
#include "engine/script/LocaleService.h"
#include "engine/script/ScopedValue.h"
#include "engine/script/TextUtils.h"
#include "engine/script/TvlLocale.h"
#include "engine/script/UiService.h"

#include <algorithm>

namespace vl {

// Building the template into prepared pages: one or two passes, each
// running every page (once, or once per record of the report's data set),
// with the template restored afterwards.

namespace {

constexpr int kCalculationErrorId = 55200;
constexpr int kReportLabelId = 55201;
constexpr int kObjectLabelId = 55202;
constexpr int kPreparingId = 55203;
constexpr int kFirstPassId = 55204;
constexpr int kProcessingId = 55205;
constexpr int kErrorCaptionId = 55206;
constexpr int kFromId = 55199;
// Passed as the icon argument of messageBox in ShowBuildFailure.
constexpr int kIconError = 0x10;

// The failure message when the build's deadline has passed, naming the limit in milliseconds.
std::string buildTimeText(std::chrono::milliseconds limit) {
    return "The build took longer than " + std::to_string(limit.count()) +
           " ms, the limit of one build";
}

// FIELDISNULL resolves its references from the report being built: names
// without a container among the components of the report's owner, bare
// field names in the band's table when the report asks for that. The
// build's report is looked up when the function runs, so that nothing
// refers to a report that is gone.
void bindFieldLookup(TvlEngine& engine) {
    auto* library = dynamic_cast<TDatabaseFunctionLibrary*>(
        engine.functionLibraries().Find(TDatabaseFunctionLibrary::kClassName));
    // Without a database function library in the engine, nothing is bound.
    if (!library) return;
    // Outside a build the context is empty.
    library->Context = [&engine] {
        const TvlBuildRun* run = engine.activeBuild();
        return run ? FieldLookupContext{run->report().owner(), run->report().bandContextTable()}
                   : FieldLookupContext{};
    };
}

} // namespace

bool TvlReport::PrepareReport() {
    TvlEngine& g = engine_;
    // Only one build may run per engine at a time.
    if (g.activeBuild()) return refuseNestedBuild();
    const TvlEngineScope inEngine(g);
    TvlBuildRun run(g, *this);
    // run_ points at the local run only while this call lasts.
    const ScopedValue<TvlBuildRun*> current(run_, &run);
    TvlBuildState& b = run.state();
    TvlViewState& views = g.views();
    SetPrinterName(PrinterName);
    const ScopedValue building(views.building, true);
    bandOutput_ = 0; // the same report builds the same file
    views.buildWarnings.clear();
    // A Now hook, when set, supplies the build moment instead of the clock.
    b.buildMoment = DateTimeToOleDate(Now ? Now() : QDateTime::currentDateTime());
    views.host = this;
    const BuildScope scope(g);
    alignObjectsToBands();
    twoPassAtStart_ = TwoPass;
    Attach();

    // Taken before OnBeginDoc and the passes, so that restoreTemplate also undoes what the events
    // changed.
    TemplateSnapshot saved(*this);
    bool result = false;
    bool overTime = false;
    {
        const ScopedValue building(building_, true);
        const ScopedDeadline deadline(g.script(), g.script().limits().buildTime);
        if (Events.OnBeginDoc) Events.OnBeginDoc();
        result = RunPasses();
        if (Events.OnEndDoc) Events.OnEndDoc();
        overTime = deadline.Passed();
    }
    outcome_ = {};
    // A recorded error wins over the deadline; the time message appears only when no error was
    // noted.
    if (b.errorFlag)
        outcome_ = {TvlBuildOutcome::Failed, b.errorText, {}};
    else if (overTime)
        outcome_ = {TvlBuildOutcome::Failed, buildTimeText(g.script().limits().buildTime), {}};
    restoreTemplate(saved);
    // RunPasses and RunBuildPass switch TwoPass on and off; it is put back as it was at the start.
    TwoPass = twoPassAtStart_;

    finalPass_ = false;
    // A dialog page that was cancelled makes the build count as cancelled.
    if (b.dialogCancelled) result = false;
    if (!outcome_.failed()) outcome_.kind = outcomeKind(result);
    // The warnings are moved into the outcome, and the list is then cleared so that it is empty
    // whatever the move left.
    outcome_.warnings = std::move(views.buildWarnings);
    views.buildWarnings.clear();
    // Only failed builds and cancelled dialog pages drop the pages here.
    if (outcome_.failed() || b.dialogCancelled) EMFPages().Clear();
    views.noDrawing = false;
    return outcome_.built();
}

// A build asked for while another runs in the same engine (from a window
// opened by that build, or from its events) would reuse the running
// build's state under it: it is refused, and the running build goes on
// untouched.
bool TvlReport::refuseNestedBuild() {
    outcome_ = {TvlBuildOutcome::Failed, kBuildRunningText, {}};
    return false;
}

bool TvlReport::ShowBuildFailure() {
    if (!outcome_.failed()) return false;
    engine_.uiService().messageBox(outcome_.message, LoadResString(kErrorCaptionId), kIconError);
    return true;
}

bool TvlReport::BuildRunning() const {
    return engine_.activeBuild() != nullptr;
}

// A build that did not fail was cancelled when the progress window or a
// dialog page said so, or when something outside the build (a host's
// Cancel, Ctrl-C, a deadline) stopped it; STOPREPORT ends a build that
// counts as built.
TvlBuildOutcome::Kind TvlReport::outcomeKind(bool result) const {
    // A stop that did not come from STOPREPORT means something outside the build ended it.
    if (!result) return TvlBuildOutcome::Cancelled;
    if (run_->stopDue() && !run_->state().stoppedByReport) return TvlBuildOutcome::Cancelled;
    return TvlBuildOutcome::Built;
}

// Objects aligned to their band take their place before the bands are made.
void TvlReport::alignObjectsToBands() {
    QPainter& canvas = engine_.measuringCanvas().painter();
    for (int i = 0; i < pages_.Count(); ++i) {
        // Each page is the current page while its aligned objects prepare; the previous value
        // comes back afterwards.
        const ScopedValue<TvlViewPage*> current(engine_.views().currentPage, &pages_[i]);
        for (const auto& view : pages_[i].Objects)
            if (view->BandAlign != baNone) view->PrepareDraw(TvlDrawContext::at(&canvas));
    }
}

// Whatever scripts changed during the build is undone.
void TvlReport::restoreTemplate(TemplateSnapshot& saved) {
    try {
        saved.Restore();
    } catch (const VlError& error) {
        // A restore error fails only a build that had not already failed, so an earlier message is
        // kept.
        if (!outcome_.failed()) outcome_ = {TvlBuildOutcome::Failed, error.what(), {}};
    }
}

// Trace of a two-pass build with a window: the first branch runs RunBuildPass inside the window,
// which counts the pages, sets TwoPass false and calls this again; that call clears the pages, and
// through the twoPassAtStart_ branch runs the final pass in the same window.
bool TvlReport::RunPasses() {
    TvlEngine& g = engine_;
    TvlBuildState& b = run_->state();
    g.stopRequested() = false;
    b.continuation = false;
    g.views().noDrawing = false;
    finalPass_ = true;
    b.currentPageIndex = 0;
    // Each pass starts from no pages.
    EMFPages().Clear();
    std::string caption = LoadResString(kPreparingId);
    if (!Title.empty()) caption += " - " + Title;
    // The window is shown only when no OnProgress handler takes the progress and ShowProgress is
    // set.
    const bool window = !Events.OnProgress && ShowProgress;
    TvlProgressWindow& progress = g.progressWindow();
    const auto start = [this] { RunBuildPass(); };
    bool result = true;
    if (TwoPass) {
        g.views().noDrawing = true;
        finalPass_ = false;
        // Without a window the first pass cannot be cancelled here; result stays true, and a stop
        // shows through stopDue instead.
        if (!window)
            RunBuildPass();
        else
            result = progress.RunWithProgress(caption, LoadResString(kFirstPassId), start) !=
                     TvlProgressWindow::kCancel;
        return result;
    }
    if (!window) {
        // For a two-pass report TwoPass is set again, so that the final pass keeps the first
        // pass's hooks and shows "n from total".
        TwoPass = twoPassAtStart_;
        RunBuildPass();
    } else if (twoPassAtStart_) {
        // the final pass runs inside the window of the first
        progress.ProgressText = LoadResString(kProcessingId);
        // The first line shows page 1 until the final pass reports its own numbers.
        progress.SetFirstLine(progress.ProgressText + "  1");
        TwoPass = true;
        RunBuildPass();
    } else {
        // A one-pass build has no total to show.
        b.totalPages = 0;
        result = progress.RunWithProgress(caption, LoadResString(kProcessingId), start) !=
                 TvlProgressWindow::kCancel;
    }
    return result;
}

void TvlReport::RunBuildPass() {
    TvlProgressWindow& progress = engine_.progressWindow();
    BuildPages();
    if (finalPass_) {
        // The final pass ends the window: as cancelled when a stop is due.
        progress.Close(run_->stopDue() ? TvlProgressWindow::kCancel : TvlProgressWindow::kOk);
        return;
    }
    // The first pass's page count becomes the total that the final pass reports against.
    run_->state().totalPages = EMFPages().Count();
    TwoPass = false;
    if (run_->stopDue()) {
        // A stopped first pass drops its pages and skips the final pass.
        EMFPages().Clear();
        progress.Close(TvlProgressWindow::kCancel);
    } else {
        RunPasses();
    }
    // Back to true for the rest of the first pass's call; PrepareReport later restores the
    // starting value.
    TwoPass = true;
}

void TvlReport::BuildPages() {
    TvlEngine& g = engine_;
    TvlBuildState& b = run_->state();
    // LoadPreparedReport clears this flag; a build sets it.
    rebuildable_ = true;
    g.views().host = this;
    dictionary_.ClearCache();
    Attach();
    bindFieldLookup(g);
    b.errorFlag = false;
    b.errorText.clear();
    // Only a report of type rtMultiple with a data set repeats its pages per record.
    const bool multiple = Dataset && ReportType == rtMultiple;
    try {
        if (multiple) {
            Dataset->Open();
            Dataset->First();
        }
        // The final pass of a two-pass build keeps the hooks, the sub-report marks and the dialog
        // result of the first pass.
        if (!(TwoPass && finalPass_)) {
            run_->hooks().clear();
            for (int i = 0; i < pages_.Count(); ++i)
                pages_[i].SubReportPage = false;
            b.dialogCancelled = false;
        }
        initPages();
        if (!b.dialogCancelled) {
            // The pages run at least once, even when the data set is already at its end after
            // First.
            do {
                runPageLoop();
                if (multiple) Dataset->Next();
            } while (!run_->stopDue() && multiple && !Dataset->Eof());
        }
    } catch (const std::exception& error) {
        // donePages still runs after an error, and the data set is still closed.
        HandleBuildError(error);
    }
    donePages();
    if (multiple) {
        try {
            Dataset->Close();
        } catch (const std::exception& error) {
            // An error while closing counts only when no error came before it.
            HandleBuildError(error);
        }
    }
}

void TvlReport::initPages() {
    // Held by reference so that the loop sees a cancel as soon as a dialog page's InitForBuild
    // sets it.
    const bool& cancelled = run_->state().dialogCancelled;
    for (int i = 0; i < pages_.Count() && !cancelled; ++i)
        if (pages_[i].PageType == ptDialog) pages_[i].InitForBuild();
    if (cancelled) return;
    // Report pages are prepared only when no dialog was cancelled, and their objects are bound
    // only after all of them are prepared.
    for (int i = 0; i < pages_.Count(); ++i)
        if (pages_[i].PageType == ptReport) pages_[i].InitForBuild();
    for (int i = 0; i < pages_.Count(); ++i)
        if (pages_[i].PageType == ptReport) pages_[i].BindObjects();
}

void TvlReport::donePages() {
    // Report pages finish before dialog pages.
    for (const auto type : {ptReport, ptDialog})
        for (int i = 0; i < pages_.Count(); ++i)
            if (pages_[i].PageType == type) pages_[i].DoneBuild();
}

void TvlReport::runPageLoop() {
    TvlEngine& g = engine_;
    TvlBuildState& b = run_->state();
    ReportProgress(b.currentPageIndex + 1);
    for (int j = 0; j < pages_.Count(); ++j) {
        TvlPage& page = pages_[j];
        g.views().currentPage = &page;
        // Hidden pages still run their script; only visible report pages that are not sub-report
        // pages are output.
        if (!page.Visible) page.RunPageScript(page.Script);
        if (page.PageType != ptReport || !page.Visible || page.SubReportPage) continue;
        page.BuildMode = TvlPage::bmOutput;
        page.RunPage();
        b.continuation = false;
        // When the next page prints onto the previous one, the index steps back one so that it
        // continues there; otherwise the index moves past all pages written so far.
        if (j + 1 < pages_.Count() && pages_[j + 1].PrintToPrevPage) {
            --b.currentPageIndex;
            b.continuation = true;
        } else {
            b.currentPageIndex = EMFPages().Count();
            ReportProgress(b.currentPageIndex);
        }
        if (run_->stopDue()) break;
    }
    ReportProgress(b.currentPageIndex);
}

void TvlReport::ReportProgress(int n) {
    // An OnProgress handler takes the place of the window line.
    if (Events.OnProgress) {
        Events.OnProgress(n);
        return;
    }
    if (!ShowProgress) return;
    TvlProgressWindow& progress = engine_.progressWindow();
    std::string line = progress.ProgressText + "  " + std::to_string(n);
    // Example: in the final pass of a 12-page report, page 3 shows "<text>  3 <from> 12".
    if (TwoPass && finalPass_ && run_)
        line += " " + LoadResString(kFromId) + " " + std::to_string(run_->state().totalPages);
    progress.SetFirstLine(line);
}

void TvlReport::HandleBuildError(const std::exception& error) {
    TvlEngine& g = engine_;
    // The stop is asked for even when no build is running.
    g.stopRequested() = true;
    if (!run_) return;
    TvlBuildState& b = run_->state();
    if (b.errorFlag) return; // the first error explains the rest
    b.errorFlag = true;
    // A data-source error keeps its own text, without the object and report lines.
    if (dynamic_cast<const DataSourceError*>(&error)) {
        b.errorText = error.what();
        return;
    }
    // The text is the caption, the current object's memo lines, then the report's name, the
    // object's name and the error, separated by carriage returns.
    std::string text = LoadResString(kCalculationErrorId);
    std::string objectPart;
    if (const TvlView* view = g.views().currentView) {
        for (const std::string& line : view->Memo)
            text += "\r" + line;
        objectPart = LoadResString(kObjectLabelId) + " " + view->Name + "\r";
    }
    text += "\r\r" + LoadResString(kReportLabelId) + " " + name() + "\r" + objectPart + "\r" +
            error.what();
    b.errorText = text;
}

void TvlReport::FireBeginBand(TvlBand& band) {
    if (Events.OnBeginBand) Events.OnBeginBand(band);
}

void TvlReport::FireEndBand(TvlBand& band) {
    if (Events.OnEndBand) Events.OnEndBand(band);
}

void TvlReport::FireBeginColumn(TvlBand& band) {
    if (Events.OnBeginColumn) Events.OnBeginColumn(band);
}

void TvlReport::FirePrintColumn(int column, int& width) {
    if (Events.OnPrintColumn) Events.OnPrintColumn(column, width);
}

void TvlReport::FireEndPage(int pageIndex) {
    if (Events.OnEndPage) Events.OnEndPage(pageIndex);
}

Stream& TvlReport::PreparedStream() {
    // Outside a build, page 0 is written.
    return EMFPages().PageAt(run_ ? run_->state().currentPageIndex : 0).Stream;
}

bool TvlReport::storeBuiltPageAsUtf8(Stream& stream, std::int64_t recordStart) {
    TvlEMFPages& pages = EMFPages();
    const int index = run_ ? run_->state().currentPageIndex : 0;
    // Stores nothing and returns false unless the index is in range and the stream is the current
    // page's own.
    if (index < 0 || index >= pages.Count()) return false;
    if (&stream != &pages.PageAt(index).Stream) return false;
    return pages.StorePageAsUtf8(index, recordStart);
}

void TvlReport::BeginBandOutput() {
    // Counts band outputs within one build, so records written by the same band output share a
    // number in their origin.
    ++bandOutput_;
}

void TvlReport::builtRecordWritten(Stream& stream, const TvlView& view) {
    TvlEMFPages& pages = EMFPages();
    const int index = run_ ? run_->state().currentPageIndex : 0;
    if (index < 0 || index >= pages.Count()) return;
    // Only records written to the current page's stream get an origin.
    if (&stream != &pages.PageAt(index).Stream) return;
    const TvlRuntimeBand* band = Engine().views().currentBand;
    RecordOrigin origin;
    origin.bandType = static_cast<std::uint8_t>(band ? band->bandType() : btNone);
    origin.output = bandOutput_;
    const auto* memo = dynamic_cast<const TvlMemoView*>(&view);
    // Only a memo with a single-value format adds its format word and pattern.
    if (const std::optional<TvlDisplayFormat> format =
            memo ? memo->SingleValueFormat() : std::nullopt) {
        origin.formatWord = format->word;
        origin.formatPattern = format->pattern;
    }
    pages.NoteRecordOrigin(index, std::move(origin));
}

void TvlReport::LoadPreparedReport(const QString& path) {
    // Pages loaded from a file are not marked as built from the template.
    rebuildable_ = false;
    EMFPages().LoadFromFile(path);
}

void TvlReport::SavePreparedReport(const QString& path) {
    EMFPages().SaveToFile(path);
}

void TvlReport::AppendPreparedPage(const TvlPage& page) {
    const int limit = engine_.script().limits().pagesPerBuild;
    // A limit of zero or less means no limit; the page that would pass the limit is not added.
    if (limit > 0 && EMFPages().Count() >= limit)
        throw VlError("The build stopped at " + std::to_string(limit) +
                      " pages, the most one build may write");
    const PageSettings settings = page.PreparedSettings();
    EMFPages().AddPage(settings);
}

namespace {

// The data band types that walk the records of a source.
bool walksRecords(int bandType) {
    return bandType == btMasterData || bandType == btDetailData || bandType == btSubDetailData ||
           bandType == btCrossData;
}

} // namespace

// Each missing name is listed once, compared without regard to case, in the order the bands are
// met.
StringList TvlReport::MissingDataSources() const {
    StringList missing;
    for (int p = 0; p < pages_.Count(); ++p) {
        for (const auto& object : pages_[p].Objects) {
            const auto* band = dynamic_cast<const TvlBandView*>(object.get());
            if (!band || !walksRecords(band->bandType())) continue;
            const std::string& name = band->FormatStr;
            // Cross bands pair several sources; a simple report's master
            // band falls back on the report's own data set.
            if (name.empty() || name.find(';') != std::string::npos) continue;
            if (band->bandType() == btMasterData && Dataset.get()) continue;
            if (DataSourceExists(engine_.components(), owner(), name)) continue;
            const bool listed =
                std::any_of(missing.begin(), missing.end(),
                            [&](const std::string& m) { return SameText(m, name); });
            if (!listed) missing.push_back(name);
        }
    }
    return missing;
}

} // namespace vl
