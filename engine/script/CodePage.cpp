/*
 * Converts text between single-byte strings in Windows code page 1252 or 1251 and Unicode (QString
 * or UTF-8), and does case-insensitive comparison and case mapping on those bytes. Each page is
 * built once from a 128-entry table of the high bytes: the constructor fills a byte-to-UTF-16
 * table, a reverse table and upper/lower byte tables, and every conversion is then a table lookup.
 * A process-wide current page is picked lazily from an environment variable, or set explicitly.
 */
#include "engine/script/CodePage.h"

#include "engine/script/EngineText.h"

#include <algorithm>
#include <cstdlib>

namespace vl {

namespace {

// Bytes 0x80..0xFF. Bytes the code page leaves undefined map to the C1 control
// of the same value, so every byte survives a round trip through Unicode.
constexpr std::array<char16_t, 128> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

// The same layout for code page 1251: entry i is the UTF-16 code unit of byte 128 + i.
constexpr std::array<char16_t, 128> kHigh1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// The page returned by CurrentCodePage; null until that function or SetCurrentCodePage first runs.
const CodePage* gCurrent = nullptr;

} // namespace

CodePage::CodePage(int number, const std::array<char16_t, 128>& high) : number_(number) {
    for (int b = 0; b < 128; ++b)
        toUnicode_[b] = static_cast<char16_t>(b);
    // A zero in the reverse table means "not in this page"; no real high byte is zero (all are
    // 128..255), and ASCII never reaches the table.
    for (int b = 0; b < 128; ++b) {
        toUnicode_[128 + b] = high[b];
        fromUnicode_[high[b]] = static_cast<std::uint8_t>(128 + b);
    }
    // Runs only after the reverse table is complete, because it maps Qt's case partner back to a
    // byte; when that partner is not in the page, the byte stays itself. For example 0x61 ('a')
    // gets upper 0x41.
    for (int b = 0; b < 256; ++b) {
        const QChar c(toUnicode_[b]);
        const int up = fromUnicode(c.toUpper().unicode());
        const int low = fromUnicode(c.toLower().unicode());
        upper_[b] = static_cast<std::uint8_t>(up < 0 ? b : up);
        lower_[b] = static_cast<std::uint8_t>(low < 0 ? b : low);
    }
}

// Built on first call as a function-local static, so the tables are made once and the reference
// stays valid.
const CodePage& CodePage::windows1252() {
    static const CodePage page(1252, kHigh1252);
    return page;
}

const CodePage& CodePage::windows1251() {
    static const CodePage page(1251, kHigh1251);
    return page;
}

// Only 1252 and 1251 are known; any other number gives null.
const CodePage* CodePage::byNumber(int number) {
    if (number == 1252) return &windows1252();
    if (number == 1251) return &windows1251();
    return nullptr;
}

int CodePage::fromUnicode(char16_t u) const {
    if (u < 128) return u;
    const int b = fromUnicode_[u];
    return b ? b : -1;
}

// One QChar per byte, so the result has the same length; every byte has a mapping, so nothing
// fails.
QString CodePage::toUnicode(std::string_view text) const {
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char c : text)
        *dst++ = QChar(toUnicode_[static_cast<std::uint8_t>(c)]);
    return out;
}

// Works per UTF-16 code unit; each unit the page lacks becomes '?', so the output has one byte per
// unit.
std::string CodePage::fromUnicode(const QString& text) const {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const int b = fromUnicode(c.unicode());
        out.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

// Code units are at most 0xFFFF, so three bytes at most. Example: 0x00E9 gives 0xC0|3 = 0xC3, then
// 0x80|0x29 = 0xA9.
std::string CodePage::toUtf8(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char c : text) {
        const char16_t u = toUnicode_[static_cast<std::uint8_t>(c)];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

// Stops and returns false at the first code point above 0xFFFF or missing from the page; out then
// holds only the bytes converted before it.
bool CodePage::fromUtf8(std::string_view text, std::string& out) const {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t size = 1;
        const char32_t code = text::Utf8CodeAt(text, i, size);
        i += size;
        const int b = code > 0xFFFF ? -1 : fromUnicode(static_cast<char16_t>(code));
        if (b < 0) return false;
        out.push_back(static_cast<char>(b));
    }
    return true;
}

// Compares upper-cased bytes as unsigned values; on a common prefix the shorter string sorts
// first. "abc" against "ABD" gives 'C' (0x43) < 'D' (0x44), so -1.
int CodePage::compareIgnoringCase(std::string_view a, std::string_view b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = upper_[static_cast<std::uint8_t>(a[i])];
        const auto y = upper_[static_cast<std::uint8_t>(b[i])];
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Maps byte by byte, so the length never changes.
std::string CodePage::toUpper(std::string_view text) const {
    std::string out(text);
    for (char& c : out)
        c = toUpper(c);
    return out;
}

std::string CodePage::toLower(std::string_view text) const {
    std::string out(text);
    for (char& c : out)
        c = toLower(c);
    return out;
}

// Read once: VELLUM_CODEPAGE goes through atoi, and a value that is missing, unparsable or not a
// known page falls back to 1252. Later changes to the variable are not seen.
const CodePage& CurrentCodePage() {
    if (!gCurrent) {
        const char* env = std::getenv("VELLUM_CODEPAGE");
        const CodePage* chosen = env ? CodePage::byNumber(std::atoi(env)) : nullptr;
        gCurrent = chosen ? chosen : &CodePage::windows1252();
    }
    return *gCurrent;
}

// Keeps only the address, so the page must outlive its use; the two built-in pages are statics.
void SetCurrentCodePage(const CodePage& page) {
    gCurrent = &page;
}

} // namespace vl
