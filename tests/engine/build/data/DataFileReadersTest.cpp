/*
 * Tests the CSV and JSON readers that turn file text into a DataFileTable of named, typed columns,
 * with cells addressed by row and column and with detail tables for nested arrays of objects. Each
 * test parses text held in memory and checks column names, the type chosen per column, selected
 * cells and, for bad input, the message of the VlError thrown. The helpers flatten a table's
 * columns into vectors for whole-list comparison and turn a reader's error into its text.
 */
#include "engine/build/data/CsvReader.h"
#include "engine/build/data/JsonReader.h"
#include "engine/script/Errors.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

std::vector<std::string> columnNames(const DataFileTable& table) {
    std::vector<std::string> names;
    for (const DataColumn& c : table.columns())
        names.push_back(c.name);
    return names;
}

std::vector<DataColumnType> columnTypes(const DataFileTable& table) {
    std::vector<DataColumnType> types;
    for (const DataColumn& c : table.columns())
        types.push_back(c.type);
    return types;
}

// Returns the VlError message, or "no error" when the read throws nothing; any other exception
// type passes through to the test.
std::string errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const VlError& e) {
        return e.what();
    }
    return "no error";
}

using T = DataColumnType;

// Quoted fields keep separators, doubled quotes and line breaks; each
// column's type comes from all its values; empty cells are Null.
TEST(CsvReader, ReadsRfc4180WithTypesPerColumn) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly; the id column is
    // LargeInteger and the cell keeps every digit. zip holds 00123, an empty cell and 10115 and is
    // Text, and due mixes a date with a date-time and is DateTime.
    const auto table = ReadCsv("id,name,amount,paid,due,zip\r\n"
                               "1,\"Smith, Ann\",12.50,true,2026-12-01,00123\r\n"
                               "2,\"Say \"\"hi\"\"\nsecond line\",3,FALSE,2026-12-24T09:30:00,\r\n"
                               "9007199254740993,Bob,,true,,10115\r\n",
                               "Orders");
    EXPECT_EQ(columnNames(*table),
              (std::vector<std::string>{"id", "name", "amount", "paid", "due", "zip"}));
    EXPECT_EQ(columnTypes(*table), (std::vector<T>{T::LargeInteger, T::Text, T::Number, T::Boolean,
                                                   T::DateTime, T::Text}));
    ASSERT_EQ(table->rowCount(), 3);
    // value takes row then column, both from zero and rows counted after the header; the doubled
    // quotes come back single and the line break is kept.
    EXPECT_EQ(table->value(1, 1).toString(), "Say \"hi\"\nsecond line");
    EXPECT_EQ(table->value(0, 1).toString(), "Smith, Ann");
    EXPECT_DOUBLE_EQ(table->value(0, 2).toDouble(), 12.5);
    EXPECT_TRUE(table->value(2, 2).isNull());
    EXPECT_FALSE(table->value(1, 3).toBool());
    // A date-time is a whole day count plus the fraction of a day, here 9.5 / 24 for 09:30.
    EXPECT_DOUBLE_EQ(table->value(1, 4).toDateTime(), 46380 + 9.5 / 24);
    EXPECT_EQ(table->value(2, 0).toString(), "9007199254740993") << "every digit kept";
    EXPECT_EQ(table->value(0, 5).toString(), "00123") << "leading zeros make text";
}

// Semicolons and decimal commas, as spreadsheets in many countries write
// them, in Windows-1252; a byte-order mark means UTF-8.
TEST(CsvReader, DetectsSeparatorEncodingAndDecimalComma) {
    // Without a BOM or declared options, the semicolon is found as separator, each high byte comes
    // back as a two-byte UTF-8 sequence, and 1,5 reads as 1.5.
    const auto latin = ReadCsv("Name;Betrag\nM\xFCller;1,5\nZo\xEB;20\n", "People");
    EXPECT_EQ(columnTypes(*latin), (std::vector<T>{T::Text, T::Number}));
    EXPECT_EQ(latin->text(0, 0), "M\xC3\xBCller");
    EXPECT_DOUBLE_EQ(latin->value(0, 1).toDouble(), 1.5);

    // A leading BOM selects UTF-8 and is not part of the first column name; tabs are found as the
    // separator.
    const auto bom = ReadCsv("\xEF\xBB\xBFName\tCity\nZo\xC3\xAB\tK\xC3\xB6ln\n", "People");
    EXPECT_EQ(columnNames(*bom), (std::vector<std::string>{"Name", "City"}));
    EXPECT_EQ(bom->text(0, 1), "K\xC3\xB6ln");

    CsvReadOptions declared;
    declared.separator = '|';
    declared.encoding = CsvReadOptions::Encoding::Windows1252;
    // Declared options replace detection: the two-byte UTF-8 sequence is read as two Windows-1252
    // characters, each re-encoded into two UTF-8 bytes, four in all.
    const auto piped = ReadCsv("a|b\n\xC3\xA9|2\n", "T", declared);
    EXPECT_EQ(piped->text(0, 0), "\xC3\x83\xC2\xA9") << "the bytes read as Windows-1252";
}

TEST(CsvReader, BadFilesNameTheLine) {
    EXPECT_EQ(errorOf([] { ReadCsv("a,b\n1,2\n3\n", "T"); }),
              "line 3: 1 fields where the header has 2");
    EXPECT_EQ(errorOf([] { ReadCsv("a,b\n\"1\n2,3\n", "T"); }),
              "line 2: a quoted field is not closed before the end of the file");
    EXPECT_EQ(errorOf([] { ReadCsv("a,b\n\"1\"x,2\n", "T"); }),
              "line 2: text after the closing quote of a field");
    EXPECT_EQ(errorOf([] { ReadCsv("a,a\n1,2\n", "T"); }),
              "line 1: the column \"a\" is named twice");
    EXPECT_EQ(errorOf([] { ReadCsv("", "T"); }), "line 1: the file has no header row");
    // a header alone is a table without rows; a last line without its end counts
    EXPECT_EQ(ReadCsv("a,b", "T")->rowCount(), 0);
    EXPECT_EQ(ReadCsv("a,b\n1,2", "T")->rowCount(), 1);
    // Blank lines, one between header and data and one at the end, add no rows and no field-count
    // error.
    EXPECT_EQ(ReadCsv("a,b\n\n1,2\n\n", "T")->rowCount(), 1) << "empty lines are skipped";
}

// Fields are the union of the objects' keys; nested objects add dotted
// fields and arrays of objects become detail tables of their record.
TEST(JsonReader, ReadsRecordsWithNestedObjectsAndDetailTables) {
    // The path data.orders selects the array; count and the after member outside it give no rows
    // or columns.
    const auto orders = ReadJson(R"({"data": {"count": 2, "orders": [
        {"id": 1, "customer": {"name": "Ann", "city": "Lyon"}, "total": 12.5,
         "paid": true, "date": "2026-12-01", "tags": ["a", "b"],
         "lines": [{"product": "Pen", "qty": 2}, {"product": "Pad", "qty": 1}]},
        {"id": 2, "customer": {"name": "Bo\u00e9 \"B\""}, "note": null, "total": 3,
         "paid": false, "date": "2026-12-02T10:00:00Z", "lines": []},
        {"id": 9007199254740993, "customer": {"name": "Cid"}, "total": 1e2, "paid": true,
         "lines": [{"product": "Ink", "qty": 4, "extra": "x"}]}
    ]}, "after": [1, {"deep": [[]]}]})",
                                 "Orders", "data.orders");
    // Columns follow first appearance across records: customer.city comes from the first record,
    // note only from the second and so last; lines is no column but becomes the detail table.
    EXPECT_EQ(columnNames(*orders),
              (std::vector<std::string>{"id", "customer.name", "customer.city", "total", "paid",
                                        "date", "tags", "note"}));
    EXPECT_EQ(columnTypes(*orders), (std::vector<T>{T::LargeInteger, T::Text, T::Text, T::Number,
                                                    T::Boolean, T::DateTime, T::Text, T::Text}));
    ASSERT_EQ(orders->rowCount(), 3);
    EXPECT_EQ(orders->text(1, 1), "Bo\xC3\xA9 \"B\"");
    // The second record has no customer.city, so its cell is Null.
    EXPECT_TRUE(orders->value(1, 2).isNull());
    // An array of plain values stays one Text cell holding the array written as JSON.
    EXPECT_EQ(orders->text(0, 6), "[\"a\", \"b\"]");
    EXPECT_DOUBLE_EQ(orders->value(2, 3).toDouble(), 100);
    EXPECT_DOUBLE_EQ(orders->value(1, 5).toDateTime(), 46358 + 10.0 / 24);

    ASSERT_EQ(orders->details().size(), 1u);
    const DataFileTable& lines = *orders->details()[0];
    EXPECT_EQ(lines.name(), "lines");
    EXPECT_EQ(columnNames(lines), (std::vector<std::string>{"product", "qty", "extra"}));
    // rowsOfMaster gives a half-open range of detail rows: master 0 owns rows 0 and 1, master 1's
    // empty lines array gives the empty range 2 to 2, and master 2 owns row 2.
    EXPECT_EQ(lines.rowsOfMaster(0), (std::pair<std::int64_t, std::int64_t>{0, 2}));
    EXPECT_EQ(lines.rowsOfMaster(1), (std::pair<std::int64_t, std::int64_t>{2, 2}));
    EXPECT_EQ(lines.rowsOfMaster(2), (std::pair<std::int64_t, std::int64_t>{2, 3}));
    EXPECT_EQ(lines.value(2, 1).toInt(), 4);
}

TEST(JsonReader, ArraysOfValuesAndBadDocuments) {
    // A top-level array of plain values becomes one column named value, Number from 1 and 2.5.
    const auto values = ReadJson("[1, 2.5, null]", "Numbers");
    EXPECT_EQ(columnNames(*values), (std::vector<std::string>{"value"}));
    EXPECT_EQ(values->columns()[0].type, T::Number);

    // Columns count from 1: after the trailing comma at column 9, the closing brace at column 10
    // stands where a key's quote is needed.
    EXPECT_EQ(errorOf([] { ReadJson("[{\"a\": 1,}]", "T"); }), "line 1, column 10: '\"' expected");
    EXPECT_EQ(errorOf([] { ReadJson("[\n{\"a\": tru}]", "T"); }),
              "line 2, column 7: a value expected");
    // A top-level object without a path is refused at its first character.
    EXPECT_EQ(errorOf([] { ReadJson("{\"a\": []}", "T"); }),
              "line 1, column 1: the document is no array: name the array inside it with a "
              "path (FILE.json:PATH)");
    // The missing member is reported at column 10, just past the end of the nine-character
    // document.
    EXPECT_EQ(errorOf([] { ReadJson("{\"a\": []}", "T", "b"); }),
              "line 1, column 10: the document has no \"b\"");
    EXPECT_EQ(errorOf([] { ReadJson("[] []", "T"); }),
              "line 1, column 4: text after the end of the document");
    EXPECT_EQ(errorOf([] { ReadJson("[\"\\x\"]", "T"); }),
              "line 1, column 4: an unknown escape in a string");
    // Nesting is limited to 256 levels, so 300 opening brackets fail while still in the opening
    // run.
    EXPECT_EQ(errorOf([] { ReadJson(std::string(300, '[') + std::string(300, ']'), "T"); }),
              "line 1, column 258: values nested more than 256 deep");
    EXPECT_EQ(errorOf([] { ReadJson("[{\"a\": \"open}]", "T"); }),
              "line 1, column 15: a string is not closed");
}

} // namespace
} // namespace vl
