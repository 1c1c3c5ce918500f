/*
 * Runs the vellum command line in-process against a SQLite file of orders and their lines, with a
 * master/detail template saved from the fixture's report. It checks page texts, CSV export, PDF,
 * SVG and PNG output, error messages and exit statuses. It also checks how connection strings
 * become database settings. SetUp writes the database before laying the bands. Each build saves
 * the template afresh and passes --database, defaulting to the fixture's file, ahead of the test's
 * options. A query's text before '=' names the table the template reads, and the detail query
 * takes the current order's id through :Orders.id.
 */
#include "engine/build/sql/TvlSqlDatabase.h"
#include "engine/output/PrinterSystem.h"
#include "engine/script/CodePage.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/ReportFixture.h"
#include "tools/vellum/Commands.h"
#include "tools/vellum/DatabaseConnection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <algorithm>

namespace vltest {
namespace {

// Rows of the picture with anything but white on them.
int InkedRows(const QImage& picture) {
    // The break leaves the row at its first non-white pixel, so each row counts at most once.
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                ++rows;
                break;
            }
    return rows;
}

// ORDER BY id fixes the master order: order 1 first, then order 2.
const QString kOrders = QStringLiteral("Orders=SELECT * FROM orders ORDER BY id");
// :Orders.id binds the id of the current Orders row, so each order sees only its own lines. They
// are sorted by product, so order 1 prints Pad before Pen.
const QString kLines =
    QStringLiteral("Lines=SELECT * FROM lines WHERE order_id = :Orders.id ORDER BY product");

// `vellum build` on a SQLite file of orders and their lines, with a
// master/detail template written by the fixture's report.
class DatabaseBuildTest : public ReportFixture {
protected:
    void SetUp() override {
        Globals().startPrinter(nullptr);
        // The file must exist before any build opens it, because file connections never create
        // one.
        writeDatabase();
        band(btMasterData, 40, 20, "OrderData", "Orders");
        memo("[Orders.\"customer\"]", 20, 42);
        band(btDetailData, 80, 20, "LineData", "Lines");
        memo("-[Lines.\"product\"]", 40, 82);
        band(btDetailFooter, 120, 20, "LineFooter");
        memo("=[SUM([Lines.\"amount\"], LineData)]", 40, 122);
    }

    void writeDatabase() {
        // CreateIfMissing lets the fixture create the file. The lines are inserted out of order,
        // so the query's WHERE and ORDER BY alone decide grouping and sequence.
        TvlSqlDatabase db;
        db.DatabaseName = FromQt(databasePath());
        db.CreateIfMissing = true;
        db.Execute("CREATE TABLE orders (id INTEGER, customer TEXT)");
        db.Execute("CREATE TABLE lines (order_id INTEGER, product TEXT, amount REAL)");
        db.Execute("INSERT INTO orders VALUES (1, 'Ann'), (2, 'Bob')");
        db.Execute("INSERT INTO lines VALUES (1, 'Pen', 2.5), (2, 'Ink', 4), (1, 'Pad', 1.5)");
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString databasePath() const { return path("shop.sqlite"); }
    QString templatePath() {
        const QString file = path("invoice.vlf");
        report.SaveToFile(file);
        return file;
    }

    // Runs "vellum build TEMPLATE --database FILE ARGS".
    int build(const QStringList& args, const QString& database = {}) {
        // An empty database argument means the fixture's file. Tests pass another one to reach a
        // missing file or a server string.
        QStringList all = {QStringLiteral("build"), templatePath(), QStringLiteral("--database"),
                           database.isEmpty() ? databasePath() : database};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = vellum_cli::RunCommandLine(all + args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    // Extra options go after both queries.
    int buildOrderLines(const QStringList& more = {}) {
        return build(
            QStringList{QStringLiteral("--query"), kOrders, QStringLiteral("--query"), kLines} +
            more);
    }

    // The texts of the pages printed as JSON, in order.
    std::vector<std::string> printedTexts() const { return PrintedTexts(out); }

    QByteArray fileHash(const QString& file) const {
        QFile f(file);
        // An unreadable file hashes to an empty array, so callers first assert the hash is not
        // empty.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    QTemporaryDir dir;
    std::string out, err;
};

TEST_F(DatabaseBuildTest, BuildsMasterAndDetailOnNamedQueries) {
    // Each order prints its customer, its products sorted by name, and its sum: 2.5 + 1.5 = 4, and
    // then 4.
    ASSERT_EQ(buildOrderLines(), 0) << err;
    EXPECT_EQ(printedTexts(),
              (std::vector<std::string>{"Ann", "-Pad", "-Pen", "=4", "Bob", "-Ink", "=4"}));
    EXPECT_TRUE(err.empty()) << err;
}

// The data rows go to CSV from the build and, the same, from the prepared
// file it saved; amounts shown with a number format come back as numbers.
TEST_F(DatabaseBuildTest, DataRowsExportAsCsvFromTheBuildAndItsPreparedFile) {
    // The pages are replaced with one master band on the raw "lines" table, named as SQLite has it
    // and with no query.
    report.Pages().Clear();
    page = &report.Pages().Add();
    band(btMasterData, 40, 20, "LineData", "lines");
    memo("[lines.\"product\"]", 20, 42, 100);
    // #N10.2 shows the amount with two decimals on the page.
    memo("[lines.\"amount\" #N10.2]", 140, 42, 100);
    // --csv writes the data rows tab-separated with CRLF, holding the raw values (2.5, 4) rather
    // than the shown text. --vlp saves the prepared pages for the export below. Rows follow
    // insertion order, since no ORDER BY applies.
    ASSERT_EQ(build({QStringLiteral("--csv"), path("built.csv"), QStringLiteral("--vlp"),
                     path("lines.vlp"), QStringLiteral("--csv-separator"), QStringLiteral("tab")}),
              0)
        << err;
    QFile built(path("built.csv"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_EQ(built.readAll(), QByteArray("Pen\t2.5\r\nInk\t4\r\nPad\t1.5\r\n"));

    testing::internal::CaptureStderr();
    // Exporting page 1 of the prepared file with --csv-as-shown gives the text as drawn,
    // comma-separated: 4 under #N10.2 becomes "4.00".
    EXPECT_EQ(vellum_cli::RunCommandLine({QStringLiteral("export"), path("lines.vlp"),
                                          QStringLiteral("--to"), QStringLiteral("csv"),
                                          path("again.csv"), QStringLiteral("--pages"),
                                          QStringLiteral("1"), QStringLiteral("--csv-as-shown")}),
              0);
    err = testing::internal::GetCapturedStderr();
    QFile again(path("again.csv"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly)) << err;
    EXPECT_EQ(again.readAll(), QByteArray("Pen,2.50\r\nInk,4.00\r\nPad,1.50\r\n"));
}

TEST_F(DatabaseBuildTest, OffersEveryTableUnderItsNameWithoutQueries) {
    report.Pages().Clear();
    page = &report.Pages().Add();
    band(btMasterData, 40, 20, "LineData", "lines");
    memo("[lines.\"product\"] [lines.\"amount\"]", 20, 42, 300);
    // With neither --query nor --table, the template's "lines" is served from the table of that
    // name, and the REAL 4 prints as "4".
    ASSERT_EQ(build({}), 0) << err;
    EXPECT_EQ(printedTexts(), (std::vector<std::string>{"Pen 2.5", "Ink 4", "Pad 1.5"}));
}

// Names of every script reach the JSON, the PDF's text and the pictures
// whole, written as the command line writes them.
TEST_F(DatabaseBuildTest, NamesOfEveryScriptReachEveryOutputWhole) {
    // Greek, Cyrillic, CJK, right-to-left Hebrew, an emoji beyond the first 65536 code points, a
    // letter built from a base and a combining accent, and typographic punctuation.
    const std::vector<std::string> names = {
        "Ελένη Παπαδοπούλου", "Иван Петров",   "王小明",        "עברית",
        "Zoë Müller 😀",       "Cafe\u0301 ok", "€ 5 – “quotes”"};
    {
        // The block ends the connection object's life before the build opens the same file.
        TvlSqlDatabase db;
        db.DatabaseName = FromQt(databasePath());
        db.Execute("DELETE FROM orders");
        // The ids run 0 to 6, keeping the names in their listed order under the fixture's
        // ORDER-free table read.
        for (std::size_t i = 0; i < names.size(); ++i)
            db.Execute("INSERT INTO orders VALUES (" + std::to_string(i) + ", '" + names[i] + "')");
    }
    report.Pages().Clear();
    page = &report.Pages().Add();
    band(btMasterData, 40, 24, "OrderData", "orders");
    // The memo is 400 wide and 20 high, so the longest name fits on one line.
    memo("[orders.\"customer\"]", 20, 42, 400, 20);
    ASSERT_EQ(build({QStringLiteral("--json"), QStringLiteral("-"), QStringLiteral("--pdf"),
                     path("names.pdf"), QStringLiteral("--png"), path("png"),
                     QStringLiteral("--svg"), path("svg")}),
              0)
        << err;
    // The JSON output carries every name byte for byte.
    EXPECT_EQ(printedTexts(), names);
    QFile svg(path("svg/page-1.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString svgText = QString::fromUtf8(svg.readAll());
    for (const char* name : {"Ελένη Παπαδοπούλου", "Иван Петров", "€ 5 – “quotes”"})
        EXPECT_TRUE(svgText.contains(QString::fromUtf8(name))) << name;

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path("names.pdf"), QStringLiteral("-")});
    // Needs pdftotext on the PATH and waits at most 30 seconds for it.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    // pdftotext marks the right-to-left run with embedding controls. Qt's
    // PDF writer maps a glyph that two code points share (小 and the Kangxi
    // radical ⼩ in the CJK fonts) to the lower one, which compatibility
    // composition takes back, and leaves characters beyond the first 65536
    // (the emoji) out of its text maps: they are drawn but not extracted.
    QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    text = text.normalized(QString::NormalizationForm_KC);
    for (const std::string& name : names) {
        QString expected = QString::fromStdString(name).normalized(QString::NormalizationForm_KC);
        // Code points beyond U+FFFF, with an optional space before them, are dropped from the
        // expected name: "Zoë Müller 😀" is looked for as "Zoë Müller". NFKC on both sides composes
        // "Cafe" plus the combining accent into one letter.
        expected.remove(QRegularExpression(QStringLiteral(" ?[\\x{10000}-\\x{10FFFF}]")));
        EXPECT_TRUE(text.contains(expected)) << name << " not in:\n" << text.toStdString();
    }
    QImage picture(path("png/page-1.png"));
    ASSERT_FALSE(picture.isNull());
    // Seven names drawn on separate lines should ink more than 7 × 8 = 56 pixel rows.
    EXPECT_GT(InkedRows(picture), 7 * 8);
}

TEST_F(DatabaseBuildTest, TablesAreNamedAsTheTemplateWants) {
    // --table serves the SQLite table "orders" as the template's Orders, and the Lines query's
    // :Orders.id still reads from it.
    ASSERT_EQ(build({QStringLiteral("--table"), QStringLiteral("Orders=orders"),
                     QStringLiteral("--query"), kLines}),
              0)
        << err;
    EXPECT_EQ(printedTexts().front(), "Ann");
}

TEST_F(DatabaseBuildTest, TheDatabaseFileIsOnlyRead) {
    // The hash before any build; the same bytes must remain after both runs.
    const QByteArray before = fileHash(databasePath());
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(buildOrderLines(), 0) << err;
    // A query that tries to change the database fails and changes nothing.
    EXPECT_EQ(build({QStringLiteral("--query"), QStringLiteral("Orders=DELETE FROM orders"),
                     QStringLiteral("--query"), kLines}),
              1);
    EXPECT_EQ(fileHash(databasePath()), before);
    // No SQLite side files such as a journal or WAL are left next to the database.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("shop.sqlite-*")}), QStringList());
}

TEST_F(DatabaseBuildTest, AMissingDatabaseIsNeitherCreatedNorBuilt) {
    const QString missing = path("missing.sqlite");
    // Status 1, no file is created at the missing path, and no PDF is written.
    EXPECT_EQ(build({QStringLiteral("--pdf"), path("out.pdf")}, missing), 1);
    EXPECT_EQ(err, "vellum: Database file not found: " + missing.toStdString() + "\n");
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(QFile::exists(path("out.pdf")));
}

TEST_F(DatabaseBuildTest, SqlErrorsCarryTheDatabasesMessageAndWriteNothing) {
    EXPECT_EQ(build({QStringLiteral("--query"), kOrders, QStringLiteral("--query"),
                     QStringLiteral("Lines=SELECT nosuchcolumn FROM lines"),
                     QStringLiteral("--pdf"), path("out.pdf")}),
              1);
    // The message starts with the table named before '=' and carries the database's own text on
    // exactly one line.
    EXPECT_EQ(err.rfind("vellum: Lines: ", 0), 0u) << err;
    EXPECT_NE(err.find("nosuchcolumn"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_FALSE(QFile::exists(path("out.pdf")));

    // A --table naming a table the database lacks fails the same way.
    EXPECT_EQ(build({QStringLiteral("--table"), QStringLiteral("Orders=nosuchtable")}), 1);
    EXPECT_NE(err.find("nosuchtable"), std::string::npos) << err;
    // The failed binding left no form behind in the program's registry.
    EXPECT_EQ(Globals().components().find("DatabaseForm"), nullptr);
}

TEST_F(DatabaseBuildTest, AQueryTheTemplateDoesNotUseIsOnlyAWarning) {
    // An unused query only warns; all seven texts still print.
    ASSERT_EQ(
        buildOrderLines({QStringLiteral("--query"), QStringLiteral("Spare=SELECT * FROM orders")}),
        0);
    EXPECT_EQ(err, "vellum: warning: the template does not use \"Spare\"\n");
    EXPECT_EQ(printedTexts().size(), 7u);
}

TEST_F(DatabaseBuildTest, ATableTheTemplateNeedsButNobodyGaveStopsTheBuild) {
    // The template's Lines band has no source, so opening its dataset fails and no PDF is written.
    EXPECT_EQ(build({QStringLiteral("--query"), kOrders, QStringLiteral("--pdf"), path("out.pdf")}),
              1);
    EXPECT_EQ(err, "vellum: Unable to open dataset Lines\n");
    EXPECT_FALSE(QFile::exists(path("out.pdf")));
}

TEST_F(DatabaseBuildTest, VariablesSetDictionaryAndScriptVariables) {
    // Heading's dictionary expression 'none' is replaced by the current customer. Greeting, which
    // is not in the dictionary, becomes a script variable.
    report.Dictionary().Variables.SetVariable(" Invoice", Variant(std::string()));
    report.Dictionary().Variables.SetVariable("Heading", Variant("'none'"));
    band(btReportTitle, 10, 20, "Title");
    memo("[Heading]/[Greeting]", 20, 12, 300);
    ASSERT_EQ(
        buildOrderLines({QStringLiteral("--var"), QStringLiteral("Heading=Orders.\"customer\""),
                         QStringLiteral("--var"), QStringLiteral("Greeting='Hi' + ' there'")}),
        0)
        << err;
    // The title prints first, with the first order's customer and the evaluated greeting.
    EXPECT_EQ(printedTexts().front(), "Ann/Hi there");
}

TEST_F(DatabaseBuildTest, WrongOptionsAreUsageErrors) {
    // A --query without '=', one with an empty name, a query and a table whose names differ only
    // in case, a dotted table name, "Report" as a table name, an organizer of ".", and a --var
    // without '='.
    const std::vector<QStringList> wrong = {
        {QStringLiteral("--query"), QStringLiteral("Orders")},
        {QStringLiteral("--query"), QStringLiteral("=SELECT 1")},
        {QStringLiteral("--query"), kOrders, QStringLiteral("--table"),
         QStringLiteral("orders=orders")},
        {QStringLiteral("--table"), QStringLiteral("My.Orders=orders")},
        {QStringLiteral("--query"), QStringLiteral("Report=SELECT 1")},
        {QStringLiteral("--organizer"), QStringLiteral(".")},
        {QStringLiteral("--var"), QStringLiteral("NoValue")},
    };
    for (const QStringList& args : wrong) {
        EXPECT_EQ(build(args), 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(err.find("(usage: vellum build"), std::string::npos) << err;
    }
    testing::internal::CaptureStderr();
    // With no --database, --query is a usage error with its own message.
    EXPECT_EQ(vellum_cli::RunCommandLine(
                  {QStringLiteral("build"), templatePath(), QStringLiteral("--query"), kOrders}),
              2);
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind(
                  "vellum: --query and --table need --database (usage", 0),
              0u);
}

TEST_F(DatabaseBuildTest, ADriverThatIsNotInstalledIsNamed) {
    // The test only means something where QMYSQL is absent; the "mysql:" prefix selects that
    // driver.
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
        GTEST_SKIP() << "the MySQL driver is installed here";
    EXPECT_EQ(build({}, QStringLiteral("mysql:host=localhost;dbname=shop")), 1);
    EXPECT_EQ(err, "vellum: Database driver not available: QMYSQL\n");
}

TEST(DatabaseConnection, DriverPrefixesAndServerKeys) {
    // The prefix picks the driver, the known keys fill their fields and the leftover keys become
    // ConnectOptions. A false return marks a server connection.
    TvlSqlDatabase db;
    EXPECT_FALSE(vellum_cli::ConfigureConnection(
        db, QStringLiteral("postgresql:host=db.example;port=5433;user=rep;password=s3;"
                           "dbname=shop;connect_timeout=3")));
    EXPECT_EQ(db.DriverName, "QPSQL");
    EXPECT_EQ(db.HostName, "db.example");
    EXPECT_EQ(db.Port, 5433);
    EXPECT_EQ(db.UserName, "rep");
    EXPECT_EQ(db.Password, "s3");
    EXPECT_EQ(db.DatabaseName, "shop");
    EXPECT_EQ(db.ConnectOptions, "connect_timeout=3");

    TvlSqlDatabase odbc;
    // For ODBC, everything after the prefix is kept whole as the database name.
    EXPECT_FALSE(vellum_cli::ConfigureConnection(odbc, QStringLiteral("ODBC:DSN=shop;UID=rep")));
    EXPECT_EQ(odbc.DriverName, "QODBC");
    EXPECT_EQ(odbc.DatabaseName, "DSN=shop;UID=rep");

    TvlSqlDatabase mysql;
    // Text after the prefix with no '=' is taken as the database name.
    EXPECT_FALSE(vellum_cli::ConfigureConnection(mysql, QStringLiteral("mysql:shop")));
    EXPECT_EQ(mysql.DriverName, "QMYSQL");
    EXPECT_EQ(mysql.DatabaseName, "shop");

    // A non-numeric port throws VlError rather than returning.
    EXPECT_THROW(vellum_cli::ConfigureConnection(mysql, QStringLiteral("mysql:port=x")), VlError);
}

// The URL form: user, host, port and database, the rest as driver options;
// a socket folder as the host, percent-encoded.
TEST(DatabaseConnection, UrlsNameServerUserAndDatabase) {
    // The percent-encoding in the path decodes ("sales%20db" becomes "sales db"), and the query
    // parameters are joined with ';'. No password in the URL leaves Password empty.
    TvlSqlDatabase db;
    EXPECT_FALSE(vellum_cli::ConfigureConnection(
        db, QStringLiteral(
                "postgresql://rep@db.example:5433/sales%20db?sslmode=require&connect_timeout=5")));
    EXPECT_EQ(db.DriverName, "QPSQL");
    EXPECT_EQ(db.HostName, "db.example");
    EXPECT_EQ(db.Port, 5433);
    EXPECT_EQ(db.UserName, "rep");
    EXPECT_EQ(db.Password, "");
    EXPECT_EQ(db.DatabaseName, "sales db");
    EXPECT_EQ(db.ConnectOptions, "sslmode=require;connect_timeout=5");

    TvlSqlDatabase socket;
    EXPECT_FALSE(vellum_cli::ConfigureConnection(
        socket, QStringLiteral("postgres://me@%2Frun%2Fpostgresql/shop")));
    EXPECT_EQ(socket.HostName, "/run/postgresql");
    EXPECT_EQ(socket.UserName, "me");
    EXPECT_EQ(socket.DatabaseName, "shop");

    TvlSqlDatabase maria;
    EXPECT_FALSE(vellum_cli::ConfigureConnection(maria, QStringLiteral("mariadb://db/shop")));
    EXPECT_EQ(maria.DriverName, "QMARIADB");
    EXPECT_EQ(maria.HostName, "db");
    // A URL parameter without '=' throws VlError.
    EXPECT_THROW(vellum_cli::ConfigureConnection(db, QStringLiteral("postgresql://h/d?oops")),
                 VlError);
}

TEST(DatabaseConnection, FilesAreSqliteAndReadOnly) {
    // A drive-letter path, a bare file name and the "sqlite:" prefix all give a read-only SQLite
    // connection that never creates the file; true marks a file connection.
    for (const char* text : {"C:/data/shop.sqlite", "shop.sqlite", "sqlite:shop.sqlite"}) {
        TvlSqlDatabase db;
        EXPECT_TRUE(vellum_cli::ConfigureConnection(db, QString::fromLatin1(text))) << text;
        EXPECT_EQ(db.DriverName, "QSQLITE");
        EXPECT_EQ(db.ConnectOptions, "QSQLITE_OPEN_READONLY");
        EXPECT_FALSE(db.CreateIfMissing);
    }
}

} // namespace
} // namespace vltest
