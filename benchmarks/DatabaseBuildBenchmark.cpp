/*
 * Times building the sample invoices over a generated shop database, once from an SQLite file and
 * once from a private PostgreSQL server loaded from that same file. Each benchmark writes the
 * database and the invoice template into a temporary folder and binds the two named queries
 * through a data binding. In each iteration the template is loaded untimed and only the report
 * build is timed. Page counts, pages and order lines per second, and for the SQLite run the
 * process's peak resident memory, are reported as counters.
 */
#include "engine/output/TvlEMFPages.h"
#include "tools/samples/SampleDatabase.h"
#include "tools/servers/PrivatePostgresServer.h"
#include "tools/templates/InvoiceTemplate.h"
#include "tools/vellum/DataBinding.h"
#include "tools/vellum/TemplateUsage.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// Peak resident memory in megabytes, taking ru_maxrss as kilobytes. It is the peak since the
// process started, so it also covers any benchmark that ran earlier in the same process.
double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The sample invoices built on a shop database of the given number of
// order lines, as `vellum build --database` binds them.
void BM_Invoices(benchmark::State& state) {
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("shop.sqlite"));
    // The second field is the benchmark argument, the number of order lines: 10,000 or 100,000.
    samples::WriteShopDatabase({database, static_cast<int>(state.range(0)), 1});
    const QString invoices = dir.filePath(QStringLiteral("Invoices.vlf"));
    templates::WriteInvoiceTemplate(invoices);

    vellum_cli::DataOptions options;
    options.database = database;
    options.queries = {{QStringLiteral("Orders"), QLatin1String(templates::kInvoiceOrdersQuery)},
                       {QStringLiteral("Lines"), QLatin1String(templates::kInvoiceLinesQuery)}};
    // One binding and one report serve every iteration, and each iteration reloads the template
    // into that report.
    vellum_cli::DataBinding binding(options);
    vl::TvlReport& report = binding.report();
    report.ShowProgress = false;
    int pages = 0;
    for (auto _ : state) {
        // Loading and checking the template are kept out of the timing, so each iteration measures
        // only PrepareReport.
        state.PauseTiming();
        if (!report.LoadFromFile(invoices)) {
            state.SkipWithError("the template does not load");
            return;
        }
        binding.checkTemplate(vellum_cli::TemplateUsage(report));
        state.ResumeTiming();
        // A build that returns true but leaves an error recorded still counts as a failure.
        if (!report.PrepareReport() || !report.LastBuildError().empty()) {
            state.SkipWithError(report.LastBuildError().c_str());
            break;
        }
        pages = report.EMFPages().Count();
    }
    // The page count comes from the last iteration.
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    // The argument is divided by the time per iteration: 100,000 lines built in 2,000 ms give
    // 50,000 lines/s.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB"] = peakRssMb();
}
BENCHMARK(BM_Invoices)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same invoices from a PostgreSQL server of the benchmark's own, over a
// Unix socket: 100,000 order lines, a query for the lines of each order.
void BM_InvoicesPostgres(benchmark::State& state) {
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("shop.sqlite"));
    samples::WriteShopDatabase({database, static_cast<int>(state.range(0)), 1});
    const QString invoices = dir.filePath(QStringLiteral("Invoices.vlf"));
    templates::WriteInvoiceTemplate(invoices);
    vl::test::PrivatePostgresServer server;
    std::string reason;
    // A failed start or load leaves its cause in reason, and the benchmark is skipped rather than
    // aborted.
    if (!server.start(reason) || !server.loadShop(database, reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    // The PostgreSQL client reads the server's password from this environment variable; the 1
    // overwrites any value already set.
    setenv("PGPASSWORD", vl::test::PrivatePostgresServer::kPassword, 1);
    vellum_cli::DataOptions options;
    options.database = server.url(QStringLiteral("shop"));
    options.queries = {{QStringLiteral("Orders"), QLatin1String(templates::kInvoiceOrdersQuery)},
                       {QStringLiteral("Lines"), QLatin1String(templates::kInvoiceLinesQuery)}};
    int pages = 0;
    {
        vellum_cli::DataBinding binding(options);
        vl::TvlReport& report = binding.report();
        report.ShowProgress = false;
        for (auto _ : state) {
            state.PauseTiming();
            if (!report.LoadFromFile(invoices)) {
                state.SkipWithError("the template does not load");
                // The loop uses break rather than return, so unsetenv below still runs.
                break;
            }
            state.ResumeTiming();
            if (!report.PrepareReport() || !report.LastBuildError().empty()) {
                state.SkipWithError(report.LastBuildError().c_str());
                break;
            }
            pages = report.EMFPages().Count();
        }
    }
    unsetenv("PGPASSWORD");
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InvoicesPostgres)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace
