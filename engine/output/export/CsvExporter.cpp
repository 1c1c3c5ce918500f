/*
 * Builds the report's data table, turns each cell into a field text and joins the fields into CR
 * LF records with quoting as needed. The whole text is then re-encoded once and written through a
 * replacing file stream. The header record comes first when the table has one, and data rows
 * follow in table order. A stop request ends the rows early, but the rows already made are still
 * written and committed. Encoding happens only after all records are assembled, so text that
 * Windows-1252 cannot store fails the export before the target file is opened.
 */
#include "engine/output/export/CsvExporter.h"

#include "engine/output/export/DataTable.h"
#include "engine/script/CodePage.h"
#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"
#include "engine/script/Stream.h"

#include <QDateTime>
#include <cmath>

namespace vl {

namespace {

// Turns a day count from 1899-12-30 into ISO text, rounded to whole milliseconds. A value at
// midnight gives only the date, so 0 gives "1899-12-30". A value on the epoch day gives only the
// time, so 0.5 gives "12:00:00". Anything else gives both, so 1.5 gives "1899-12-31T12:00:00".
std::string isoMoment(double days) {
    const qint64 msecs = std::llround(days * 86400000.0);
    const QDateTime moment = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).addMSecs(msecs);
    if (moment.time() == QTime(0, 0)) return moment.date().toString(Qt::ISODate).toStdString();
    if (moment.date() == QDate(1899, 12, 30))
        return moment.time().toString(Qt::ISODate).toStdString();
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

std::string fieldText(const CellValue& cell, const CsvOptions& options) {
    // With numbersAsShown every field is the displayed text, and the cell's number and kind are
    // ignored.
    if (options.numbersAsShown) return cell.text;
    switch (cell.kind) {
    case CellValue::Kind::Number:
        return InvariantNumberText(cell.number);
    case CellValue::Kind::DateTime:
        return isoMoment(cell.number);
    default:
        return cell.text;
    }
}

// A field is quoted only when it holds the separator, the quote or a line break, and inside quotes
// each quote character is doubled. With quote '"' and separator ',', the field a"b,c is written as
// "a""b,c".
void appendField(std::string& out, const std::string& field, const CsvOptions& options) {
    const bool quote = field.find_first_of(std::string{options.separator, options.quote, '\r',
                                                       '\n'}) != std::string::npos;
    if (!quote) {
        out += field;
        return;
    }
    out += options.quote;
    for (char c : field) {
        if (c == options.quote) out += options.quote;
        out += c;
    }
    out += options.quote;
}

void appendRecord(std::string& out, const std::vector<std::string>& fields,
                  const CsvOptions& options) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += options.separator;
        appendField(out, fields[i], options);
    }
    // Every record ends with CR LF, the last one included, so the file ends with a line break.
    out += "\r\n";
}

std::string encoded(const std::string& text, const CsvOptions& options) {
    // Engine text is brought to UTF-8 first, unless the engine already uses UTF-8, so every
    // encoding below starts from UTF-8 bytes.
    const std::string utf8 =
        EngineTextEncoding() == TextEncoding::Utf8 ? text : CurrentCodePage().toUtf8(text);
    switch (options.encoding) {
    case CsvEncoding::Utf8WithBom:
        // The UTF-8 case with a byte order mark puts the mark once, before all records.
        return "\xEF\xBB\xBF" + utf8;
    case CsvEncoding::Windows1252: {
        std::string bytes;
        // A failed conversion becomes an error instead of a lossy file.
        if (!CodePage::windows1252().fromUtf8(utf8, bytes))
            throw VlError("The data holds characters that Windows-1252 cannot store; export it "
                          "as UTF-8");
        return bytes;
    }
    default:
        return utf8;
    }
}

} // namespace

QStringList CsvExporter::write(TvlEMFPages& pages, const QString& target,
                               const ExportOptions& options) const {
    const DataTable table = BuildDataTable(pages, PagesToExport(pages, options));
    const CsvOptions& csv = options.csv;
    // A separator equal to the quote or to a line break would make the quoting rule above
    // ambiguous, so it is refused before any text is built.
    if (csv.separator == csv.quote || csv.separator == '\r' || csv.separator == '\n')
        throw VlError("The CSV separator must differ from the quote and from line breaks");
    std::string out;
    if (!table.header.empty()) appendRecord(out, table.header, csv);
    for (const auto& row : table.rows) {
        if (options.stopped && options.stopped()) break;
        std::vector<std::string> fields;
        fields.reserve(row.size());
        for (const CellValue& cell : row)
            fields.push_back(fieldText(cell, csv));
        appendRecord(out, fields, csv);
    }
    const std::string bytes = encoded(out, csv);
    ReplacingFileStream file(target);
    file.write(bytes.data(), bytes.size());
    // The file is committed only after every byte is written.
    file.Commit();
    return {target};
}

} // namespace vl
