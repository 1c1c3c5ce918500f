/*
 * Turns a shown text back into a typed spreadsheet cell value. CellValueOf picks a reader by the
 * display format's category: numberCell for numbers, momentCell for dates and times. It falls back
 * to a text cell when reading fails. Each reader accepts a value only when formatting it again
 * with the same format word and pattern gives back the exact text, so a reading that is merely
 * close stays text. The readers also build the spreadsheet format code that matches the value.
 * InvariantNumberText writes a number with the fewest digits that read back exactly and without an
 * exponent.
 */
#include "engine/output/export/CellValue.h"

#include "engine/model/DisplayFormat.h"
#include "engine/script/TextUtils.h"

#include <QDate>
#include <cmath>
#include <cstdio>
#include <optional>

namespace vl {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits, the decimal separator and a minus sign of a shown number; the
// rest (currency, thousands, words of a pattern) is checked by formatting
// the value again.
std::optional<double> digitsOf(std::string_view text, char separator) {
    // Minus signs are dropped, so the result is a magnitude, and only the first separator becomes
    // a decimal point. With ',' as separator, "-1.234,50" gives 1234.5.
    std::string plain;
    bool digits = false;
    for (char c : text) {
        if (isDigit(c)) {
            plain += c;
            digits = true;
        } else if (c == separator && plain.find('.') == std::string::npos) {
            plain += '.';
        }
    }
    if (!digits) return std::nullopt;
    return std::strtod(plain.c_str(), nullptr);
}

// The round trip decides: the value counts only when FormatValue gives back exactly the shown
// text.
bool showsAs(double value, std::string_view text, const TvlDisplayFormat& f,
             std::string_view pattern, LocaleService& locale, bool asDate) {
    const Variant v = asDate ? Variant::dateTime(value) : Variant(value);
    return FormatValue(v, f.word, pattern, locale) == text;
}

// Spreadsheet format codes take a few characters as they are; the others
// are quoted so that "€" or "Total" stay words.
std::string quoted(std::string_view literal) {
    // An empty literal adds nothing, and an embedded double quote is backslash-escaped.
    if (literal.empty()) return {};
    std::string out = "\"";
    for (char c : literal)
        out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

// Counts the digits after the last separator so the format shows as many decimals: "12,345" with
// ',' gives ".000". No separator, or no digits after it, gives no decimals.
std::string decimalsOf(std::string_view text, char separator) {
    const std::size_t at = text.rfind(separator);
    if (at == std::string_view::npos) return {};
    std::size_t n = 0;
    while (at + 1 + n < text.size() && isDigit(text[at + 1 + n]))
        ++n;
    return n == 0 ? std::string() : "." + std::string(n, '0');
}

// Quoted parts and characters that are not number placeholders collect into a literal. The literal
// is flushed as one quoted string before the next placeholder and at the end, so "#,##0 kg" gives
// #,##0" kg". A + or - counts as a placeholder only right after an exponent letter.
std::string customNumberFormat(std::string_view pattern) {
    std::string out;
    std::string literal;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            literal += pattern.substr(i + 1, end - i - 1);
            // i lands on the closing quote, or on the end, and the loop's increment steps past it.
            i = end;
        } else if (c == '0' || c == '#' || c == ',' || c == '.' || c == ';' || c == 'E' ||
                   c == 'e' ||
                   ((c == '+' || c == '-') && i > 0 &&
                    (pattern[i - 1] == 'E' || pattern[i - 1] == 'e'))) {
            out += quoted(literal);
            literal.clear();
            out += c;
        } else {
            literal += c;
        }
    }
    return out + quoted(literal);
}

// Types 0 and 2 take their decimals from the shown text, 1 and 3 from the format's decimal count.
// Types 2 and 3 add thousands grouping. Any other type converts the pattern.
std::string numberFormatOf(std::string_view text, const TvlDisplayFormat& f,
                           std::string_view pattern) {
    switch (f.type()) {
    case 0:
        return "0" + decimalsOf(text, f.separator());
    case 1:
        return f.decimals() > 0 ? "0." + std::string(static_cast<std::size_t>(f.decimals()), '0')
                                : "0";
    case 2:
        return "#,##0" + decimalsOf(text, f.separator());
    case 3:
        return f.decimals() > 0
                   ? "#,##0." + std::string(static_cast<std::size_t>(f.decimals()), '0')
                   : "#,##0";
    default:
        return customNumberFormat(pattern);
    }
}

std::optional<CellValue> numberCell(std::string_view text, const TvlDisplayFormat& f,
                                    std::string_view pattern, LocaleService& locale) {
    // A format without its own separator uses the locale's separator.
    const char separator = f.separator() ? f.separator() : locale.decimalSeparator();
    const std::optional<double> magnitude = digitsOf(text, separator);
    if (!magnitude) return std::nullopt;
    // The digits give only the magnitude. Trying it positive and then negative lets the round trip
    // decide the sign, so "-5" matches only on the second try.
    for (double value : {*magnitude, -*magnitude}) {
        if (!showsAs(value, text, f, pattern, locale, false)) continue;
        return CellValue{CellValue::Kind::Number, std::string(text), value,
                         numberFormatOf(text, f, pattern)};
    }
    return std::nullopt;
}

// Reads a shown date or time back by its pattern, the way the pattern was
// written, and makes the spreadsheet format code of the same pattern.
class MomentReader {
public:
    MomentReader(std::string_view text, const LocaleService& locale)
        : text_(text), locale_(locale) {}

    // Walks the pattern and the text in step. A quoted part must appear verbatim, and a run of one
    // letter is read as a field. Any other character must match the text, with / and : replaced by
    // the locale's separators. Recursion into locale formats is capped at depth 3, so a locale
    // format that expands into itself fails instead of looping.
    bool read(std::string_view pattern, int depth = 0) {
        if (depth > 3) return false;
        char lastLetter = 0;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            // Both quote kinds open a literal up to the same quote; an unclosed one runs to the
            // end of the pattern.
            if (c == '"' || c == '\'') {
                const std::size_t close = pattern.find(c, i + 1);
                const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
                if (!literal(pattern.substr(i + 1, end - i - 1))) return false;
                i = end + 1;
                continue;
            }
            const char token = upper(c);
            std::size_t run = 1;
            while (i + run < pattern.size() && upper(pattern[i + run]) == token)
                ++run;
            if (token >= 'A' && token <= 'Z') {
                // M right after an hour is read as minutes, as in hh:mm. Only letters update
                // lastLetter, so the ':' between them does not break the link.
                const bool minutes = token == 'M' && lastLetter == 'H';
                lastLetter = token;
                const std::size_t used = letter(minutes ? 'N' : token, run, pattern, i, depth);
                if (used == 0) return false;
                i += used;
            } else {
                const char shown = c == '/'   ? locale_.dateSeparator()
                                   : c == ':' ? locale_.timeSeparator()
                                              : c;
                if (!literal(std::string_view(&shown, 1))) return false;
                ++i;
            }
        }
        return true;
    }

    bool atEnd() const { return at_ == text_.size(); }
    const std::string& format() const { return format_; }
    bool hasDate() const { return hasDate_; }

    // Counts days from 30 December 1899 and adds the time as a fraction of a day: 2 January 1900
    // at 12:00 gives 3 + 0.5 = 3.5. Impossible dates, and times past 23:59:59, give none.
    std::optional<double> days() const {
        double whole = 0;
        if (hasDate_) {
            const QDate date(year_, month_, day_);
            if (!date.isValid()) return std::nullopt;
            whole = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
        }
        if (hour_ > 23 || minute_ > 59 || second_ > 59) return std::nullopt;
        int hour = hour_;
        // PM adds 12 to hours below 12, and AM turns 12 into 0.
        if (pm_ && hour < 12) hour += 12;
        if (am_ && hour == 12) hour = 0;
        const double time = (hour * 3600.0 + minute_ * 60.0 + second_ + msec_ / 1000.0) / 86400.0;
        return whole + time;
    }

private:
    static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

    // A match also echoes the expected text into the format code, quoted.
    bool literal(std::string_view expected) {
        if (text_.substr(at_, expected.size()) != expected) return false;
        at_ += expected.size();
        format_ += quoted(expected);
        return true;
    }

    // Reads up to maxDigits digits greedily, so a two-digit field against "123" takes 12 and
    // leaves 3 for the rest of the pattern.
    bool number(int maxDigits, int& into) {
        std::size_t n = 0;
        int value = 0;
        while (at_ + n < text_.size() && isDigit(text_[at_ + n]) &&
               n < static_cast<std::size_t>(maxDigits)) {
            value = value * 10 + (text_[at_ + n] - '0');
            ++n;
        }
        if (n == 0) return false;
        at_ += n;
        into = value;
        return true;
    }

    // One of the names, longest first so "June" is not read as "Jun".
    bool name(const std::function<const std::string&(int)>& nameOf, int count, int& into) {
        std::size_t best = 0;
        for (int k = 1; k <= count; ++k) {
            const std::string& candidate = nameOf(k);
            if (candidate.empty() || candidate.size() <= best) continue;
            if (SameText(text_.substr(at_, candidate.size()), candidate)) {
                best = candidate.size();
                into = k;
            }
        }
        at_ += best;
        return best > 0;
    }

    // Returns how many pattern characters were consumed, or 0 when the text does not match.
    std::size_t letter(char token, std::size_t run, std::string_view pattern, std::size_t i,
                       int depth) {
        const auto two = [run](const char* one, const char* both) { return run == 1 ? one : both; };
        int ignored = 0;
        switch (token) {
        case 'D':
            hasDate_ = true;
            // Runs of five and six d's stand for the locale's short and long date formats, which
            // are read recursively.
            if (run >= 5)
                return read(run == 5 ? locale_.shortDateFormat() : locale_.longDateFormat(),
                            depth + 1)
                           ? run
                           : 0;
            if (run >= 3) {
                format_ += run == 3 ? "ddd" : "dddd";
                // A weekday name is matched but kept nowhere; the date comes from day, month and
                // year alone.
                return name(
                           [&](int k) -> const std::string& {
                               return locale_.dayName(k, run == 4);
                           },
                           7, ignored)
                           ? run
                           : 0;
            }
            format_ += two("d", "dd");
            return number(2, day_) ? run : 0;
        case 'M':
            hasDate_ = true;
            if (run >= 3) {
                format_ += run == 3 ? "mmm" : "mmmm";
                return name(
                           [&](int k) -> const std::string& {
                               return locale_.monthName(k, run >= 4);
                           },
                           12, month_)
                           ? run
                           : 0;
            }
            format_ += two("m", "mm");
            return number(2, month_) ? run : 0;
        case 'Y':
            hasDate_ = true;
            if (run <= 2) {
                format_ += "yy";
                if (!number(2, year_)) return 0;
                // Two-digit years pivot at 50: 49 reads as 2049 and 50 as 1950.
                year_ += year_ < 50 ? 2000 : 1900;
                return run;
            }
            format_ += "yyyy";
            return number(4, year_) ? run : 0;
        case 'H':
            format_ += two("h", "hh");
            return number(2, hour_) ? run : 0;
        case 'N':
            format_ += two("m", "mm");
            return number(2, minute_) ? run : 0;
        case 'S':
            format_ += two("s", "ss");
            return number(2, second_) ? run : 0;
        case 'Z':
            format_ += ".000";
            // Up to three digits are read. The field consumes three pattern letters when the run
            // has three or more, and otherwise one.
            return number(3, msec_) ? (run >= 3 ? 3 : 1) : 0;
        case 'T':
            // A single t expands to the locale's short time format and a longer run to its long
            // one; at most two letters are consumed.
            return read(run == 1 ? locale_.shortTimeFormat() : locale_.longTimeFormat(), depth + 1)
                       ? (run >= 2 ? 2 : 1)
                       : 0;
        case 'A':
            return amPm(pattern, i);
        default:
            // Letters with no meaning here must appear in the text as written.
            return literal(pattern.substr(i, run)) ? run : 0;
        }
    }

    // "am/pm" takes the pattern's own words for AM and PM, while "ampm" takes the locale's texts.
    // Any other a is a literal. The PM text is tried before the AM text.
    std::size_t amPm(std::string_view pattern, std::size_t i) {
        const auto take = [&](std::string_view am, std::string_view pm, std::size_t used) {
            if (SameText(text_.substr(at_, pm.size()), pm)) {
                pm_ = true;
            } else if (SameText(text_.substr(at_, am.size()), am)) {
                am_ = true;
            } else {
                return std::size_t{0};
            }
            at_ += pm_ ? pm.size() : am.size();
            format_ += "AM/PM";
            return used;
        };
        if (SameText(pattern.substr(i, 5), "am/pm"))
            return take(pattern.substr(i, 2), pattern.substr(i + 3, 2), 5);
        if (SameText(pattern.substr(i, 4), "ampm"))
            return take(locale_.amText(), locale_.pmText(), 4);
        return literal(pattern.substr(i, 1)) ? 1 : 0;
    }

    // Only a view: the shown text must outlive the reader.
    std::string_view text_;
    const LocaleService& locale_;
    std::size_t at_ = 0;
    std::string format_;
    bool hasDate_ = false;
    bool am_ = false, pm_ = false;
    // Date parts the pattern does not contain default to 1 January 1899.
    int day_ = 1, month_ = 1, year_ = 1899;
    int hour_ = 0, minute_ = 0, second_ = 0, msec_ = 0;
};

std::optional<CellValue> momentCell(std::string_view text, const TvlDisplayFormat& f,
                                    std::string_view pattern, LocaleService& locale) {
    // The pattern the value was shown with; a missing or empty one leaves the text as text.
    const std::optional<std::string> moment = DateTimePatternOf(f, pattern, locale);
    if (!moment || moment->empty()) return std::nullopt;
    MomentReader reader(text, locale);
    // The whole text must be consumed, so any trailing characters make the cell text.
    if (!reader.read(*moment) || !reader.atEnd()) return std::nullopt;
    std::optional<double> days = reader.days();
    if (!days) return std::nullopt;
    // a time alone is a fraction of a day, as spreadsheets keep times
    if (!reader.hasDate()) days = *days - std::floor(*days);
    // The round trip as a date rejects readings the format would show differently.
    if (!showsAs(*days, text, f, pattern, locale, true)) return std::nullopt;
    return CellValue{CellValue::Kind::DateTime, std::string(text), *days, reader.format()};
}

} // namespace

CellValue CellValueOf(std::string_view text, int formatWord, std::string_view pattern,
                      LocaleService& locale) {
    // An empty text gives a default-constructed cell value.
    if (text.empty()) return {};
    const TvlDisplayFormat format{formatWord, std::string(pattern)};
    std::optional<CellValue> typed;
    if (format.category() == fcNumber)
        typed = numberCell(text, format, pattern, locale);
    else if (format.category() == fcDate || format.category() == fcTime)
        typed = momentCell(text, format, pattern, locale);
    if (typed) return *typed;
    return CellValue{CellValue::Kind::Text, std::string(text), 0, {}};
}

// Tries 1 to 17 significant digits and keeps the first that reads back exactly; 0.1 stops at one
// digit.
std::string InvariantNumberText(double number) {
    // NaN and infinities give an empty text.
    if (!std::isfinite(number)) return {};
    char buffer[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, number);
        if (std::strtod(buffer, nullptr) == number) break;
    }
    std::string text = buffer;
    // Without an exponent, the text is used as it is, except that -0 becomes 0.
    if (text.find_first_of("eE") == std::string::npos) return text == "-0" ? "0" : text;
    // Exponent forms are rewritten with 15 fixed decimals and their trailing zeros cut, so 1e-05
    // becomes 0.00001. Values too small for 15 decimals come out as 0, or -0 when negative.
    std::snprintf(buffer, sizeof buffer, "%.15f", number);
    text = buffer;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace vl
