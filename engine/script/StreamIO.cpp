/*
 * Reads and writes the fixed-size little-endian values and the several text forms of engine
 * streams, converting each text between the stream's stored encoding and the engine's text
 * encoding. Writers pass text through storedView, which hands back the input untouched when no
 * conversion is needed and otherwise converts it into a holder string the caller owns. Readers
 * pass raw bytes through EngineForm in the other direction. Each conversion reads the stream's
 * storedText at the moment of the call, so a reader or writer must set it before the first text. A
 * version number chooses between the length-prefixed forms and the zero-terminated old forms.
 */
#include "engine/script/StreamIO.h"

#include "engine/script/CodePage.h"
#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"

#include <bit>
#include <cstring>

namespace vl {

namespace {

// readRaw and writeRaw copy a value's memory as it lies, so the stored byte order is the host's;
// this assert stops a build in which every number would come out reversed.
static_assert(std::endian::native == std::endian::little, "streams are little-endian");

// readBuffer throws instead of returning short, so a value is never returned half filled.
template <typename T> T readRaw(Stream& s) {
    T value;
    s.readBuffer(&value, sizeof value);
    return value;
}

template <typename T> void writeRaw(Stream& s, T value) {
    s.write(&value, sizeof value);
}

// Lengths occupy one unsigned word, and the check runs on the stored form, which can be longer
// than the engine text: 40000 code-page characters that each take two UTF-8 bytes become 80000
// stored bytes and are refused.
std::uint16_t checkedLength(std::string_view text) {
    if (text.size() > 0xFFFF)
        throw StreamWriteError("Text of " + std::to_string(text.size()) +
                               " bytes is too long to store (at most 65535)");
    return static_cast<std::uint16_t>(text.size());
}

// A length of zero gives an empty string and reads nothing.
std::string readBytes(Stream& s, std::size_t n) {
    std::string text(n, '\0');
    s.readBuffer(text.data(), n);
    return text;
}

std::string readChars(Stream& s, std::size_t n) {
    return EngineForm(s, readBytes(s, n));
}

bool engineIsUtf8() {
    return EngineTextEncoding() == TextEncoding::Utf8;
}

// A short excerpt around the first character the code page cannot store,
// for the message: the whole text when it is short.
std::string excerpt(std::string_view text) {
    // Texts at or under 40 characters, as text::Length counts them, are quoted whole; longer ones
    // are cut to 40 from position 1 and marked with "...".
    constexpr int kMostChars = 40;
    if (text::Length(text) <= kMostChars) return std::string(text);
    return text::Copy(text, 1, kMostChars) + "...";
}

// The message names the current code page and the version that could store the text, and the
// exception also carries the whole text for whoever catches it.
[[noreturn]] void throwUnstorable(std::string_view text) {
    const std::string quoted = "\"" + excerpt(text) + "\"";
    throw UnstorableTextError(quoted + " holds characters that Windows-" +
                                  std::to_string(CurrentCodePage().number()) +
                                  " cannot store; version " + std::to_string(kUtf8TemplateVersion) +
                                  " stores them as UTF-8",
                              std::string(text));
}

// Whether a text reads or writes the same in the stream and in the engine:
// when both keep one encoding, and for ASCII always.
bool sameInBoth(const Stream& s, std::string_view text) {
    // For example a code-page stream and a UTF-8 engine give true for "abc", since it is ASCII,
    // but false for "é", which must be converted.
    return (s.storedText() == StoredText::Utf8) == engineIsUtf8() || text::IsAscii(text);
}

// The text as the stream stores it, without a copy when it needs no
// conversion (the common case); otherwise the converted bytes, in holder.
std::string_view storedView(const Stream& s, std::string_view text, std::string& holder) {
    // The returned view may point into holder, so holder must outlive every use of it; the callers
    // declare it just before writing.
    if (sameInBoth(s, text)) return text;
    if (s.storedText() == StoredText::Utf8) {
        holder = CurrentCodePage().toUtf8(text);
    } else if (!CodePageBytesOf(text, holder)) {
        throwUnstorable(text);
    }
    return holder;
}

} // namespace

// Versions 26 and up store UTF-8; 25 and below, including the old string forms, store the code
// page.
StoredText StoredTextOfVersion(int version) {
    return version >= kUtf8TemplateVersion ? StoredText::Utf8 : StoredText::CodePage;
}

std::string StoredForm(const Stream& s, std::string_view text) {
    std::string holder;
    // Copied because the view may point into holder, which dies on return.
    return std::string(storedView(s, text, holder));
}

bool FitsCodePage(std::string_view text) {
    std::string stored;
    // The converted bytes are discarded; only whether every character had a byte matters.
    return CodePageBytesOf(text, stored);
}

// Taking stored by value lets the no-conversion case hand the same string back without a copy.
// Turning code-page bytes into UTF-8 is not checked here, while UTF-8 into a code-page engine can
// fail and throws.
std::string EngineForm(const Stream& s, std::string stored) {
    if (sameInBoth(s, stored)) return stored;
    if (s.storedText() == StoredText::CodePage) return EngineTextOfCodePage(stored);
    std::string engine;
    if (!CurrentCodePage().fromUtf8(stored, engine))
        throw VlError("The file holds text that this program, set to keep text in Windows-" +
                      std::to_string(CurrentCodePage().number()) + ", cannot hold");
    return engine;
}

// Each primitive reads or writes exactly the size of its type, with no padding or marker.
std::uint8_t ReadByte(Stream& s) {
    return readRaw<std::uint8_t>(s);
}
std::int16_t ReadWord(Stream& s) {
    return readRaw<std::int16_t>(s);
}
std::uint16_t ReadUWord(Stream& s) {
    return readRaw<std::uint16_t>(s);
}
std::int32_t ReadInteger(Stream& s) {
    return readRaw<std::int32_t>(s);
}
double ReadDouble(Stream& s) {
    return readRaw<double>(s);
}
void WriteByte(Stream& s, std::uint8_t value) {
    writeRaw(s, value);
}
void WriteWord(Stream& s, std::int16_t value) {
    writeRaw(s, value);
}
void WriteUWord(Stream& s, std::uint16_t value) {
    writeRaw(s, value);
}
void WriteInteger(Stream& s, std::int32_t value) {
    writeRaw(s, value);
}
void WriteDouble(Stream& s, double value) {
    writeRaw(s, value);
}

std::string ReadString(Stream& s) {
    std::string text = readChars(s, ReadUWord(s));
    // The terminator's value is read but not checked.
    ReadByte(s); // the terminator
    return text;
}

void WriteString(Stream& s, std::string_view text) {
    std::string holder;
    const std::string_view stored = storedView(s, text, holder);
    // The length written is that of the stored bytes: "é" from a code-page engine into a UTF-8
    // stream is stored as length 2.
    WriteUWord(s, checkedLength(stored));
    WriteText(s, stored);
    WriteByte(s, 0);
}

StringList ReadStrings(Stream& s) {
    StringList lines;
    // The count is only compared with zero; afterwards lines are read until a separator byte of 0,
    // and any other separator continues the list. The list {"a","b"} is 02 00, 01 00 'a' 0D, 01 00
    // 'b' 00.
    if (ReadUWord(s) == 0) {
        ReadByte(s);
        return lines;
    }
    // The count only tells the empty list apart; the separators end the list.
    for (;;) {
        lines.push_back(readChars(s, ReadUWord(s)));
        if (ReadByte(s) == 0) return lines;
    }
}

void WriteStrings(Stream& s, const StringList& lines) {
    // Checked before anything is written, so a list that is too long leaves the stream unchanged.
    if (lines.size() > 0xFFFF)
        throw StreamWriteError("A list of " + std::to_string(lines.size()) +
                               " lines is too long to store (at most 65535)");
    WriteUWord(s, static_cast<std::uint16_t>(lines.size()));
    if (lines.empty()) {
        WriteByte(s, 0);
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A fresh holder per line, since each stored view lives only until its line is written.
        std::string holder;
        const std::string_view stored = storedView(s, lines[i], holder);
        WriteUWord(s, checkedLength(stored));
        WriteText(s, stored);
        WriteByte(s, i + 1 < lines.size() ? 13 : 0);
    }
}

std::string ReadStringOld(Stream& s) {
    std::string text;
    // Bytes are gathered up to the first zero, then converted as one text.
    for (char c; (c = static_cast<char>(ReadByte(s))) != 0;)
        text.push_back(c);
    return EngineForm(s, std::move(text));
}

StringList ReadStringsOld(Stream& s) {
    StringList lines;
    std::string line;
    for (;;) {
        const auto c = ReadByte(s);
        if (c == 0) break;
        // Byte 13 ends a line and 0 ends the list, so two 13s in a row give an empty line.
        if (c == 13) {
            lines.push_back(EngineForm(s, std::move(line)));
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    // A final line without 13 is kept only when it has bytes: "a" 13 0 gives ["a"], not ["a",""],
    // and a lone 0 gives an empty list.
    if (!line.empty()) lines.push_back(EngineForm(s, std::move(line)));
    return lines;
}

std::string ReadStringFor(Stream& s, int version) {
    // Streams below version 23 hold the zero-terminated forms.
    return version >= kFirstCurrentStringVersion ? ReadString(s) : ReadStringOld(s);
}

StringList ReadStringsFor(Stream& s, int version) {
    return version >= kFirstCurrentStringVersion ? ReadStrings(s) : ReadStringsOld(s);
}

std::string ReadPStr(Stream& s) {
    return readChars(s, ReadUWord(s));
}

void WritePStr(Stream& s, std::string_view text) {
    std::string holder;
    const std::string_view stored = storedView(s, text, holder);
    WriteUWord(s, checkedLength(stored));
    WriteText(s, stored);
}

void WriteText(Stream& s, std::string_view text) {
    // No length, no conversion: storedText is ignored here, so the caller has already chosen the
    // encoding.
    s.write(text.data(), text.size());
}

void WriteLine(Stream& s, std::string_view text) {
    WriteText(s, text);
    WriteText(s, "\r\n");
}

} // namespace vl
