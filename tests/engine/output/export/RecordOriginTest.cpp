#include "engine/output/export/DataTable.h"
#include "engine/script/Errors.h"
#include "tests/engine/output/export/ExportReport.h"

namespace vltest {
namespace {

class RecordOriginTest : public ExportReport {
protected:
    std::vector<std::uint8_t> fileBytes() {
        MemoryStream out;
        report.EMFPages().WriteToStream(out);
        return out.data();
    }
};

// Every record of a built page knows the band output that wrote it and,
// for a one-value text, the display format of the value.
TEST_F(RecordOriginTest, EveryBuiltRecordKnowsItsBandOutputAndValueFormat) {
    makeList(people(3));
    ASSERT_TRUE(build());
    const PreparedPage& first = report.EMFPages().PageAt(0);
    ASSERT_EQ(first.RecordOrigins.size(), 4u + 3 * 3 + 1);
    EXPECT_EQ(first.RecordOrigins[0].bandType, btPageHeader);
    EXPECT_EQ(first.RecordOrigins[3].output, first.RecordOrigins[0].output);
    const RecordOrigin& name = first.RecordOrigins[4];
    const RecordOrigin& amount = first.RecordOrigins[5];
    const RecordOrigin& nextName = first.RecordOrigins[7];
    EXPECT_EQ(name.bandType, btMasterData);
    EXPECT_EQ(amount.output, name.output);
    EXPECT_NE(nextName.output, name.output);
    EXPECT_EQ((TvlDisplayFormat{name.formatWord, {}}.category()), fcText);
    EXPECT_EQ((TvlDisplayFormat{amount.formatWord, {}}.category()), fcNumber);
    EXPECT_EQ(amount.formatPattern, "#,##0.00");
    EXPECT_EQ(first.RecordOrigins[6].formatPattern, "dd.mm.yyyy");
    EXPECT_EQ(first.RecordOrigins.back().bandType, btPageFooter);
}

// The origins follow the pages' last field in the file, where readers that
// do not know them stop; a file without them, or with a damaged block,
// loads the same pages without origins.
TEST_F(RecordOriginTest, OriginsSurviveTheFileAndTheirLossCostsNothingElse) {
    makeList(people(60));
    ASSERT_TRUE(build());
    ASSERT_GT(pageCount(), 1);
    const std::vector<std::uint8_t> bytes = fileBytes();

    TvlEMFPages read;
    MemoryStream in(bytes);
    read.ReadFromStream(in);
    ASSERT_EQ(read.Count(), pageCount());
    EXPECT_TRUE(read.KnowsRecordOrigins());
    for (int i = 0; i < read.Count(); ++i) {
        const auto& a = read.PageAt(i).RecordOrigins;
        const auto& b = report.EMFPages().PageAt(i).RecordOrigins;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].bandType, b[k].bandType);
            EXPECT_EQ(a[k].output, b[k].output);
            EXPECT_EQ(a[k].formatPattern, b[k].formatPattern);
        }
    }
    MemoryStream again;
    read.WriteToStream(again);
    EXPECT_EQ(again.data(), bytes); // read and written again, byte for byte

    const std::vector<std::uint8_t> plain = [&] {
        for (int i = 0; i < pageCount(); ++i)
            report.EMFPages().PageAt(i).RecordOrigins.clear();
        return fileBytes();
    }();
    ASSERT_LT(plain.size(), bytes.size());
    std::vector<std::uint8_t> damaged = bytes;
    for (std::size_t k = plain.size() + 20; k < damaged.size(); k += 7)
        damaged[k] ^= 0x5A;
    for (const auto& file : {plain, damaged}) {
        TvlEMFPages pages;
        MemoryStream stream(file);
        pages.ReadFromStream(stream);
        EXPECT_EQ(pages.Count(), pageCount());
        EXPECT_FALSE(pages.KnowsRecordOrigins());
        EXPECT_THROW(BuildDataTable(pages, {0}), VlError);
    }
}

// A page edited after the build no longer knows which band wrote what.
TEST_F(RecordOriginTest, AnEditedPageForgetsItsOrigins) {
    makeList(people(2));
    ASSERT_TRUE(build());
    TvlEMFPages& pages = report.EMFPages();
    pages.LoadPageObjects(0);
    pages.SavePageObjects(0);
    pages.ReleasePageObjects(0);
    EXPECT_FALSE(pages.KnowsRecordOrigins());
    try {
        BuildDataTable(pages, {0});
        ADD_FAILURE() << "a table without origins";
    } catch (const VlError& e) {
        EXPECT_NE(std::string(e.what()).find("build the report again"), std::string::npos);
    }
}

// One row per data-band output, under the column names of the page
// header's line that names the columns (not its title line); numbers and
// dates come back as values.
TEST_F(RecordOriginTest, TheDataTableHasARowPerDataOutputUnderTheColumnNames) {
    makeList(people(60));
    ASSERT_TRUE(build());
    std::vector<int> all;
    for (int i = 0; i < pageCount(); ++i)
        all.push_back(i);
    const DataTable table = BuildDataTable(report.EMFPages(), all);
    EXPECT_EQ(table.header, (std::vector<std::string>{"Name", "Amount", "Since"}));
    ASSERT_EQ(table.rows.size(), 60u);
    ASSERT_EQ(table.columnCount, 3);
    const std::vector<CellValue>& last = table.rows.back();
    EXPECT_EQ(last[0].text, "Person 60");
    EXPECT_EQ(last[0].kind, CellValue::Kind::Text);
    EXPECT_EQ(last[1].kind, CellValue::Kind::Number);
    EXPECT_DOUBLE_EQ(last[1].number, 60015);
    EXPECT_EQ(last[1].numberFormat, "#,##0.00");
    EXPECT_EQ(last[2].kind, CellValue::Kind::DateTime);
    EXPECT_DOUBLE_EQ(last[2].number, 46060);

    const DataTable second = BuildDataTable(report.EMFPages(), {1});
    ASSERT_FALSE(second.rows.empty());
    EXPECT_EQ(second.header, table.header);
    EXPECT_NE(second.rows.front()[0].text, "Person 1");
}

} // namespace
} // namespace vltest
