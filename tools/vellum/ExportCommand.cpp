/*
 * Runs the export command. It reads a prepared-report file into pages and writes them, or only the
 * pages that --pages names, in the format that --to names to the output file or folder. A file
 * that breaks part way still has its readable pages exported; the load error is then printed and
 * the command returns 1.
 */
#include "engine/output/TvlEMFPages.h"
#include "engine/script/CodePage.h"
#include "tools/vellum/CommandLine.h"
#include "tools/vellum/CommandStop.h"
#include "tools/vellum/Commands.h"
#include "tools/vellum/ExportOutput.h"
#include "tools/vellum/PreparedOutput.h"

#include <QFileInfo>

namespace vellum_cli {

int RunExport(const QStringList& args) {
    const CommandArgs cmd(args,
                          QStringList{QStringLiteral("to"), QStringLiteral("pages"),
                                      QStringLiteral("dpi"), CommandStop::Option()} +
                              ExportValueOptionNames(),
                          ExportFlagNames());
    const QString file = cmd.positional(0, "prepared-report file");
    const QString target = cmd.positional(1, "output file or folder");
    if (cmd.positionals().size() > 2) throw UsageError("one FILE.vlp and one OUT expected");
    const auto format = cmd.option(QStringLiteral("to"));
    if (!format) throw UsageError("--to names the format: pdf, png, svg, csv, html or xlsx");
    // The format is checked before the file is read, so a wrong --to fails without loading
    // anything.
    if (!vl::FindExportFormat(vl::FromQt(*format)))
        throw UsageError("--to " + vl::FromQt(*format) +
                         ": the formats are pdf, png, svg, csv, html and xlsx");
    const CommandStop stop(cmd);
    vl::ExportOptions options = ReadExportOptions(cmd, QFileInfo(file).completeBaseName(), &stop);

    vl::TvlEMFPages pages;
    const std::optional<std::string> error = LoadPreparedPages(pages, file);
    // A damaged file with no readable page skips the export, but its error is still reported
    // below.
    if (!error || pages.Count() > 0) {
        options.pages = PagesOption(cmd, pages.Count());
        ExportPages(pages, vl::FromQt(*format), target, options);
    }
    // A timeout or interrupt during loading or exporting throws here, ahead of any load error.
    stop.ThrowIfStopped();
    if (!error) return 0;
    PrintError(*error);
    return 1;
}

} // namespace vellum_cli
