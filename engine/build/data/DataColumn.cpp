/*
 * Maps column types to the field types and names reports see, and holds the strict parsers used
 * both to recognise a column's type and to convert its cells. The parsers cover ISO dates, decimal
 * integers without leading zeros, and decimal numbers with a chosen separator. Each returns false
 * unless the whole text fits, and may leave its out-parameter partly written then.
 * ParseIsoDateTime reads fixed-width digit groups through digitsAt, checks the day with
 * daysInMonth, reads any time with parseTime and counts days with daysFromCivil.
 */
#include "engine/build/data/DataColumn.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vl {

// Text, and any value matching none of the cases, falls through to the string field type.
TFieldType FieldTypeOf(DataColumnType type) {
    switch (type) {
    case DataColumnType::Integer:
        return TFieldType::ftInteger;
    case DataColumnType::LargeInteger:
        return TFieldType::ftLargeInt;
    case DataColumnType::Number:
        return TFieldType::ftFloat;
    case DataColumnType::Boolean:
        return TFieldType::ftBoolean;
    case DataColumnType::DateTime:
        return TFieldType::ftDateTime;
    case DataColumnType::Text:
        break;
    }
    return TFieldType::ftString;
}

const char* DataColumnTypeName(DataColumnType type) {
    switch (type) {
    case DataColumnType::Integer:
        return "integer";
    case DataColumnType::LargeInteger:
        return "largeInteger";
    case DataColumnType::Number:
        return "number";
    case DataColumnType::Boolean:
        return "boolean";
    case DataColumnType::DateTime:
        return "dateTime";
    case DataColumnType::Text:
        break;
    }
    return "text";
}

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count with the previous year, so a leap day ends its year; for
    // 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
    // 719468 gives 0.
    y -= m <= 2 ? 1 : 0;
    // Rounds the era down for negative years too, which plain integer division would round toward
    // zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Reads exactly count digits from at; fails if the text is too short or any character is not a
// digit. Callers ask for two or four, so value cannot overflow.
bool digitsAt(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// "Z", "+hh:mm", "+hhmm" or "+hh" at the end of a time.
bool isZone(std::string_view rest) {
    if (rest == "Z") return true;
    if (rest.empty() || (rest[0] != '+' && rest[0] != '-')) return false;
    int h = 0, m = 0;
    // Only the form is checked: the offset's digits are not range-checked and do not change the
    // result.
    if (rest.size() == 3) return digitsAt(rest, 1, 2, h);
    if (rest.size() == 5) return digitsAt(rest, 1, 2, h) && digitsAt(rest, 3, 2, m);
    return rest.size() == 6 && rest[3] == ':' && digitsAt(rest, 1, 2, h) && digitsAt(rest, 4, 2, m);
}

// hh:mm[:ss[.fff]][zone] as a fraction of a day.
bool parseTime(std::string_view text, double& fraction) {
    int h = 0, m = 0, s = 0;
    if (!digitsAt(text, 0, 2, h) || text.size() < 5 || text[2] != ':' || !digitsAt(text, 3, 2, m))
        return false;
    std::size_t at = 5;
    double seconds = 0;
    if (at < text.size() && text[at] == ':') {
        if (!digitsAt(text, at + 1, 2, s)) return false;
        seconds = s;
        at += 3;
        // Either '.' or ',' marks the fraction, with any number of digits, each a tenth of the one
        // before: "12:00:30.25" gives 30.25 seconds.
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            double scale = 0.1;
            for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
                seconds += (text[at] - '0') * scale;
                scale /= 10;
            }
        }
    }
    if (at < text.size() && !isZone(text.substr(at))) return false;
    // Hour 24 and second 60 pass, so "24:00" yields a fraction of exactly 1.
    if (h > 24 || m > 59 || s > 60) return false;
    // "09:30:00" gives (32400 + 1800) / 86400, about 0.3958.
    fraction = (h * 3600 + m * 60 + seconds) / 86400.0;
    return true;
}

} // namespace

bool ParseIsoDateTime(std::string_view text, double& days) {
    int year = 0, month = 0, day = 0;
    // Fixed positions "yyyy-mm-dd": a year needs exactly four digits, so no negative years.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !digitsAt(text, 0, 4, year) ||
        !digitsAt(text, 5, 2, month) || !digitsAt(text, 8, 2, day))
        return false;
    // The day is checked against its month, so "2025-02-29" fails.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    double fraction = 0;
    if (text.size() > 10) {
        // Past the date must come 'T' or a space and then at least hh:mm; "2026-12-01T" alone
        // fails because the empty time has no digits.
        if ((text[10] != 'T' && text[10] != ' ') || !parseTime(text.substr(11), fraction))
            return false;
    }
    // The engine's day zero: 1900-01-01 gives 2, and "2026-12-01T09:30" gives its day count plus
    // 0.3958.
    static const std::int64_t kEpoch = daysFromCivil(1899, 12, 30);
    days = static_cast<double>(
               daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
               kEpoch) +
           fraction;
    return true;
}

bool ParseDecimalInteger(std::string_view text, std::int64_t& value) {
    // digits is the index of the first digit after an optional minus; "" and "-" fail on the next
    // line.
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= digits) return false;
    // "0" and "-0" pass; "01" and "-05" do not.
    if (text[digits] == '0' && text.size() > digits + 1) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars rejects a '+' sign and reports overflow as an error, and the whole text must be
    // consumed, so "12a" and "99999999999999999999" fail.
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseDecimalNumber(std::string_view text, char separator, double& value) {
    if (text.empty() || text.size() > 64) return false;
    // leading zeros make a code ("00123"), which stays text
    const std::size_t first = text[0] == '-' ? 1 : 0;
    // "0", "0.5" and "-0.5" pass; "007" and "-01" fail.
    if (text.size() > first + 1 && text[first] == '0' && text[first + 1] >= '0' &&
        text[first + 1] <= '9')
        return false;
    // A copy, because the separator is rewritten to the '.' that from_chars reads.
    std::string plain(text);
    bool digit = false;
    // With ',' as separator, "1,5" becomes "1.5", while any '.' rejects the text; letters other
    // than x and p pass here, so "1e5" reaches from_chars.
    for (char& c : plain) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == separator) {
            c = '.';
        } else if (c == '.' || c == ',' || c == ' ' || c == '+' || c == 'x' || c == 'X' ||
                   c == 'p' || c == 'P') {
            // the other separator, a telephone number's "+", or what
            // from_chars would read as more than a decimal number
            return false;
        }
    }
    // Text without a digit, such as "inf", "nan" or "-", is rejected here.
    if (!digit) return false;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value,
                                              std::chars_format::general);
    // "1e999" overflows and from_chars reports an error, so it fails; the isfinite check adds a
    // further guard.
    return error == std::errc() && end == plain.data() + plain.size() && std::isfinite(value);
}

} // namespace vl
