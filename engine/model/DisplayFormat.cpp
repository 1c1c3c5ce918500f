/*
 * Turns values into text by a packed 32-bit format word, which holds a category, a type, a decimal
 * count and a decimal separator, plus a pattern for custom types. The text of a bracket may end in
 * an inline format after " #", and that format replaces the view's format for that bracket.
 * EvaluateBracket runs these steps in order: split off the format, evaluate the expression,
 * optionally hide a zero, then format by category. Number formatting swaps the locale's decimal
 * separator only for the length of one call. Formatting errors fall back to the value's plain
 * text.
 */
#include "engine/model/DisplayFormat.h"

#include "engine/script/Errors.h"
#include "engine/script/TextUtils.h"
#include "engine/script/TvlLocale.h"
#include "engine/script/ValueFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vl {

namespace {

// Texts of the predefined patterns, by category.
constexpr int kBooleanPatterns = 55170; // types 0-3
constexpr int kDatePatterns = 55175;    // types 0-2
constexpr int kTimePatterns = 55179;    // types 0-3

// The largest number of decimals a fixed format shows.
constexpr int kMaxFixedDecimals = 18;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Position of the first " #" outside quoted text, npos when there is none.
std::size_t InlineFormatStart(std::string_view text) {
    // A ' or " opens quoted text that only the same character closes, so a " #" inside quotes is
    // ignored. The loop stops one character early because it must look at text[i + 1]. For
    // example, "[A] #N10,2" gives 3.
    char quote = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ' ' && text[i + 1] == '#') {
            return i;
        }
    }
    return std::string_view::npos;
}

// "N" formats: N10,2 (fixed, two decimals, ',' as separator), N#,##0.00
// (custom pattern), N (plain number).
TvlDisplayFormat NumberInlineFormat(std::string f) {
    // A digit after the 'N' means a fixed format such as "N10,2". Anything else ("N", "N#,##0.00")
    // is a custom pattern.
    const bool digitSecond = f.size() > 1 && IsDigit(f[1]);
    char separator = 0;
    std::size_t separatorAt = std::string::npos;
    // The last ',', '-' or '.' after the letter becomes the word's separator and is rewritten to
    // '.' in the text. So "N10,2" becomes "N10.2" with separator ','. The letter at index 0 is
    // never examined.
    for (std::size_t i = f.size() - 1; i >= 1; --i) {
        if (f[i] == ',' || f[i] == '-' || f[i] == '.') {
            separator = f[i];
            separatorAt = i;
            f[i] = '.';
            break;
        }
    }
    // The pattern is the text without its letter. A plain "N" gives an empty custom pattern.
    if (!digitSecond)
        return {TvlDisplayFormat::Word(fcNumber, kCustomFormatType, 0, separator), f.substr(1)};
    int decimals = 0;
    if (separatorAt != std::string::npos)
        for (std::size_t i = separatorAt + 1; i < f.size() && IsDigit(f[i]); ++i)
            decimals = std::min(255, decimals * 10 + (f[i] - '0'));
    return {TvlDisplayFormat::Word(fcNumber, 1, decimals, separator), {}};
}

TvlDisplayFormat InlineFormat(std::string f, const TvlDisplayFormat& viewFormat) {
    if (f.empty()) return viewFormat;
    // A leading digit means a number format: "10,2" is read as "N10,2".
    if (IsDigit(f[0])) f.insert(0, 1, 'N');
    // D and T both give a custom date pattern, and B gives a custom boolean pattern. Any other
    // letter keeps the view's format.
    switch (f[0]) {
    case 'N':
    case 'n':
        return NumberInlineFormat(std::move(f));
    case 'D':
    case 'd':
    case 'T':
    case 't':
        return {TvlDisplayFormat::Word(fcDate, kCustomFormatType, 0, 0), f.substr(1)};
    case 'B':
    case 'b':
        return {TvlDisplayFormat::Word(fcBoolean, kCustomFormatType, 0, 0), f.substr(1)};
    default:
        return viewFormat;
    }
}

// Uses the format word's decimal separator for one value.
class SeparatorOverride {
public:
    // A separator of 0 keeps the locale's own separator. The destructor restores the saved one
    // even when formatting throws. Copying is deleted so that the restore happens once.
    SeparatorOverride(LocaleService& locale, char separator)
        : locale_(locale), saved_(locale.decimalSeparator()) {
        if (separator) locale_.setDecimalSeparator(separator);
    }
    ~SeparatorOverride() { locale_.setDecimalSeparator(saved_); }
    SeparatorOverride(const SeparatorOverride&) = delete;
    SeparatorOverride& operator=(const SeparatorOverride&) = delete;

private:
    LocaleService& locale_;
    char saved_;
};

// Fixed notation with exactly `decimals` decimals of the value rounded to 15
// significant digits; values too large for that in general notation.
std::string FixedText(double v, int decimals, bool thousands, const LocaleService& locale) {
    // Infinities, NaN and magnitudes of 1e15 or more skip fixed notation and get general text.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) return FloatToStr(v);
    char digits[40];
    // Printing with "%.14e" keeps 15 significant digits, and reading the text back drops the
    // binary noise beyond them. For example, 0.1 + 0.2 comes back as 0.3.
    std::snprintf(digits, sizeof digits, "%.14e", v);
    v = std::strtod(digits, nullptr);
    decimals = std::min(decimals, kMaxFixedDecimals);
    // For example, 2 decimals with thousands give "#,##0.00"; 0 decimals without thousands give
    // "0".
    std::string pattern = thousands ? "#,##0" : "0";
    if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return FormatFloat(pattern, v, locale);
}

std::string FormatNumber(const Variant& value, const TvlDisplayFormat& f, std::string_view pattern,
                         LocaleService& locale) {
    const double v = value.toDouble(); // text is read with the engine's separator
    // The guard lives until the switch returns, so every FormatFloat call below sees the word's
    // separator.
    const SeparatorOverride separator(locale, f.separator());
    // The types work as follows: 0 shows up to `decimals` optional digits (2 gives "##0.##"); 1 is
    // fixed; 2 is like 0 with thousands; 3 is fixed with thousands; custom uses the pattern.
    const std::string optional(static_cast<std::size_t>(f.decimals()), '#');
    switch (f.type()) {
    case 0:
        return FormatFloat("##0." + optional, v, locale);
    case 1:
        return FixedText(v, f.decimals(), false, locale);
    case 2:
        return FormatFloat("#,##0." + optional, v, locale);
    case 3:
        return FixedText(v, f.decimals(), true, locale);
    case kCustomFormatType:
        return FormatFloat(pattern, v, locale);
    default:
        return value.toString();
    }
}

std::string FormatMoment(const Variant& value, const TvlDisplayFormat& f, std::string_view pattern,
                         const LocaleService& locale) {
    // A date or time word whose type has no pattern shows the value's plain text.
    const std::optional<std::string> moment = DateTimePatternOf(f, pattern, locale);
    if (!moment) return value.toString();
    return FormatDateTime(*moment, value.toDateTime(), locale);
}

// "No;Yes": zero shows the part before the first ';', anything else the
// part after it (the whole text when there is no ';').
std::string FormatBoolean(const Variant& value, int type, std::string_view pattern) {
    std::string texts;
    // A custom type uses its own pattern, while types 0-3 read consecutive resource strings from
    // kBooleanPatterns.
    if (type == kCustomFormatType)
        texts = std::string(pattern);
    else if (type >= 0 && type < 4)
        texts = LoadResString(kBooleanPatterns + type);
    else
        return value.toString();
    const bool nonZero = Variant::compare(value, Variant(0)) != 0;
    const std::size_t semicolon = texts.find(';');
    // For example, "No;Yes" with 5 gives "Yes" and with 0 gives "No". A text without ';' shows
    // itself for non-zero values and nothing for zero.
    if (semicolon == std::string::npos) return nonZero ? texts : std::string();
    return nonZero ? texts.substr(semicolon + 1) : texts.substr(0, semicolon);
}

bool IsEmptyValue(const Variant& value) {
    // A null value, or a string that is empty after trimming blanks, counts as empty.
    if (value.isNull()) return true;
    return value.isString() && TrimBlanks(value.toString()).empty();
}

} // namespace

std::int32_t TvlDisplayFormat::Word(int category, int type, int decimals, char separator) {
    // The layout is: category in bits 24-27 (only 4 bits kept), type in bits 16-23, decimals in
    // bits 8-15, separator in bits 0-7. For example, Word(1, 1, 2, ',') is 0x0101022C.
    const auto word = (static_cast<std::uint32_t>(category & 0x0F) << 24) |
                      (static_cast<std::uint32_t>(type & 0xFF) << 16) |
                      (static_cast<std::uint32_t>(decimals & 0xFF) << 8) |
                      static_cast<std::uint8_t>(separator);
    return static_cast<std::int32_t>(word);
}

std::optional<std::string> DateTimePatternOf(const TvlDisplayFormat& format,
                                             std::string_view pattern,
                                             const LocaleService& locale) {
    const int type = format.type();
    // A custom type returns its pattern whatever the category. Date type 3 uses the locale's long
    // date format. Date types 0-2 and time types 0-3 read consecutive resource strings.
    if (type == kCustomFormatType) return std::string(pattern);
    if (format.category() == fcDate) {
        if (type == 3) return locale.longDateFormat();
        if (type >= 0 && type < 3) return LoadResString(kDatePatterns + type);
    } else if (format.category() == fcTime) {
        if (type >= 0 && type < 4) return LoadResString(kTimePatterns + type);
    }
    return std::nullopt;
}

std::int32_t FormatDialogWord(int category, int type, int decimals, std::string_view separator) {
    return TvlDisplayFormat::Word(category, type, decimals,
                                  separator.empty() ? ',' : separator.front());
}

TvlBracketSpec SplitInlineFormat(std::string_view bracketText, const TvlDisplayFormat& viewFormat) {
    const std::size_t at = InlineFormatStart(bracketText);
    // Without an inline format, the whole text is the expression and the view's format applies.
    if (at == std::string_view::npos) return {std::string(bracketText), viewFormat};
    // The two characters of " #" are skipped. For example, "[Price] #N10,2" gives the expression
    // "[Price]" and the format "N10,2", while an empty format text after " #" keeps the view's
    // format.
    return {std::string(bracketText.substr(0, at)),
            InlineFormat(std::string(bracketText.substr(at + 2)), viewFormat)};
}

void HideZero(Variant& value) {
    if (value.isString() || value.isNull()) return;
    try {
        // The empty string that replaces a zero is then turned into empty text by FormatValue
        // through IsEmptyValue.
        if (Variant::compare(value, Variant(0)) == 0) value = Variant(std::string());
    } catch (const VlError&) {
    }
}

std::string FormatValue(const Variant& value, std::int32_t word, std::string_view pattern,
                        LocaleService& locale) {
    if (IsEmptyValue(value)) return {};
    // The pattern is passed separately, so the pattern field of this format stays empty.
    const TvlDisplayFormat f{word, {}};
    try {
        switch (f.category()) {
        case fcNumber:
            return FormatNumber(value, f, pattern, locale);
        case fcDate:
        case fcTime:
            return FormatMoment(value, f, pattern, locale);
        case fcBoolean:
            return FormatBoolean(value, f.type(), pattern);
        default:
            return value.toString();
        }
    } catch (const VlError&) {
        return value.toString();
    }
}

std::string EvaluateBracket(std::string_view bracketText, const TvlDisplayFormat& viewFormat,
                            bool hideZeros, const TvlEvaluator& evaluate, LocaleService& locale,
                            bool rawValue) {
    const TvlBracketSpec spec = SplitInlineFormat(bracketText, viewFormat);
    // Evaluation is not inside any try, so its errors reach the caller.
    Variant value = evaluate(spec.expression);
    // Zeros are hidden before the raw check, so raw values also show empty text for zero.
    if (hideZeros) HideZero(value);
    if (rawValue) return value.toString();
    return FormatValue(value, spec.format.word, spec.format.pattern, locale);
}

} // namespace vl
