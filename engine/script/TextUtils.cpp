/*
 * Small text helpers for the script engine: trimming and unquoting, lenient number parsing,
 * splitting on semicolons, XML character escaping, hex dumps of memory streams, and
 * case-insensitive comparison that defers to text::CompareNoCase after a quick size test.
 */
#include "engine/script/TextUtils.h"

#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"

#include <charconv>

namespace vl {

std::string RemoveQuotes(std::string_view text) {
    // Needs more than two characters, so a lone pair of quotes comes back unchanged rather than
    // empty.
    if (text.size() > 2 && text.front() == '"' && text.back() == '"')
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::string_view TrimBlanks(std::string_view text) {
    // Any byte at or below space counts as blank, control characters included; the unsigned cast
    // keeps bytes above 0x7F, such as UTF-8 lead bytes, from counting.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

double StrToFloatAny(std::string_view text) {
    std::string normal(TrimBlanks(text));
    for (char& c : normal)
        if (c == ',') c = '.';
    const char* first = normal.data();
    const char* last = first + normal.size();
    // from_chars rejects a leading plus, so it is skipped here; "-+1" still fails because the sign
    // check then sees '+'.
    if (first != last && *first == '+') ++first;
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    // Requiring a digit or dot after the sign rejects "inf" and "nan", which from_chars would
    // accept.
    const bool startsLikeNumber =
        digits != last && ((*digits >= '0' && *digits <= '9') || *digits == '.');
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole trimmed text must be consumed: "1e3" gives 1000 and "-.5" gives -0.5, but "1.2.3"
    // throws, quoting the original text.
    if (!startsLikeNumber || ec != std::errc() || end != last)
        throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

void SplitBySemicolon(std::string_view text, StringList& target) {
    target.clear();
    // Empty text gives an empty list, and a trailing ";" adds no empty item: "a;" gives ["a"],
    // while "a;;b" gives ["a","","b"] and ";a" gives ["","a"].
    while (!text.empty()) {
        const auto cut = text.find(';');
        target.emplace_back(text.substr(0, cut));
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
}

std::string EscapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Each of the five characters becomes a decimal character reference, for example '<'
        // becomes "&#60;".
        if (c == '\n' || c == '\r' || c == '"' || c == '<' || c == '>')
            out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ';';
        else
            out.push_back(c);
    }
    return out;
}

std::string StreamToHex(const MemoryStream& stream) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(stream.data().size() * 2);
    for (const auto b : stream.data()) {
        // Two upper-case hex digits per byte, high half first: byte 0x3C gives "3C".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

std::string ShiftCharsDown(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) - 10);
    return out;
}

std::string GetWindowsVersion() {
    // Always the same text, whatever system runs the code.
    return "NT";
}

int CompareText(std::string_view a, std::string_view b) {
    return text::CompareNoCase(a, b);
}

bool SameText(std::string_view a, std::string_view b) {
    // One byte per character: texts of different sizes differ. In UTF-8 a
    // character and its other case may differ in size, but different first
    // ASCII letters settle most lookups by name at once.
    if (a.size() != b.size()) {
        // Under the code page one byte is one character, so different sizes settle it. Under UTF-8
        // only first bytes that are both ASCII and differ ignoring case reject early; anything
        // else goes to the full comparison.
        if (EngineTextEncoding() == TextEncoding::CodePage || a.empty() || b.empty()) return false;
        const auto x = static_cast<unsigned char>(a[0]), y = static_cast<unsigned char>(b[0]);
        const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
        if ((x | y) < 0x80 && upper(x) != upper(y)) return false;
    }
    return text::CompareNoCase(a, b) == 0;
}

std::string UpperName(std::string_view name) {
    std::string result(name);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

} // namespace vl
