#include "engine/build/data/CsvReader.h"
#include "engine/build/data/JsonReader.h"
#include "engine/build/data/TvlFileTable.h"
#include "tests/support/ReportFixture.h"

namespace vltest {
namespace {

// Orders with their lines nested, as a web shop's export gives them: the
// table is a component of the report's form, and among the engine's
// containers, so that "Orders.lines" names its detail table.
class FileTableReport : public ReportFixture {
protected:
    FileTableReport()
        : orders("Orders", &form,
                 ReadJson(R"([
                    {"id": 1, "customer": "Ann", "lines": [{"product": "Pen", "amount": 2.5},
                                                           {"product": "Pad", "amount": 1.5}]},
                    {"id": 2, "customer": "Bob", "lines": []},
                    {"id": 3, "customer": "Cid", "lines": [{"product": "Ink", "amount": 4}]}])",
                          "Orders")) {
        Globals().components().add(&orders);
    }
    ~FileTableReport() override { Globals().components().remove(&orders); }

    TvlFileTable orders;
};

TEST_F(FileTableReport, DetailBandsWalkTheNestedRecordsOfEachMaster) {
    band(btMasterData, 40, 20, "OrderData", "Orders");
    memo("[Orders.\"id\"] [Orders.\"customer\"]", 20, 42);
    band(btDetailData, 80, 20, "LineData", "Orders.lines");
    memo("-[Orders.lines.\"product\"]", 40, 82);
    band(btDetailFooter, 120, 20, "LineFooter");
    memo("=[SUM([Orders.lines.\"amount\"], LineData)]", 40, 122);
    ASSERT_TRUE(build());
    // Bob has no lines, so his order is not printed.
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"1 Ann", "-Pen", "-Pad", "=4", "3 Cid", "-Ink", "=4"}));
}

// The same detail under a name of its own, as the command line's
// --data Lines=FILE:orders.lines gives it.
TEST_F(FileTableReport, ADetailTableWalksUnderANameOfItsOwn) {
    TvlFileTable* nested = orders.findDetail("lines");
    ASSERT_NE(nested, nullptr);
    TvlFileTable lines("Lines", &form, nested->file(), &nested->data(), nested->master());
    band(btMasterData, 40, 20, "OrderData", "Orders");
    memo("[Orders.\"customer\"]", 20, 42);
    band(btDetailData, 80, 20, "LineData", "Lines");
    memo("-[Lines.\"product\"]", 40, 82);
    ASSERT_TRUE(build());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Ann", "-Pen", "-Pad", "Cid", "-Ink"}));
}

TEST_F(FileTableReport, AFieldTheTableLacksIsTheEnginesUnknownFieldError) {
    band(btMasterData, 40, 20, "OrderData", "Orders");
    memo("[Orders.\"nmae\"]", 20, 42);
    EXPECT_FALSE(build());
    EXPECT_NE(report.LastBuildError().find("nmae"), std::string::npos) << report.LastBuildError();
}

} // namespace
} // namespace vltest
