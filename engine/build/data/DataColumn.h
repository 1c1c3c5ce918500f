#pragma once

#include "engine/script/TvlField.h"
#include "engine/script/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

// What the values of a column of a data file are, recognised from all of
// them: the first kind that every value that is not empty fits.
enum class DataColumnType : std::uint8_t {
    Text,
    Integer,      // fits 32 bits
    LargeInteger, // 64 bits: a number, or its digits where a number would lose some
    Number,
    Boolean,
    DateTime, // ISO 8601: 2026-12-01 or 2026-12-01T09:30:00
};

// The field type a report sees for a column type.
TFieldType FieldTypeOf(DataColumnType type);
// "text", "integer", "largeInteger", "number", "boolean", "dateTime".
const char* DataColumnTypeName(DataColumnType type);

// One value of a data file: where its text lies in the file and what kind
// of text it is. Values are converted when read, so that a large file is
// held as its text and eight bytes a value.
class DataCell {
public:
    enum Kind : std::uint8_t {
        Null,    // absent or empty
        Plain,   // text as it stands
        Escaped, // text with escapes: JSON's backslashes, CSV's doubled quotes
        Number,  // a JSON number
        True,
        False,
        Raw, // JSON that is no table of its own (an array of values), as written
    };
    static constexpr std::uint32_t kMaxLength = (1u << 28) - 1;

    DataCell() = default;
    DataCell(Kind kind, std::uint32_t start, std::uint32_t length)
        : start_(start), lengthAndKind_((static_cast<std::uint32_t>(kind) << 28) | length) {}

    Kind kind() const { return static_cast<Kind>(lengthAndKind_ >> 28); }
    std::uint32_t start() const { return start_; }
    std::uint32_t length() const { return lengthAndKind_ & kMaxLength; }

private:
    std::uint32_t start_ = 0;
    std::uint32_t lengthAndKind_ = 0;
};

// A column: its name, its type once recognised, and its cells by row.
struct DataColumn {
    std::string name;
    DataColumnType type = DataColumnType::Text;
    char decimalSeparator = '.'; // of CSV numbers written with a comma
    std::vector<DataCell> cells;
};

// An ISO 8601 date or date and time as days since 1899-12-30 (the engine's
// dates), or false. A time zone suffix is accepted and the time kept as
// written.
bool ParseIsoDateTime(std::string_view text, double& days);
// A decimal integer without leading zeros (so that "007" stays text).
bool ParseDecimalInteger(std::string_view text, std::int64_t& value);
// A decimal number with the given separator and an optional exponent.
bool ParseDecimalNumber(std::string_view text, char separator, double& value);

} // namespace vl
