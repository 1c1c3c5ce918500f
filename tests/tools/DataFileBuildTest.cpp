/*
 * Runs the vellum command line in-process on a master/detail template fed from JSON and CSV files
 * rather than a database, and checks the printed page texts, the stderr messages and the exit
 * statuses. SetUp lays the bands on the fixture's report and writes the data files into a
 * temporary folder. Each build call saves the template there again, then runs the command with
 * stdout and stderr captured, so `out` and `err` always hold the latest run. In these tests status
 * 0 means a build, 1 means a data or file error, and 2 means a usage error.
 */
#include "engine/output/PrinterSystem.h"
#include "engine/script/CodePage.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/ReportFixture.h"
#include "tools/vellum/Commands.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace vltest {
namespace {

// `vellum build` and `vellum data` on orders and their lines as JSON and
// CSV files, with the master/detail template of the database tests.
class DataFileBuildTest : public ReportFixture {
protected:
    // The printer system is started with no printer before any band is laid, as the database tests
    // also do.
    void SetUp() override {
        Globals().startPrinter(nullptr);
        // Each memo sits two units below the top of its band: a master on Orders, a detail on
        // Lines tied to it, and a detail footer.
        band(btMasterData, 40, 20, "OrderData", "Orders");
        memo("[Orders.\"customer\"]", 20, 42);
        band(btDetailData, 80, 20, "LineData", "Lines");
        memo("-[Lines.\"product\"]", 40, 82);
        band(btDetailFooter, 120, 20, "LineFooter");
        // The footer sums the amounts of the current order's lines over LineData: 2.5 + 1.5 = 4
        // for order 1 and 4 for order 2, so both footers print "=4".
        memo("=[SUM([Lines.\"amount\"], LineData)]", 40, 122);
        // The JSON nests each order's lines under "lines", so a ":lines" path reaches them without
        // any relation. orders.csv ends lines with CRLF and lines.csv with LF, so both endings are
        // read. lines.csv interleaves the two orders, so only the relation can group them.
        write("orders.json", R"([
            {"id": 1, "customer": "Ann", "lines": [{"product": "Pen", "amount": 2.5},
                                                   {"product": "Pad", "amount": 1.5}]},
            {"id": 2, "customer": "Bob", "lines": [{"product": "Ink", "amount": 4}]}])");
        write("orders.csv", "id,customer\r\n1,Ann\r\n2,Bob\r\n");
        write("lines.csv", "order_id,product,amount\n1,Pen,2.5\n2,Ink,4\n1,Pad,1.5\n");
    }

    // Every file lives in the temporary folder, which goes away with the fixture.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const char* name, const QByteArray& bytes) {
        QFile file(path(name));
        // A fatal assertion in a void helper returns from this helper only; the test goes on and
        // fails later on the missing file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The report is saved as it stands when this is called, so template edits made after SetUp
    // reach the next build.
    QString templatePath() {
        const QString file = path("invoice.vlf");
        report.SaveToFile(file);
        return file;
    }
    // Builds the NAME=FILE argument of --data; callers append ":PATH" to FILE to pick an array
    // inside a JSON file.
    QString data(const char* name, const QString& file) {
        return QString::fromLatin1(name) + QLatin1Char('=') + file;
    }

    // Both streams are captured around the in-process call, so tests can compare a command's
    // messages whole.
    int run(const QStringList& args) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = vellum_cli::RunCommandLine(args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    // The template is saved afresh on every call and passed right after "build", ahead of the
    // test's own options.
    int build(const QStringList& args) {
        return run(QStringList{QStringLiteral("build"), templatePath()} + args);
    }

    // Only meaningful after a run with "--json -", which puts the pages' JSON on stdout.
    std::vector<std::string> printedTexts() const { return PrintedTexts(out); }

    QTemporaryDir dir;
    std::string out, err;
    // Each customer, then that order's products prefixed "-" in file order, then its footer sum.
    const std::vector<std::string> expected = {"Ann", "-Pen", "-Pad", "=4", "Bob", "-Ink", "=4"};
};

// The lines nested in each order are a detail table that the template may
// name as it likes; CSV lines follow their order by a field.
TEST_F(DataFileBuildTest, JsonAndCsvFilesBuildMasterAndDetail) {
    // One JSON file feeds both tables; ":lines" turns each order's nested array into that order's
    // detail, with no --relate needed.
    const QString json = path("orders.json");
    ASSERT_EQ(build({QStringLiteral("--data"), data("Orders", json), QStringLiteral("--data"),
                     data("Lines", json + QStringLiteral(":lines")), QStringLiteral("--json"),
                     QStringLiteral("-")}),
              0)
        << err;
    EXPECT_EQ(printedTexts(), expected);
    EXPECT_EQ(err, "");

    // For CSV, --relate picks, for each order, the lines whose order_id equals its id, kept in
    // file order. Order 1 therefore gets Pen then Pad, even though the row for order 2 sits
    // between them.
    ASSERT_EQ(build({QStringLiteral("--data"), data("Orders", path("orders.csv")),
                     QStringLiteral("--data"), data("Lines", path("lines.csv")),
                     QStringLiteral("--relate"), QStringLiteral("Lines.order_id=Orders.id"),
                     QStringLiteral("--json"), QStringLiteral("-")}),
              0)
        << err;
    EXPECT_EQ(printedTexts(),
              (std::vector<std::string>{"Ann", "-Pen", "-Pad", "=4", "Bob", "-Ink", "=4"}));
}

// A file's table may follow a database's: the orders from SQL-free JSON,
// the template's own detail name, and a --data the template does not use.
TEST_F(DataFileBuildTest, NestedDetailsByPathAndUnusedFilesWarn) {
    const QString json = path("orders.json");
    // Orders come from JSON and lines from CSV, tied by --relate. Spare is a table no band reads:
    // it only warns, the status stays 0 and the warning is all of stderr.
    ASSERT_EQ(
        build({QStringLiteral("--data"), data("Orders", json), QStringLiteral("--data"),
               data("Lines", path("lines.csv")), QStringLiteral("--relate"),
               QStringLiteral("Lines.order_id=Orders.id"), QStringLiteral("--data"),
               data("Spare", path("orders.csv")), QStringLiteral("--json"), QStringLiteral("-")}),
        0)
        << err;
    EXPECT_EQ(printedTexts(), expected);
    EXPECT_EQ(err, "vellum: warning: the template does not use \"Spare\"\n");
}

TEST_F(DataFileBuildTest, BadFilesAreOneLineNamingTheFileAndPlace) {
    // The second line has a doubled comma. Column 12 is that second comma, where the parser
    // expected the quote that opens the next key.
    write("broken.json", "[\n  {\"id\": 1,, \"customer\": \"Ann\"}\n]");
    // The third line has one field, against the header's two.
    write("ragged.csv", "id,customer\n1,Ann\n2\n");
    // Every case asks for a PDF, so the test can check that a failed run leaves none behind.
    const QString pdf = path("out.pdf");
    struct Case {
        QStringList args;
        std::string error;
    };
    // Parse errors name only the file, while the missing file's message carries its full path and
    // the system's reason. A path suffix on a CSV is refused. A valid Orders file alone fails once
    // the detail band opens Lines.
    const std::vector<Case> cases = {
        {{QStringLiteral("--data"), data("Orders", path("broken.json"))},
         "vellum: broken.json: line 2, column 12: '\"' expected\n"},
        {{QStringLiteral("--data"), data("Orders", path("ragged.csv"))},
         "vellum: ragged.csv: line 3: 1 fields where the header has 2\n"},
        {{QStringLiteral("--data"), data("Orders", path("missing.json"))},
         "vellum: " + FromQt(path("missing.json")) +
             ": cannot read the file (No such file or directory)\n"},
        {{QStringLiteral("--data"), data("Orders", path("orders.csv") + QStringLiteral(":x"))},
         "vellum: " + FromQt(path("orders.csv")) + ": a path (\"x\") is for JSON files\n"},
        {{QStringLiteral("--data"), data("Orders", path("orders.csv"))},
         "vellum: Unable to open dataset Lines\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build(c.args + QStringList{QStringLiteral("--pdf"), pdf}), 1)
            << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(err, c.error);
        // Each failure must stop before any output is written.
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // a field the template reads and the file lacks: the engine's own message
    write("nocustomer.csv", "id,name\n1,Ann\n");
    // band and memo add to `page`, so `page` is pointed at a fresh page of the cleared report.
    // Only Orders is then needed, and the failure comes from the absent field.
    report.Clear();
    page = &report.Pages().Add();
    band(btMasterData, 40, 20, "OrderData", "Orders");
    memo("[Orders.\"customer\"]", 20, 42);
    EXPECT_EQ(build({QStringLiteral("--data"), data("Orders", path("nocustomer.csv"))}), 1);
    // The text comes from the engine, so only the field's name is required in it.
    EXPECT_NE(err.find("customer"), std::string::npos) << err;
}

TEST_F(DataFileBuildTest, WrongOptionsAreUsageErrors) {
    const QString csv = path("orders.csv");
    // A --data without '=', a dotted table name, two names that differ only in case, a --relate
    // whose left side lacks a field, a --relate on a table no --data gave, a two-character
    // separator, and an unknown encoding.
    const std::vector<QStringList> wrong = {
        {QStringLiteral("--data"), QStringLiteral("Orders")},
        {QStringLiteral("--data"), data("My.Orders", csv)},
        {QStringLiteral("--data"), data("Orders", csv), QStringLiteral("--data"),
         data("orders", csv)},
        {QStringLiteral("--data"), data("Orders", csv), QStringLiteral("--relate"),
         QStringLiteral("Lines=Orders.id")},
        {QStringLiteral("--data"), data("Orders", csv), QStringLiteral("--relate"),
         QStringLiteral("Lines.order_id=Orders.id")},
        {QStringLiteral("--data"), data("Orders", csv), QStringLiteral("--data-separator"),
         QStringLiteral("ab")},
        {QStringLiteral("--data"), data("Orders", csv), QStringLiteral("--data-encoding"),
         QStringLiteral("latin-9")},
    };
    for (const QStringList& args : wrong) {
        EXPECT_EQ(build(args), 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(err.find("(usage: vellum build"), std::string::npos) << err;
    }
}

// What a template may name in a file: tables, fields with their types and
// the first rows; 64-bit numbers keep every digit.
TEST_F(DataFileBuildTest, DataListsTheTablesFieldsAndFirstRows) {
    // The rows sit under data.items. The first id is above 2^53, so a double would lose its last
    // digit. Each "parts" array becomes a table of its own rather than a field.
    write("sales.json", R"({"data": {"items": [
        {"id": 9007199254740993, "when": "2026-12-01", "total": 12.5, "paid": true,
         "parts": [{"n": 1}]},
        {"id": 2, "when": "2026-12-02T10:30:00", "total": 3, "paid": false}]}})");
    // --rows 1 limits firstRows to one row, while "rows" still counts both.
    ASSERT_EQ(run({QStringLiteral("data"), path("sales.json") + QStringLiteral(":data.items"),
                   QStringLiteral("--rows"), QStringLiteral("1")}),
              0)
        << err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    const QJsonArray tables = json[QStringLiteral("tables")].toArray();
    // The path's last segment names the array's table, and its nested arrays follow as
    // "items.parts".
    ASSERT_EQ(tables.size(), 2);
    const QJsonObject items = tables[0].toObject();
    EXPECT_EQ(items[QStringLiteral("name")].toString(), QStringLiteral("items"));
    EXPECT_EQ(items[QStringLiteral("rows")].toInt(), 2);
    QStringList fields;
    // Fields are collected as "name:type" in order; "parts" is absent because it became a table.
    for (const QJsonValue field : items[QStringLiteral("fields")].toArray())
        fields << field[QStringLiteral("name")].toString() + QLatin1Char(':') +
                      field[QStringLiteral("type")].toString();
    EXPECT_EQ(fields.join(QLatin1Char(' ')).toStdString(),
              "id:largeInteger when:dateTime total:number paid:boolean");
    const QJsonObject first = items[QStringLiteral("firstRows")].toArray()[0].toObject();
    // The large id comes back as a string with every digit, and a date without a time gains
    // 00:00:00.
    EXPECT_EQ(first[QStringLiteral("id")].toString(), QStringLiteral("9007199254740993"));
    EXPECT_EQ(first[QStringLiteral("when")].toString(), QStringLiteral("2026-12-01 00:00:00"));
    EXPECT_EQ(first[QStringLiteral("total")].toDouble(), 12.5);
    EXPECT_EQ(tables[1][QStringLiteral("name")].toString(), QStringLiteral("items.parts"));

    // Without a path, the top-level object is refused with status 1, and the message points to the
    // FILE.json:PATH form.
    EXPECT_EQ(run({QStringLiteral("data"), path("sales.json")}), 1);
    EXPECT_EQ(err, "vellum: sales.json: line 1, column 1: the document is no array: name the "
                   "array inside it with a path (FILE.json:PATH)\n");
}

} // namespace
} // namespace vltest
