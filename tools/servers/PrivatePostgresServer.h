#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace vl::test {

// A PostgreSQL server of the test's own: a cluster made by initdb in a
// temporary folder, listening on a Unix socket in it and on no TCP port,
// stopped and removed at the end. Its superuser "vellum" signs in with the
// password kPassword. Run as root, the server runs as the user "postgres"
// (which the Debian package makes), as PostgreSQL refuses root. start()
// says why when it cannot run.
class PrivatePostgresServer {
public:
    static constexpr const char* kUser = "vellum";
    static constexpr const char* kPassword = "secret-of-the-tests";

    PrivatePostgresServer() = default;
    ~PrivatePostgresServer();
    PrivatePostgresServer(const PrivatePostgresServer&) = delete;
    PrivatePostgresServer& operator=(const PrivatePostgresServer&) = delete;

    bool start(std::string& reason);
    void stop();
    bool running() const { return server_.state() == QProcess::Running; }

    // The folder of the socket, the host a client names.
    QString socketFolder() const { return dir_.path(); }
    // "postgresql://vellum@<socket folder, encoded>/dbname".
    QString url(const QString& database) const;
    // Runs SQL with psql in the database; false with the reason on failure.
    bool execute(const QString& database, const QString& sql, std::string& reason);
    // Makes the database "shop" with the tables and rows of a sample shop
    // SQLite file (amounts as double precision, as SQLite keeps them).
    bool loadShop(const QString& sqliteFile, std::string& reason);

private:
    QString tool(const QString& name) const;
    QStringList asServerUser(const QString& program, const QStringList& args) const;
    bool run(const QString& program, const QStringList& args, std::string& reason,
             const QByteArray& input = {});

    QTemporaryDir dir_{QStringLiteral("/tmp/vellum-pg-XXXXXX")};
    QString binDir_;
    QProcess server_;
};

} // namespace vl::test
