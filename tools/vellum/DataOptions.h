#pragma once

#include "engine/build/data/CsvReader.h"
#include "tools/vellum/CommandLine.h"

#include <QList>
#include <QString>

namespace vellum_cli {

// One NAME=VALUE option, as --query, --table, --data and --var take them.
struct NamedText {
    QString name;
    QString text;
};

// A data file a template names as a table: --data NAME=FILE[:PATH].
struct DataFileOption {
    QString name;
    QString file;
    QString path; // of the array inside a JSON document
};

// Where the data of a build comes from: a database (a SQLite file or
// DRIVER:CONNECTION) and the tables that templates see by name, and data
// files (CSV and JSON), each a table of its own name.
struct DataOptions {
    QString database;
    QString passwordFile;        // --database-password-file: its first line
    QList<NamedText> queries;    // --query NAME=SQL
    QList<NamedText> tables;     // --table NAME=TABLE
    QList<DataFileOption> files; // --data NAME=FILE[:PATH]
    QList<NamedText> relations;  // --relate DETAIL.FIELD=MASTER.FIELD
    vl::CsvReadOptions csv;      // --data-separator, --data-encoding
    bool given() const { return hasDatabase() || !files.isEmpty(); }
    bool hasDatabase() const { return !database.isEmpty(); }
    // Without queries and tables every table of the database is offered.
    bool offersAllTables() const { return queries.isEmpty() && tables.isEmpty(); }
};

// The option names of the data a build reads, for the command's option list.
QStringList DataOptionNames();

// Reads --database, --query, --table, --data, --relate, --data-separator
// and --data-encoding. UsageError for a NAME=VALUE option without a name or a
// value, a name given twice (case ignored), a name with a dot (templates
// could not reach it), queries or tables without a database and an
// unknown separator or encoding.
DataOptions ReadDataOptions(const CommandArgs& cmd);

// FILE[:PATH] split: the path only when the whole text is no file.
DataFileOption SplitDataFile(const QString& name, const QString& text);

// Reads the CSV options alone (for "vellum data").
vl::CsvReadOptions ReadCsvOptions(const CommandArgs& cmd);

// Reads --var NAME=EXPR options, in order.
QList<NamedText> ReadVariableOptions(const CommandArgs& cmd);

} // namespace vellum_cli
