/*
 * Keeps the process-wide engine text encoding and implements the text functions so that they
 * count, copy, compare and case-map by character, whether engine text is UTF-8 or one byte per
 * character in the current code page. In UTF-8 mode each character is found by decodeAt, which
 * reads a malformed or cut-off sequence as its lead byte alone. Every byte therefore belongs to
 * one character, and every loop that steps by CharSize moves forward. In code-page mode characters
 * are single bytes and the CodePage tables do the mapping. The conversions to Qt and to code-page
 * bytes choose their path from the same flag, and ASCII text, identical in both encodings, passes
 * through unchanged.
 */
#include "engine/script/EngineText.h"

#include "engine/script/CodePage.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace vl {

namespace {

// Relaxed loads and stores keep each read whole but order nothing around the flag, which is why it
// should only be changed before any report exists.
std::atomic<TextEncoding> gEncoding{TextEncoding::Utf8};

bool utf8() {
    return gEncoding.load(std::memory_order_relaxed) == TextEncoding::Utf8;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length a lead byte announces, 1 for bytes that lead nothing.
std::size_t announcedSize(unsigned char lead) {
    // Leads 0xF5 to 0xFF and 0xC0/0xC1 start nothing and come back as size 1, so they decode as
    // their own byte value.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// One UTF-8 character: its code and byte size. A malformed sequence is
// its first byte alone, read as that code.
struct Decoded {
    char32_t code;
    std::size_t size;
};

Decoded decodeAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t size = announcedSize(lead);
    // A lone lead, or one whose announced length runs past the end, is read as its byte value. For
    // example, a stray 0xE9 byte gives code U+00E9 and size 1.
    if (size == 1 || i + size > text.size()) return {lead, 1};
    // 0x7F >> size keeps the lead's payload bits: 0x1F for size 2, 0x0F for 3, 0x07 for 4. For
    // example, C3 A9 gives 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> size);
    for (std::size_t k = 1; k < size; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        // Only the lead is consumed, so the byte that broke the sequence is decoded afresh as the
        // start of the next character.
        if (!isContinuation(next)) return {lead, 1};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, size};
}

char32_t upperCode(char32_t code) {
    // ASCII is mapped by hand, which gives the same answer as Qt for a to z without the table
    // lookup.
    if (code < 0x80) return (code >= 'a' && code <= 'z') ? code - 32 : code;
    return QChar::toUpper(code);
}

// Byte offset of the character with 0-based index n, or the size when the
// text has fewer characters.
std::size_t offsetOfChar(std::string_view text, std::int64_t n) {
    std::size_t i = 0;
    // CharSize is at least 1, so the loop always ends; n of 0 or less gives offset 0.
    for (; i < text.size() && n > 0; --n)
        i += text::CharSize(text, i);
    return std::min(i, text.size());
}

std::string mapCase(std::string_view text, bool upper) {
    // Non-ASCII text goes through Qt's full Unicode case mapping, so the result need not keep the
    // input's byte length.
    if (text::IsAscii(text)) {
        std::string out(text);
        for (char& c : out)
            if (upper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
            else if (!upper && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        return out;
    }
    const QString unicode = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return (upper ? unicode.toUpper() : unicode.toLower()).toStdString();
}

} // namespace

QString ToQt(std::string_view text) {
    if (utf8()) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return CurrentCodePage().toUnicode(text);
}

std::string FromQt(const QString& text) {
    return utf8() ? text.toStdString() : CurrentCodePage().fromUnicode(text);
}

std::string EngineTextOfCodePage(std::string_view bytes) {
    // In code-page mode engine text already is code-page bytes, and ASCII is the same in both
    // encodings, so only non-ASCII UTF-8 needs converting.
    if (!utf8() || text::IsAscii(bytes)) return std::string(bytes);
    return CurrentCodePage().toUtf8(bytes);
}

bool CodePageBytesOf(std::string_view text, std::string& bytes) {
    if (!utf8() || text::IsAscii(text)) {
        bytes.assign(text);
        return true;
    }
    return CurrentCodePage().fromUtf8(text, bytes);
}

TextEncoding EngineTextEncoding() {
    return gEncoding.load(std::memory_order_relaxed);
}

void SetEngineTextEncoding(TextEncoding encoding) {
    gEncoding.store(encoding, std::memory_order_relaxed);
}

// The previous encoding is saved before the new one is set, so nested scopes restore in reverse
// order; other threads see the change too.
ScopedTextEncoding::ScopedTextEncoding(TextEncoding encoding) : previous_(EngineTextEncoding()) {
    SetEngineTextEncoding(encoding);
}

ScopedTextEncoding::~ScopedTextEncoding() {
    SetEngineTextEncoding(previous_);
}

namespace text {

// Eight bytes at a time: most engine text is ASCII, and every stored text
// passes through here on its way in and out.
bool IsAscii(std::string_view text) {
    // A byte of 0x80 or more has its top bit set, so one AND tests eight bytes at once. memcpy
    // avoids an unaligned load, and 13 bytes are checked as one word plus five single bytes.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & kHighBits) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

std::size_t CharSize(std::string_view text, std::size_t i) {
    // Returning 1 past the end, or with one byte per character, keeps callers that step by this
    // value moving forward.
    if (!utf8() || i >= text.size()) return 1;
    return decodeAt(text, i).size;
}

int Length(std::string_view text) {
    if (!utf8()) return static_cast<int>(text.size());
    int count = 0;
    for (std::size_t i = 0; i < text.size(); i += CharSize(text, i))
        ++count;
    return count;
}

std::string Copy(std::string_view text, std::int64_t start, std::int64_t count) {
    // start is 1-based, and anything below 1 counts as 1. For example, Copy("héllo", 2, 3) gives
    // from = 1, begin = 1 and rest = "éllo", and offsetOfChar(rest, 3) = 2 + 1 + 1 = 4 bytes,
    // which yields "éll".
    const std::int64_t from = std::max<std::int64_t>(start, 1) - 1;
    if (count <= 0) return {};
    const std::size_t begin = offsetOfChar(text, from);
    if (begin >= text.size()) return {};
    const std::string_view rest = text.substr(begin);
    // A count beyond the remaining characters yields the whole rest.
    return std::string(rest.substr(0, offsetOfChar(rest, count)));
}

int Position(std::string_view part, std::string_view whole) {
    if (part.empty()) return 0;
    // In valid UTF-8 a byte match of whole characters can only begin at a character boundary. The
    // byte offset is then made 1-based in characters: "l" in "héllo" is found at byte 3, and
    // Length("hé") + 1 = 3.
    const std::size_t at = whole.find(part);
    if (at == std::string_view::npos) return 0;
    return Length(whole.substr(0, at)) + 1;
}

std::string Upper(std::string_view text) {
    return utf8() ? mapCase(text, true) : CurrentCodePage().toUpper(text);
}

std::string Lower(std::string_view text) {
    return utf8() ? mapCase(text, false) : CurrentCodePage().toLower(text);
}

std::string NameCase(std::string_view text) {
    if (text.empty()) return {};
    // The first character's byte size is taken, so a multi-byte first letter is upper-cased whole.
    const std::size_t first = CharSize(text, 0);
    return Upper(text.substr(0, first)) + Lower(text.substr(first));
}

int CompareNoCase(std::string_view a, std::string_view b) {
    if (!utf8()) return CurrentCodePage().compareIgnoringCase(a, b);
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if ((ca | cb) < 0x80) {
            // ASCII on both sides, the common case, without decoding
            const char32_t ux = upperCode(ca), uy = upperCode(cb);
            if (ux != uy) return ux < uy ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        // Each side is decoded on its own and i and j advance separately, so a one-byte character
        // can be compared with a multi-byte one.
        const Decoded x = decodeAt(a, i), y = decodeAt(b, j);
        const char32_t ux = upperCode(x.code), uy = upperCode(y.code);
        if (ux != uy) return ux < uy ? -1 : 1;
        i += x.size;
        j += y.size;
    }
    // When one side runs out, the one with text left is greater: "abc" against "AB" gives 1.
    const bool aLeft = i < a.size(), bLeft = j < b.size();
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

char32_t CodeAt(std::string_view text, std::size_t i) {
    if (i >= text.size()) return 0;
    // In code-page mode the byte goes through the current code page's table, so the result is a
    // Unicode code in either encoding.
    if (!utf8()) return CurrentCodePage().toUnicode(text[i]).unicode();
    return decodeAt(text, i).code;
}

// The engine encoding is ignored here, and i must be below text.size(), because decodeAt reads
// text[i] without checking.
char32_t Utf8CodeAt(std::string_view text, std::size_t i, std::size_t& size) {
    const Decoded decoded = decodeAt(text, i);
    size = decoded.size;
    return decoded.code;
}

bool ContinuesChar(char byte) {
    return utf8() && isContinuation(static_cast<unsigned char>(byte));
}

bool BreaksBetweenChars(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || // CJK radicals, kana, ideographs
           (code >= 0xAC00 && code <= 0xD7AF) || // Hangul syllables
           (code >= 0xF900 && code <= 0xFAFF) || // compatibility ideographs
           (code >= 0xFF00 && code <= 0xFFEF) || // full-width forms
           (code >= 0x20000 && code <= 0x3FFFF); // ideograph extensions
}

bool IsLetterAt(std::string_view text, std::size_t i) {
    if (i >= text.size()) return false;
    if (!utf8()) return CurrentCodePage().isLetter(text[i]);
    const Decoded d = decodeAt(text, i);
    if (d.code < 0x80) return QChar::isLetter(d.code);
    // A code of 0x80 or more with size 1 is a stray byte, and it is never a letter even when that
    // code would be one: a lone 0xE9 byte gives false.
    return d.size > 1 && QChar::isLetter(d.code);
}

} // namespace text
} // namespace vl
