/*
 * Shows a prepared-report file as JSON, PNG, PDF or SVG, several of them at once if asked. With
 * none of --json, --pdf, --png and --svg given, it prints JSON to standard output. A partly
 * damaged file still has its readable pages shown before the load error is printed and 1 returned.
 */
#include "engine/output/TvlEMFPages.h"
#include "tools/vellum/CommandLine.h"
#include "tools/vellum/CommandStop.h"
#include "tools/vellum/Commands.h"
#include "tools/vellum/PreparedOutput.h"

#include <QFileInfo>
#include <optional>
#include <string>

namespace vellum_cli {

int RunShow(const QStringList& args) {
    const CommandArgs cmd(args,
                          {QStringLiteral("json"), QStringLiteral("pdf"), QStringLiteral("png"),
                           QStringLiteral("svg"), QStringLiteral("dpi"), CommandStop::Option()},
                          {});
    const QString file = cmd.positional(0, "prepared-report file");
    const int dpi = DpiOption(cmd);
    // Not const, so that it can take the standard-output default below.
    auto json = cmd.option(QStringLiteral("json"));
    const auto pdf = cmd.option(QStringLiteral("pdf"));
    const auto png = cmd.option(QStringLiteral("png"));
    const auto svg = cmd.option(QStringLiteral("svg"));
    if (!json && !pdf && !png && !svg) json = QStringLiteral("-");

    const CommandStop stop(cmd);
    vl::TvlEMFPages pages;
    const std::optional<std::string> error = LoadPreparedPages(pages, file);
    if (!error || pages.Count() > 0) {
        // The outputs are written in a fixed order: JSON, PNG, PDF, SVG.
        if (json) WriteText(*json, PagesJson(pages));
        if (png) WriteImages(pages, *png, dpi, &stop);
        const QString title = QFileInfo(file).completeBaseName();
        // PDF and SVG are skipped once a stop has been requested, for example during PNG drawing;
        // JSON has no stop check.
        if (pdf && !stop.Stopped()) WritePdf(pages, *pdf, title);
        if (svg && !stop.Stopped()) WriteSvg(pages, *svg, title, &stop);
    }
    // A stop throws here before any load error is reported.
    stop.ThrowIfStopped();
    if (!error) return 0;
    PrintError(*error);
    return 1;
}

} // namespace vellum_cli
