/*
 * Checks ValueLine, which prints a value as its kind, a tab, and its text, including number
 * formats, date fractions and the escaping of strings under each text encoding.
 */
#include "tools/vellum/ValueText.h"

#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"

#include <gtest/gtest.h>

using vellum_cli::ValueLine;
using vl::Variant;

TEST(ValueTextTest, KindsAndTexts) {
    // A null value keeps the tab, with nothing after it.
    EXPECT_EQ(ValueLine(Variant()), "null\t");
    EXPECT_EQ(ValueLine(Variant(false)), "bool\tfalse");
    EXPECT_EQ(ValueLine(Variant(-7)), "int\t-7");
    EXPECT_EQ(ValueLine(Variant(14.0)), "double\t14");
    // Doubles print with enough digits to read back exactly, in exponent form when large, and
    // without a fraction when whole.
    EXPECT_EQ(ValueLine(Variant(0.1 + 0.2)), "double\t0.30000000000000004");
    EXPECT_EQ(ValueLine(Variant(1e300)), "double\t1e+300");
    // The fraction of the day is the time: 0.75 × 24 h gives 18:00; milliseconds appear only when
    // present, as with 1.5 seconds.
    EXPECT_EQ(ValueLine(Variant::dateTime(45366.75)), "date\t2024-03-15 18:00:00");
    EXPECT_EQ(ValueLine(Variant::dateTime(45366 + 1.5 / 86400)), "date\t2024-03-15 00:00:01.500");
    EXPECT_THROW(ValueLine(Variant::dateTime(1e300)), vl::ConversionError);
}

TEST(ValueTextTest, StringsAreEscapedUtf8) {
    // Backslashes are doubled; tab, carriage return and line feed take letter escapes, and other
    // control bytes become \x with two uppercase hex digits.
    EXPECT_EQ(ValueLine(Variant("a\\b\r\n\t\x01\x7f")), "str\ta\\\\b\\r\\n\\t\\x01\\x7F");
    const vl::ScopedTextEncoding codePage(vl::TextEncoding::CodePage);
    EXPECT_EQ(ValueLine(Variant("\xE9\x80\x81")), "str\t\xC3\xA9\xE2\x82\xAC\\x81");
}

TEST(ValueTextTest, Utf8StringsStayWholeAndBrokenBytesAreEscaped) {
    const vl::ScopedTextEncoding utf8(vl::TextEncoding::Utf8);
    EXPECT_EQ(ValueLine(Variant("Ελένη 王小明 😀")), "str\tΕλένη 王小明 😀");
    // The literal is split so that "b" is not read as part of the preceding hex escape.
    EXPECT_EQ(ValueLine(Variant("a\xE9"
                                "b\xC2\x85")),
              "str\ta\\xE9b\\xC2\\x85");
}
