#include "benchmarks/BenchmarkTemplate.h"
#include "engine/build/TvlEngine.h"
#include "engine/build/TvlReport.h"
#include "engine/build/data/DataFile.h"
#include "engine/build/data/TvlFileTable.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlMemoView.h"
#include "engine/output/TvlEMFPages.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace vl;

// Contacts as a web application exports them, about 100 bytes a row as
// CSV and twice that as JSON.
class ContactFiles {
public:
    explicit ContactFiles(int rows) {
        std::ofstream csv(path("csv").toStdString(), std::ios::binary);
        std::ofstream json(path("json").toStdString(), std::ios::binary);
        csv << "id,name,company,phone,email,city,amount,joined\r\n";
        json << "[\n";
        for (int i = 1; i <= rows; ++i) {
            const std::string n = std::to_string(i), company = std::to_string(i % 997);
            const std::string amount =
                std::to_string(i % 100000) + "." + std::to_string(i % 90 + 10);
            const std::string joined =
                "2026-" + std::to_string(10 + i % 3) + "-" + std::to_string(10 + i % 19);
            csv << n << ",Contact " << n << ",Company " << company << ",+1 555 " << n << ",contact"
                << n << "@example.org,City " << i % 50 << ',' << amount << ',' << joined << "\r\n";
            json << (i > 1 ? ",\n" : "") << "{\"id\": " << n << ", \"name\": \"Contact " << n
                 << "\", \"company\": \"Company " << company << "\", \"phone\": \"+1 555 " << n
                 << "\", \"email\": \"contact" << n << "@example.org\", \"city\": \"City " << i % 50
                 << "\", \"amount\": " << amount << ", \"joined\": \"" << joined << "\"}";
        }
        json << "\n]\n";
    }
    QString path(const char* format) const {
        return dir_.filePath(QStringLiteral("contacts.") + QLatin1String(format));
    }

private:
    QTemporaryDir dir_;
};

const ContactFiles& filesOf(int rows) {
    static std::map<int, std::unique_ptr<ContactFiles>> made;
    auto& files = made[rows];
    if (!files) files = std::make_unique<ContactFiles>(rows);
    return *files;
}

// 1,000,000 contacts read from CSV (argument 0) or JSON (1). (The memory
// a read needs is measured in a process of its own, whose peak is not
// hidden by memory an earlier run kept: /usr/bin/time -f %M vellum data.)
void BM_DataFileRead(benchmark::State& state) {
    const char* format = state.range(0) == 0 ? "csv" : "json";
    const int rows = static_cast<int>(state.range(1));
    const QString file = filesOf(rows).path(format);
    const double fileSize = static_cast<double>(QFileInfo(file).size());
    for (auto _ : state) {
        auto table = ReadDataFile(file, "Contacts");
        if (table->rowCount() != rows) state.SkipWithError("rows lost");
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file MB"] = fileSize / 1e6;
}
BENCHMARK(BM_DataFileRead)
    ->ArgsProduct({{0, 1}, {1000000}})
    ->ArgNames({"json", "rows"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A contact list over the file's table: name, company, telephone and
// e-mail on a line, a page header and "Page N of M", in two passes.
void contactList(TvlReport& report) {
    report.ShowProgress = false;
    report.TwoPass = true;
    report.Pages().Clear();
    TvlPage& page = report.Pages().Add();
    benchmarks::AddBand(page, btPageHeader, 20, "PageHeader", {}, 18);
    benchmarks::AddText(page, "Contacts", 20, 22, 300, 16);
    benchmarks::AddBand(page, btMasterData, 60, "MasterData", "Contacts", 18);
    benchmarks::AddText(page, "[Contacts.\"name\"]", 20, 61, 160, 16);
    benchmarks::AddText(page, "[Contacts.\"company\"]", 180, 61, 120, 16);
    benchmarks::AddText(page, "[Contacts.\"phone\"]", 300, 61, 120, 16);
    benchmarks::AddText(page, "[Contacts.\"email\"]", 420, 61, 220, 16);
    benchmarks::AddBand(page, btPageFooter, 1000, "PageFooter", {}, 18);
    benchmarks::AddText(page, "Page [PAGE#] of [TOTALPAGES]", 20, 1001, 200, 16);
}

// The 10,000-contact list built over a CSV (argument 0) or JSON (1) file:
// reading it and building every page.
void BM_DataFileContactList(benchmark::State& state) {
    const char* format = state.range(0) == 0 ? "csv" : "json";
    const int rows = static_cast<int>(state.range(1));
    const QString file = filesOf(rows).path(format);
    TvlComponent form("DataForm");
    TvlReport report("Report", &form);
    report.Engine().components().add(&form);
    int pages = 0;
    for (auto _ : state) {
        TvlFileTable table("Contacts", &form, ReadDataFile(file, "Contacts"));
        contactList(report);
        if (!report.PrepareReport()) {
            state.SkipWithError(report.LastBuildError().c_str());
            break;
        }
        pages = report.EMFPages().Count();
        report.EMFPages().Clear();
    }
    report.Engine().components().remove(&form);
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DataFileContactList)
    ->ArgsProduct({{0, 1}, {10000}})
    ->ArgNames({"json", "rows"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
