/*
 * Parses JSON in one pass without building a tree. A cursor at_ walks the text: navigate() follows
 * the path through objects, and rows() turns each element of the array it reaches into a row of a
 * DataFileTable. Each value is stored as a cell holding a kind plus an offset and length into the
 * text, not as a copy. Members off the path, and arrays that do not become detail tables, go
 * through skip(), which still checks their syntax. ReadJson strips a BOM, hands the text to the
 * table, parses, then has the table recognise column types.
 */
#include "engine/build/data/JsonReader.h"

#include "engine/script/Errors.h"

#include <cctype>
#include <limits>
#include <string_view>
#include <vector>

namespace vl {

namespace {

// Deeper documents are refused rather than read with a stack that ends.
constexpr int kMaxDepth = 256;

// Holds only a reference to the text, so the string must outlive the parser; ReadJson keeps it in
// the table's shared pointer.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : text_(text) {}

    // The whole document, with the rows of the array at path read into
    // table.
    void read(DataFileTable& table, const std::vector<std::string>& path) {
        // Leading and trailing whitespace is allowed; anything else after the array's enclosing
        // value fails, so "[1] x" is refused.
        space();
        navigate(table, path, 0, 0);
        space();
        if (at_ < text_.size()) fail("text after the end of the document");
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        // Counts from the start up to the cursor. Column counts characters rather than bytes:
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte "é" advances the column
        // once.
        int line = 1, column = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        throw VlError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                      what);
    }

    // Returns '\0' at the end so callers can test a character without a bounds check; a NUL inside
    // the text is then treated like the end.
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    void space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }

    void expect(char c) {
        if (peek() != c) fail(std::string("'") + c + "' expected");
        ++at_;
    }

    void depthCheck(int depth) const {
        if (depth > kMaxDepth) fail("values nested more than 256 deep");
    }

    // Offsets and lengths are stored as 32-bit values. ReadJson refuses texts of 4 GB or more, so
    // the casts cannot truncate once the length check passes.
    DataCell cell(DataCell::Kind kind, std::size_t start, std::size_t end) const {
        if (end - start > DataCell::kMaxLength) fail("a value longer than 256 MB");
        return DataCell(kind, static_cast<std::uint32_t>(start),
                        static_cast<std::uint32_t>(end - start));
    }

    // A string at the opening quote: its cell, the contents without quotes.
    DataCell string() {
        expect('"');
        const std::size_t start = at_;
        bool escaped = false;
        // The cell spans the raw text between the quotes; escapes are only validated here, and
        // key() decodes them when needed.
        for (;;) {
            if (at_ >= text_.size()) fail("a string is not closed");
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') break;
            if (c < 0x20) fail("a control character inside a string");
            if (c == '\\') {
                escaped = true;
                ++at_;
                const char e = peek();
                if (e == 'u') {
                    for (int k = 1; k <= 4; ++k) {
                        // Looks ahead at the four characters after 'u' without moving, so a short
                        // string at the end reads '\0' and fails instead of overrunning.
                        const char h = at_ + k < text_.size() ? text_[at_ + k] : '\0';
                        if (!std::isxdigit(static_cast<unsigned char>(h)))
                            fail("\\u without four hexadecimal digits");
                    }
                    // Moves onto the last hex digit; the ++at_ at the loop's end steps past it,
                    // just as it steps past a one-character escape.
                    at_ += 4;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos ||
                           e == '\0') {
                    fail("an unknown escape in a string");
                }
            }
            ++at_;
        }
        // Escaped marks cells whose text must be unescaped before use, so plain strings can be
        // read straight from the text.
        const DataCell result = cell(escaped ? DataCell::Escaped : DataCell::Plain, start, at_);
        ++at_;
        return result;
    }

    std::string key() {
        const DataCell k = string();
        // Keys are always turned into real strings because they become column names and path
        // matches.
        const std::string_view raw = std::string_view(text_).substr(k.start(), k.length());
        std::string name =
            k.kind() == DataCell::Escaped ? UnescapeJsonString(raw) : std::string(raw);
        space();
        expect(':');
        space();
        return name;
    }

    void digits() {
        const std::size_t start = at_;
        while (peek() >= '0' && peek() <= '9')
            ++at_;
        if (at_ == start) fail("a digit expected");
    }

    DataCell number() {
        const std::size_t start = at_;
        if (peek() == '-') ++at_;
        // A leading zero takes no further integer digits. "012" reads only "0", and the following
        // "1" then fails at the caller's expect().
        if (peek() == '0')
            ++at_;
        else
            digits();
        if (peek() == '.') {
            ++at_;
            digits();
        }
        // Example "-0.5e+3": the sign, "0", ".5", then "e", "+" and "3", giving one Number cell of
        // length 7.
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            digits();
        }
        return cell(DataCell::Number, start, at_);
    }

    DataCell word(std::string_view word, DataCell::Kind kind) {
        if (std::string_view(text_).substr(at_, word.size()) != word) fail("a value expected");
        at_ += word.size();
        // The kind alone carries the value, so the cell points at no text.
        return DataCell(kind, 0, 0);
    }

    // A value that is a single cell: string, number, true, false or null.
    DataCell scalar() {
        switch (peek()) {
        case '"':
            return string();
        case 't':
            return word("true", DataCell::True);
        case 'f':
            return word("false", DataCell::False);
        case 'n':
            return word("null", DataCell::Null);
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return number();
            // fail() never returns, so the switch needs no return after it.
            fail("a value expected");
        }
    }

    // Reads past any value, checking it.
    void skip(int depth) {
        // Each nesting level adds one to depth, so a document of deeply nested brackets is refused
        // before recursion exhausts the stack.
        depthCheck(depth);
        if (peek() == '{') {
            // A key must be followed by exactly one value, so the callback consumes it in full.
            members(depth, [&](const std::string&) { skip(depth + 1); });
        } else if (peek() == '[') {
            elements(depth, [&] { skip(depth + 1); });
        } else {
            scalar();
        }
    }

    // Calls each(key) at each member's value of the object here.
    template <typename Each> void members(int depth, Each each) {
        depthCheck(depth);
        expect('{');
        space();
        if (peek() == '}') {
            ++at_;
            return;
        }
        for (;;) {
            space();
            // key() consumes the key, the colon and the whitespace after it, leaving the cursor at
            // the value for each().
            each(key());
            space();
            if (peek() == ',') {
                // After a comma the loop requires another key, so a trailing comma such as
                // {"a":1,} fails at the quote.
                ++at_;
                continue;
            }
            expect('}');
            return;
        }
    }

    // Calls each() at each element of the array here.
    template <typename Each> void elements(int depth, Each each) {
        depthCheck(depth);
        expect('[');
        space();
        if (peek() == ']') {
            ++at_;
            return;
        }
        for (;;) {
            space();
            // A trailing comma in an array reaches each() at ']' and fails with "a value
            // expected".
            each();
            space();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            expect(']');
            return;
        }
    }

    void navigate(DataFileTable& table, const std::vector<std::string>& path, std::size_t step,
                  int depth) {
        // All steps are used, so the value here must be the array whose elements become rows. With
        // an empty path that is the document itself.
        if (step == path.size()) {
            if (peek() != '[')
                fail(step == 0 ? "the document is no array: name the array "
                                 "inside it with a path (FILE.json:PATH)"
                               : "\"" + path[step - 1] + "\" is no array");
            rows(table, depth);
            return;
        }
        if (peek() != '{') fail("no object holds \"" + path[step] + "\"");
        bool found = false;
        members(depth, [&](const std::string& name) {
            // With duplicate keys only the first one is followed; later ones are checked and
            // skipped.
            if (name == path[step] && !found) {
                found = true;
                // depth grows with each object entered, so the array's depth limit counts the
                // objects around it.
                navigate(table, path, step + 1, depth + 1);
            } else {
                skip(depth + 1);
            }
        });
        if (!found) fail("the document has no \"" + path[step] + "\"");
    }

    // The elements of the array here as the table's rows.
    void rows(DataFileTable& table, int depth) {
        // The hint is passed to column() for all of one record's fields, including those of nested
        // objects, and restarts at zero for each element.
        std::size_t hint = 0;
        elements(depth, [&] {
            if (peek() == '{') {
                hint = 0;
                record(table, {}, depth + 1, hint);
            } else if (peek() == '[') {
                // An array element that is itself an array is kept as its raw text in "value".
                const std::size_t start = at_;
                skip(depth + 1);
                table.setCell(table.column("value"), cell(DataCell::Raw, start, at_));
            } else {
                table.setCell(table.column("value"), scalar());
            }
            // Every element ends exactly one row, including elements that added no cell.
            table.endRow();
        });
    }

    // The members of the object here as fields of the table's current row.
    void record(DataFileTable& table, const std::string& prefix, int depth, std::size_t& hint) {
        members(depth, [&](const std::string& name) {
            const std::string field = prefix + name;
            if (peek() == '{') {
                // Nested objects flatten into dotted names: {"a":{"b":1}} gives the field "a.b",
                // with hint shared across the levels.
                record(table, field + ".", depth + 1, hint);
            } else if (peek() == '[') {
                array(table, field, depth + 1);
            } else {
                table.setCell(table.column(field, hint), scalar());
            }
        });
    }

    // An array inside a record: a detail table when it holds objects, else
    // its text.
    void array(DataFileTable& table, const std::string& field, int depth) {
        const std::size_t start = at_;
        // Looks past whitespace without moving the cursor, because rows() and skip() must start at
        // the '['.
        std::size_t next = at_ + 1;
        while (next < text_.size() && (text_[next] == ' ' || text_[next] == '\n' ||
                                       text_[next] == '\r' || text_[next] == '\t'))
            ++next;
        // Only the first element decides: an array whose first element is an object becomes a
        // detail table, and any later non-object elements become that detail's "value" rows.
        if (next < text_.size() && text_[next] == '{') {
            std::string detailName = field;
            for (char& c : detailName)
                if (c == '.') c = '_'; // a dot would end the name in a template
            DataFileTable& detail = table.detail(detailName);
            // Runs before this record's endRow(), so the master row count it passes is taken while
            // the record is still being filled.
            detail.beginMasterRow(table.rowCount());
            rows(detail, depth);
            return;
        }
        if (next < text_.size() && text_[next] == ']') {
            // An empty array sets no cell, so the field stays absent for this row.
            at_ = next + 1; // no values: nothing to show
            return;
        }
        skip(depth);
        // Arrays of scalars are kept as their exact text, brackets and spacing included.
        table.setCell(table.column(field), cell(DataCell::Raw, start, at_));
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

std::vector<std::string> pathSteps(const std::string& path) {
    std::vector<std::string> steps;
    std::size_t from = 0;
    // An empty path gives no steps and selects the document itself. "data.items" gives "data" and
    // "items"; "a." gives "a" and "" because the loop runs once more with from equal to the size.
    while (from <= path.size() && !path.empty()) {
        const std::size_t dot = path.find('.', from);
        steps.push_back(
            path.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return steps;
}

} // namespace

std::unique_ptr<DataFileTable> ReadJson(std::string bytes, const std::string& name,
                                        const std::string& path) {
    // A UTF-8 byte order mark is dropped so the document starts at its first value; offsets are
    // then counted from after it.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        throw VlError("the file is larger than 4 GB");
    // The text is shared with the table because its cells point into it, and the parser reads the
    // same string.
    auto text = std::make_shared<const std::string>(std::move(bytes));
    auto table = std::make_unique<DataFileTable>(name, text, DataFileTable::Syntax::Json);
    JsonParser(*text).read(*table, pathSteps(path));
    // Runs only after every row is in, so each column's type can be chosen from all its cells.
    table->recogniseTypes();
    return table;
}

} // namespace vl
