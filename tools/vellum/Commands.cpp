/*
 * Holds the table of vellum's commands and dispatches the command line to them. RunCommandLine
 * handles the top-level cases (no arguments, help, version), takes the first argument as the
 * command's name, finds it with findCommand and passes the rest to runCommand. runCommand shows
 * that command's usage when help is asked for; otherwise it runs the command and turns exceptions
 * into a message and an exit code. The codes are 2 for usage errors, unknown commands and an empty
 * line, 1 for other failures, 0 for help and version, and otherwise whatever the command returns.
 * The usage and summary texts of the table serve both the overview listing and each command's own
 * help.
 */
#include "tools/vellum/Commands.h"

#include "engine/script/CodePage.h"
#include "tools/vellum/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace vellum_cli {

// Built once on the first call. Each entry gives the name, usage line, summary and run function
// used below, and the table's order is the order the overview lists.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"organizer", "organizer DIR [--source tasks|contacts]",
         "list the organizer's tasks or contacts as the program loads them, as JSON", RunOrganizer},
        {"printers", "printers [--printer NAME] [--paper CODE] [--landscape]",
         "list the printers, and the papers, bins and page metrics of the selected one, as JSON",
         RunPrinters},
        {"eval", "eval [--locale NAME] [--set NAME=EXPR]... EXPRESSION",
         "evaluate an expression and print its kind and value", RunEval},
        {"show",
         "show FILE.vlp [--json FILE|-] [--pdf FILE] [--png DIR] [--svg DIR] [--dpi N] "
         "[--timeout SECONDS]",
         "show a prepared-report file: its pages and objects as JSON, a PDF document, PNG "
         "images (page-1.png, ...) or SVG pictures (page-1.svg, ...)",
         RunShow},
        {"export",
         "export FILE.vlp --to pdf|png|svg|csv|html|xlsx OUT [--pages LIST] [--dpi N] "
         "[--xlsx-mode layout|data] [--sheet-per-page] [--csv-separator C|tab] [--csv-encoding "
         "utf-8|utf-8-bom|windows-1252] [--csv-as-shown] [--html-flow] [--timeout SECONDS]",
         "export a prepared report: a PDF, HTML or XLSX file, PNG or SVG pictures into the "
         "folder OUT (page-1.png, ...), or its data rows as CSV (pages as \"1,3,5-12\")",
         RunExport},
        {"build",
         "build TEMPLATE.vlf [--organizer DIR] [--source tasks|contacts] | [--database "
         "FILE.sqlite|DRIVER:CONNECTION|postgresql://USER@HOST:PORT/DB [--database-password-file "
         "F] "
         "[--query NAME=SQL]... [--table NAME=TABLE]...] "
         "[--data NAME=FILE.json[:PATH]|FILE.csv]... [--data-separator C|tab] [--data-encoding "
         "utf-8|utf-8-bom|windows-1252] [--var NAME=EXPR]... [--now 'YYYY-MM-DD hh:nn:ss'] "
         "[--locale NAME] [--json FILE|-] "
         "[--vlp FILE] [--pdf FILE] [--png DIR] [--svg DIR] [--html FILE] [--xlsx FILE "
         "[--xlsx-mode layout|data] [--sheet-per-page]] [--csv FILE [--csv-separator C|tab] "
         "[--csv-encoding utf-8|utf-8-bom|windows-1252] [--csv-as-shown]] [--dpi N] "
         "[--timeout SECONDS]",
         "build a template against the organizer's data as the Print Preview window does, or "
         "on the tables of a database and data files, and write the pages as JSON (with "
         "totalPages), a "
         "prepared-report file, PDF, PNG images, SVG pictures, HTML, a spreadsheet or the data "
         "rows as CSV",
         RunBuild},
        {"data",
         "data FILE.json[:PATH]|FILE.csv [--rows N] [--data-separator C|tab] [--data-encoding "
         "utf-8|utf-8-bom|windows-1252]",
         "read a data file and print its tables (a JSON array's nested arrays are detail "
         "tables), their fields with the types found and the first rows (5 unless --rows) as JSON",
         RunData},
        {"print",
         "print FILE.vlp|TEMPLATE.vlf [--organizer DIR] [--source tasks|contacts] [--now "
         "'YYYY-MM-DD hh:nn:ss'] [--locale NAME] [--printer NAME | --pdf FILE] [--pages LIST] "
         "[--copies N] [--collate|--no-collate] [--odd|--even]",
         "print a prepared report, or a template built as \"build\" does, on a printer or into "
         "a PDF file, as the print dialog does (pages as \"1,3,5-12\")",
         RunPrint},
        {"info", "info FILE.vlf [--password TEXT]",
         "load a template and print its pages, objects, dictionary and information as JSON",
         RunInfo},
        {"save", "save IN.vlf OUT.vlf [--password TEXT] [--version 25|26]",
         "load a template and save it again: version 25 (code page) when its texts fit, else 26 "
         "(UTF-8); --version 25 refuses texts the code page cannot hold",
         RunSave},
        {"xml", "xml IN.vlf [OUT.vl3] [--password TEXT]",
         "export a template as the XML document of the later format", RunXml},
        {"script", "script [--compile] [--set NAME=EXPR]... [--timeout SECONDS] FILE",
         "compile a script and run it, printing the script variables, or list the compiled lines",
         RunScript},
        {"preview",
         "preview FILE.vlp|TEMPLATE.vlf [--organizer DIR] [--source tasks|contacts] [--now "
         "'YYYY-MM-DD hh:nn:ss'] [--locale NAME]",
         "open the preview window on a prepared report, or on a template built against the "
         "organizer's data",
         RunPreview},
        {"design",
         "design TEMPLATE.vlf [--organizer DIR] [--source tasks|contacts] [--now 'YYYY-MM-DD "
         "hh:nn:ss'] [--database FILE [--query NAME=SQL]... [--table NAME=TABLE]...] [--data "
         "NAME=FILE.json[:PATH]|FILE.csv]...",
         "open the designer window on a template (a new one when the file does not exist yet) "
         "with the data its field lists show and its preview builds on; it saves the template "
         "itself",
         RunDesign},
    };
    // The table is static, so the reference and the pointers findCommand hands out stay valid for
    // the rest of the program.
    return commands;
}

namespace {

void printOverview() {
    std::printf("usage: vellum <command> [arguments]\n       vellum <command> --help\n"
                "       vellum --version\n\nCommands:\n");
    // The usage is padded to at least 50 columns and never cut, since the precision is its full
    // length. For example, "info FILE.vlf [--password TEXT]" has 31 characters and gets 19 spaces
    // before its summary, while the long build usage simply runs past column 50. The length goes
    // in as the precision because the text is passed as data() and size(), not as a terminated
    // string.
    for (const auto& c : Commands())
        std::printf("  %-50.*s %.*s\n", static_cast<int>(c.usage.size()), c.usage.data(),
                    static_cast<int>(c.summary.size()), c.summary.data());
}

// Prints the usage line, a blank line, then the summary, with the same length-bounded formatting
// as the overview.
void printUsage(const Command& command) {
    std::printf("usage: vellum %.*s\n\n%.*s\n", static_cast<int>(command.usage.size()),
                command.usage.data(), static_cast<int>(command.summary.size()),
                command.summary.data());
}

// Only these two exact spellings count; "--HELP" or "-help" go on to the command as ordinary
// arguments.
bool asksForHelp(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

const Command* findCommand(const QString& name) {
    for (const auto& command : Commands())
        if (name == QLatin1String(command.name.data(), static_cast<qsizetype>(command.name.size())))
            return &command;
    return nullptr;
}

int runCommand(const Command& command, const QStringList& args) {
    // Help wins over everything: any argument equal to --help or -h, wherever it stands, prints
    // the usage and returns 0 without running the command. So "eval -h" never evaluates "-h".
    if (std::any_of(args.begin(), args.end(), asksForHelp)) {
        printUsage(command);
        return 0;
    }
    try {
        return command.run(args);
    } catch (const UsageError& e) {
        PrintError(std::string(e.what()) + " (usage: vellum " + std::string(command.usage) + ")");
        return 2;
    } catch (const std::exception& e) {
        // Any other failure prints only its message and ends with 1, the same code buildAndWrite
        // returns when a build does not finish.
        PrintError(e.what());
        return 1;
    }
}

} // namespace

int RunCommandLine(QStringList args) {
    // An empty line prints the overview but exits with 2, as a failure; a first argument of --help
    // or -h prints it and exits with 0.
    if (args.isEmpty() || asksForHelp(args[0])) {
        printOverview();
        return args.isEmpty() ? 2 : 0;
    }
    if (args[0] == QLatin1String("--version")) {
        std::printf("vellum %s\n", VELLUM_VERSION);
        return 0;
    }
    // args is a copy, so removing the name leaves the caller's list alone, and the command
    // receives only its own arguments.
    const QString name = args.takeFirst();
    if (const Command* command = findCommand(name)) return runCommand(*command, args);
    // An unknown name ends with 2, the code of usage errors.
    PrintError("unknown command \"" + vl::FromQt(name) + "\"; see vellum --help");
    return 2;
}

} // namespace vellum_cli
