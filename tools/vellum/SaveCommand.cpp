#include "engine/build/TvlReport.h"
#include "engine/script/CodePage.h"
#include "engine/script/StreamIO.h"
#include "tools/vellum/Commands.h"
#include "tools/vellum/TemplateFile.h"

namespace vellum_cli {

namespace {

// --version N: 25 keeps the code page and refuses texts it cannot hold, 26
// stores UTF-8; without it the template is 25 when its texts allow.
int SaveVersion(const CommandArgs& cmd) {
    const std::optional<QString> text = cmd.option(QStringLiteral("version"));
    if (!text) return 0;
    bool ok = false;
    const int version = text->toInt(&ok);
    if (!ok || version == 0 || !vl::TvlReport::IsWritableTemplateVersion(version))
        throw UsageError("--version takes " + std::to_string(vl::kCurrentTemplateVersion) + " or " +
                         std::to_string(vl::kUtf8TemplateVersion) + ", not \"" + vl::FromQt(*text) +
                         "\"");
    return version;
}

} // namespace

int RunSave(const QStringList& args) {
    const CommandArgs cmd(args, {QStringLiteral("password"), QStringLiteral("version")}, {});
    const QString source = cmd.positional(0, "template file");
    const QString target = cmd.positional(1, "output file");
    const int version = SaveVersion(cmd);
    vl::TvlReport report;
    if (const auto error = LoadTemplate(report, source, cmd)) {
        PrintError(*error);
        return 1;
    }
    report.SaveVersion = version;
    report.SaveToFile(target);
    return 0;
}

} // namespace vellum_cli
