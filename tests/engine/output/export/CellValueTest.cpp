/*
 * Checks how CellValueOf turns a shown text and its display format into a spreadsheet cell: a
 * number, a date or time, plain text, or empty. The fixture's cell helper packs category, type,
 * decimals and separator into a display format word and always passes an en_US locale, so month
 * names and am/pm are read the English way. A number or date counts only when its format gives
 * back the very text. The cell then carries the value and a spreadsheet number format, and keeps
 * the shown text. InvariantNumberText is checked for the shortest exact writing of a double.
 */
#include "engine/output/export/CellValue.h"

#include "engine/model/DisplayFormat.h"
#include "engine/script/LocaleService.h"

#include <gtest/gtest.h>

namespace {

using namespace vl;

class CellValueTest : public ::testing::Test {
protected:
    // Decimals 2 and separator '.' are defaults; the date and time cases pass 0 decimals together
    // with their pattern.
    CellValue cell(std::string_view text, int category, int type, int decimals = 2,
                   char separator = '.', std::string_view pattern = {}) {
        return CellValueOf(text, TvlDisplayFormat::Word(category, type, decimals, separator),
                           pattern, locale);
    }
    // Every test reads with this one locale; another would change how named months and am/pm are
    // matched.
    LocaleService locale{QStringLiteral("en_US")};
};

// A text is a number only when formatting that number again gives the
// very text: separators, currency words and signs must all fit.
TEST_F(CellValueTest, NumbersComeBackWithTheirFormat) {
    struct Case {
        std::string_view text;
        int type;
        char separator;
        std::string_view pattern;
        double number;
        std::string_view format;
    };
    // Each case gives the shown text, format type, decimal separator, custom pattern or none, then
    // the expected number and spreadsheet format. With type 1 and separator ',' the text 1234,50
    // reads as 1234.5 with format 0.00; words quoted in a pattern come back in double quotes.
    const Case cases[] = {
        {"1234.5", 0, '.', "", 1234.5, "0.0"},
        {"1234,50", 1, ',', "", 1234.5, "0.00"},
        {"1,234.5", 2, '.', "", 1234.5, "#,##0.0"},
        {"-1,234.50", 3, '.', "", -1234.5, "#,##0.00"},
        {"€ 12.50", 4, '.', "€ #,##0.00", 12.5, "\"€ \"#,##0.00"},
        {"12.50 kg", 4, '.', "0.00' kg'", 12.5, "0.00\" kg\""},
        {"0.00", 3, '.', "", 0, "#,##0.00"},
    };
    for (const Case& c : cases) {
        const CellValue value = cell(c.text, fcNumber, c.type, 2, c.separator, c.pattern);
        ASSERT_EQ(value.kind, CellValue::Kind::Number) << c.text;
        EXPECT_DOUBLE_EQ(value.number, c.number) << c.text;
        EXPECT_EQ(value.numberFormat, c.format) << c.text;
        // The shown text is kept unchanged beside the number.
        EXPECT_EQ(value.text, c.text);
    }
}

TEST_F(CellValueTest, TextsThatTheFormatDidNotMakeStayText) {
    EXPECT_EQ(cell("Total: 12.50", fcNumber, 3).kind, CellValue::Kind::Text);
    EXPECT_EQ(cell("n/a", fcNumber, 3).kind, CellValue::Kind::Text);
    EXPECT_EQ(cell("12.5", fcNumber, 3).kind, CellValue::Kind::Text); // 3 shows two decimals
    EXPECT_EQ(cell("12.50", 0, 0).kind, CellValue::Kind::Text);       // category Text
    // An empty text gives Empty, not Text, even under a number format.
    EXPECT_EQ(cell("", fcNumber, 3).kind, CellValue::Kind::Empty);
    // A day the month does not have is not rolled into the next month; the text stays text.
    EXPECT_EQ(cell("31.02.2026", fcDate, 4, 0, '.', "dd.mm.yyyy").kind, CellValue::Kind::Text);
}

TEST_F(CellValueTest, DatesAndTimesAreDaysSinceTheSpreadsheetEpoch) {
    const CellValue date = cell("11.12.2026", fcDate, 4, 0, '.', "dd.mm.yyyy");
    ASSERT_EQ(date.kind, CellValue::Kind::DateTime);
    EXPECT_DOUBLE_EQ(date.number, 46367); // 2026-12-11
    // Separators between the date parts are quoted one by one.
    EXPECT_EQ(date.numberFormat, "dd\".\"mm\".\"yyyy");

    const CellValue named = cell("December 11, 2026", fcDate, 4, 0, '.', "mmmm d, yyyy");
    ASSERT_EQ(named.kind, CellValue::Kind::DateTime);
    EXPECT_DOUBLE_EQ(named.number, 46367);
    // The space, the comma and the next space are each quoted on their own.
    EXPECT_EQ(named.numberFormat, "mmmm\" \"d\",\"\" \"yyyy");

    const CellValue time = cell("14:30", fcTime, 4, 0, '.', "hh:nn");
    ASSERT_EQ(time.kind, CellValue::Kind::DateTime);
    // 14:30 is 14.5 hours, so 14.5 / 24 of a day; a bare time has no day part. The pattern's nn
    // becomes mm in the format.
    EXPECT_NEAR(time.number, 14.5 / 24, 1e-9);
    EXPECT_EQ(time.numberFormat, "hh\":\"mm");

    const CellValue stamp = cell("12/11/2026 2:05 pm", fcDate, 4, 0, '.', "mm/dd/yyyy h:nn am/pm");
    ASSERT_EQ(stamp.kind, CellValue::Kind::DateTime);
    // 2:05 pm is 14*60+5 = 845 minutes, added to the day count as 845/1440 of a day.
    EXPECT_NEAR(stamp.number, 46367 + (14 * 60 + 5) / 1440.0, 1e-9);
}

TEST_F(CellValueTest, InvariantNumbersAreShortAndExact) {
    EXPECT_EQ(InvariantNumberText(1234.5), "1234.5");
    EXPECT_EQ(InvariantNumberText(-0.25), "-0.25");
    // The shortest text that reads back as the same double, so the sum's rounding error shows in
    // full.
    EXPECT_EQ(InvariantNumberText(0.1 + 0.2), "0.30000000000000004");
    // Large values are written out digit by digit, without an exponent.
    EXPECT_EQ(InvariantNumberText(1e20), "100000000000000000000");
    // Negative zero loses its sign.
    EXPECT_EQ(InvariantNumberText(-0.0), "0");
    EXPECT_EQ(InvariantNumberText(147), "147");
}

} // namespace
