/*
 * Builds the sample invoices against a private PostgreSQL server and checks the output and the
 * failure messages of the command line. The suite starts the server once and loads the sample
 * shop's SQLite file into it; if that fails, every test is skipped with the reason. Each test sets
 * the password in the environment and runs the command with stdout and stderr captured into out
 * and err. Connection failures, a refused write and a connection dropped mid-build must each end
 * with status 1 and exactly one line on stderr.
 */
#include "engine/output/PrinterSystem.h"
#include "engine/script/CodePage.h"
#include "tests/support/ReportFixture.h"
#include "tools/servers/PrivatePostgresServer.h"
#include "tools/vellum/Commands.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace vltest {
namespace {

using vl::test::PrivatePostgresServer;

const QString kShop = QStringLiteral(SAMPLE_SHOP);

// The sample shop in a PostgreSQL server of the tests' own, built with
// `vellum build --database postgresql://...`.
class PostgresBuildTest : public ReportFixture {
protected:
    // On failure the server is deleted and left null, and reason keeps the message so that SetUp
    // can skip every test with it.
    static void SetUpTestSuite() {
        server = new PrivatePostgresServer;
        if (!server->start(reason) ||
            !server->loadShop(kShop + QStringLiteral("/shop.sqlite"), reason)) {
            delete server;
            server = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << reason;
        Globals().startPrinter(nullptr);
        // The server's URL carries no password, so the connection takes it from this variable; a
        // test may overwrite it before building.
        setenv("PGPASSWORD", PrivatePostgresServer::kPassword, 1);
    }
    // Unset after each test, so that a wrong password set by one test cannot reach the next.
    void TearDown() override { unsetenv("PGPASSWORD"); }

    // The queries of the sample invoices, as written beside the template.
    static QStringList invoiceQueries() {
        // Holds one command-line argument per line; empty lines are dropped, and a file that
        // cannot be opened adds no arguments.
        QFile file(kShop + QStringLiteral("/Invoices.args"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Captures both streams so that tests can count the lines of err exactly; the status is
    // returned unchanged.
    int run(const QStringList& args) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = vellum_cli::RunCommandLine(args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    // The fixed time and locale make two builds byte for byte comparable, and "--json -" sends the
    // result to stdout, where run keeps it in out.
    int buildInvoices(const QString& database, const QStringList& more = {}) {
        return run(QStringList{QStringLiteral("build"), kShop + QStringLiteral("/Invoices.vlf"),
                               QStringLiteral("--database"), database} +
                   invoiceQueries() + more +
                   QStringList{QStringLiteral("--now"), QStringLiteral("2026-12-01 09:00:00"),
                               QStringLiteral("--locale"), QStringLiteral("en_US"),
                               QStringLiteral("--json"), QStringLiteral("-")});
    }
    // The \o command sends the query's output to a file in a temporary folder, and the first line
    // starting with a digit is the count. For example, the lines " count", "-------", "    42" and
    // "(1 row)" give 42. The result is -1 when the file cannot be opened or holds no such line.
    long long count(const char* table) {
        std::string why;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("count"));
        server->execute(
            QStringLiteral("shop"),
            QStringLiteral("\\o %1\nSELECT count(*) FROM %2;\n").arg(file, QLatin1String(table)),
            why);
        QFile result(file);
        if (!result.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : result.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && line.trimmed()[0] >= '0' && line.trimmed()[0] <= '9')
                return line.trimmed().toLongLong();
        return -1;
    }

    // Shared by all tests of the suite and by the thread in the dropped-connection test.
    static inline PrivatePostgresServer* server = nullptr;
    static inline std::string reason;
    std::string out, err;
};

// Every page of the invoices is the same from the server as from the
// SQLite file: the same queries, with the detail's parameter bound.
TEST_F(PostgresBuildTest, TheInvoicesAreThoseOfTheSqliteFile) {
    // The same build from the server and then from the SQLite file must print the same JSON.
    ASSERT_EQ(buildInvoices(server->url(QStringLiteral("shop"))), 0) << err;
    EXPECT_EQ(err, "");
    const std::string fromServer = out;
    ASSERT_EQ(buildInvoices(kShop + QStringLiteral("/shop.sqlite")), 0) << err;
    // Requires a sizeable output, so that two empty or trivial results cannot pass as equal.
    EXPECT_GT(fromServer.size(), 10000u);
    EXPECT_EQ(fromServer, out);
}

// A wrong password and a server that is not there are one line each, with
// status 1, and the password shows nowhere; a password file works too.
TEST_F(PostgresBuildTest, ConnectionFailuresAreOneLineWithoutThePassword) {
    // Overrides the password set by SetUp for this test only.
    setenv("PGPASSWORD", "wrong-horse-battery", 1);
    EXPECT_EQ(buildInvoices(server->url(QStringLiteral("shop"))), 1);
    // One newline in all of stderr means the failure is reported on exactly one line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // this prefix.
    EXPECT_EQ(err.rfind("vellum: Cannot open database shop: ", 0), 0u) << err;
    EXPECT_NE(err.find("password authentication failed"), std::string::npos) << err;
    EXPECT_EQ(err.find("wrong-horse-battery"), std::string::npos) << err;

    QTemporaryDir dir;
    const QString passwordFile = dir.filePath(QStringLiteral("password"));
    QFile file(passwordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file ends in a newline, and PGPASSWORD still holds the wrong password, so success shows
    // that the file's password is used and its line end is dropped.
    file.write(QByteArray(PrivatePostgresServer::kPassword) + "\n");
    file.close();
    EXPECT_EQ(buildInvoices(server->url(QStringLiteral("shop")),
                            {QStringLiteral("--database-password-file"), passwordFile}),
              0)
        << err;

    // The host is a percent-encoded folder path, which a PostgreSQL URL takes as a socket
    // directory; the empty temporary folder has no server in it.
    const QString nowhere = QStringLiteral("postgresql://vellum@%1/shop")
                                .arg(QString::fromLatin1(QUrl::toPercentEncoding(dir.path())));
    EXPECT_EQ(buildInvoices(nowhere), 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("vellum: Cannot open database shop: ", 0), 0u) << err;
}

// The build only reads: a query that would change the database is refused
// by the server, and nothing changed.
TEST_F(PostgresBuildTest, NothingIsWrittenToTheDatabase) {
    // Counted before the build so that any deletion would show as a smaller number afterwards.
    const long long before = count("orders");
    ASSERT_GT(before, 0);
    EXPECT_EQ(
        run({QStringLiteral("build"), kShop + QStringLiteral("/Invoices.vlf"),
             QStringLiteral("--database"), server->url(QStringLiteral("shop")),
             QStringLiteral("--query"), QStringLiteral("Orders=DELETE FROM orders RETURNING id"),
             QStringLiteral("--query"), QStringLiteral("Lines=SELECT 1")}),
        1);
    // The server must refuse the DELETE because the build's transaction is read-only.
    EXPECT_NE(err.find("read-only transaction"), std::string::npos) << err;
    EXPECT_EQ(count("orders"), before);
}

// A connection the server drops while the report is built ends the build
// with one line and writes no document.
TEST_F(PostgresBuildTest, ADroppedConnectionEndsTheBuildWithOneLine) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // Waits 700 ms so the build is well under way, then ends every other session on the shop
    // database.
    std::thread dropper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        std::string why;
        server->execute(QStringLiteral("postgres"),
                        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                       "WHERE datname = 'shop' AND pid <> pg_backend_pid();"),
                        why);
    });
    // There are 400 orders, and each one's detail query sleeps 20 ms, so the build needs about 400
    // × 0.02 = 8 s, long after the drop at 0.7 s.
    const int status =
        run({QStringLiteral("build"), kShop + QStringLiteral("/Invoices.vlf"),
             QStringLiteral("--database"), server->url(QStringLiteral("shop")),
             QStringLiteral("--query"),
             QStringLiteral("Orders=SELECT id, '' AS order_date, '' AS customer, '' AS street, "
                            "'' AS city FROM generate_series(1, 400) id"),
             QStringLiteral("--query"),
             QStringLiteral("Lines=SELECT 1 AS position, 'x' AS product, 1 AS quantity, "
                            "1.0 AS unit_price, pg_sleep(0.02) WHERE :Orders.id > 0"),
             QStringLiteral("--pdf"), pdf});
    // Joined before the checks so the thread never outlives the test.
    dropper.join();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // "terminat" matches both "terminated" and "terminating" in the server's message.
    EXPECT_NE(err.find("terminat"), std::string::npos) << err;
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace vltest
