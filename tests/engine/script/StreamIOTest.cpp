/*
 * Checks the binary text and number formats that the script engine reads from and writes to a
 * MemoryStream. It covers the length-prefixed string, the string list and the PStr forms, the
 * legacy zero-terminated forms and the little-endian primitives. Each round trip writes, seeks
 * back to 0 and reads again, because reads start at the stream's current position. The last tests
 * switch the engine between UTF-8 and the code page with ScopedTextEncoding, and the stream
 * between code-page and UTF-8 storage with setStoredText, and check how text converts or is
 * refused between the two.
 */
#include "engine/script/StreamIO.h"

#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

// Turns a literal list of ints into stream bytes, so that expected bytes and characters such as
// 'a' can be mixed; each value is cut to its low eight bits.
std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
    std::vector<std::uint8_t> out;
    for (int b : list)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// Wraps the given bytes in a MemoryStream that the tests read from the start without seeking.
MemoryStream streamOf(std::initializer_list<int> list) {
    return MemoryStream(bytes(list));
}

} // namespace

TEST(StreamIO, StringIsLengthTextAndZero) {
    MemoryStream s;
    WriteString(s, "abc");
    // The layout is a two-byte little-endian length (3, 0), then the text, then a terminating 0,
    // so "abc" takes 6 bytes.
    EXPECT_EQ(s.data(), bytes({3, 0, 'a', 'b', 'c', 0}));
    s.seek(0);
    EXPECT_EQ(ReadString(s), "abc");
    EXPECT_EQ(s.remaining(), 0);
}

TEST(StreamIO, StringListEncodings) {
    MemoryStream s;
    WriteStrings(s, {"a", "bc"});
    // The layout is a two-byte count (2, 0), then each line as a two-byte length and its text,
    // with 13 between lines and 0 after the last: "a" is 1,0,'a', then 13, then "bc" is
    // 2,0,'b','c', then 0.
    EXPECT_EQ(s.data(), bytes({2, 0, 1, 0, 'a', 13, 2, 0, 'b', 'c', 0}));
    s.seek(0);
    EXPECT_EQ(ReadStrings(s), (StringList{"a", "bc"}));

    MemoryStream empty;
    WriteStrings(empty, {});
    // An empty list still writes its count of 0 as two bytes, plus the closing 0.
    EXPECT_EQ(empty.data(), bytes({0, 0, 0}));
    empty.seek(0);
    EXPECT_TRUE(ReadStrings(empty).empty());
    EXPECT_EQ(empty.remaining(), 0);
}

TEST(StreamIO, ListReaderFollowsSeparatorsNotTheCount) {
    // count says 1, but the separator after the first line says more follow
    auto s = streamOf({1, 0, 1, 0, 'x', 13, 1, 0, 'y', 0});
    // The reader stops at the 0 after "y", not after the number of lines the count announced.
    EXPECT_EQ(ReadStrings(s), (StringList{"x", "y"}));
}

TEST(StreamIO, EmptyLinesSurviveRoundTrip) {
    MemoryStream s;
    const StringList lines = {"", "middle", ""};
    WriteStrings(s, lines);
    s.seek(0);
    EXPECT_EQ(ReadStrings(s), lines);
}

TEST(StreamIO, LegacyForms) {
    auto list = streamOf({'a', 13, 13, 'b', 0});
    // In the legacy list form, lines end at 13 and the list ends at 0, so two 13s in a row give an
    // empty middle line.
    EXPECT_EQ(ReadStringsOld(list), (StringList{"a", "", "b"}));
    auto none = streamOf({0});
    EXPECT_TRUE(ReadStringsOld(none).empty());
    auto trailing = streamOf({'a', 13, 0});
    // A 13 directly before the closing 0 does not add an empty last line.
    EXPECT_EQ(ReadStringsOld(trailing), (StringList{"a"}));
    auto text = streamOf({'h', 'i', 0, 'x'});
    EXPECT_EQ(ReadStringOld(text), "hi");
    // Position 3 shows that the reader consumed the terminator and left the following 'x' unread.
    EXPECT_EQ(text.position(), 3);
}

TEST(StreamIO, VersionSelectsTheForm) {
    auto old = streamOf({'o', 'k', 0});
    // Version 22 reads the zero-terminated form and version 23 the length-prefixed form.
    EXPECT_EQ(ReadStringFor(old, 22), "ok");
    auto current = streamOf({2, 0, 'o', 'k', 0});
    EXPECT_EQ(ReadStringFor(current, 23), "ok");
}

TEST(StreamIO, PStrHasNoTerminator) {
    MemoryStream s;
    WritePStr(s, "AB");
    EXPECT_EQ(s.data(), bytes({2, 0, 'A', 'B'}));
    s.seek(0);
    EXPECT_EQ(ReadPStr(s), "AB");
}

TEST(StreamIO, PrimitivesAreLittleEndian) {
    MemoryStream s;
    WriteInteger(s, -2);
    WriteWord(s, 0x1234);
    WriteDouble(s, 1.5);
    // The int -2 is four bytes in two's complement, least significant first, and the word 0x1234
    // follows as 34 12; the eight bytes of the double are checked only by the read back.
    EXPECT_EQ(std::vector<std::uint8_t>(s.data().begin(), s.data().begin() + 6),
              bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12}));
    s.seek(0);
    EXPECT_EQ(ReadInteger(s), -2);
    EXPECT_EQ(ReadWord(s), 0x1234);
    EXPECT_EQ(ReadDouble(s), 1.5);
}

TEST(StreamIO, ReadsPastTheEndThrow) {
    auto shortInt = streamOf({1, 2, 3});
    EXPECT_THROW(ReadInteger(shortInt), StreamReadError);
    // The length says 10 bytes, but only one follows.
    auto shortString = streamOf({10, 0, 'a'});
    EXPECT_THROW(ReadString(shortString), StreamReadError);
    // The second line announces 5 bytes, but only 'b' is there, and no terminator follows.
    auto unterminatedList = streamOf({2, 0, 1, 0, 'a', 13, 5, 0, 'b'});
    EXPECT_THROW(ReadStrings(unterminatedList), StreamReadError);
    auto unterminatedOld = streamOf({'a', 'b'});
    EXPECT_THROW(ReadStringsOld(unterminatedOld), StreamReadError);
    try {
        // Reading from a stream that is already used up still raises StreamReadError with its
        // fixed message.
        ReadByte(unterminatedOld);
        FAIL();
    } catch (const StreamReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
}

TEST(StreamIO, OversizedTextIsRefusedNotTruncatedSilently) {
    MemoryStream s;
    // The length field holds at most 65535, so 70000 characters throw instead of being cut;
    // exactly 65535 is still accepted below.
    EXPECT_THROW(WriteString(s, std::string(70000, 'x')), StreamWriteError);
    WriteString(s, std::string(65535, 'x'));
    s.seek(0);
    EXPECT_EQ(ReadString(s).size(), 65535u);
}

TEST(StreamIO, TextAndLine) {
    MemoryStream s;
    WriteText(s, "a");
    WriteLine(s, "b");
    // WriteText adds nothing to the text, and WriteLine appends CR LF (13, 10).
    EXPECT_EQ(s.data(), bytes({'a', 'b', 13, 10}));
}

// A UTF-8 engine reads and writes the code page's bytes in code-page
// streams, and every one of the 256 bytes comes back as it was.
TEST(StreamIO, CodePageStreamsKeepTheirBytesUnderAUtf8Engine) {
    const ScopedTextEncoding utf8(TextEncoding::Utf8);
    MemoryStream s;
    WriteString(s, "Zoë € “q”");
    // The length 9 counts the stored code-page bytes, one for each of the nine characters, not the
    // longer UTF-8 form of the engine text.
    EXPECT_EQ(s.data(), bytes({9, 0, 'Z', 'o', 0xEB, ' ', 0x80, ' ', 0x93, 'q', 0x94, 0}));
    s.seek(0);
    EXPECT_EQ(ReadString(s), "Zoë € “q”");

    // Byte 0 is left out because it would end the string early.
    std::string every;
    for (int b = 1; b < 256; ++b)
        every.push_back(static_cast<char>(b));
    MemoryStream raw;
    {
        // Inside this block the engine itself uses the code page, so the 255 raw bytes are written
        // unchanged.
        const ScopedTextEncoding codePage(TextEncoding::CodePage);
        WriteStrings(raw, {every, "x"});
        WritePStr(raw, every);
    }
    raw.seek(0);
    const StringList lines = ReadStrings(raw);
    const std::string pstr = ReadPStr(raw);
    // Read under the UTF-8 engine, the code-page bytes come back converted to UTF-8 and so no
    // longer equal the raw bytes.
    EXPECT_NE(lines.at(0), every); // now UTF-8
    MemoryStream again;
    WriteStrings(again, lines);
    WritePStr(again, pstr);
    // Writing the converted text back turns it into exactly the original bytes, so all 255 values
    // survive the round trip.
    EXPECT_EQ(again.data(), raw.data());

    // The legacy list and string forms are converted from the code page in the same way.
    MemoryStream old = streamOf({'a', 0xE9, 13, 0xFC, 0, 0xC4, 0});
    EXPECT_EQ(ReadStringsOld(old), (StringList{"aé", "ü"}));
    EXPECT_EQ(ReadStringOld(old), "Ä");
}

// A character the code page has no byte for is refused with the text
// quoted, never stored as "?"; UTF-8 streams store it as it is.
TEST(StreamIO, TextOutsideTheCodePageNeedsAUtf8Stream) {
    const ScopedTextEncoding utf8(TextEncoding::Utf8);
    MemoryStream s;
    try {
        // The first text fits the code page, the second does not, so the error carries the second
        // text; the message points to version 26, the first version with UTF-8 storage according
        // to StoredTextOfVersion below.
        WriteStrings(s, {"Zoë", "王小明 and Ελένη"});
        ADD_FAILURE() << "stored";
    } catch (const UnstorableTextError& e) {
        EXPECT_EQ(e.text(), "王小明 and Ελένη");
        const std::string message = e.what();
        EXPECT_NE(
            message.find("\"王小明 and Ελένη\" holds characters that Windows-1252 cannot store"),
            std::string::npos)
            << message;
        EXPECT_NE(message.find("version 26"), std::string::npos);
    }
    EXPECT_FALSE(FitsCodePage("😀"));
    EXPECT_TRUE(FitsCodePage("Zoë €"));

    MemoryStream wide;
    wide.setStoredText(StoredText::Utf8);
    WriteString(wide, "王");
    // In a UTF-8 stream the length counts UTF-8 bytes, so one character gives a length of 3.
    EXPECT_EQ(wide.data(), bytes({3, 0, 0xE7, 0x8E, 0x8B, 0}));
    wide.seek(0);
    EXPECT_EQ(ReadString(wide), "王");
}

// A code-page engine converts its bytes into UTF-8 streams, and refuses
// to read a stored character it cannot hold rather than showing "?".
TEST(StreamIO, CodePageEngineAndUtf8Streams) {
    const ScopedTextEncoding codePage(TextEncoding::CodePage);
    MemoryStream wide;
    wide.setStoredText(StoredText::Utf8);
    WriteString(wide, "Zo\xEB");
    // Under the code-page engine, the byte \xEB is stored as its two-byte UTF-8 form, which makes
    // the length 4.
    EXPECT_EQ(wide.data(), bytes({4, 0, 'Z', 'o', 0xC3, 0xAB, 0}));
    wide.seek(0);
    EXPECT_EQ(ReadString(wide), "Zo\xEB");

    MemoryStream cjk = streamOf({3, 0, 0xE7, 0x8E, 0x8B, 0});
    cjk.setStoredText(StoredText::Utf8);
    // This character has no code-page byte, so reading it into a code-page engine throws.
    EXPECT_THROW(ReadString(cjk), VlError);
    EXPECT_EQ(StoredTextOfVersion(25), StoredText::CodePage);
    EXPECT_EQ(StoredTextOfVersion(26), StoredText::Utf8);
}
