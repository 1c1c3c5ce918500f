#include "tools/vellum/DatabaseConnection.h"

#include "engine/build/sql/TvlSqlDatabase.h"
#include "engine/script/CodePage.h"
#include "tools/vellum/CommandLine.h"

#include <QFileInfo>
#include <QMap>
#include <QUrl>

namespace vellum_cli {

namespace {

const QString kSqlite = QStringLiteral("QSQLITE");

// The Qt driver a DRIVER prefix names, empty when it names none.
QString driverNamed(const QString& prefix) {
    // Prefixes are matched after toLower, so "Postgres:" and "POSTGRES:" both name QPSQL; an
    // unknown prefix yields an empty string.
    static const QMap<QString, QString> aliases = {
        {QStringLiteral("sqlite"), kSqlite},
        {QStringLiteral("qsqlite"), kSqlite},
        {QStringLiteral("postgresql"), QStringLiteral("QPSQL")},
        {QStringLiteral("postgres"), QStringLiteral("QPSQL")},
        {QStringLiteral("psql"), QStringLiteral("QPSQL")},
        {QStringLiteral("qpsql"), QStringLiteral("QPSQL")},
        {QStringLiteral("mysql"), QStringLiteral("QMYSQL")},
        {QStringLiteral("qmysql"), QStringLiteral("QMYSQL")},
        {QStringLiteral("mariadb"), QStringLiteral("QMARIADB")},
        {QStringLiteral("qmariadb"), QStringLiteral("QMARIADB")},
        {QStringLiteral("odbc"), QStringLiteral("QODBC")},
        {QStringLiteral("qodbc"), QStringLiteral("QODBC")},
    };
    return aliases.value(prefix.toLower());
}

void configureSqlite(vl::TvlSqlDatabase& database, const QString& file) {
    database.DriverName = vl::FromQt(kSqlite);
    database.DatabaseName = vl::FromQt(file);
    database.CreateIfMissing = false;
    // Reports only read; the file stays as it was, byte for byte.
    database.ConnectOptions = "QSQLITE_OPEN_READONLY";
}

void setServerKey(vl::TvlSqlDatabase& database, const QString& key, const QString& value,
                  QStringList& options) {
    // Keys are trimmed and matched without case; an unknown key is kept with its value untouched,
    // to be joined into ConnectOptions.
    const QString k = key.trimmed().toLower();
    if (k == QLatin1String("host")) {
        database.HostName = vl::FromQt(value);
    } else if (k == QLatin1String("port")) {
        bool ok = false;
        database.Port = value.toInt(&ok);
        if (!ok)
            throw UsageError("--database: the port \"" + vl::FromQt(value) + "\" is no number");
    } else if (k == QLatin1String("user")) {
        database.UserName = vl::FromQt(value);
    } else if (k == QLatin1String("password")) {
        database.Password = vl::FromQt(value);
    } else if (k == QLatin1String("dbname") || k == QLatin1String("database")) {
        database.DatabaseName = vl::FromQt(value);
    } else {
        options << key.trimmed() + QLatin1Char('=') + value;
    }
}

void configureServer(vl::TvlSqlDatabase& database, const QString& connection) {
    // Text without '=' is taken as a database name alone, e.g. "postgres:shop".
    if (!connection.contains(QLatin1Char('='))) {
        database.DatabaseName = vl::FromQt(connection);
        return;
    }
    QStringList options;
    for (const QString& part : connection.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            throw UsageError("--database: \"" + vl::FromQt(part) + "\" is no key=value pair");
        setServerKey(database, part.left(eq), part.mid(eq + 1), options);
    }
    // Only the unknown keys remain here, joined by ';': "host=db;sslmode=require" leaves
    // "sslmode=require".
    database.ConnectOptions = vl::FromQt(options.join(QLatin1Char(';')));
}

// postgresql://user@host:port/dbname?key=value&...: the URL form of the
// server drivers, parts percent-encoded (a socket folder as host is
// "%2Frun%2Fpostgresql"). A password may be in it but is better left to
// PGPASSWORD or --database-password-file, which no process list shows.
void configureUrl(vl::TvlSqlDatabase& database, const QString& rest) {
    const auto decoded = [](const QString& part) {
        return QUrl::fromPercentEncoding(part.toUtf8());
    };
    QString text = rest.mid(2); // after "//"
    QString query;
    // Trace of "//reader@dbhost:5433/shop?connect_timeout=5": the query is cut off first, "shop"
    // after the first slash is the database, "reader" before the last '@' is the user, and 5433
    // after the last ':' is the port. That leaves "dbhost" as the host and connect_timeout=5 as a
    // connect option.
    if (const qsizetype mark = text.indexOf(QLatin1Char('?')); mark >= 0) {
        query = text.mid(mark + 1);
        text = text.left(mark);
    }
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? text : text.left(slash);
    if (slash >= 0) database.DatabaseName = vl::FromQt(decoded(text.mid(slash + 1)));
    QString hostPort = authority;
    // Splitting at the last '@' and then at the first ':' lets the password itself hold ':' or
    // '@'.
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString user = authority.left(at);
        hostPort = authority.mid(at + 1);
        const qsizetype colon = user.indexOf(QLatin1Char(':'));
        database.UserName = vl::FromQt(decoded(colon < 0 ? user : user.left(colon)));
        if (colon >= 0) database.Password = vl::FromQt(decoded(user.mid(colon + 1)));
    }
    QStringList options;
    if (const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        // The port goes through setServerKey, so a non-numeric port, or an empty one after a
        // trailing ':', is a usage error; the host is decoded only after the port is cut off.
        setServerKey(database, QStringLiteral("port"), hostPort.mid(colon + 1), options);
        hostPort = hostPort.left(colon);
    }
    database.HostName = vl::FromQt(decoded(hostPort));
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // A pair with an empty key is refused. Known keys here, such as user or dbname, override
        // what the earlier parts of the URL set.
        if (eq <= 0)
            throw UsageError("--database: \"" + vl::FromQt(pair) + "\" is no key=value pair");
        setServerKey(database, decoded(pair.left(eq)), decoded(pair.mid(eq + 1)), options);
    }
    database.ConnectOptions = vl::FromQt(options.join(QLatin1Char(';')));
}

} // namespace

bool ConfigureConnection(vl::TvlSqlDatabase& database, const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString driver = colon > 0 ? driverNamed(text.left(colon)) : QString();
    // A file whose name happens to start like a driver is still a file.
    if (driver.isEmpty() || QFileInfo(text).isFile()) {
        configureSqlite(database, text);
        return true;
    }
    const QString connection = text.mid(colon + 1);
    if (driver == kSqlite) {
        configureSqlite(database, connection);
        return true;
    }
    database.DriverName = vl::FromQt(driver);
    // ODBC connection text is never split or parsed as a URL; it is handed over whole as the
    // database name.
    if (connection.startsWith(QLatin1String("//")) && driver != QLatin1String("QODBC"))
        configureUrl(database, connection);
    else if (driver == QLatin1String("QODBC"))
        database.DatabaseName = vl::FromQt(connection);
    else
        configureServer(database, connection);
    return false;
}

} // namespace vellum_cli
