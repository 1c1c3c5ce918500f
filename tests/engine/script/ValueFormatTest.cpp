/*
 * Checks date, time, number and edit-mask formatting and parsing against two fixed locales, en_US
 * and de_DE, provided by vltest's LocaleService. Dates are day numbers with the time of day as the
 * fraction, so 45356 is 2024-03-05 and 45366, ten days later, is 2024-03-15. Each formatter takes
 * a picture string and a locale, and the locale supplies separators, names and the short and long
 * formats that some picture letters stand for.
 */
#include "engine/script/ValueFormat.h"

#include "engine/script/Errors.h"
#include "tests/support/ThreadLocale.h"

#include <gtest/gtest.h>

using namespace vl;
using namespace vltest;

namespace {

class ValueFormatTest : public ::testing::Test {
protected:
    LocaleService us{"en_US"};
    LocaleService de{"de_DE"};
    // 2024-03-05 14:07:09.045, a Tuesday
    const double moment = 45356 + (14 * 3600 + 7 * 60 + 9.045) / 86400.0;
};

} // namespace

TEST_F(ValueFormatTest, LocaleInPictureLetters) {
    EXPECT_EQ(us.shortDateFormat(), "m/d/yy");
    EXPECT_EQ(us.shortTimeFormat(), "h:nn ampm");
    EXPECT_EQ(us.longTimeFormat(), "h:nn:ss ampm");
    EXPECT_EQ(us.dateSeparator(), '/');
    EXPECT_EQ(de.shortDateFormat(), "dd.mm.yy");
    EXPECT_EQ(de.decimalSeparator(), ',');
    EXPECT_EQ(de.thousandSeparator(), '.');
    EXPECT_EQ(us.dayName(1, true), "Sunday");
    EXPECT_EQ(us.dayName(7, false), "Sat");
    EXPECT_EQ(de.monthName(3, true), "März");
    EXPECT_EQ(us.monthName(13, true), "");
    // Qt letters map to picture letters: MMMM becomes mmmm, mm (minutes) becomes nn, AP becomes
    // ampm, single quotes become double quotes, and the time zone letter t is dropped.
    EXPECT_EQ(QtFormatToPicture("dddd, 'de' d. MMMM yyyy HH:mm:ss.zzz AP t"),
              "dddd, \"de\" d. mmmm yyyy hh:nn:ss.zzz ampm");
    // Upper-casing may lengthen a text: ß becomes SS.
    EXPECT_EQ(us.upperCase("straße é"), "STRASSE É");
}

TEST_F(ValueFormatTest, DateTimePictures) {
    EXPECT_EQ(FormatDateTime("d dd ddd dddd", moment, us), "5 05 Tue Tuesday");
    EXPECT_EQ(FormatDateTime("m mm mmm mmmm yy yyyy", moment, us), "3 03 Mar March 24 2024");
    // z gives milliseconds without padding (45) and zzz pads them to three digits.
    EXPECT_EQ(FormatDateTime("h hh n nn s ss z zzz", moment, us), "14 14 7 07 9 09 45 045");
    // An m that follows h is read as minutes, so "h:mm" shows 2:07, and am/pm switches to a
    // 12-hour clock.
    EXPECT_EQ(FormatDateTime("h:mm am/pm", moment, us), "2:07 pm");
    EXPECT_EQ(FormatDateTime("hh:nn AM/PM a/p ampm", moment, us), "02:07 PM p PM");
    EXPECT_EQ(FormatDateTime("\"Day\" d 'of' mmmm", moment, us), "Day 5 of March");
    // "/" in a picture stands for the locale's date separator, which is a dot for de_DE.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", moment, de), "05.03.2024");
    EXPECT_EQ(FormatDateTime("ddddd t", moment, us), "3/5/24 2:07 PM");
    // An empty picture gives the short date plus the long time, or only the date when the time
    // fraction is 0.
    EXPECT_EQ(FormatDateTime("", moment, us), "3/5/24 2:07:09 PM");
    EXPECT_EQ(FormatDateTime("", 45356, us), "3/5/24");
    // Midnight shows as 12 on the 12-hour clock.
    EXPECT_EQ(FormatDateTime("h am/pm", 45356, us), "12 am");
    // The whole-day part -1 picks 1899-12-29, one day before day 0.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", -1.5, us), "1899-12-29");
    // Values too large for a calendar date, and NaN, throw instead of showing nonsense.
    EXPECT_THROW(FormatDateTime("yyyy", 1e300, us), ConversionError);
    EXPECT_THROW(FormatDateTime("yyyy", std::nan(""), us), ConversionError);
}

TEST_F(ValueFormatTest, NumberFormats) {
    EXPECT_EQ(FormatFloat("0.00", 3.14159, us), "3.14");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, us), "1,234,567.89");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, de), "1.234.567,89");
    // # shows no digit where the value has none, so 0.5 loses its leading zero and 0 with "#"
    // becomes empty.
    EXPECT_EQ(FormatFloat("#.##", 0.5, us), ".5");
    EXPECT_EQ(FormatFloat("0.##", 1, us), "1");
    EXPECT_EQ(FormatFloat("0.0#", 1.256, us), "1.26");
    EXPECT_EQ(FormatFloat("#", 0, us), "");
    EXPECT_EQ(FormatFloat("000", 7, us), "007");
    // Literal characters between digit places are copied into the result, so 123456 splits as
    // 123-456.
    EXPECT_EQ(FormatFloat("000-000", 123456, us), "123-456");
    EXPECT_EQ(FormatFloat("0", 2.5, us), "3"); // halves away from zero
    // 1.005 rounds up to 1.01 even though its binary value lies slightly below.
    EXPECT_EQ(FormatFloat("0.00", 1.005, us), "1.01");
    EXPECT_EQ(FormatFloat("0", -2.5, us), "-3");
    EXPECT_EQ(FormatFloat("0", -0.4, us), "0");
    // Sections give the positive, negative and zero forms; the negative section shows the value
    // without its minus sign.
    EXPECT_EQ(FormatFloat("0.00;(0.00)", -3.14159, us), "(3.14)");
    EXPECT_EQ(FormatFloat("0.00;(0.00);\"nil\"", 0, us), "nil");
    // -0.01 rounds to zero under "0.0", so the zero section is chosen.
    EXPECT_EQ(FormatFloat("0.0;-0.0;zero", -0.01, us), "zero");
    // An empty negative section falls back to the positive picture with a minus sign.
    EXPECT_EQ(FormatFloat("0.00;;zero", -1, us), "-1.00");
    EXPECT_EQ(FormatFloat("\"$\"#,##0.00", 1234.5, us), "$1,234.50");
    // E+ always shows the exponent's sign and E- only a minus; two integer places in "00.0E+0"
    // give 12.3 with exponent 3.
    EXPECT_EQ(FormatFloat("0.00E+00", 12345, us), "1.23E+04");
    EXPECT_EQ(FormatFloat("0.0E-0", 0.000123, us), "1.2E-4");
    EXPECT_EQ(FormatFloat("00.0E+0", 12345, us), "12.3E+3");
    // Rounding 9.99 to 9.99...→10.0 carries into the exponent, giving 1.0E+1.
    EXPECT_EQ(FormatFloat("0.0E+0", 9.99, us), "1.0E+1");
    EXPECT_EQ(FormatFloat("", 0.5, us), "0.5");
    // An empty picture uses a general form, and 1e20 is too large for plain digits, so it shows in
    // exponent form even under "0".
    EXPECT_EQ(FormatFloat("0", 1e20, us), "1E20");
}

TEST_F(ValueFormatTest, EditMasks) {
    // A mask has three fields: the picture, a flag for whether the value includes the literals (0
    // means it holds the digits only), and the character that fills empty places.
    EXPECT_EQ(FormatMaskText("(000) 000-0000;0; ", "5551234567", us), "(555) 123-4567");
    EXPECT_EQ(FormatMaskText("(000) 000-0000;0;_", "55512", us), "(555) 12_-____");
    EXPECT_EQ(FormatMaskText(">LL<ll;0; ", "aBcD", us), "ABcd");
    EXPECT_EQ(FormatMaskText("\\A-00;0; ", "12", us), "A-12");
    // As in date pictures, "/" becomes the locale's date separator.
    EXPECT_EQ(FormatMaskText("00/00;0; ", "1231", de), "12.31");
    // With "!", a short value is padded with blanks at the start, so 7 becomes "  7".
    EXPECT_EQ(FormatMaskText("!999;0; ", "7", us), "  7");
    EXPECT_EQ(FormatMaskText("00-00;1;_", "12-34", us), "12-34");
    // In this mask "_" gives a space, while * fills only places that the value leaves empty.
    EXPECT_EQ(FormatMaskText("00_00;0;*", "1234", us), "12 34");
    EXPECT_EQ(FormatMaskText("", "abc", us), "");
}

TEST_F(ValueFormatTest, ParsingDatesAndTimes) {
    EXPECT_EQ(StrToDate("3/15/2024", us), 45366);
    EXPECT_EQ(StrToDate("15.03.2024", de), 45366);
    // Month names and the ISO year-month-day form are accepted as well as the locale's order.
    EXPECT_EQ(StrToDate("March 15, 2024", us), 45366);
    EXPECT_EQ(StrToDate("2024-03-15", de), 45366);
    // An impossible day and extra parts are refused.
    EXPECT_THROW(StrToDate("2/30/2024", us), ConversionError);
    EXPECT_THROW(StrToDate("3/15/2024/1", us), ConversionError);
    EXPECT_THROW(StrToDate("", us), ConversionError);
    EXPECT_DOUBLE_EQ(StrToTime("18:00", us), 0.75);
    EXPECT_DOUBLE_EQ(StrToTime("6:00 pm", us), 0.75);
    EXPECT_DOUBLE_EQ(StrToTime("12:00:00 AM", us), 0);
    // Milliseconds after the seconds become a fraction of the day: 1.5 seconds is 1.5/86400.
    EXPECT_DOUBLE_EQ(StrToTime("0:00:01.500", us), 1.5 / 86400);
    EXPECT_THROW(StrToTime("25:00", us), ConversionError);
    EXPECT_THROW(StrToTime("1:", us), ConversionError);
    EXPECT_DOUBLE_EQ(StrToDateTime("3/15/2024 6:00 PM", us), 45366.75);
    // A time without a date gives day 0 plus the time fraction.
    EXPECT_DOUBLE_EQ(StrToDateTime("12:00", us), 0.5);
}
