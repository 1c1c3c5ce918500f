#pragma once

#include <string>
#include <string_view>

namespace vl {

class LocaleService;

// What a spreadsheet cell holds for an object's text: when the object's
// display format made the text from a number, a date or a time and the
// whole text reads back as one, the value with the matching spreadsheet
// number format; otherwise the text.
struct CellValue {
    enum class Kind { Empty, Text, Number, DateTime };
    Kind kind = Kind::Empty;
    std::string text;         // the text as shown, in engine text
    double number = 0;        // Number: the value; DateTime: days since 1899-12-30
    std::string numberFormat; // spreadsheet format code ("#,##0.00", "dd.mm.yyyy")
};

// The cell value of a text shown with a display format word and pattern.
CellValue CellValueOf(std::string_view text, int formatWord, std::string_view pattern,
                      LocaleService& locale);
// The number as CSV and other plain formats write it: invariant, with a
// point and without exponent where that is exact ("1234.5", "-0.25").
std::string InvariantNumberText(double number);

} // namespace vl
