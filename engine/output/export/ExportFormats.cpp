/*
 * Keeps the fixed list of export formats, turns a format name into its exporter, and works out
 * which page indexes an export covers. The list is built once, on first use, as a function-local
 * static, so FindExportFormat can hand out pointers into it that stay valid. MakePageExporter
 * compares names with SameText, reports every known name when none matches, and otherwise builds
 * the exporter for the match. PagesToExport checks requested pages against the report and is what
 * the CSV and HTML exporters call before reading any page.
 */
#include "engine/output/TvlEMFPages.h"
#include "engine/output/export/CsvExporter.h"
#include "engine/output/export/HtmlExporter.h"
#include "engine/output/export/PageExporter.h"
#include "engine/output/export/PictureExporters.h"
#include "engine/output/export/XlsxExporter.h"
#include "engine/script/Errors.h"
#include "engine/script/TextUtils.h"

namespace vl {

const std::vector<ExportFormat>& ExportFormats() {
    // png and svg, the entries with true in the last field, have an empty extension; their
    // descriptions say they write one picture per page.
    static const std::vector<ExportFormat> formats = {
        {"pdf", QStringLiteral("PDF document"), QStringLiteral("pdf"), false},
        {"png", QStringLiteral("PNG pictures, one per page"), QString(), true},
        {"svg", QStringLiteral("SVG pictures, one per page"), QString(), true},
        {"html", QStringLiteral("Web page"), QStringLiteral("html"), false},
        {"xlsx", QStringLiteral("Excel workbook"), QStringLiteral("xlsx"), false},
        {"csv", QStringLiteral("CSV table"), QStringLiteral("csv"), false},
    };
    return formats;
}

const ExportFormat* FindExportFormat(std::string_view name) {
    for (const ExportFormat& format : ExportFormats())
        if (SameText(format.name, name)) return &format;
    return nullptr;
}

std::unique_ptr<PageExporter> MakePageExporter(std::string_view name) {
    const ExportFormat* format = FindExportFormat(name);
    // An unknown name gets an error listing all names, comma-separated, in table order.
    if (!format) {
        std::string known;
        for (const ExportFormat& f : ExportFormats())
            known += (known.empty() ? "" : ", ") + f.name;
        throw VlError("Unknown export format \"" + std::string(name) + "\"; the formats are " +
                      known);
    }
    if (format->name == "pdf") return std::make_unique<PdfExporter>();
    if (format->name == "png") return std::make_unique<PngExporter>();
    if (format->name == "svg") return std::make_unique<SvgExporter>();
    if (format->name == "html") return std::make_unique<HtmlExporter>();
    if (format->name == "xlsx") return std::make_unique<XlsxExporter>();
    // Any table name not matched above falls through to CSV; with this table that is only "csv".
    return std::make_unique<CsvExporter>();
}

std::vector<int> PagesToExport(const TvlEMFPages& pages, const ExportOptions& options) {
    // A report with no pages is an error, even when specific pages were requested.
    if (pages.Count() == 0) throw VlError("The report has no pages to write");
    // No requested pages means all of them, so a report of 3 pages gives {0, 1, 2}.
    if (options.pages.empty()) {
        std::vector<int> all(static_cast<std::size_t>(pages.Count()));
        for (int i = 0; i < pages.Count(); ++i)
            all[static_cast<std::size_t>(i)] = i;
        return all;
    }
    // Indexes are zero-based, but the error counts pages from one: index 5 of a 3-page report
    // reads "no page 6; it has 3". Order and duplicates are kept as given.
    for (int i : options.pages)
        if (i < 0 || i >= pages.Count())
            throw VlError("The report has no page " + std::to_string(i + 1) + "; it has " +
                          std::to_string(pages.Count()));
    return options.pages;
}

} // namespace vl
