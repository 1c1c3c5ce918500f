/*
 * Holds each cell as a slice of the shared file text and turns it into text or an engine value
 * only when asked. Readers build a table by calling column and setCell for each value and endRow
 * after each record, with detail and beginMasterRow for nested arrays. They then call
 * recogniseTypes, which closes the master ranges and picks each column's type from its cells.
 * After that, value converts a cell by its column's type through convert, and text returns it as
 * written with escapes resolved.
 */
#include "engine/build/data/DataFileTable.h"

#include "engine/script/CodePage.h"
#include "engine/script/EngineText.h"
#include "engine/script/TextUtils.h"

#include <QString>
#include <limits>

namespace vl {

namespace {

std::string engineText(std::string utf8) {
    // Cells are UTF-8; for any other engine encoding the text passes through QString and FromQt.
    if (EngineTextEncoding() == TextEncoding::Utf8) return utf8;
    return FromQt(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Drops the second quote of each doubled pair: a""b becomes a"b; a single quote is kept.
std::string unescapeCsv(std::string_view quoted) {
    std::string text;
    text.reserve(quoted.size());
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        text += quoted[i];
        if (quoted[i] == '"' && i + 1 < quoted.size() && quoted[i + 1] == '"') ++i;
    }
    return text;
}

bool isCsvBoolean(std::string_view text, bool& value) {
    if (SameText(text, "true")) {
        value = true;
        return true;
    }
    if (SameText(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

void appendUtf8(std::string& out, char32_t code) {
    // One code point as one to four bytes: U+00E9 gives C3 A9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Four hexadecimal digits at i, or -1.
int hex4(std::string_view text, std::size_t i) {
    // Result is 0 to 0xFFFF, or -1 for too few characters or a character that is not hexadecimal.
    if (i + 4 > text.size()) return -1;
    int value = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
        const char c = text[k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

std::string UnescapeJsonString(std::string_view escaped) {
    std::string text;
    text.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // A trailing backslash is kept as written.
        if (escaped[i] != '\\' || i + 1 >= escaped.size()) {
            text += escaped[i];
            continue;
        }
        const char c = escaped[++i];
        switch (c) {
        case 'b':
            text += '\b';
            break;
        case 'f':
            text += '\f';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'u': {
            int code = hex4(escaped, i + 1);
            if (code < 0) {
                text += "\\u";
                break;
            }
            // i now points at the last hex digit.
            i += 4;
            // a surrogate pair is one character
            if (code >= 0xD800 && code < 0xDC00 && i + 2 < escaped.size() &&
                escaped[i + 1] == '\\' && escaped[i + 2] == 'u') {
                const int low = hex4(escaped, i + 3);
                if (low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
            }
            if (code >= 0xD800 && code < 0xE000) code = 0xFFFD; // a lone surrogate
            appendUtf8(text, static_cast<char32_t>(code));
            break;
        }
        default: // '"', '\\', '/'
            text += c;
            break;
        }
    }
    return text;
}

int DataFileTable::columnIndex(std::string_view name) const {
    // Case is ignored and the first match wins, while column() matches names exactly, so names
    // differing only in case are separate columns and only the first is found here.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (SameText(columns_[i].name, name)) return static_cast<int>(i);
    return -1;
}

std::string_view DataFileTable::slice(DataCell cell) const {
    return std::string_view(*text_).substr(cell.start(), cell.length());
}

std::string DataFileTable::text(std::int64_t row, int column) const {
    // at() throws std::out_of_range for a row or column outside the table.
    const DataCell cell =
        columns_.at(static_cast<std::size_t>(column)).cells.at(static_cast<std::size_t>(row));
    switch (cell.kind()) {
    case DataCell::Null:
        return {};
    case DataCell::Escaped:
        return syntax_ == Syntax::Csv ? unescapeCsv(slice(cell)) : UnescapeJsonString(slice(cell));
    case DataCell::True:
        return "true";
    case DataCell::False:
        return "false";
    default:
        return std::string(slice(cell));
    }
}

Variant DataFileTable::value(std::int64_t row, int column) const {
    const DataColumn& c = columns_.at(static_cast<std::size_t>(column));
    return convert(c, c.cells.at(static_cast<std::size_t>(row)));
}

// The parse results are not checked: this relies on recogniseTypes having chosen the column's type
// because each non-empty cell parsed with the same parser and separator.
Variant DataFileTable::convert(const DataColumn& column, DataCell cell) const {
    if (cell.kind() == DataCell::Null) return Variant::null();
    const std::string_view written = slice(cell);
    switch (column.type) {
    case DataColumnType::Integer: {
        std::int64_t value = 0;
        ParseDecimalInteger(written, value);
        // Integer is chosen only when every value fits 32 bits.
        return Variant(static_cast<int>(value));
    }
    case DataColumnType::LargeInteger: {
        std::int64_t value = 0;
        ParseDecimalInteger(written, value);
        return LargeIntegerValue(value);
    }
    case DataColumnType::Number: {
        double value = 0;
        ParseDecimalNumber(written, column.decimalSeparator, value);
        return Variant(value);
    }
    case DataColumnType::Boolean: {
        // JSON Booleans have kinds of their own; CSV text is read case-insensitively.
        bool value = cell.kind() == DataCell::True;
        if (cell.kind() != DataCell::True && cell.kind() != DataCell::False)
            isCsvBoolean(written, value);
        return Variant(value);
    }
    case DataColumnType::DateTime: {
        double days = 0;
        ParseIsoDateTime(cell.kind() == DataCell::Escaped ? UnescapeJsonString(written) : written,
                         days);
        return Variant::dateTime(days);
    }
    case DataColumnType::Text:
        break;
    }
    // the text of a cell, whatever it held
    std::string plain;
    // Text columns resolve escapes as text() does, then pass through engineText.
    switch (cell.kind()) {
    case DataCell::Escaped:
        plain = syntax_ == Syntax::Csv ? unescapeCsv(written) : UnescapeJsonString(written);
        break;
    case DataCell::True:
        plain = "true";
        break;
    case DataCell::False:
        plain = "false";
        break;
    default:
        plain = std::string(written);
        break;
    }
    return Variant(engineText(std::move(plain)));
}

DataColumn& DataFileTable::column(std::string_view name) {
    for (DataColumn& c : columns_)
        if (c.name == name) return c;
    // A new column gets empty cells for the rows already ended, so every column keeps one cell per
    // row.
    DataColumn& added = columns_.emplace_back();
    added.name = std::string(name);
    added.cells.assign(static_cast<std::size_t>(rowCount_), DataCell());
    return added;
}

DataColumn& DataFileTable::column(std::string_view name, std::size_t& hint) {
    // When keys come in the same order as the columns, each lookup hits the hint and moves it on:
    // keys a, b, c take hints 0, 1, 2.
    if (hint < columns_.size() && columns_[hint].name == name) return columns_[hint++];
    DataColumn& found = column(name);
    // Computed after column(name), since emplace_back may move the vector's storage.
    hint = static_cast<std::size_t>(&found - columns_.data()) + 1;
    return found;
}

void DataFileTable::setCell(DataColumn& column, DataCell cell) {
    // a key written twice in one record: the last one counts
    if (column.cells.size() > static_cast<std::size_t>(rowCount_)) column.cells.pop_back();
    column.cells.push_back(cell);
}

void DataFileTable::endRow() {
    // A column this row did not set gets a Null cell.
    ++rowCount_;
    for (DataColumn& c : columns_)
        if (c.cells.size() < static_cast<std::size_t>(rowCount_)) c.cells.push_back(DataCell());
}

DataFileTable& DataFileTable::detail(const std::string& name) {
    for (const auto& d : details_)
        if (d->name() == name) return *d;
    // Found by exact name or created on first use, sharing the text and syntax; the unique_ptr
    // keeps the returned reference valid as details_ grows.
    return *details_.emplace_back(std::make_unique<DataFileTable>(name, text_, syntax_));
}

void DataFileTable::beginMasterRow(std::int64_t masterRow) {
    const auto row = static_cast<std::size_t>(masterRow);
    // Master rows that were skipped get ranges starting at the current count; each range's end is
    // set in recogniseTypes.
    if (masterRanges_.size() <= row) masterRanges_.resize(row + 1, {rowCount_, rowCount_});
    masterRanges_[row] = {rowCount_, rowCount_};
}

std::pair<std::int64_t, std::int64_t> DataFileTable::rowsOfMaster(std::int64_t masterRow) const {
    // A master row outside the recorded ones has an empty range.
    if (masterRow < 0 || static_cast<std::size_t>(masterRow) >= masterRanges_.size()) return {0, 0};
    const auto [first, end] = masterRanges_[static_cast<std::size_t>(masterRow)];
    return {first, end};
}

void DataFileTable::recogniseTypes() {
    // the ranges end where the next master row's begin; the last at the end
    for (std::size_t i = 0; i < masterRanges_.size(); ++i)
        masterRanges_[i].second =
            i + 1 < masterRanges_.size() ? masterRanges_[i + 1].first : rowCount_;
    for (DataColumn& c : columns_)
        recogniseType(c);
    for (const auto& d : details_)
        d->recogniseTypes();
}

void DataFileTable::recogniseType(DataColumn& column) const {
    const bool csv = syntax_ == Syntax::Csv;
    // Each candidate stays true until a non-empty cell fails it; comma numbers are only a
    // candidate for CSV.
    bool any = false, int32 = true, int64 = true, dotNumber = true, commaNumber = csv;
    bool boolean = true, date = true;
    for (const DataCell cell : column.cells) {
        const DataCell::Kind kind = cell.kind();
        if (kind == DataCell::Null) continue;
        any = true;
        const std::string_view written = slice(cell);
        const bool text = kind == DataCell::Plain || kind == DataCell::Escaped;
        // Escaped cells and JSON strings never count as numbers.
        const bool numberText = kind == DataCell::Number || (csv && kind == DataCell::Plain);
        std::int64_t whole = 0;
        double real = 0;
        // The 32-bit check below reads whole, which is set only when this parse succeeds.
        if (int64 && !(numberText && ParseDecimalInteger(written, whole))) int32 = int64 = false;
        if (int32 && (whole < std::numeric_limits<std::int32_t>::min() ||
                      whole > std::numeric_limits<std::int32_t>::max()))
            int32 = false;
        if (dotNumber && !(numberText && ParseDecimalNumber(written, '.', real))) dotNumber = false;
        // "15" passes with both separators, so the dot is preferred below; "1,5" passes only with
        // ','.
        if (commaNumber && !(numberText && ParseDecimalNumber(written, ',', real)))
            commaNumber = false;
        bool flag = false;
        if (boolean && !(kind == DataCell::True || kind == DataCell::False ||
                         (csv && text && isCsvBoolean(written, flag))))
            boolean = false;
        double days = 0;
        // Dates come only from Plain cells, in both syntaxes.
        if (date && !(text && kind == DataCell::Plain && ParseIsoDateTime(written, days)))
            date = false;
        // Stops once every candidate has failed.
        if (!int64 && !dotNumber && !commaNumber && !boolean && !date) break;
    }
    // Reset so that a column typed again does not keep a comma.
    column.decimalSeparator = '.';
    // The first candidate that held wins: "1", "2" give Integer; "3000000000" gives LargeInteger;
    // "1" and "1.5" give Number; a CSV column of "1,5" and "2" gives Number with ','.
    if (!any)
        column.type = DataColumnType::Text;
    else if (int32)
        column.type = DataColumnType::Integer;
    else if (int64)
        column.type = DataColumnType::LargeInteger;
    else if (dotNumber)
        column.type = DataColumnType::Number;
    else if (commaNumber) {
        column.type = DataColumnType::Number;
        column.decimalSeparator = ',';
    } else if (boolean)
        column.type = DataColumnType::Boolean;
    else if (date)
        column.type = DataColumnType::DateTime;
    else
        column.type = DataColumnType::Text;
}

} // namespace vl
