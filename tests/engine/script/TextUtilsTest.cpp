/*
 * Checks text helpers of the script engine: the font style code conversion, quote removal,
 * semicolon splitting, XML escaping, hex dumps and string to number conversion. Comparison and
 * length helpers work on code-page bytes by default and on whole UTF-8 characters once a
 * ScopedTextEncoding switches the engine to UTF-8.
 */
#include "engine/script/TextUtils.h"

#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"
#include "engine/script/FontStyle.h"

#include <gtest/gtest.h>

using namespace vl;

TEST(FontStyle, ConversionsSwapBoldAndItalic) {
    // In the integer code, 2 means bold and 1 means italic, while 4 and 8 map to underline and
    // strike-out; the loop proves that all 16 codes survive the round trip.
    EXPECT_EQ(IntToFontStyle(2), fsBold);
    EXPECT_EQ(IntToFontStyle(1), fsItalic);
    EXPECT_EQ(IntToFontStyle(4 | 8), fsUnderline | fsStrikeOut);
    for (int code = 0; code < 16; ++code)
        EXPECT_EQ(FontStyleToInt(IntToFontStyle(code)), code);
}

TEST(TextUtils, RemoveQuotes) {
    EXPECT_EQ(RemoveQuotes("\"Field name\""), "Field name");
    EXPECT_EQ(RemoveQuotes("\"\""), "\"\""); // two characters stay
    // Quotes are removed only when the text is longer than two characters and starts and ends with
    // a quote.
    EXPECT_EQ(RemoveQuotes("\"a\""), "a");
    EXPECT_EQ(RemoveQuotes("\"open"), "\"open");
    EXPECT_EQ(RemoveQuotes("plain"), "plain");
}

TEST(TextUtils, SplitBySemicolon) {
    StringList parts = {"stale"};
    // The output list is cleared first, so "stale" disappears.
    SplitBySemicolon("a;;b", parts);
    EXPECT_EQ(parts, (StringList{"a", "", "b"}));
    // An empty piece after a final separator is dropped, yet ";" on its own still gives one empty
    // piece.
    SplitBySemicolon("a;", parts);
    EXPECT_EQ(parts, (StringList{"a"}));
    SplitBySemicolon("", parts);
    EXPECT_TRUE(parts.empty());
    SplitBySemicolon(";", parts);
    EXPECT_EQ(parts, (StringList{""}));
}

TEST(TextUtils, EscapeXml) {
    // Only <, >, ", CR and LF become numeric references, and & is left as it is.
    EXPECT_EQ(EscapeXml("a<b&c"), "a&#60;b&c");
    EXPECT_EQ(EscapeXml("\"x\">\r\n"), "&#34;x&#34;&#62;&#13;&#10;");
}

TEST(TextUtils, HexAndShift) {
    MemoryStream s(std::vector<std::uint8_t>{0x00, 0xAB, 0x7F});
    s.seek(2); // from the start, whatever the position
    EXPECT_EQ(StreamToHex(s), "00AB7F");
    // Each character is lowered by 10, so 'K' becomes 'A'.
    EXPECT_EQ(ShiftCharsDown("KLM"), "ABC");
}

TEST(TextUtils, StrToFloatAnyTakesEitherSeparator) {
    // Either comma or dot is accepted as the decimal separator, surrounding spaces are ignored,
    // and exponents are allowed; empty text, text that is no number, two separators and "inf" are
    // refused.
    EXPECT_DOUBLE_EQ(StrToFloatAny("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatAny(" 2.25 "), 2.25);
    EXPECT_DOUBLE_EQ(StrToFloatAny("-3"), -3.0);
    EXPECT_DOUBLE_EQ(StrToFloatAny("1e3"), 1000.0);
    EXPECT_THROW(StrToFloatAny(""), ConversionError);
    EXPECT_THROW(StrToFloatAny("abc"), ConversionError);
    EXPECT_THROW(StrToFloatAny("1.2.3"), ConversionError);
    EXPECT_THROW(StrToFloatAny("inf"), ConversionError);
}

TEST(TextUtils, CaseInsensitiveComparison) {
    EXPECT_TRUE(SameText("Apple", "aPPLE"));
    EXPECT_TRUE(SameText("\xE9t\xE9", "\xC9T\xC9")); // été in Windows-1252
    EXPECT_FALSE(SameText("a", "ab"));
    EXPECT_LT(CompareText("a", "ab"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
}

TEST(TextUtils, Utf8TextIsComparedAndCutByCharacter) {
    const ScopedTextEncoding utf8(TextEncoding::Utf8);
    // With the UTF-8 engine, case folding covers Greek and accented letters, and the last test
    // shows that a Latin "n" among Cyrillic letters does not match.
    EXPECT_TRUE(SameText("Ελένη", "ΕΛΈΝΗ"));
    EXPECT_TRUE(SameText("été", "ÉTÉ"));
    EXPECT_FALSE(SameText("Иван", "Иваn"));
    // texts of different sizes: a character and its other case may differ
    // in size ("ſ" upper-cases to "S"), ASCII ones never do
    EXPECT_TRUE(SameText("ſ", "S"));
    EXPECT_FALSE(SameText("Name", "Names"));
    EXPECT_FALSE(SameText("Name", "Phone"));
    EXPECT_FALSE(SameText("", "a"));
    // IsAscii is checked on a run of exactly 16 bytes and with the non-ASCII byte at either end of
    // a longer text.
    EXPECT_TRUE(text::IsAscii("sixteen ascii ch"));
    EXPECT_FALSE(text::IsAscii("sixteen ascii chä"));
    EXPECT_FALSE(text::IsAscii("ä sixteen ascii ch"));
    // Upper-cased, then by code: "_" after the letters, as in the code page.
    EXPECT_GT(CompareText("_", "z"), 0);
    EXPECT_LT(CompareText("zoe", "Zoë"), 0);
    EXPECT_LT(CompareText("Alpha", "Ωmega"), 0);
    // A text that is the start of a longer one sorts first.
    EXPECT_LT(CompareText("王", "王小"), 0);

    EXPECT_EQ(text::Length("王小明"), 3);
    // Length counts code points: an emoji is one, a combining accent is one more, and bytes that
    // are not valid UTF-8 count one each.
    EXPECT_EQ(text::Length("😀a"), 2);
    EXPECT_EQ(text::Length("e\xCC\x81"), 2) << "a combining accent is a character of its own";
    EXPECT_EQ(text::Length("\xE9t\xE9"), 3) << "bytes that are no UTF-8 count one each";
    // Copy takes a 1-based start and a count in characters; a count past the end is cut back, and
    // a start past the end gives an empty text.
    EXPECT_EQ(text::Copy("王小明", 3, 5), "明");
    EXPECT_EQ(text::Copy("😀ab", 1, 1), "😀");
    EXPECT_EQ(text::Copy("abc", 4, 1), "");
    // Position returns the 1-based character index, not a byte offset.
    EXPECT_EQ(text::Position("明", "王小明"), 3);
    // IsLetterAt and CharSize take a 0-based byte offset; Ω starts at byte 1 and takes 2 bytes.
    EXPECT_TRUE(text::IsLetterAt("1Ω", 1));
    EXPECT_FALSE(text::IsLetterAt("1Ω", 0));
    EXPECT_EQ(text::CharSize("Ω", 0), 2u);
}
