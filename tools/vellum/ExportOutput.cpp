/*
 * Turns the export options shared by the commands into vl::ExportOptions and writes pages through
 * the exporter of a named format. A caller lists ExportValueOptionNames and ExportFlagNames among
 * the options its CommandArgs accepts. The export command then calls ReadExportOptions, then
 * PagesOption once the page count is known, then ExportPages. A wrong option value throws
 * UsageError.
 */
#include "tools/vellum/ExportOutput.h"

#include "engine/output/PrintOrder.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "tools/vellum/CommandLine.h"
#include "tools/vellum/CommandStop.h"
#include "tools/vellum/PreparedOutput.h"

namespace vellum_cli {

namespace {

vl::TableMode tableModeOption(const CommandArgs& cmd) {
    // Without --xlsx-mode the mode is layout; any text other than the two names is refused,
    // including a different letter case.
    const QString mode = cmd.option(QStringLiteral("xlsx-mode")).value_or(QStringLiteral("layout"));
    if (mode == QLatin1String("layout")) return vl::TableMode::Layout;
    if (mode == QLatin1String("data")) return vl::TableMode::Data;
    throw UsageError("--xlsx-mode takes layout or data");
}

vl::CsvEncoding csvEncodingOption(const CommandArgs& cmd) {
    const QString name =
        cmd.option(QStringLiteral("csv-encoding")).value_or(QStringLiteral("utf-8"));
    if (name == QLatin1String("utf-8")) return vl::CsvEncoding::Utf8;
    if (name == QLatin1String("utf-8-bom")) return vl::CsvEncoding::Utf8WithBom;
    if (name == QLatin1String("windows-1252")) return vl::CsvEncoding::Windows1252;
    throw UsageError("--csv-encoding takes utf-8, utf-8-bom or windows-1252");
}

char csvSeparatorOption(const CommandArgs& cmd) {
    const QString text = cmd.option(QStringLiteral("csv-separator")).value_or(QStringLiteral(","));
    if (text == QLatin1String("tab")) return '\t';
    // Refuses, for example, "ab", "é" (code above 126), a double quote or a line break, since each
    // would clash with CSV quoting or rows; "tab" is the one spelled-out name.
    if (text.size() != 1 || text[0].unicode() > 126 || text[0] == QLatin1Char('"') ||
        text[0] == QLatin1Char('\n') || text[0] == QLatin1Char('\r'))
        throw UsageError("--csv-separator takes one ASCII character other than a quote, or tab");
    return static_cast<char>(text[0].unicode());
}

} // namespace

QStringList ExportValueOptionNames() {
    return {QStringLiteral("xlsx-mode"), QStringLiteral("csv-separator"),
            QStringLiteral("csv-encoding")};
}

QStringList ExportFlagNames() {
    return {QStringLiteral("sheet-per-page"), QStringLiteral("csv-as-shown"),
            QStringLiteral("html-flow")};
}

vl::ExportOptions ReadExportOptions(const CommandArgs& cmd, const QString& title,
                                    const CommandStop* stop) {
    vl::ExportOptions options;
    options.title = title;
    options.dotsPerInch = DpiOption(cmd);
    options.tableMode = tableModeOption(cmd);
    options.sheetPerPage = cmd.flag(QStringLiteral("sheet-per-page"));
    options.csv.separator = csvSeparatorOption(cmd);
    options.csv.encoding = csvEncodingOption(cmd);
    options.csv.numbersAsShown = cmd.flag(QStringLiteral("csv-as-shown"));
    options.htmlFlow = cmd.flag(QStringLiteral("html-flow"));
    // The callback reads the CommandStop through its pointer, so stop must outlive the returned
    // options; with a null stop, options.stopped keeps its default.
    if (stop) options.stopped = [stop] { return stop->Stopped(); };
    return options;
}

std::vector<int> PagesOption(const CommandArgs& cmd, int pageCount) {
    const auto text = cmd.option(QStringLiteral("pages"));
    if (!text) return {};
    std::vector<int> indexes;
    try {
        // Page numbers in the list are 1-based and indexes are 0-based: with "1,3" on a 4-page
        // report the result is {0, 2}. Numbers above pageCount simply match nothing.
        const vl::TvlPageList list(vl::FromQt(*text), pageCount);
        for (int i = 0; i < pageCount; ++i)
            if (list.Contains(i + 1)) indexes.push_back(i);
    } catch (const vl::VlError& e) {
        throw UsageError(std::string("--pages: ") + e.what());
    }
    // A well-formed list that selects nothing, such as "--pages 9" on a 4-page report, throws
    // VlError rather than UsageError.
    if (indexes.empty())
        throw vl::VlError("--pages " + vl::FromQt(*text) + " names no page of the report; it has " +
                          std::to_string(pageCount));
    return indexes;
}

void ExportPages(vl::TvlEMFPages& pages, const std::string& format, const QString& target,
                 const vl::ExportOptions& options) {
    // The exporter is made for each call and lives only for this one write.
    vl::MakePageExporter(format)->write(pages, target, options);
}

} // namespace vellum_cli
