/*
 * Turns the data options of the command line into a checked DataOptions value. It splits
 * NAME=VALUE options, divides FILE[:PATH] texts, and parses the CSV separator and encoding. It
 * then validates names and option combinations. ReadDataOptions runs every check before returning,
 * and each failure is a UsageError that quotes the text given.
 */
#include "tools/vellum/DataOptions.h"

#include "engine/script/CodePage.h"

#include <QFileInfo>

namespace vellum_cli {

namespace {

NamedText splitNamed(const QString& option, const QString& text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // Splits at the first '=', so the value may hold more: "Big=SELECT * FROM t WHERE a=1" gives
    // name "Big" and the full SQL. The name is trimmed, while the value is kept as typed but must
    // be non-blank.
    NamedText named{text.left(eq).trimmed(), text.mid(eq + 1)};
    // Without '=', left(-1) and mid(0) both return the whole text, which this check then refuses.
    if (eq < 0 || named.name.isEmpty() || named.text.trimmed().isEmpty())
        throw UsageError("--" + vl::FromQt(option) + " needs NAME=VALUE, not \"" +
                         vl::FromQt(text) + "\"");
    return named;
}

QList<NamedText> namedOptions(const CommandArgs& cmd, const QString& option) {
    QList<NamedText> list;
    for (const QString& text : cmd.options(option))
        list << splitNamed(option, text);
    return list;
}

// Tables are components found by name: a name must be unique and cannot
// hold the dot that separates the parts of a path.
void checkNames(const DataOptions& options) {
    QStringList names;
    // Queries, tables and files share one namespace, compared without case, since all become
    // components of one form; --relate names are not checked here.
    for (const QList<NamedText>* list : {&options.queries, &options.tables})
        for (const NamedText& named : *list)
            names << named.name;
    for (const DataFileOption& file : options.files)
        names << file.name;
    QStringList seen;
    for (const QString& name : names) {
        if (name.contains(QLatin1Char('.')))
            throw UsageError("the name \"" + vl::FromQt(name) + "\" cannot hold a dot");
        if (seen.contains(name, Qt::CaseInsensitive))
            throw UsageError("the name \"" + vl::FromQt(name) + "\" is given twice");
        seen << name;
    }
}

char separatorOption(const QString& text) {
    if (text == QLatin1String("tab") || text == QLatin1String("\\t")) return '\t';
    // Accepts a single ASCII character that is not a quote, letter, digit or newline, such as ";"
    // or a space. Both "tab" and the two characters \t give a tab.
    if (text.size() == 1 && text[0].unicode() < 0x80 && text[0] != QLatin1Char('"') &&
        !text[0].isLetterOrNumber() && text[0] != QLatin1Char('\n'))
        return static_cast<char>(text[0].unicode());
    throw UsageError("--data-separator needs one character or \"tab\", not \"" + vl::FromQt(text) +
                     "\"");
}

vl::CsvReadOptions::Encoding encodingOption(const QString& text) {
    const QString name = text.toLower();
    // Case is ignored, and utf-8-bom reads as plain UTF-8.
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8") ||
        name == QLatin1String("utf-8-bom"))
        return vl::CsvReadOptions::Encoding::Utf8;
    if (name == QLatin1String("windows-1252") || name == QLatin1String("cp1252"))
        return vl::CsvReadOptions::Encoding::Windows1252;
    throw UsageError("--data-encoding needs utf-8, utf-8-bom or windows-1252, not \"" +
                     vl::FromQt(text) + "\"");
}

} // namespace

QStringList DataOptionNames() {
    return {QStringLiteral("database"),
            QStringLiteral("query"),
            QStringLiteral("table"),
            QStringLiteral("var"),
            QStringLiteral("data"),
            QStringLiteral("data-separator"),
            QStringLiteral("data-encoding"),
            QStringLiteral("relate"),
            QStringLiteral("database-password-file")};
}

DataFileOption SplitDataFile(const QString& name, const QString& text) {
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // Splits at the last colon, unless there is none, it is the first character, or the whole text
    // is an existing file. So "shop.json:orders" gives file "shop.json" and path "orders", while
    // an existing file named "a:b" stays whole.
    if (colon <= 0 || QFileInfo::exists(text)) return {name, text, {}};
    return {name, text.left(colon), text.mid(colon + 1)};
}

vl::CsvReadOptions ReadCsvOptions(const CommandArgs& cmd) {
    vl::CsvReadOptions csv;
    if (const auto separator = cmd.option(QStringLiteral("data-separator")))
        csv.separator = separatorOption(*separator);
    if (const auto encoding = cmd.option(QStringLiteral("data-encoding")))
        csv.encoding = encodingOption(*encoding);
    return csv;
}

DataOptions ReadDataOptions(const CommandArgs& cmd) {
    DataOptions options;
    options.database = cmd.option(QStringLiteral("database")).value_or(QString());
    options.passwordFile = cmd.option(QStringLiteral("database-password-file")).value_or(QString());
    if (!options.passwordFile.isEmpty() && options.database.isEmpty())
        throw UsageError("--database-password-file needs --database");
    options.queries = namedOptions(cmd, QStringLiteral("query"));
    options.tables = namedOptions(cmd, QStringLiteral("table"));
    for (const NamedText& file : namedOptions(cmd, QStringLiteral("data")))
        options.files << SplitDataFile(file.name, file.text);
    options.csv = ReadCsvOptions(cmd);
    options.relations = namedOptions(cmd, QStringLiteral("relate"));
    for (const NamedText& relation : options.relations)
        if (!relation.name.contains(QLatin1Char('.')) || !relation.text.contains(QLatin1Char('.')))
            throw UsageError("--relate needs DETAIL.FIELD=MASTER.FIELD, not \"" +
                             vl::FromQt(relation.name + QLatin1Char('=') + relation.text) + "\"");
    if (!options.hasDatabase() && !options.offersAllTables())
        throw UsageError("--query and --table need --database");
    // hasDatabase tests only for an empty string, so a blank --database such as " " passes the
    // check above and is caught here.
    if (cmd.option(QStringLiteral("database")) && options.database.trimmed().isEmpty())
        throw UsageError("--database needs a database file or DRIVER:CONNECTION");
    checkNames(options);
    return options;
}

QList<NamedText> ReadVariableOptions(const CommandArgs& cmd) {
    return namedOptions(cmd, QStringLiteral("var"));
}

} // namespace vellum_cli
