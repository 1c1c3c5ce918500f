/*
 * Builds the data side of a report from DataOptions. Data files become file tables, and database
 * tables or queries become SQL tables, all owned by one form component. The constructor reads and
 * relates the files first, then opens the database, makes it read-only where it is a server, and
 * adds its tables. Only after all that does it register the form and the detail-bearing file
 * tables with the engine's component directory. The destructor undoes the registration, releases
 * the tables, and rolls back the read transaction before closing. While the binding lives, a
 * message filter hides two known kinds of driver warning.
 */
#include "tools/vellum/DataBinding.h"

#include "engine/build/FindDataSource.h"
#include "engine/build/TvlEngine.h"
#include "engine/build/data/DataFile.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "engine/script/TextUtils.h"
#include "tools/vellum/DatabaseConnection.h"
#include "tools/vellum/TemplateUsage.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>

namespace vellum_cli {

namespace {

// The first line of a file that holds a password and nothing else.
std::string readPassword(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw vl::VlError("Cannot read the password file " + vl::FromQt(path));
    QByteArray line = file.readLine();
    // Strips a trailing LF, CRLF or stray CR, so a password file saved on any platform gives the
    // same password.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return vl::FromQt(QString::fromUtf8(line));
}

QtMessageHandler previousHandler = nullptr;

void dropDriverNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Only warnings with these two prefixes are dropped; every other message, of any type, goes on
    // to the handler installed before.
    if (type == QtWarningMsg && (text.startsWith(QLatin1String("Unable to free statement")) ||
                                 text.startsWith(QLatin1String("QPSQLDriver::"))))
        return;
    if (previousHandler) previousHandler(type, context, text);
}

} // namespace

DataBinding::DriverNoiseFilter::DriverNoiseFilter() {
    // noiseFilter_ is the first member, so the filter is in place before the database opens and is
    // removed only after every other member is gone.
    previousHandler = qInstallMessageHandler(dropDriverNoise);
}

DataBinding::DriverNoiseFilter::~DriverNoiseFilter() {
    qInstallMessageHandler(previousHandler);
}

DataBinding::DataBinding(const DataOptions& options) {
    // Files come first so that addAllTables can see the names they took and skip them, and so that
    // --relate, run inside addFileTables, resolves its master before any database table exists.
    addFileTables(options);
    if (options.hasDatabase()) openDatabase(options);
    // Last: a constructor that fails must leave nothing registered behind.
    vl::ComponentDirectory& directory = report_.Engine().components();
    directory.add(&form_);
    for (const auto& table : files_)
        if (table->hasDetails()) {
            directory.add(table.get());
            containers_.push_back(table.get());
        }
}

DataBinding::~DataBinding() {
    // Directory entries are removed while the components they point to still live; the SQL tables,
    // built on &database_, are released before that connection is rolled back and closed.
    for (vl::TvlComponent* container : containers_)
        report_.Engine().components().remove(container);
    report_.Engine().components().remove(&form_);
    files_.clear();
    tables_.clear();
    // a connection the server dropped has nothing to roll back
    if (inTransaction_ && database_.connection().isOpen()) database_.connection().rollback();
    database_.Close();
}

void DataBinding::openDatabase(const DataOptions& options) {
    const bool sqliteFile = ConfigureConnection(database_, options.database);
    // Set after ConfigureConnection, so the file's password replaces one written in the connection
    // text.
    if (!options.passwordFile.isEmpty()) database_.Password = readPassword(options.passwordFile);
    database_.Open();
    if (!sqliteFile) beginReadOnly();
    if (options.offersAllTables())
        addAllTables();
    else
        addNamedTables(options);
}

// Files are read first: a name a file takes is not offered again from the
// database.
void DataBinding::addFileTables(const DataOptions& options) {
    // Each pass pushes exactly one table, so files_[i] belongs to options.files[i];
    // detailOfEarlier indexes files_ by that.
    for (int i = 0; i < options.files.size(); ++i) {
        namedTables_ = true;
        if (auto detail = detailOfEarlier(options, i)) {
            files_.push_back(std::move(detail));
            continue;
        }
        const DataFileOption& file = options.files[i];
        const std::string name = vl::FromQt(file.name);
        std::shared_ptr<const vl::DataFileTable> data =
            vl::ReadDataFile(file.file, name, vl::FromQt(file.path), options.csv);
        files_.push_back(std::make_unique<vl::TvlFileTable>(name, &form_, std::move(data)));
    }
    for (const NamedText& relation : options.relations)
        relate(relation);
}

std::unique_ptr<vl::TvlFileTable> DataBinding::detailOfEarlier(const DataOptions& options,
                                                               int index) {
    const DataFileOption& file = options.files[index];
    // Example: --data Orders=shop.json:orders, then --data Lines=shop.json:orders.lines, gives
    // prefix "orders." and rest "lines", so Lines shares the data of the Orders detail "lines"
    // instead of reading the file again. An earlier entry without a path has an empty prefix, so
    // any longer path of the same file is tried against it.
    for (int i = 0; i < index; ++i) {
        const DataFileOption& earlier = options.files[i];
        const QString prefix = earlier.path.isEmpty() ? QString() : earlier.path + QLatin1Char('.');
        if (QFileInfo(earlier.file) != QFileInfo(file.file) || !file.path.startsWith(prefix) ||
            file.path.size() <= prefix.size())
            continue;
        vl::TvlFileTable& master = *files_[static_cast<std::size_t>(i)];
        const std::string rest = vl::FromQt(file.path.mid(prefix.size()));
        if (vl::TvlFileTable* detail = master.findDetail(rest))
            return std::make_unique<vl::TvlFileTable>(vl::FromQt(file.name), &form_, detail->file(),
                                                      &detail->data(), detail->master());
    }
    return nullptr;
}

void DataBinding::relate(const NamedText& relation) {
    // ReadDataOptions has checked that both sides hold a dot, and each side is split at its first
    // one. So --relate Lines.order_id=Orders.id gives detail "Lines" on "order_id" and master
    // "Orders" on "id".
    const qsizetype dot = relation.name.indexOf(QLatin1Char('.'));
    const qsizetype masterDot = relation.text.indexOf(QLatin1Char('.'));
    const std::string detailName = vl::FromQt(relation.name.left(dot));
    const std::string masterName = vl::FromQt(relation.text.left(masterDot));
    vl::TvlFileTable* detail = nullptr;
    for (const auto& table : files_)
        if (vl::SameText(table->name(), detailName)) detail = table.get();
    // The master may be any table component of the form except the detail itself; the database's
    // tables are not added yet when this runs.
    auto* master = dynamic_cast<vl::TvlTable*>(form_.findComponent(masterName));
    if (!detail) throw UsageError("--relate: \"" + detailName + "\" is no table of a --data file");
    if (!master || master == detail)
        throw UsageError("--relate: \"" + masterName + "\" is no other table");
    detail->relateTo(*master, vl::FromQt(relation.text.mid(masterDot + 1)),
                     vl::FromQt(relation.name.mid(dot + 1)));
}

// A server has no read-only mode of its own for a connection; a
// transaction that is never committed keeps it unchanged, and PostgreSQL
// refuses to change anything in one that is declared read-only.
void DataBinding::beginReadOnly() {
    QSqlDatabase connection = database_.connection();
    if (connection.driver()->hasFeature(QSqlDriver::Transactions))
        inTransaction_ = connection.transaction();
    // This statement has to run inside the transaction just opened to mark it read-only; other
    // drivers rely on the final rollback alone.
    if (inTransaction_ && connection.driverName() == QLatin1String("QPSQL"))
        database_.Execute("SET TRANSACTION READ ONLY");
}

vl::TvlSqlTable& DataBinding::addTable(const QString& name) {
    const std::string component = vl::FromQt(name);
    if (form_.findComponent(component))
        throw UsageError("the name \"" + component + "\" is taken by the report");
    tables_.push_back(std::make_unique<vl::TvlSqlTable>(component, &form_, &database_));
    return *tables_.back();
}

void DataBinding::addNamedTables(const DataOptions& options) {
    namedTables_ = true;
    for (const NamedText& table : options.tables)
        addTable(table.name).TableName = vl::FromQt(table.text);
    for (const NamedText& query : options.queries)
        addTable(query.name).SQL = vl::FromQt(query.text);
    // Opening runs every query once: a bad table name or SQL fails here,
    // with the database's message, before anything is built.
    for (const auto& table : tables_)
        table->Open();
}

void DataBinding::addAllTables() {
    const QSqlDatabase connection = database_.connection();
    // Both tables and views are offered; a name a --data file already took is skipped, where
    // addTable would have raised an error.
    for (const QString& name : connection.tables(QSql::Tables) + connection.tables(QSql::Views))
        if (!form_.findComponent(vl::FromQt(name))) addTable(name).TableName = vl::FromQt(name);
}

void DataBinding::checkTemplate(const TemplateUsage& usage) const {
    const vl::ComponentDirectory& directory = report_.Engine().components();
    for (const QString& source : usage.dataSources())
        if (!vl::DataSourceExists(directory, &form_, vl::FromQt(source)))
            throw vl::VlError("Unable to open dataset " + vl::FromQt(source));
    // Without any --data, --query or --table, no table was named by hand, so nothing is warned
    // about.
    if (!namedTables_) return;
    std::vector<const vl::TvlComponent*> named;
    for (const auto& table : tables_)
        named.push_back(table.get());
    for (const auto& table : files_)
        named.push_back(table.get());
    for (const vl::TvlComponent* table : named)
        if (!usage.uses(vl::ToQt(table->name())))
            PrintError("warning: the template does not use \"" + table->name() + "\"");
}

} // namespace vellum_cli
