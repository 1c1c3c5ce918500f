/*
 * Runs a private PostgreSQL cluster for tests by driving the installed server programs as child
 * processes. start() finds the newest installed bin folder, writes a password file, runs initdb
 * into the temporary folder, then keeps the postgres server in server_ and polls until it accepts
 * connections; stop(), also called by the destructor, ends it. As root, run() and start() wrap
 * each server program with asServerUser so it runs as the user postgres. execute() and loadShop()
 * feed SQL to psql over the Unix socket in that folder, and insertsOf turns the rows of a SQLite
 * file into INSERT statements for it.
 */
#include "tools/servers/PrivatePostgresServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace vl::test {

namespace {

// The newest PostgreSQL Debian installs: /usr/lib/postgresql/<version>/bin.
QString findBinDir() {
    // The folder names are sorted as numbers, highest first, so 16 comes before 15. The first
    // folder that has an initdb wins, and an empty string means none was found.
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb"))) return bin;
    }
    return {};
}

// The rows of a table of a SQLite file as SQL that makes them again.
QString insertsOf(const QString& sqliteFile, const QString& table, const QString& columns) {
    // A named connection keeps this copy apart from any default connection. The inner block
    // destroys db before removeDatabase, because Qt wants no live handle to a connection that is
    // being removed.
    const QString connection = QStringLiteral("vellum-shop-copy");
    QString sql;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(sqliteFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A file that cannot be opened yields an empty string, so that table gets no rows.
        if (!db.open()) return {};
        QSqlQuery query(QStringLiteral("SELECT %1 FROM %2").arg(columns, table), db);
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant v = query.value(i);
                // Only string values are quoted, with each single quote doubled, so O'Brien
                // becomes 'O''Brien'. Numbers and other types are written as their plain text.
                values << (v.metaType().id() == QMetaType::QString
                               ? QLatin1Char('\'') + v.toString().replace('\'', "''") +
                                     QLatin1Char('\'')
                               : v.toString());
            }
            sql += QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);\n")
                       .arg(table, columns, values.join(QLatin1Char(',')));
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return sql;
}

} // namespace

bool PrivatePostgresServer::loadShop(const QString& sqliteFile, std::string& reason) {
    // The tables are created outside the transaction and the rows inside one BEGIN/COMMIT. ANALYZE
    // afterwards gives the planner statistics on the loaded rows.
    const QString sql =
        QStringLiteral(
            "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL, street TEXT, "
            "city TEXT);\n"
            "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL, "
            "order_date TEXT NOT NULL);\n"
            "CREATE TABLE order_lines (id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL, "
            "position INTEGER NOT NULL, product TEXT NOT NULL, quantity INTEGER NOT NULL, "
            "unit_price DOUBLE PRECISION NOT NULL);\n"
            "CREATE INDEX order_lines_by_order ON order_lines (order_id, position);\n"
            "BEGIN;\n") +
        insertsOf(sqliteFile, QStringLiteral("customers"), QStringLiteral("id,name,street,city")) +
        insertsOf(sqliteFile, QStringLiteral("orders"),
                  QStringLiteral("id,customer_id,order_date")) +
        insertsOf(sqliteFile, QStringLiteral("order_lines"),
                  QStringLiteral("id,order_id,position,product,quantity,unit_price")) +
        QStringLiteral("COMMIT;\nANALYZE;\n");
    // The database is created first from the postgres database, since CREATE DATABASE cannot run
    // inside the script's transaction; && skips the load when creation fails.
    return execute(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE shop;"), reason) &&
           execute(QStringLiteral("shop"), sql, reason);
}

PrivatePostgresServer::~PrivatePostgresServer() {
    stop();
}

QString PrivatePostgresServer::tool(const QString& name) const {
    return binDir_ + QLatin1Char('/') + name;
}

QStringList PrivatePostgresServer::asServerUser(const QString& program,
                                                const QStringList& args) const {
    // When not running as root, the command is the program and its arguments unchanged. As root,
    // setpriv first switches user, group and supplementary groups to postgres, so initdb -D d
    // becomes setpriv … initdb -D d.
    if (geteuid() != 0) return QStringList{program} + args;
    return QStringList{QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=postgres"),
                       QStringLiteral("--regid=postgres"), QStringLiteral("--init-groups"),
                       program} +
           args;
}

bool PrivatePostgresServer::run(const QString& program, const QStringList& args,
                                std::string& reason, const QByteArray& input) {
    const QStringList command = asServerUser(program, args);
    QProcess process;
    // Merged channels put stderr and stdout in one stream, so the failure reason carries the
    // program's error messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.front(), command.mid(1));
    if (!input.isEmpty()) process.write(input);
    // Closing the write channel gives the program end of input, even when nothing was written.
    process.closeWriteChannel();
    // A timeout after 60 s, a crash or a nonzero exit code all count as failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        reason = (QFileInfo(program).fileName() + QStringLiteral(" failed: ") +
                  QString::fromLocal8Bit(process.readAll()))
                     .toStdString();
        return false;
    }
    return true;
}

bool PrivatePostgresServer::start(std::string& reason) {
    binDir_ = findBinDir();
    if (binDir_.isEmpty()) {
        reason = "PostgreSQL is not installed (package postgresql)";
        return false;
    }
    if (!dir_.isValid()) {
        reason = "cannot create a temporary folder";
        return false;
    }
    const QString root = dir_.path();
    // As root, the folder is handed to the postgres user, which must create the data folder and
    // the socket inside it.
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user || chown(root.toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0) {
            reason = "no user \"postgres\" to run the server as";
            return false;
        }
    }
    // initdb reads the superuser's password from this file through --pwfile. As root it runs as
    // postgres, so the file is handed to that user too.
    const QString passwordFile = root + QStringLiteral("/password");
    {
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(kPassword) < 0) {
            reason = "cannot write the password file";
            return false;
        }
    }
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (chown(passwordFile.toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0) {
            reason = "cannot give the password file to the server's user";
            return false;
        }
    }
    const QString data = root + QStringLiteral("/data");
    // scram-sha-256 makes every connection need the password. UTF8 and --locale=C fix the encoding
    // and collation, and --no-sync skips flushing the new cluster to disk.
    if (!run(tool(QStringLiteral("initdb")),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(kUser),
              QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("--auth=scram-sha-256"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
              QStringLiteral("--no-sync")},
             reason))
        return false;
    // An empty listen_addresses turns TCP off, and -k puts the socket in the temporary folder.
    // fsync=off gives up crash safety for speed in a throwaway cluster.
    const QStringList command =
        asServerUser(tool(QStringLiteral("postgres")),
                     {QStringLiteral("-D"), data, QStringLiteral("-k"), root, QStringLiteral("-c"),
                      QStringLiteral("listen_addresses="), QStringLiteral("-c"),
                      QStringLiteral("fsync=off"), QStringLiteral("-p"), QStringLiteral("5432")});
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(command.front(), command.mid(1));
    if (!server_.waitForStarted(10000)) {
        reason = "cannot start postgres: " + server_.errorString().toStdString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // The socket file is named after the port and appears once the server listens.
    const QString socket = root + QStringLiteral("/.s.PGSQL.5432");
    while (!QFile::exists(socket) && waited.elapsed() < 30000 && running())
        QThread::msleep(50);
    // Both waits share one 30 s timer. pg_isready checks that the server accepts connections, not
    // just that the socket exists, and its failure text in ready is discarded.
    std::string ready;
    while (waited.elapsed() < 30000 && running() &&
           !run(tool(QStringLiteral("pg_isready")),
                {QStringLiteral("-h"), root, QStringLiteral("-p"), QStringLiteral("5432")}, ready))
        QThread::msleep(50);
    // If the server exits early or the timer runs out, start fails with the server's own output as
    // the reason, and stop ends a server that is still running.
    if (!running() || waited.elapsed() >= 30000) {
        reason =
            "the server did not start: " + QString::fromLocal8Bit(server_.readAll()).toStdString();
        stop();
        return false;
    }
    return true;
}

void PrivatePostgresServer::stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate(); // a "smart" shutdown: SIGTERM
    // If SIGTERM has not ended the server within 15 s, kill forces it, followed by a further 5 s
    // wait.
    if (!server_.waitForFinished(15000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

QString PrivatePostgresServer::url(const QString& database) const {
    // The socket folder is percent-encoded into the host part, so /tmp/vellum-pg-abc becomes
    // %2Ftmp%2Fvellum-pg-abc and its slashes do not split the URL.
    return QStringLiteral("postgresql://%1@%2/%3")
        .arg(QLatin1String(kUser), QString::fromLatin1(QUrl::toPercentEncoding(socketFolder())),
             database);
}

bool PrivatePostgresServer::execute(const QString& database, const QString& sql,
                                    std::string& reason) {
    QProcess psql;
    // The password travels in PGPASSWORD, added to a copy of the system environment, so psql never
    // prompts for it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), QLatin1String(kPassword));
    psql.setProcessEnvironment(environment);
    psql.setProcessChannelMode(QProcess::MergedChannels);
    // -X skips any psqlrc file and -q suppresses informational messages. ON_ERROR_STOP=1 makes
    // psql exit nonzero at the first failing statement, and -h with a folder connects over the
    // Unix socket.
    psql.start(tool(QStringLiteral("psql")),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), socketFolder(),
                QStringLiteral("-U"), QLatin1String(kUser), QStringLiteral("-d"), database});
    psql.write(sql.toUtf8());
    psql.closeWriteChannel();
    if (!psql.waitForFinished(120000) || psql.exitCode() != 0) {
        reason = "psql failed: " + QString::fromLocal8Bit(psql.readAll()).toStdString();
        return false;
    }
    return true;
}

} // namespace vl::test
