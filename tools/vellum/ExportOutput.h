#pragma once

#include "engine/output/export/PageExporter.h"

#include <QString>
#include <QStringList>

namespace vellum_cli {

class CommandArgs;
class CommandStop;

// The options of the exports that "build", "show" and "export" share.
QStringList ExportValueOptionNames();
QStringList ExportFlagNames();
// The export options given on the command line; UsageError for a wrong one.
vl::ExportOptions ReadExportOptions(const CommandArgs& cmd, const QString& title,
                                    const CommandStop* stop);
// The pages of "--pages LIST" ("1,3,5-12") as indexes; all when absent.
std::vector<int> PagesOption(const CommandArgs& cmd, int pageCount);
// Writes the pages in the named format to target.
void ExportPages(vl::TvlEMFPages& pages, const std::string& format, const QString& target,
                 const vl::ExportOptions& options);

} // namespace vellum_cli
