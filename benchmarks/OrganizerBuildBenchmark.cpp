#include "app/OrganizerReport.h"
#include "app/OrganizerStore.h"
#include "engine/build/TvlEngine.h"
#include "engine/output/PdfDocumentWriter.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/export/PageExporter.h"
#include "engine/script/EngineText.h"
#include "engine/script/Stream.h"
#include "tools/samples/SampleData.h"
#include "tools/templates/SampleTemplates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The organizer of a busy user: many contacts (with portraits) and tasks,
// with the sample templates beside them.
class LargeOrganizer {
public:
    LargeOrganizer(int contacts, int tasks) {
        samples::SampleOptions options;
        options.folder = dir_.path() + "/organizer";
        options.contactCount = contacts;
        options.taskCount = tasks;
        samples::WriteSampleOrganizer(options);
        templates::WriteSampleTemplates(dir_.path() + "/Reports");
    }
    QString dataFolder() const { return dir_.path() + "/organizer/"; }
    QString report(const QString& name) const { return dir_.path() + "/Reports/" + name; }

private:
    QTemporaryDir dir_;
};

// Bytes the prepared pages hold in memory, and the bytes of their streams.
struct StoreSize {
    double held = 0, streams = 0;
};

StoreSize measure(const vl::TvlEMFPages& pages) {
    StoreSize size;
    for (int i = 0; i < pages.Count(); ++i) {
        const vl::PreparedPage& page = pages.PageAt(i);
        size.streams += static_cast<double>(page.Stream.data().size());
        size.held += static_cast<double>(sizeof(vl::PreparedPage) + page.Stream.data().capacity());
    }
    return size;
}

// The organizer of that size, made once for the benchmarks that use it.
const LargeOrganizer& organizerOf(int contacts, int tasks) {
    // destroyed at exit, which removes its folder
    static std::unique_ptr<LargeOrganizer> organizer;
    static std::pair<int, int> made;
    if (!organizer || made != std::make_pair(contacts, tasks)) {
        organizer.reset();
        organizer = std::make_unique<LargeOrganizer>(contacts, tasks);
        made = {contacts, tasks};
    }
    return *organizer;
}

// The Print Preview program's report over the organizer's contacts, at a
// fixed "now", without a progress window.
class ContactListSession {
public:
    explicit ContactListSession(const LargeOrganizer& organizer)
        : store_(organizer.dataFolder()), session_(startedUp(store_)) {
        session_.setDataKind(quillet::DataKind::Contacts);
        session_.setNow(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        session_.report().ShowProgress = false;
    }
    vl::TvlReport& report() { return session_.report(); }

private:
    static quillet::OrganizerStore& startedUp(quillet::OrganizerStore& store) {
        store.startUp();
        return store;
    }

    quillet::OrganizerStore store_;
    quillet::OrganizerReport session_;
};

void buildOrganizerReport(benchmark::State& state, quillet::DataKind kind, const QString& folder,
                          const QString& name, int contacts, int tasks) {
    const LargeOrganizer* organizer = &organizerOf(contacts, tasks);
    quillet::OrganizerStore store(organizer->dataFolder());
    store.startUp();
    quillet::OrganizerReport session(store);
    session.setDataKind(kind);
    session.setNow(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    vl::TvlReport& report = session.report();
    report.ShowProgress = false;
    const QString path = organizer->report(folder + "/" + name + ".vlf");
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!report.LoadFromFile(path)) {
            state.SkipWithError("the template does not load");
            return;
        }
        state.ResumeTiming();
        if (!report.PrepareReport() || !report.LastBuildError().empty()) {
            state.SkipWithError(report.LastBuildError().c_str());
            break;
        }
        pages = report.EMFPages().Count();
    }
    const StoreSize size = measure(report.EMFPages());
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["held/streams"] = size.streams > 0 ? size.held / size.streams : 0;
    state.counters["stream MB"] = size.streams / 1e6;
}

void BM_ContactList10000(benchmark::State& state) {
    buildOrganizerReport(state, quillet::DataKind::Contacts, "Contacts", "Contact List", 10000, 10);
}
BENCHMARK(BM_ContactList10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 10,000-contact list built and written as a ".vlp" file (into memory,
// argument 0) or as PDF (argument 1), with the engine's text in the code
// page (0, as before text became UTF-8) or in UTF-8 (1): what converting the
// stored texts at the file's boundary costs.
void BM_ContactList10000Output(benchmark::State& state) {
    const bool pdf = state.range(0) == 1;
    const vl::ScopedTextEncoding encoding(state.range(1) == 1 ? vl::TextEncoding::Utf8
                                                              : vl::TextEncoding::CodePage);
    const LargeOrganizer& organizer = organizerOf(10000, 10);
    ContactListSession session(organizer);
    vl::TvlReport& report = session.report();
    const QString path = organizer.report("Contacts/Contact List.vlf");
    QTemporaryDir out;
    double bytes = 0;
    for (auto _ : state) {
        if (!report.LoadFromFile(path) || !report.PrepareReport()) {
            state.SkipWithError("the build failed");
            return;
        }
        if (pdf) {
            vl::PdfDocumentWriter().write(report.EMFPages(), out.filePath("list.pdf"));
            bytes = static_cast<double>(QFile(out.filePath("list.pdf")).size());
        } else {
            vl::MemoryStream file;
            report.EMFPages().WriteToStream(file);
            bytes = static_cast<double>(file.size());
        }
    }
    const int pages = report.EMFPages().Count();
    state.counters["pages/s"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["KB/page"] = bytes / 1024 / pages;
}
BENCHMARK(BM_ContactList10000Output)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"pdf", "utf8"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// 10,000 address labels, three across with a Code 128 each (556 pages),
// built and written as PDF: the barcode encoding and its bars per label.
void BM_AddressLabels10000Pdf(benchmark::State& state) {
    const LargeOrganizer& organizer = organizerOf(10000, 10);
    ContactListSession session(organizer);
    vl::TvlReport& report = session.report();
    const QString path = organizer.report("Contacts/Address Labels.vlf");
    QTemporaryDir out;
    double bytes = 0;
    for (auto _ : state) {
        if (!report.LoadFromFile(path) || !report.PrepareReport() ||
            !report.LastOutcome().warnings.empty()) {
            state.SkipWithError("the build failed or warned");
            return;
        }
        vl::PdfDocumentWriter().write(report.EMFPages(), out.filePath("labels.pdf"));
        bytes = static_cast<double>(QFile(out.filePath("labels.pdf")).size());
    }
    const int pages = report.EMFPages().Count();
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["KB/page"] = bytes / 1024 / pages;
}
BENCHMARK(BM_AddressLabels10000Pdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The 10,000-contact list, built once, exported: 0 CSV, 1 HTML, 2 XLSX in
// layout mode, 3 XLSX in data mode; the export alone is timed.
void BM_ContactList10000Export(benchmark::State& state) {
    static const char* const kFormats[] = {"csv", "html", "xlsx", "xlsx"};
    const int which = static_cast<int>(state.range(0));
    const LargeOrganizer& organizer = organizerOf(10000, 10);
    ContactListSession session(organizer);
    vl::TvlReport& report = session.report();
    if (!report.LoadFromFile(organizer.report("Contacts/Contact List.vlf")) ||
        !report.PrepareReport()) {
        state.SkipWithError("the build failed");
        return;
    }
    const std::unique_ptr<vl::PageExporter> exporter = vl::MakePageExporter(kFormats[which]);
    vl::ExportOptions options;
    options.tableMode = which == 3 ? vl::TableMode::Data : vl::TableMode::Layout;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("list.") + kFormats[which]);
    for (auto _ : state)
        exporter->write(report.EMFPages(), path, options);
    const int pages = report.EMFPages().Count();
    state.counters["pages/s"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["KB/page"] = static_cast<double>(QFile(path).size()) / 1024 / pages;
}
BENCHMARK(BM_ContactList10000Export)
    ->DenseRange(0, 3)
    ->ArgName("csv_html_xlsx_xlsxdata")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// Four builds of the 10,000-contact list, one after the other on one
// thread or two at a time on two threads, each thread in an engine
// instance of its own with its own copy of the organizer's data.
void BM_ContactList10000FourBuilds(benchmark::State& state) {
    constexpr int kBuilds = 4;
    const int threads = static_cast<int>(state.range(0));
    const LargeOrganizer& organizer = organizerOf(10000, 10);
    const QString path = organizer.report("Contacts/Contact List.vlf");
    std::atomic<int> failures{0};
    for (auto _ : state) {
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t)
            running.emplace_back([&] {
                vl::TvlEngine engine;
                const vl::TvlEngineScope scope(engine);
                ContactListSession session(organizer);
                vl::TvlReport& report = session.report();
                for (int i = 0; i < kBuilds / threads; ++i)
                    if (!report.LoadFromFile(path) || !report.PrepareReport()) ++failures;
            });
        for (std::thread& thread : running)
            thread.join();
    }
    if (failures > 0) state.SkipWithError("a build failed");
    state.counters["builds/s"] =
        benchmark::Counter(kBuilds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ContactList10000FourBuilds)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_GroupedTaskList100000(benchmark::State& state) {
    buildOrganizerReport(state, quillet::DataKind::Tasks, "TaskList", "Task List", 10, 100000);
}
BENCHMARK(BM_GroupedTaskList100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
