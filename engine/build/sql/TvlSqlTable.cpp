/*
 * Gives template engines a cursor over the rows of a Qt SQL query. doOpen runs either SELECT * on
 * TableName or the SQL text. Field references in SQL are parsed out into positional parameters,
 * whose values come from other tables' current records. The query is scrollable so the cursor can
 * move both ways. doFirst re-reads the parameter values and runs the query again only when they
 * changed. Open tables register with their database so that closing the database closes them.
 * Failures are raised as DataSourceError, prefixed with the table's name.
 */
#include "engine/build/sql/TvlSqlTable.h"

#include "engine/build/sql/SqlValue.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "engine/script/ScopedValue.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <limits>

namespace vl {

TvlSqlTable::TvlSqlTable(std::string name, TvlComponent* owner, TvlSqlDatabase* database)
    : TvlTable(std::move(name), owner) {
    database_.reset(database);
}

TvlSqlTable::~TvlSqlTable() {
    Close();
}

void TvlSqlTable::SetDatabase(TvlSqlDatabase* database) {
    // Closing first releases the query on the old connection and removes the table from the old
    // database's list before the database changes.
    Close();
    database_.reset(database);
}

void TvlSqlTable::fail(const QString& reason) const {
    // a server's message may run over several lines
    throw DataSourceError(name() + ": " + FromQt(reason.simplified()));
}

TvlSqlDatabase& TvlSqlTable::requireDatabase() const {
    if (!database_) fail(QStringLiteral("No database"));
    return *database_.get();
}

QString TvlSqlTable::selectText() const {
    if (!SQL.empty()) return ToQt(SQL);
    if (TableName.empty()) fail(QStringLiteral("No table name or query"));
    // Needs a driver only to quote the name, for example a name with spaces, in that driver's
    // identifier syntax.
    const QSqlDriver* driver = requireDatabase().connection().driver();
    return QStringLiteral("SELECT * FROM ") +
           driver->escapeIdentifier(ToQt(TableName), QSqlDriver::TableName);
}

TvlTable& TvlSqlTable::parameterTable(const std::string& name) const {
    // Parameter tables are looked up by name among the owner's components and must be tables.
    TvlComponent* found = owner() ? owner()->findComponent(name) : nullptr;
    auto* table = dynamic_cast<TvlTable*>(found);
    if (!table) fail(QStringLiteral("No table %1 for the query's parameters").arg(ToQt(name)));
    return *table;
}

QVariantList TvlSqlTable::parameterValues() {
    // A parameter that leads back to this table would open it without end.
    if (readingParameters_) fail(QStringLiteral("The query's parameters refer back to it"));
    const ScopedValue reading(readingParameters_, true);
    QVariantList values;
    for (const SqlFieldParameter& parameter : parameters_) {
        TvlTable& table = parameterTable(parameter.table);
        if (!table.Active()) table.Open();
        // A parameter table with no record binds NULL, so the query typically returns no rows
        // rather than failing.
        const bool onRecord = !(table.Eof() && table.Bof());
        values << (onRecord ? SqlValueOf(table.FieldByName(parameter.field).value()) : QVariant());
    }
    return values;
}

void TvlSqlTable::runWith(QSqlQuery& query, const QVariantList& values) {
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values[i]);
    if (!query.exec()) fail(query.lastError().text());
    // Stored only after a successful run, so doFirst compares against values the query actually
    // used.
    boundValues_ = values;
}

void TvlSqlTable::execute(QSqlQuery& query) {
    if (SQL.empty()) {
        // Clearing the parameters stops doFirst from rebinding a plain table query.
        parameters_.clear();
        if (!query.exec(selectText())) fail(query.lastError().text());
        return;
    }
    // Field references in SQL become positional placeholders in parsed.text, in the order of
    // parameters_.
    SqlParameterizedText parsed = ParseFieldParameters(SQL);
    parameters_ = std::move(parsed.parameters);
    if (parameters_.empty()) {
        if (!query.exec(parsed.text)) fail(query.lastError().text());
        return;
    }
    if (!query.prepare(parsed.text)) fail(query.lastError().text());
    runWith(query, parameterValues());
}

std::vector<TvlTable::FieldDef> TvlSqlTable::doOpen() {
    TvlSqlDatabase& database = requireDatabase();
    database.Open();
    auto query = std::make_unique<QSqlQuery>(database.connection());
    // Scrollable, because first(), previous() and seek() are used, which forward-only queries
    // refuse.
    query->setForwardOnly(false);
    execute(*query);
    // Statements without a result set, such as UPDATE, are refused as table sources.
    if (!query->isSelect()) fail(QStringLiteral("The query returns no records"));
    std::vector<FieldDef> defs;
    const QSqlRecord record = query->record();
    for (int i = 0; i < record.count(); ++i)
        defs.push_back({FromQt(record.fieldName(i)), FieldTypeOf(record.field(i).metaType())});
    // The query is kept, and the table registered, only once everything has succeeded, so a failed
    // open leaves neither.
    query_ = std::move(query);
    database.tableOpened(this);
    return defs;
}

void TvlSqlTable::doClose() {
    query_.reset();
    if (database_) database_.get()->tableClosed(this);
}

bool TvlSqlTable::checkedMove(bool moved) const {
    // A failed move means either the end of the results or an error; only a set error is raised.
    if (!moved && query_->lastError().isValid()) fail(query_->lastError().text());
    return moved;
}

bool TvlSqlTable::doFirst() {
    if (!parameters_.empty()) {
        const QVariantList values = parameterValues();
        // Example: if the master moved from id 3 to id 4, the values differ and the query runs
        // again; with the same id the current results are reused.
        if (values != boundValues_) runWith(*query_, values);
    }
    return checkedMove(query_->first());
}

bool TvlSqlTable::doNext() {
    // Taken before moving, because a failed next() leaves the query after the last record.
    const int at = query_->at();
    if (checkedMove(query_->next())) return true;
    // Stay on the last record, as a table cursor does at its end.
    if (at >= 0) query_->seek(at);
    return false;
}

bool TvlSqlTable::doPrior() {
    // Covers both the first record (0) and Qt's negative before-first and after-last positions.
    if (query_->at() <= 0) return false;
    return checkedMove(query_->previous());
}

bool TvlSqlTable::doSeek(std::int64_t position) {
    // QSqlQuery::seek takes an int, so larger positions cannot be reached and are reported as a
    // failed move.
    if (position > std::numeric_limits<int>::max()) return false;
    return checkedMove(query_->seek(static_cast<int>(position)));
}

std::int64_t TvlSqlTable::doPosition() const {
    return query_->at();
}

bool TvlSqlTable::doHasRecord() const {
    // isValid() is false before the first record and after the last.
    return query_ && query_->isValid();
}

StringList TvlSqlTable::doFieldNames() const {
    StringList names;
    // Names come from the database schema without running a query, so only a plain table name
    // yields them; a query's fields stay unknown until it opens.
    if (!SQL.empty() || TableName.empty()) return names;
    TvlSqlDatabase& database = requireDatabase();
    database.Open();
    const QSqlRecord record = database.connection().record(ToQt(TableName));
    for (int i = 0; i < record.count(); ++i)
        names.push_back(FromQt(record.fieldName(i)));
    return names;
}

Variant TvlSqlTable::fieldValue(int index) const {
    return VariantFromSql(query_->value(index));
}

bool TvlSqlTable::fieldIsNull(int index) const {
    return query_->isNull(index);
}

std::vector<std::uint8_t> TvlSqlTable::fieldBytes(int index) const {
    const QVariant v = query_->value(index);
    // Text fields are converted with FromQt; every other type gives the raw bytes from
    // toByteArray().
    if (v.metaType().id() == QMetaType::QString) {
        const std::string text = FromQt(v.toString());
        return {text.begin(), text.end()};
    }
    const QByteArray bytes = v.toByteArray();
    return {bytes.begin(), bytes.end()};
}

} // namespace vl
