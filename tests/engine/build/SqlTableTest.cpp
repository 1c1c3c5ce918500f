/*
 * Tests an SQLite-backed table against a fresh database file made in a temporary folder for each
 * test. The fixture creates a people table with three rows, the second null in every column but
 * id, and points the table at it by name. Tests open it by name or by SQL, read fields and blobs,
 * move the cursor and bookmarks, and check the errors raised when the file, table, query or
 * database object is missing or goes away. A second connection plays another program that drops
 * the table during a read.
 */
#include "engine/build/sql/TvlSqlTable.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vl;

namespace {

class SqlTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db.DatabaseName = FromQt(dir.filePath("organizer.db"));
        // Lets the first Execute create the file. The missing-file test below uses a database
        // without this set and expects no file to appear.
        db.CreateIfMissing = true;
        db.Execute("CREATE TABLE people (id INTEGER, name TEXT, active BOOLEAN, score REAL, "
                   "photo BLOB)");
        db.Execute("INSERT INTO people VALUES (1, 'Ann', 1, 2.5, X'FFD8FF00')");
        db.Execute("INSERT INTO people VALUES (2, NULL, NULL, NULL, NULL)");
        // Row three covers non-ASCII text, a negative score and a zero-length blob, next to row
        // two's nulls.
        db.Execute("INSERT INTO people VALUES (3, 'Café', 0, -1, X'')");
        table.TableName = "people";
    }

    // A second connection to the same file, as another program would have.
    void executeElsewhere(const std::string& sql) {
        TvlSqlDatabase other;
        other.DatabaseName = db.DatabaseName;
        // With a busy timeout of zero, a locked table makes this connection fail at once instead
        // of waiting. The drop tests depend on that to throw.
        other.ConnectOptions = "QSQLITE_BUSY_TIMEOUT=0";
        other.Execute(sql);
    }

    // Members are destroyed in reverse order: table goes before db, which it points to, and dir
    // goes last, after the connection to its file.
    QTemporaryDir dir;
    TvlSqlDatabase db{"Database"};
    TvlSqlTable table{"People", nullptr, &db};
};

} // namespace

TEST_F(SqlTable, DescribesFieldsAndReadsValues) {
    EXPECT_TRUE(table.hasField("NAME")); // known while closed
    table.Open();
    ASSERT_EQ(table.Fields().size(), 5u);
    EXPECT_EQ(table.FieldByName("id").type(), TFieldType::ftInteger);
    EXPECT_EQ(table.FieldByName("name").type(), TFieldType::ftString);
    EXPECT_EQ(table.FieldByName("active").type(), TFieldType::ftBoolean);
    EXPECT_EQ(table.FieldByName("score").type(), TFieldType::ftFloat);
    EXPECT_EQ(table.FieldByName("photo").type(), TFieldType::ftBlob);

    EXPECT_EQ(table.FieldByName("id").value().toInt(), 1);
    EXPECT_EQ(table.FieldByName("name").value().toString(), "Ann");
    EXPECT_DOUBLE_EQ(table.FieldByName("score").value().toDouble(), 2.5);
    auto blob = table.CreateBlobStream(table.FieldByName("photo"));
    EXPECT_EQ(blob->data(), (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0x00}));

    table.Next();
    EXPECT_TRUE(table.FieldByName("name").isNull());
    EXPECT_TRUE(table.FieldByName("name").value().isNull());
    // A NULL blob reads as an empty stream, not a missing one.
    EXPECT_TRUE(table.CreateBlobStream(table.FieldByName("photo"))->data().empty());

    table.Next();
    EXPECT_EQ(table.FieldByName("name").value().toString(), "Café");
    EXPECT_THROW(table.FieldByName("missing"), VlError);
}

TEST_F(SqlTable, CursorStaysOnTheEdgeRecordsAndReturnsToBookmarks) {
    table.Open();
    EXPECT_FALSE(table.Eof());
    // Moving before the first record sets Bof but leaves the cursor on id 1.
    table.Prior();
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(table.FieldByName("id").value().toInt(), 1);

    table.Next();
    const TBookmark second = table.GetBookmark();
    table.Next();
    // The first Next reaches id 3, and the second runs past the end: Eof is set and the cursor
    // stays on id 3.
    table.Next();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.FieldByName("id").value().toInt(), 3); // stays on the last record
    EXPECT_FALSE(TvlTable::SameBookmark(table.GetBookmark(), second));

    table.GotoBookmark(second);
    EXPECT_FALSE(table.Eof());
    EXPECT_TRUE(TvlTable::SameBookmark(table.GetBookmark(), second));
    EXPECT_EQ(table.FieldByName("id").value().toInt(), 2);
    table.First();
    EXPECT_EQ(table.FieldByName("id").value().toInt(), 1);
}

TEST_F(SqlTable, QueryAndEmptyResults) {
    table.SQL = "SELECT name FROM people WHERE id > 10";
    table.Open();
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.FieldByName("name").isNull());
    // An empty result still hands out a bookmark, but going to it throws.
    EXPECT_THROW(table.GotoBookmark(table.GetBookmark()), VlError);
}

TEST_F(SqlTable, ClosedTableRefusesToMove) {
    EXPECT_THROW(table.Next(), VlError);
    EXPECT_THROW(table.GetBookmark(), VlError);
    table.Open();
    db.Close(); // closes the tables on it first
    EXPECT_FALSE(table.Active());
    table.Open(); // reconnects
    EXPECT_TRUE(table.Active());
}

TEST_F(SqlTable, MissingDatabaseFileIsAClearError) {
    TvlSqlDatabase missing;
    missing.DatabaseName = FromQt(dir.filePath("nowhere/none.db"));
    TvlSqlTable t("T", nullptr, &missing);
    t.TableName = "people";
    try {
        t.Open();
        FAIL() << "opened a missing database";
    } catch (const VlError& e) {
        EXPECT_NE(std::string(e.what()).find("Database file not found"), std::string::npos);
    }
    // A failed open must leave neither the file nor its folder behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("nowhere/none.db")));
}

TEST_F(SqlTable, FailingQueryIsAClearError) {
    table.SQL = "SELECT * FROM nosuchtable";
    try {
        table.Open();
        FAIL() << "a failing query opened";
    } catch (const VlError& e) {
        EXPECT_NE(std::string(e.what()).find("nosuchtable"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(table.Active());
    // A statement that returns no rows cannot be opened. A table with neither name nor SQL, and
    // one with no database, fail too.
    table.SQL = "DELETE FROM people";
    EXPECT_THROW(table.Open(), VlError);
    TvlSqlTable unnamed("U", nullptr, &db);
    EXPECT_THROW(unnamed.Open(), VlError);
    TvlSqlTable noDatabase("N");
    EXPECT_THROW(noDatabase.Open(), VlError);
}

TEST_F(SqlTable, TableDroppedWhileOpen) {
    table.Open();
    table.Next();
    // Another connection cannot drop a table that is being read.
    EXPECT_THROW(executeElsewhere("DROP TABLE people"), VlError);
    // Once every row has been read the drop goes through; the rows read
    // stay readable and reopening reports the missing table.
    while (!table.Eof())
        table.Next();
    // Once the read reached the end, the drop succeeds, and First can still go back to the rows
    // already read.
    executeElsewhere("DROP TABLE people");
    table.First();
    EXPECT_EQ(table.FieldByName("id").value().toInt(), 1);
    table.Close();
    EXPECT_FALSE(table.hasField("id"));
    try {
        table.Open();
        FAIL() << "opened a dropped table";
    } catch (const VlError& e) {
        EXPECT_NE(std::string(e.what()).find("people"), std::string::npos) << e.what();
    }
}

TEST_F(SqlTable, DatabaseGoneWhileTableOpen) {
    auto owned = std::make_unique<TvlSqlDatabase>();
    owned->DatabaseName = db.DatabaseName;
    TvlSqlTable t("T", nullptr, owned.get());
    t.TableName = "people";
    t.Open();
    // Destroying the database detaches the table: it is closed, its Database is null, and a new
    // Open throws.
    owned.reset();
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(t.Database(), nullptr);
    EXPECT_THROW(t.Open(), VlError);
}

TEST_F(SqlTable, TableDroppedByAnotherWriterMidRead) {
    // In WAL mode a writer may drop the table while this cursor reads it;
    // the cursor keeps reading its snapshot and the reopen reports the loss.
    db.Execute("PRAGMA journal_mode=WAL");
    table.Open();
    executeElsewhere("DROP TABLE people");
    std::vector<int> ids;
    for (; !table.Eof(); table.Next())
        ids.push_back(table.FieldByName("id").value().toInt());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    table.Close();
    EXPECT_THROW(table.Open(), VlError);
}

// Large identifiers keep every digit: a number while the engine prints all
// of them, beyond that their digits as text.
TEST_F(SqlTable, LargeIntegersKeepEveryDigit) {
    // 9007199254740993 is 2^53 + 1, one past the largest integer a double holds exactly, so as a
    // double it would print ...992. The cents value fits and comes back as a Double. The lowest
    // value is -(2^63 - 1).
    table.SQL = "SELECT 9007199254740993 AS snowflake, 1234567890123 AS cents, "
                "-9223372036854775807 AS lowest";
    table.Open();
    const Variant snowflake = table.FieldByName("snowflake").value();
    EXPECT_EQ(snowflake.toString(), "9007199254740993");
    const Variant cents = table.FieldByName("cents").value();
    EXPECT_EQ(cents.kind(), Variant::Kind::Double);
    EXPECT_EQ(cents.toString(), "1234567890123");
    EXPECT_EQ(table.FieldByName("lowest").value().toString(), "-9223372036854775807");
}
