/*
 * Implements the conversions, arithmetic, comparison and number-text helpers of Variant. Every
 * member dispatches on kind_ and reads i_ for Boolean and Integer, d_ for Double and DateTime, and
 * s_ for String. Binary arithmetic goes through arithmetic(): it returns Null when either side is
 * Null, computes in double, and lets numericResult choose the kind of the result. Text is parsed
 * by StrToFloat, StrToInt or StrToDateTime, and any failure is rethrown through cannotConvert so
 * the message names both kinds. The locale, used for the decimal separator, date text and string
 * order, is fetched through ValueLocale on every call, so no value stores one.
 */
#include "engine/script/Variant.h"

#include "engine/script/Errors.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/TextUtils.h"
#include "engine/script/ValueFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vl {

namespace {

// A value carries no engine, so its conversions (dates and numbers to and
// from text, text comparison) follow the locale of the engine instance the
// thread works for: the one whose build, load or evaluation converts it.
LocaleService& ValueLocale() {
    return ScriptGlobals().localeService();
}

// Only a String value appends its text to the message, for example "Could not convert variant of
// type (String) into type (Double): 'abc'".
[[noreturn]] void cannotConvert(const Variant& v, const char* to) {
    std::string what = "Could not convert variant of type (";
    what += v.kindName();
    what += ") into type (";
    what += to;
    what += ")";
    if (v.isString()) what += ": '" + v.toString() + "'";
    throw ConversionError(what);
}

// The bounds are inclusive, so 2147483648.0 fails; NaN fails every comparison and never fits.
bool fitsInt(double d) {
    return d >= std::numeric_limits<std::int32_t>::min() &&
           d <= std::numeric_limits<std::int32_t>::max();
}

// The kind of a numeric result: integer when both are integers (and it
// fits), date-time when a date meets a number in + and -, else double.
Variant numericResult(const Variant& a, const Variant& b, double value, bool keepDate) {
    // Booleans count as integers here, so Variant(true) + Variant(1) computes -1.0 + 1 = 0 and
    // yields Integer 0.
    const bool ints = (a.kind() == Variant::Kind::Integer || a.kind() == Variant::Kind::Boolean) &&
                      (b.kind() == Variant::Kind::Integer || b.kind() == Variant::Kind::Boolean);
    // An integer sum that overflows stays a double: 2147483647 + 1 gives Double 2147483648.
    if (ints && fitsInt(value)) return Variant(static_cast<int>(value));
    const bool date = a.kind() == Variant::Kind::DateTime || b.kind() == Variant::Kind::DateTime;
    // keepDate is true only for + and -, so a date times 2 comes back as a plain Double.
    if (keepDate && date) return Variant::dateTime(value);
    return Variant(value);
}

template <typename Op>
Variant arithmetic(const Variant& a, const Variant& b, Op op, bool keepDate) {
    if (a.isNull() || b.isNull()) return {};
    return numericResult(a, b, op(a.toDouble(), b.toDouble()), keepDate);
}

} // namespace

// The double constructor stores the days in d_, and only the kind is relabelled.
Variant Variant::dateTime(double days) {
    Variant v(days);
    v.kind_ = Kind::DateTime;
    return v;
}

bool Variant::isNumeric() const {
    return kind_ == Kind::Integer || kind_ == Kind::Double || kind_ == Kind::DateTime;
}

const char* Variant::kindName() const {
    switch (kind_) {
    case Kind::Null:
        return "Null";
    case Kind::Boolean:
        return "Boolean";
    case Kind::Integer:
        return "Integer";
    case Kind::Double:
        return "Double";
    case Kind::DateTime:
        return "Date";
    case Kind::String:
        return "String";
    }
    return "Unknown";
}

double Variant::toDouble() const {
    switch (kind_) {
    case Kind::Boolean:
        // True is -1, as it is in toInt.
        return i_ ? -1.0 : 0.0;
    case Kind::Integer:
        return i_;
    case Kind::Double:
    case Kind::DateTime:
        return d_;
    case Kind::String:
        try {
            return StrToFloat(s_);
        } catch (const ConversionError&) {
            // A parse failure is rethrown so the message names the Variant kinds. Because
            // cannotConvert never returns, control does not fall into the Null case.
            cannotConvert(*this, "Double");
        }
    case Kind::Null:
        break;
    }
    cannotConvert(*this, "Double");
}

std::int32_t Variant::toInt() const {
    switch (kind_) {
    case Kind::Boolean:
        return i_ ? -1 : 0;
    case Kind::Integer:
        return i_;
    case Kind::Double:
    case Kind::DateTime: {
        // Halves go to even, so 2.5 becomes 2 and 3.5 becomes 4. The range is checked after
        // rounding, so 2147483647.4 is accepted, while NaN and values beyond int32 throw.
        const double r = RoundHalfEven(d_);
        if (!fitsInt(r)) cannotConvert(*this, "Integer");
        return static_cast<std::int32_t>(r);
    }
    case Kind::String:
        try {
            // StrToInt also accepts hexadecimal such as "$FF".
            return StrToInt(s_);
        } catch (const ConversionError&) {
            cannotConvert(*this, "Integer");
        }
    case Kind::Null:
        break;
    }
    cannotConvert(*this, "Integer");
}

bool Variant::toBool() const {
    switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer:
        return i_ != 0;
    case Kind::Double:
    case Kind::DateTime:
        return d_ != 0;
    case Kind::String:
        if (SameText(s_, "True")) return true;
        if (SameText(s_, "False")) return false;
        return toDouble() != 0;
    case Kind::Null:
        break;
    }
    cannotConvert(*this, "Boolean");
}

double Variant::toDateTime() const {
    if (kind_ != Kind::String) {
        if (kind_ == Kind::Null) cannotConvert(*this, "Date");
        return toDouble();
    }
    try {
        return StrToDateTime(s_, ValueLocale());
    } catch (const ConversionError&) {
        cannotConvert(*this, "Date");
    }
}

std::string Variant::toString() const {
    switch (kind_) {
    case Kind::Null:
        return {};
    case Kind::Boolean:
        return i_ ? "True" : "False";
    case Kind::Integer:
        return std::to_string(i_);
    case Kind::Double:
        // The locale's decimal separator replaces the point, so 1.5 can read "1,5".
        return FloatToStr(d_);
    case Kind::DateTime:
        return ValueLocale().dateTimeToString(d_);
    case Kind::String:
        return s_;
    }
    return {};
}

bool Variant::identical(const Variant& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case Kind::Null:
        return true;
    case Kind::Boolean:
    case Kind::Integer:
        return i_ == other.i_;
    case Kind::Double:
    case Kind::DateTime:
        // NaN counts as identical to NaN, unlike ==. Kinds must also match, so Integer 1 and
        // Double 1.0 differ.
        return d_ == other.d_ || (std::isnan(d_) && std::isnan(other.d_));
    case Kind::String:
        return s_ == other.s_;
    }
    return false;
}

Variant Variant::operator-() const {
    switch (kind_) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        // Negating INT_MIN would overflow int32, so that one value becomes Double 2147483648.
        return i_ == std::numeric_limits<std::int32_t>::min() ? Variant(-static_cast<double>(i_))
                                                              : Variant(-i_);
    case Kind::DateTime:
        return dateTime(-d_);
    default:
        // This case covers Boolean, Double and String. Integer 0 stands in as the second operand,
        // so true gives -(-1.0) = 1 as Integer 1, and the text "3" gives Double -3.
        return numericResult(*this, 0, -toDouble(), false);
    }
}

Variant operator+(const Variant& a, const Variant& b) {
    // Only two strings concatenate. In a mixed pair the string is parsed, so "2" + 3 gives Double
    // 5.
    if (a.isString() && b.isString()) return Variant(a.s_ + b.s_);
    return arithmetic(a, b, std::plus<double>(), true);
}

Variant operator-(const Variant& a, const Variant& b) {
    // The difference of two dates is a span of days and comes back as Double. A date minus a
    // number stays a date through keepDate.
    if (a.kind() == Variant::Kind::DateTime && b.kind() == Variant::Kind::DateTime)
        return Variant(a.toDouble() - b.toDouble());
    return arithmetic(a, b, std::minus<double>(), true);
}

Variant operator*(const Variant& a, const Variant& b) {
    return arithmetic(a, b, std::multiplies<double>(), false);
}

Variant operator/(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return {};
    // Even 7 / 2 gives Double 3.5. There is no zero check, so the IEEE result (INF or NAN) is
    // returned.
    return Variant(a.toDouble() / b.toDouble());
}

Variant Variant::mod(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return {};
    // Both sides are rounded by toInt, so 7.5 mod 2 becomes 8 % 2 = 0. A zero divisor returns 0
    // instead of dividing.
    const std::int32_t x = a.toInt(), y = b.toInt();
    if (y == 0) return Variant(0);
    if (y == -1) return Variant(0); // avoids INT_MIN % -1
    return Variant(x % y);
}

Variant Variant::logicalOr(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return {};
    // Two Booleans give a Boolean. Any other pair goes bitwise through toInt, so true | 0 gives
    // Integer -1 and 6 & 3 gives 2.
    if (a.kind() == Kind::Boolean && b.kind() == Kind::Boolean) return Variant(a.i_ || b.i_);
    return Variant(static_cast<int>(a.toInt() | b.toInt()));
}

Variant Variant::logicalAnd(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return {};
    if (a.kind() == Kind::Boolean && b.kind() == Kind::Boolean) return Variant(a.i_ && b.i_);
    return Variant(static_cast<int>(a.toInt() & b.toInt()));
}

int Variant::compare(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.isString() && b.isString()) {
        // The sign is normalised, so any positive or negative result of compareStrings becomes 1
        // or -1.
        const int c = ValueLocale().compareStrings(a.s_, b.s_);
        return (c > 0) - (c < 0);
    }
    // In a mixed pair the string is parsed as a number and throws if it is none.
    const double x = a.toDouble(), y = b.toDouble();
    return (x > y) - (x < y);
}

double RoundHalfEven(double value) {
    // nearbyint follows the current floating-point rounding mode, which rounds halves to even
    // under the default round-to-nearest mode.
    return std::nearbyint(value);
}

Variant LargeIntegerValue(std::int64_t value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
        return Variant(static_cast<int>(value));
    // For example, 5000000000 becomes Double, while 1000000000000000 is returned as the text
    // "1000000000000000".
    constexpr std::int64_t kExactlyPrinted = 1'000'000'000'000'000;
    if (value > -kExactlyPrinted && value < kExactlyPrinted)
        return Variant(static_cast<double>(value));
    return Variant(std::to_string(value));
}

std::string FloatToStr(double value) {
    std::string text = FloatToStrInvariant(value);
    const char sep = ValueLocale().decimalSeparator();
    // Only the decimal point is replaced; "NAN", "INF" and the exponent contain no point.
    for (char& c : text)
        if (c == '.') c = sep;
    return text;
}

std::string FloatToStrInvariant(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[40];
    // %.15G keeps 15 significant digits and drops trailing zeros. It writes an uppercase E with a
    // sign and at least two digits once the exponent is below -4 or at least 15.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text(buffer);
    // exponent as the engine writes it: "1E-5", "1.5E20"
    if (const auto e = text.find('E'); e != std::string::npos) {
        std::string mantissa = text.substr(0, e), exponent = text.substr(e + 1);
        // printf always writes a sign after E, so the first character is removed unconditionally,
        // for example "1E-05" becomes "1E-5" and "1.5E+20" becomes "1.5E20".
        const bool negative = exponent[0] == '-';
        exponent.erase(0, 1);
        // The min keeps at least one exponent digit, so an all-zero exponent leaves "0".
        exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
        text = mantissa + 'E' + (negative ? "-" : "") + exponent;
    }
    return text;
}

double StrToFloat(std::string_view text) {
    const char sep = ValueLocale().decimalSeparator();
    std::string normal(TrimBlanks(text));
    // only the locale's separator counts as one
    if (sep != '.' && normal.find('.') != std::string::npos)
        throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    for (char& c : normal)
        if (c == sep) c = '.';
    return StrToFloatAny(normal);
}

std::int32_t StrToInt(std::string_view text) {
    const std::string_view t = TrimBlanks(text);
    const char* first = t.data();
    const char* last = first + t.size();
    // from_chars accepts no leading '+', so it is skipped here.
    if (first != last && *first == '+') ++first;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // This branch is taken for empty text, trailing characters and int32 overflow.
    if (t.empty() || ec != std::errc() || end != last) {
        // hexadecimal as "$FF"
        if (t.size() > 1 && t[0] == '$') {
            std::uint32_t hex = 0;
            auto r = std::from_chars(t.data() + 1, last, hex, 16);
            // "$FF" gives 255. "$FFFFFFFF" reads as uint32 4294967295 and is cast to -1.
            if (r.ec == std::errc() && r.ptr == last) return static_cast<std::int32_t>(hex);
        }
        throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
    }
    return value;
}

} // namespace vl
