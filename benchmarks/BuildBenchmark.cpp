#include "benchmarks/BenchmarkTemplate.h"
#include "engine/build/TvlEngine.h"
#include "engine/build/TvlReport.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlMemoView.h"
#include "engine/output/TvlEMFPages.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vl;

using benchmarks::AddBand;
using benchmarks::AddText;

// A master band over a virtual source of n records, grouped by hundreds,
// with a page header and footer and a total per group.
void groupedReport(TvlReport& report, int records) {
    report.ShowProgress = false;
    report.Pages().Clear();
    TvlPage& page = report.Pages().Add();
    AddBand(page, btPageHeader, 10, "PageHeader");
    AddText(page, "Page [PAGE#]", 20, 12);
    AddBand(page, btGroupHeader, 40, "Group", "([LINETHROUGH#] - [LINETHROUGH#] mod 100) / 100");
    AddText(page, "Group [LINETHROUGH#]", 20, 42);
    AddBand(page, btMasterData, 70, "Data", std::to_string(records));
    AddText(page, "Record [LINE#]", 20, 72);
    AddText(page, "[CURRENT#]", 240, 72);
    AddBand(page, btGroupFooter, 100, "GroupFooter");
    AddText(page, "Rows: [COUNT(Data)]", 20, 102);
    AddBand(page, btPageFooter, 900, "PageFooter");
    AddText(page, "End of page [PAGE#]", 20, 902);
}

// Build cost per record stays constant: the time per record is the same for
// 10,000 and 100,000 records.
void BM_GroupedBuild(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    TvlReport report("Bench");
    for (auto _ : state) {
        state.PauseTiming();
        groupedReport(report, records);
        state.ResumeTiming();
        if (!report.PrepareReport() || !report.LastBuildError().empty())
            state.SkipWithError(report.LastBuildError().c_str());
        benchmark::DoNotOptimize(report.EMFPages().Count());
    }
    state.counters["pages"] = report.EMFPages().Count();
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records),
                                                     benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(records);
}
BENCHMARK(BM_GroupedBuild)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A cross-tab: a master band over n records crossing a cross data band of
// 50 columns (60 wide, so that each row spills over several pages), with a
// row header on the left.
void crossTabReport(TvlReport& report, int records) {
    report.ShowProgress = false;
    report.Pages().Clear();
    TvlPage& page = report.Pages().Add();
    AddBand(page, btCrossHeader, 0, "Rows").SetBounds(20, 0, 80, 1000);
    AddBand(page, btCrossData, 0, "Columns", "50").SetBounds(100, 0, 60, 1000);
    AddBand(page, btMasterData, 70, "Data", std::to_string(records));
    AddText(page, "Row [LINE#]", 20, 72, 80);
    AddText(page, "[LINE#].[COLUMN#]", 100, 72, 60);
}

// A cross-tab costs the same per cell at 2,000 and 10,000 rows of 50 columns.
void BM_CrossTabBuild(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::int64_t cells = std::int64_t{records} * 50;
    TvlReport report("Bench");
    for (auto _ : state) {
        state.PauseTiming();
        crossTabReport(report, records);
        state.ResumeTiming();
        if (!report.PrepareReport() || !report.LastBuildError().empty())
            state.SkipWithError(report.LastBuildError().c_str());
        benchmark::DoNotOptimize(report.EMFPages().Count());
    }
    state.counters["pages"] = report.EMFPages().Count();
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(cells),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(cells);
}
BENCHMARK(BM_CrossTabBuild)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
