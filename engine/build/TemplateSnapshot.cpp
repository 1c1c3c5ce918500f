/*
 * Captures a report's template before a build and puts it back afterwards. The constructor records
 * the whole binary template, separate records of the dictionary, each page and each page object,
 * and a few report settings. Restore, called directly or by the destructor, reloads the same page
 * and object instances from their records when the report still holds exactly those instances in
 * the same order. Otherwise it reloads the whole report from the full record.
 */
#include "engine/build/TemplateSnapshot.h"

#include "engine/build/TvlEngine.h"
#include "engine/build/TvlReport.h"
#include "engine/model/ViewState.h"
#include "engine/script/Errors.h"
#include "engine/script/ScopedValue.h"
#include "engine/script/StreamIO.h"

namespace vl {

namespace {

// Runs save into a fresh record stream and returns its bytes; restoreInPlace reads them back
// through RecordStream over the same bytes.
template <typename Save> std::vector<std::uint8_t> recordOf(Save&& save) {
    MemoryStream stream = RecordStream();
    save(stream);
    return stream.takeData();
}

// The stored fields only: whatever a build left in the runtime fields of an
// object goes with it, as it would with a freshly read object.
void resetBuildState(TvlView& view) {
    view.ParentBand = nullptr;
    view.DataSet = nullptr;
    view.DataField.clear();
    view.Canvas = nullptr;
    view.EvaluatedText.clear();
    view.Printing = false;
    view.WriteMode = wmTemplate;
}

} // namespace

TemplateSnapshot::TemplateSnapshot(TvlReport& report)
    : report_(report), info_(report.Info), twoPass_(report.TwoPass),
      printToDefault_(report.PrintToDefault), printerName_(report.PrinterName) {
    {
        // The full record is binary even if the report is set to export XML; the flag returns to
        // its value when this scope ends.
        const ScopedValue binary(report.XmlExport, false);
        report.SaveToStream(whole_);
    }
    dictionary_ = recordOf([&](Stream& s) { report.Dictionary().SaveToStream(s); });
    TvlPages& pages = report.Pages();
    for (int i = 0; i < pages.Count(); ++i) {
        TvlPage& page = pages[i];
        PageRecord saved{&page,
                         recordOf([&](Stream& s) { page.SaveToStream(s); }),
                         page.Visible,
                         page.ColumnWidth,
                         {}};
        for (const auto& view : page.Objects) {
            // Objects are put in template mode before saving, so their records hold template
            // content.
            view->WriteMode = wmTemplate;
            saved.objects.push_back(
                {view.get(), recordOf([&](Stream& s) { view->SaveToStream(s); })});
        }
        pages_.push_back(std::move(saved));
    }
}

TemplateSnapshot::~TemplateSnapshot() {
    if (restored_) return;
    try {
        Restore();
    } catch (const VlError&) {
        // the exception that leaves the build is the one to report
    }
}

void TemplateSnapshot::Restore() {
    // Marked first, so a Restore that throws is not run again by the destructor.
    restored_ = true;
    if (sameStructure())
        restoreInPlace();
    else
        restoreWhole();
}

// Compares identity, not content: the same page pointers in the same order, each with the same
// object pointers in the same order.
bool TemplateSnapshot::sameStructure() const {
    const TvlPages& pages = report_.Pages();
    if (pages.Count() != static_cast<int>(pages_.size())) return false;
    for (int i = 0; i < pages.Count(); ++i) {
        const PageRecord& saved = pages_[static_cast<std::size_t>(i)];
        const TvlPage& page = pages[i];
        if (&page != saved.page || page.Objects.size() != saved.objects.size()) return false;
        for (std::size_t j = 0; j < saved.objects.size(); ++j)
            if (page.Objects[j].get() != saved.objects[j].view) return false;
    }
    return true;
}

void TemplateSnapshot::restoreInPlace() {
    TvlViewState& state = report_.Engine().views();
    state.host = &report_;
    const ScopedValue version(state.templateVersion, kCurrentTemplateVersion);
    report_.TwoPass = twoPass_;
    report_.PrintToDefault = printToDefault_;
    report_.SetPrinterName(printerName_);
    report_.Info = info_;
    MemoryStream dictionary = RecordStream(dictionary_.data(), dictionary_.size());
    report_.Dictionary().LoadFromStream(dictionary, kCurrentTemplateVersion);
    for (const PageRecord& saved : pages_) {
        // Build output is released before the page record is read; visibility, column width and
        // the build fields are set back after the load.
        saved.page->ReleaseBuild();
        MemoryStream page = RecordStream(saved.record.data(), saved.record.size());
        saved.page->LoadFromStream(page);
        saved.page->Visible = saved.visible;
        saved.page->ColumnWidth = saved.columnWidth;
        saved.page->SubReportPage = false;
        saved.page->ModalResult = 0;
        saved.page->BuildMode = TvlPage::bmOutput;
        for (const ObjectRecord& object : saved.objects) {
            resetBuildState(*object.view);
            MemoryStream record = RecordStream(object.record.data(), object.record.size());
            object.view->LoadFromStream(record);
            // Reassigns the name through the property setter after the load, as readObject does
            // for freshly read objects.
            object.view->SetProperty("Name", Variant(object.view->Name));
        }
    }
    // Runs only once every page and object has been reloaded.
    report_.ForEachObject([](TvlView& view) { view.AfterTemplateLoad(); });
}

void TemplateSnapshot::restoreWhole() {
    whole_.seek(0);
    report_.LoadFromStream(whole_);
}

} // namespace vl
