/*
 * Wraps one named Qt SQL connection per component. Each instance registers a distinct connection
 * name, drawn from a process-wide counter, so that several components never share a connection.
 * Open() copies the component's properties onto the connection each time it connects. The
 * component keeps the tables open on it, so Close() can shut them before the connection, and the
 * destructor removes the named connection from Qt's registry.
 */
#include "engine/build/sql/TvlSqlDatabase.h"

#include "engine/build/sql/TvlSqlTable.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>

namespace vl {

namespace {

QString uniqueConnectionName() {
    static std::atomic<int> counter{0};
    // Pre-increment means the first name ends in 1; the atomic keeps names distinct when
    // components are made on several threads.
    return QStringLiteral("vellum-sql-%1").arg(++counter);
}

bool isSqlite(const std::string& driver) {
    // A prefix test, so driver names that extend "QSQLITE" count as SQLite too.
    return QString::fromStdString(driver).startsWith(QStringLiteral("QSQLITE"));
}

} // namespace

TvlSqlDatabase::TvlSqlDatabase(std::string name, TvlComponent* owner)
    : TvlComponent(std::move(name), owner), connectionName_(uniqueConnectionName()) {}

TvlSqlDatabase::~TvlSqlDatabase() {
    Close();
    if (QSqlDatabase::contains(connectionName_)) QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase TvlSqlDatabase::connection() const {
    // Passing false looks the connection up without opening it.
    return QSqlDatabase::database(connectionName_, false);
}

bool TvlSqlDatabase::Connected() const {
    return QSqlDatabase::contains(connectionName_) && connection().isOpen();
}

void TvlSqlDatabase::checkFileExists() const {
    // SQLite creates a missing file on open, so without this check a mistyped path would silently
    // give an empty database. Only SQLite is checked, and not when creation is wanted or the
    // database lives in memory.
    if (!isSqlite(DriverName) || CreateIfMissing || DatabaseName == ":memory:") return;
    if (!QFileInfo::exists(ToQt(DatabaseName)))
        throw VlError("Database file not found: " + DatabaseName);
}

void TvlSqlDatabase::Open() {
    if (Connected()) return;
    checkFileExists();
    // Asked first, so that Qt does not warn about the driver on its own.
    if (!QSqlDatabase::isDriverAvailable(ToQt(DriverName)))
        throw VlError("Database driver not available: " + DriverName);
    // The registration is reused across Close and Open; a new one is only added the first time.
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? connection()
                          : QSqlDatabase::addDatabase(ToQt(DriverName), connectionName_);
    if (!db.isValid()) throw VlError("Database driver not available: " + DriverName);
    // Every property is applied on each open, so changes made while closed take effect on the next
    // connection.
    db.setDatabaseName(ToQt(DatabaseName));
    db.setConnectOptions(ToQt(ConnectOptions));
    db.setHostName(ToQt(HostName));
    db.setPort(Port);
    db.setUserName(ToQt(UserName));
    db.setPassword(ToQt(Password));
    if (!db.open())
        // a server's message may run over several lines: one line is
        // what a log and the command line show well
        throw VlError("Cannot open database " + DatabaseName + ": " +
                      FromQt(db.lastError().text().simplified()));
}

void TvlSqlDatabase::Close() {
    // Tables close themselves out of the list, so work on a copy.
    const std::vector<TvlSqlTable*> tables = openTables_;
    for (TvlSqlTable* table : tables)
        table->Close();
    // The registration stays in place so Open() can reuse it; only the destructor removes it.
    if (QSqlDatabase::contains(connectionName_)) connection().close();
}

void TvlSqlDatabase::Execute(const std::string& sql) {
    // Connects on demand; any result rows are discarded.
    Open();
    QSqlQuery query(connection());
    if (!query.exec(ToQt(sql))) throw VlError("SQL error: " + FromQt(query.lastError().text()));
}

void TvlSqlDatabase::tableOpened(TvlSqlTable* table) {
    openTables_.push_back(table);
}

void TvlSqlDatabase::tableClosed(TvlSqlTable* table) {
    // Removes every entry for the table, so a table registered twice is still fully removed.
    std::erase(openTables_, table);
}

} // namespace vl
