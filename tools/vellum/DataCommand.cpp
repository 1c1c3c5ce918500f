/*
 * Prints one JSON object on standard output describing what a data file would offer as tables. The
 * object holds the file's absolute path and, for the table and each of its detail tables, the
 * name, the row count, the fields with their types, and the first rows. RunData reads the options
 * and the file. writeTable walks the table tree, and writeValue turns each cell into its JSON
 * kind.
 */
#include "engine/build/data/DataFile.h"
#include "engine/script/CodePage.h"
#include "tools/vellum/Commands.h"
#include "tools/vellum/DataOptions.h"
#include "tools/vellum/JsonWriter.h"
#include "tools/vellum/ObjectJson.h"
#include "tools/vellum/ValueText.h"

#include <QFileInfo>
#include <cstdio>

namespace vellum_cli {

namespace {

// Rows shown per table when --rows is absent.
constexpr int kDefaultRows = 5;

// A value in its JSON kind: numbers as numbers, a 64-bit integer as its
// digits in a string (readers of JSON lose digits beyond 2^53), dates as
// "yyyy-mm-dd hh:nn:ss".
void writeValue(JsonWriter& json, const vl::DataFileTable& table, std::int64_t row, int column) {
    const vl::Variant value = table.value(row, column);
    switch (value.kind()) {
    case vl::Variant::Kind::Null:
        json.null();
        return;
    case vl::Variant::Kind::Boolean:
        json.value(value.toBool());
        return;
    case vl::Variant::Kind::Integer:
        json.value(value.toInt());
        return;
    case vl::Variant::Kind::Double:
        json.value(value.toDouble());
        return;
    case vl::Variant::Kind::DateTime:
        json.value(QString::fromStdString(ValueText(value)));
        return;
    case vl::Variant::Kind::String:
        WriteEngineText(json, value.toString());
        return;
    }
}

void writeTable(JsonWriter& json, const vl::DataFileTable& table, const std::string& name,
                int rows) {
    json.beginObject();
    json.key("name");
    WriteEngineText(json, name);
    json.field("rows", table.rowCount());
    json.key("fields");
    json.beginArray();
    for (const vl::DataColumn& column : table.columns()) {
        json.beginObject();
        json.key("name");
        WriteEngineText(json, column.name);
        json.field("type", vl::DataColumnTypeName(column.type));
        json.endObject();
    }
    json.endArray();
    json.key("firstRows");
    json.beginArray();
    // At most the requested number of rows: --rows 5 on a 3-row table writes 3, and --rows 0
    // writes an empty array.
    for (std::int64_t row = 0; row < std::min<std::int64_t>(rows, table.rowCount()); ++row) {
        json.beginObject();
        for (std::size_t c = 0; c < table.columns().size(); ++c) {
            json.key(table.columns()[c].name);
            writeValue(json, table, row, static_cast<int>(c));
        }
        json.endObject();
    }
    json.endArray();
    json.endObject();
    // Details follow their master as sibling entries of the "tables" array, not nested inside it,
    // each named by its path. A detail "lines" of "orders" becomes "orders.lines", and its own
    // details extend that name further.
    for (const auto& detail : table.details())
        writeTable(json, *detail, name + "." + detail->name(), rows);
}

int rowsOption(const CommandArgs& cmd) {
    const std::optional<QString> text = cmd.option(QStringLiteral("rows"));
    if (!text) return kDefaultRows;
    bool ok = false;
    const int rows = text->toInt(&ok);
    // Negative or non-numeric text is a usage error; 0 is accepted.
    if (!ok || rows < 0)
        throw UsageError("--rows needs a number of rows, not \"" + vl::FromQt(*text) + "\"");
    return rows;
}

} // namespace

int RunData(const QStringList& args) {
    const CommandArgs cmd(
        args,
        {QStringLiteral("rows"), QStringLiteral("data-separator"), QStringLiteral("data-encoding")},
        {});
    if (cmd.positionals().size() > 1) throw UsageError("one FILE expected");
    // The empty name is used because this command only inspects the file and takes no table name
    // from the command line.
    const DataFileOption file = SplitDataFile({}, cmd.positional(0, "data file"));
    const int rows = rowsOption(cmd);
    // the name a --data would most likely give it: the array's, else the file's
    const QString name = file.path.isEmpty() ? QFileInfo(file.file).completeBaseName()
                                             : file.path.section(QLatin1Char('.'), -1);
    const std::string tableName = vl::FromQt(name);
    const auto table =
        vl::ReadDataFile(file.file, tableName, vl::FromQt(file.path), ReadCsvOptions(cmd));
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.field("file", QFileInfo(file.file).absoluteFilePath());
    json.key("tables");
    json.beginArray();
    writeTable(json, *table, tableName, rows);
    json.endArray();
    json.endObject();
    out += '\n';
    // The whole document is built in memory and written at once, ending in a newline.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace vellum_cli
