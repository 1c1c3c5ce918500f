/*
 * Tests CsvExporter on the prepared pages of the ExportReport list and reads each written file
 * back with Python's csv module, so quoting, line breaks inside fields and encodings are judged by
 * a separate reader. The fixture makes three rows whose names hold a comma and quotes, an embedded
 * newline with accented letters, and Chinese and Hebrew text. Each test calls build before write.
 * write puts its file in a temporary directory removed with the fixture, and the engine's text
 * encoding is UTF-8 for the fixture's whole life. Refused requests throw VlError; they leave no
 * new file and leave an existing one unchanged.
 */
#include "engine/output/export/CsvExporter.h"

#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"
#include "tests/engine/output/export/ExportReport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

namespace vltest {
namespace {

// Python's own csv module reads the file back: the rows as a JSON array.
QJsonArray readWithPython(const QString& path, const QString& encoding,
                          const QString& delimiter = QStringLiteral(",")) {
    // Needs python3 at this fixed path; without it, after a 30-second timeout, or on a nonzero
    // exit the function returns an empty array, and the size checks then fail rather than the test
    // crashing.
    QProcess python;
    // The script takes path, encoding and delimiter as arguments; newline='' leaves line breaks
    // inside quoted fields to the csv reader.
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv, json, sys\n"
                        "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
                        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[3]))))\n"),
         path, encoding, delimiter});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) return {};
    // Output that is not a JSON array also gives an empty array.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives empty bytes, which then fail the startsWith and contains
    // checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CsvExporterTest : public ExportReport {
protected:
    // The list is set up in the constructor, but the pages to export exist only after build.
    CsvExporterTest() { makeList(rows()); }

    static std::vector<RowSource::Row> rows() {
        // Only names are replaced; amounts and dates stay as people makes them, so the third row
        // keeps 3000.75, which is 1000.25 times 3.
        std::vector<RowSource::Row> list = people(3);
        list[0]["Name"] = Variant(std::string("Comma, \"quoted\" <&>"));
        list[1]["Name"] = Variant(std::string("Zoë Müller\nsecond line"));
        list[2]["Name"] = Variant(std::string("王小明 עברית"));
        return list;
    }
    QString write(const ExportOptions& options, const QString& name = QStringLiteral("out.csv")) {
        const QString path = dir.filePath(name);
        // A new exporter for each call; a refusal reaches the test as VlError.
        CsvExporter().write(report.EMFPages(), path, options);
        return path;
    }

    // Held for the fixture's lifetime, so the engine text is UTF-8 in every test whatever was set
    // before.
    const ScopedTextEncoding utf8{TextEncoding::Utf8};
    // QTemporaryDir replaces XXXXXX with a unique suffix and removes the directory with its files
    // when the fixture ends.
    QTemporaryDir dir{QDir::temp().filePath(QStringLiteral("vellum-csv-XXXXXX"))};
};

TEST_F(CsvExporterTest, AnotherProgramReadsTheRowsBackWhole) {
    ASSERT_TRUE(build());
    const QString path = write({});
    const QByteArray bytes = bytesOf(path);
    // The header comes from the column memos, and lines end in CRLF.
    EXPECT_TRUE(bytes.startsWith("Name,Amount,Since\r\n"));
    // A field with a comma or quote is quoted and its quotes doubled; the amount is written
    // without the grouping of its format, and the date in year-month-day order.
    EXPECT_TRUE(bytes.contains("\"Comma, \"\"quoted\"\" <&>\",1000.25,2025-12-10\r\n"))
        << bytes.toStdString();
    const QJsonArray table = readWithPython(path, QStringLiteral("utf-8"));
    // The header plus three rows; the newline inside the second name must not split its record.
    ASSERT_EQ(table.size(), 4) << bytes.toStdString();
    EXPECT_EQ(table[1].toArray()[0].toString(), QStringLiteral("Comma, \"quoted\" <&>"));
    EXPECT_EQ(table[2].toArray()[0].toString(), QStringLiteral("Zoë Müller\nsecond line"));
    EXPECT_EQ(table[3].toArray()[0].toString(), QStringLiteral("王小明 עברית"));
    EXPECT_EQ(table[3].toArray()[1].toString(), QStringLiteral("3000.75"));

    ExportOptions shown;
    // numbersAsShown writes amounts and dates as the report shows them, grouped and day first; the
    // ';' separator is given to the reader as well.
    shown.csv.numbersAsShown = true;
    shown.csv.separator = ';';
    const QJsonArray asShown = readWithPython(write(shown, QStringLiteral("shown.csv")),
                                              QStringLiteral("utf-8"), QStringLiteral(";"));
    ASSERT_EQ(asShown.size(), 4);
    EXPECT_EQ(asShown[3].toArray()[1].toString(), QStringLiteral("3,000.75"));
    EXPECT_EQ(asShown[3].toArray()[2].toString(), QStringLiteral("12.12.2025"));
}

// Excel wants a byte-order mark to read UTF-8; older programs want the
// code page, which cannot hold every name: that is refused, not
// written as question marks, and the file that was there stays.
TEST_F(CsvExporterTest, EncodingsStoreEveryCharacterOrRefuse) {
    ASSERT_TRUE(build());
    ExportOptions bom;
    bom.csv.encoding = CsvEncoding::Utf8WithBom;
    const QString withBom = write(bom, QStringLiteral("bom.csv"));
    EXPECT_TRUE(bytesOf(withBom).startsWith("\xEF\xBB\xBFName,"));
    // utf-8-sig drops the mark, so the first field reads as Name.
    EXPECT_EQ(readWithPython(withBom, QStringLiteral("utf-8-sig"))[0].toArray()[0].toString(),
              QStringLiteral("Name"));

    ExportOptions codePage;
    codePage.csv.encoding = CsvEncoding::Windows1252;
    const QString path = dir.filePath(QStringLiteral("1252.csv"));
    // A file already at the target shows whether a refused write leaves it alone.
    QFile previous(path);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("previous");
    previous.close();
    // The third name holds characters the code page lacks, so the whole write is refused.
    EXPECT_THROW(write(codePage, QStringLiteral("1252.csv")), VlError);
    EXPECT_EQ(bytesOf(path), QByteArray("previous"));

    // Only page 0 of the rebuilt report is exported.
    codePage.pages = {0};
    sources.front()->rows.pop_back(); // without the Chinese and Hebrew name
    ASSERT_TRUE(build());
    write(codePage, QStringLiteral("1252.csv"));
    // The accented name is stored in single code-page bytes, not in UTF-8.
    EXPECT_TRUE(bytesOf(path).contains("Zo\xEB M\xFCller"));
    // Index 2 is the second data row; its embedded newline survives the round trip.
    EXPECT_EQ(readWithPython(path, QStringLiteral("cp1252"))[2].toArray()[0].toString(),
              QStringLiteral("Zoë Müller\nsecond line"));
}

TEST_F(CsvExporterTest, WrongRequestsAreRefusedWithoutAFile) {
    // Without build there are no prepared pages, so the write is refused.
    EXPECT_THROW(write({}), VlError); // nothing built yet
    ASSERT_TRUE(build());
    ExportOptions page9;
    // Index 8 names a ninth page, which the built report does not have.
    page9.pages = {8};
    EXPECT_THROW(write(page9), VlError);
    ExportOptions same;
    // A quote as separator would clash with the quoting of fields.
    same.csv.separator = '"';
    EXPECT_THROW(write(same), VlError);
    // A folder that does not exist is not created.
    EXPECT_THROW(
        CsvExporter().write(report.EMFPages(), dir.filePath(QStringLiteral("no/such/x.csv")), {}),
        VlError);
    // None of the refused writes left a file behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace vltest
