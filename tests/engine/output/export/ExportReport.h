#pragma once

#include "tests/support/ReportFixture.h"

namespace vltest {

// A small list to export: a page header with the report's title and the
// column names, one data band per row with a name, an amount shown with
// a number format and a date, and a page footer with the page number.
class ExportReport : public ReportFixture {
protected:
    static constexpr std::uint16_t kOnFirstAndLastPage = 0x30;

    void makeList(std::vector<RowSource::Row> rows) {
        addSource("People", std::move(rows));
        band(btPageHeader, 0, 60, "Header").Flags = kOnFirstAndLastPage;
        memo("People and amounts", 0, 0, 300);
        memo("Name", 0, 30);
        memo("Amount", 200, 30);
        memo("Since", 320, 30);
        band(btMasterData, 80, 20, "Rows", "People");
        // word wrap ends the text with the engine's paragraph mark
        memo("[Name]", 0, 80, 190).Flags = TvlMemoView::mfWordWrap;
        memo("[Amount #N#,##0.00]", 200, 80).Flags = TvlMemoView::mfWordWrap;
        memo("[Since #Ddd.mm.yyyy]", 320, 80);
        band(btPageFooter, 900, 20, "Footer").Flags = kOnFirstAndLastPage;
        memo("Page [Page#]", 0, 900);
    }
    static std::vector<RowSource::Row> people(int count) {
        std::vector<RowSource::Row> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({{"Name", Variant("Person " + std::to_string(i))},
                            {"Amount", Variant(1000.25 * i)},
                            {"Since", Variant::dateTime(46000 + i)}});
        return rows;
    }
};

} // namespace vltest
