/*
 * Runs the build command: it builds a template against the organizer's lists, or against database
 * tables and data files, and writes the pages to each output asked for. RunBuild parses the
 * options and gathers the outputs with outputOptions. It then takes either the database path
 * through buildOnDatabase or the organizer path through OrganizerBuild. Both end in buildAndWrite,
 * which prepares the report and hands its pages to writeOutputs. One CommandStop, made from the
 * command's options, is passed all the way down so that a stop can end the build and skip the
 * remaining exports.
 */
#include "engine/build/TvlEngine.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/script/CodePage.h"
#include "tools/vellum/CommandLine.h"
#include "tools/vellum/CommandStop.h"
#include "tools/vellum/Commands.h"
#include "tools/vellum/DataBinding.h"
#include "tools/vellum/ExportOutput.h"
#include "tools/vellum/OrganizerBuild.h"
#include "tools/vellum/OrganizerOptions.h"
#include "tools/vellum/PreparedOutput.h"
#include "tools/vellum/ReportVariables.h"
#include "tools/vellum/TemplateFile.h"
#include "tools/vellum/TemplateUsage.h"

#include <QFileInfo>
#include <cstdio>

namespace vellum_cli {

namespace {

// The formats written through the exporters, each to the file or folder
// of the option of its name.
const char* const kExportedFormats[] = {"pdf", "png", "svg", "html", "xlsx", "csv"};

// The targets of the outputs asked for. cmd points at the command's arguments, which writeOutputs
// reads again, so they must outlive this value.
struct Outputs {
    std::optional<QString> json, vlp;
    std::vector<std::pair<std::string, QString>> exports; // format, target
    const CommandArgs* cmd = nullptr;
};

Outputs outputOptions(const CommandArgs& cmd) {
    Outputs out;
    out.cmd = &cmd;
    out.json = cmd.option(QStringLiteral("json"));
    out.vlp = cmd.option(QStringLiteral("vlp"));
    // Only formats whose option was given get an entry, kept in the order of kExportedFormats, not
    // the order on the command line.
    for (const char* format : kExportedFormats)
        if (const auto target = cmd.option(QString::fromLatin1(format)))
            out.exports.emplace_back(format, *target);
    (void)ReadExportOptions(cmd, {}, nullptr); // wrong options stop before the build
    // With no output option at all, the pages still go out as JSON to "-", so a bare build behaves
    // as if --json - had been given.
    if (!out.json && !out.vlp && out.exports.empty()) out.json = QStringLiteral("-");
    return out;
}

void writeOutputs(vl::TvlEMFPages& pages, const Outputs& out, const QString& title,
                  const CommandStop& stop) {
    // JSON is written first, then the prepared-report file, then the exports; only the exports
    // look at the stop, once before each format.
    if (out.json) WriteText(*out.json, PagesJson(pages, pages.Count()));
    if (out.vlp) pages.SaveToFile(*out.vlp);
    // These are read again here, now with the template's base name as title and with the stop,
    // after outputOptions has already checked them.
    const vl::ExportOptions options = ReadExportOptions(*out.cmd, title, &stop);
    for (const auto& [format, target] : out.exports) {
        if (stop.Stopped()) break;
        ExportPages(pages, format, target, options);
    }
}

// Builds the loaded template and writes the outputs; nothing is written when
// the build fails.
int buildAndWrite(vl::TvlReport& report, const QString& templatePath, const Outputs& out,
                  const CommandStop& stop) {
    // A false result means the build did not finish, and the command ends with 1 before any output
    // is written.
    if (!PrepareLoadedReport(report, &stop)) return 1;
    writeOutputs(report.EMFPages(), out, QFileInfo(templatePath).completeBaseName(), stop);
    // A stop that came while writing turns into an exception instead of the success code 0.
    stop.ThrowIfStopped();
    return 0;
}

// The template on the tables of a database instead of the organizer's lists.
int buildOnDatabase(const CommandArgs& cmd, const DataOptions& options, const QString& templatePath,
                    const Outputs& out, const CommandStop& stop) {
    if (cmd.option(QStringLiteral("organizer")) || cmd.option(QStringLiteral("source")))
        throw UsageError(
            "--database and --data build on their tables, without --organizer or --source");
    const std::optional<QDateTime> now = nowOption(cmd);
    const QList<NamedText> variables = ReadVariableOptions(cmd);
    DataBinding binding(options);
    vl::TvlReport& report = binding.report();
    // The lambda holds its own copy of the --now time, so every call of Now during the build
    // returns that same moment.
    if (now) report.Now = [now] { return *now; };
    RequireTemplate(report, templatePath);
    // The template has to be loaded before its usage can be checked against the binding. The
    // variables go on after that, so they apply to the loaded template.
    binding.checkTemplate(TemplateUsage(report));
    ApplyVariables(report, variables);
    return buildAndWrite(report, templatePath, out, stop);
}

} // namespace

int RunBuild(const QStringList& args) {
    const CommandArgs cmd(
        args,
        QStringList{QStringLiteral("organizer"), QStringLiteral("source"), QStringLiteral("now"),
                    QStringLiteral("locale"), QStringLiteral("json"), QStringLiteral("vlp"),
                    QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("svg"),
                    QStringLiteral("html"), QStringLiteral("xlsx"), QStringLiteral("csv"),
                    QStringLiteral("dpi"), CommandStop::Option()} +
            DataOptionNames() + ExportValueOptionNames(),
        ExportFlagNames());
    const QString templatePath = cmd.positional(0, "template file");
    // cmd.positional takes the template path; any further positional is a usage error, which
    // runCommand reports with code 2.
    if (cmd.positionals().size() > 1) throw UsageError("one TEMPLATE expected");
    const DataOptions database = ReadDataOptions(cmd);
    // Output options are read before the locale, the stop and any data, so a wrong export option
    // ends the command before anything is loaded.
    const Outputs out = outputOptions(cmd);
    if (const auto locale = cmd.option(QStringLiteral("locale")))
        SelectLocale(cmd.engine(), *locale);
    const CommandStop stop(cmd);
    // Database or data-file options take the whole build; the organizer path below runs only when
    // none were given.
    if (database.given()) return buildOnDatabase(cmd, database, templatePath, out, stop);

    OrganizerBuild build(cmd, templatePath);
    const QList<NamedText> variables = ReadVariableOptions(cmd);
    build.load();
    ApplyVariables(build.report(), variables);
    return buildAndWrite(build.report(), templatePath, out, stop);
}

} // namespace vellum_cli
