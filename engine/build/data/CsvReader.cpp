/*
 * Turns the bytes of a CSV file into a DataFileTable. ReadCsv converts the text to UTF-8, picks
 * the separator from the first line unless one is given, and lets CsvScanner cut it into records:
 * the first record names the columns and each later one adds a row. Cells keep only a kind, an
 * offset and a length into the one shared text, which the table holds alive. A missing header, a
 * duplicate heading, an unclosed quote, text after a closing quote or a wrong field count raises
 * VlError naming the line.
 */
#include "engine/build/data/CsvReader.h"

#include "engine/script/Errors.h"

#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <limits>

namespace vl {

namespace {

// Checks the length pattern of each lead byte and that each continuation byte starts with the bits
// 10: a lead of 0xC3 needs one continuation byte and 0xF0 needs three. A stray continuation byte,
// or a sequence cut off by the end of the text, fails the check.
bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t size = lead < 0x80           ? 1
                                 : (lead >> 5) == 0x6  ? 2
                                 : (lead >> 4) == 0xE  ? 3
                                 : (lead >> 3) == 0x1E ? 4
                                                       : 0;
        if (size == 0 || i + size > bytes.size()) return false;
        for (std::size_t k = 1; k < size; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += size;
    }
    return true;
}

// The file's text as UTF-8, without a byte-order mark.
std::string utf8Text(std::string bytes, CsvReadOptions::Encoding encoding) {
    // A BOM is dropped unless Windows-1252 is forced. Utf8 keeps the bytes as they are. Detect
    // keeps them only when they are valid UTF-8, and anything else is decoded as Windows-1252.
    const bool bom = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (bom && encoding != CsvReadOptions::Encoding::Windows1252) return bytes.substr(3);
    if (encoding == CsvReadOptions::Encoding::Utf8) return bytes;
    if (encoding == CsvReadOptions::Encoding::Detect && isValidUtf8(bytes)) return bytes;
    // The decoder falls back to Latin-1 when Qt offers no Windows-1252 decoder.
    QStringDecoder decoder("Windows-1252");
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Latin1);
    const QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// The candidate that occurs most often outside quotes in the first line.
char detectSeparator(std::string_view text) {
    static constexpr std::array<char, 4> kCandidates = {',', ';', '\t', '|'};
    std::array<int, 4> counts{};
    bool quoted = false;
    // Quotes toggle the flag, so separators inside a quoted heading are not counted. Only a line
    // end outside quotes stops the scan.
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        for (std::size_t k = 0; k < kCandidates.size(); ++k)
            counts[k] += c == kCandidates[k] ? 1 : 0;
    }
    // Ties go to the earlier candidate, so a line with none of them gives a comma. "a;b;c,d"
    // counts one comma and two semicolons and picks ';'.
    std::size_t best = 0;
    for (std::size_t k = 1; k < kCandidates.size(); ++k)
        if (counts[k] > counts[best]) best = k;
    return kCandidates[best];
}

// Walks the text field by field.
class CsvScanner {
public:
    CsvScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

    bool atEnd() const { return at_ >= text_.size(); }
    int line() const { return line_; }

    // Reads one record's fields; false at the end of the text.
    bool record(std::vector<DataCell>& cells) {
        cells.clear();
        if (atEnd()) return false;
        recordLine_ = line_;
        for (;;) {
            cells.push_back(field());
            // A record that ends with the text has no line end to consume.
            if (atEnd()) return true;
            const char c = text_[at_];
            if (c == separator_) {
                ++at_;
                if (atEnd()) {
                    cells.emplace_back(); // a separator at the very end: one more empty field
                    return true;
                }
                continue;
            }
            // Anything other than a separator after a field can only be a CR or an LF, so it
            // closes the record.
            endLine();
            return true;
        }
    }
    int recordLine() const { return recordLine_; }

private:
    DataCell cell(DataCell::Kind kind, std::size_t start, std::size_t end) const {
        // Offsets are kept in 32 bits; ReadCsv's size check bounds the start, and this check
        // bounds the length by DataCell::kMaxLength.
        if (end - start > DataCell::kMaxLength)
            throw VlError("line " + std::to_string(line_) + ": a field longer than 256 MB");
        return DataCell(kind, static_cast<std::uint32_t>(start),
                        static_cast<std::uint32_t>(end - start));
    }

    DataCell field() {
        if (at_ < text_.size() && text_[at_] == '"') return quotedField();
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\n' &&
               text_[at_] != '\r')
            ++at_;
        // An empty unquoted field gives the default cell, the kind that ReadCsv takes as an empty
        // line.
        if (at_ == start) return DataCell();
        return cell(DataCell::Plain, start, at_);
    }

    // The cell spans the text between the quotes. A doubled quote is stepped over and marks the
    // cell Escaped, and its text still holds both quotes. Newlines inside the quotes advance
    // line_, but the unclosed-quote error names the line where the quote opened.
    DataCell quotedField() {
        const int opened = line_;
        const std::size_t start = ++at_;
        bool doubled = false;
        for (;;) {
            if (at_ >= text_.size())
                throw VlError("line " + std::to_string(opened) +
                              ": a quoted field is not closed before the end of the file");
            const char c = text_[at_];
            if (c == '\n') ++line_;
            if (c != '"') {
                ++at_;
                continue;
            }
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                doubled = true;
                at_ += 2;
                continue;
            }
            break;
        }
        // end is the closing quote's position, and at_ moves past it. Only a separator, a line end
        // or the end of the text may follow.
        const std::size_t end = at_++;
        if (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\n' &&
            text_[at_] != '\r')
            throw VlError("line " + std::to_string(line_) +
                          ": text after the closing quote of a field");
        return cell(doubled ? DataCell::Escaped : DataCell::Plain, start, end);
    }

    // A CRLF, a lone CR or a lone LF each count as one line.
    void endLine() {
        if (at_ < text_.size() && text_[at_] == '\r') ++at_;
        if (at_ < text_.size() && text_[at_] == '\n') ++at_;
        ++line_;
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int line_ = 1;
    int recordLine_ = 1;
};

// In an escaped heading a doubled quote collapses to one, so a""b gives a"b. An empty third
// heading becomes "Column3", which clashes with an explicit "Column3" and raises the duplicate
// error.
std::vector<std::string> headerNames(const std::string& text, const std::vector<DataCell>& cells) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string name = text.substr(cells[i].start(), cells[i].length());
        if (cells[i].kind() == DataCell::Escaped) {
            std::string plain;
            for (std::size_t k = 0; k < name.size(); ++k) {
                plain += name[k];
                if (name[k] == '"' && k + 1 < name.size() && name[k + 1] == '"') ++k;
            }
            name = plain;
        }
        // a column without a heading still needs a name a template can use
        if (name.empty()) name = "Column" + std::to_string(i + 1);
        for (const std::string& taken : names)
            if (taken == name) throw VlError("line 1: the column \"" + name + "\" is named twice");
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace

std::unique_ptr<DataFileTable> ReadCsv(std::string bytes, const std::string& name,
                                       const CsvReadOptions& options) {
    auto text = std::make_shared<const std::string>(utf8Text(std::move(bytes), options.encoding));
    // Cell offsets are 32-bit, so the whole converted text must fit in that range.
    if (text->size() > std::numeric_limits<std::uint32_t>::max())
        throw VlError("the file is larger than 4 GB");
    // A separator of 0 in the options means the separator is detected.
    const char separator = options.separator ? options.separator : detectSeparator(*text);
    auto table = std::make_unique<DataFileTable>(name, text, DataFileTable::Syntax::Csv);
    CsvScanner scanner(*text, separator);
    std::vector<DataCell> cells;
    // An empty text, or one holding only a BOM, has no record at all.
    if (!scanner.record(cells)) throw VlError("line 1: the file has no header row");
    for (const std::string& heading : headerNames(*text, cells))
        table->column(heading);
    // the columns do not move once all are made
    std::vector<DataColumn*> columns;
    for (std::size_t i = 0; i < table->columns().size(); ++i)
        columns.push_back(&table->columnAt(i));
    // a row per line at most: room for all cells at once, as growing the
    // columns of a large file would hold them twice for a moment
    const auto lines = static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n'));
    for (DataColumn* c : columns)
        c->cells.reserve(lines + 1);
    while (scanner.record(cells)) {
        // A blank line reads as one Null cell. With a single column it stays a row holding one
        // empty cell instead of being skipped.
        if (cells.size() == 1 && cells[0].kind() == DataCell::Null && columns.size() > 1)
            continue; // an empty line
        // recordLine is the line where the record started, even when a quoted field runs over
        // several lines.
        if (cells.size() != columns.size())
            throw VlError("line " + std::to_string(scanner.recordLine()) + ": " +
                          std::to_string(cells.size()) + " fields where the header has " +
                          std::to_string(columns.size()));
        for (std::size_t i = 0; i < cells.size(); ++i)
            table->setCell(*columns[i], cells[i]);
        table->endRow();
    }
    // Runs once, after the last row has been added.
    table->recogniseTypes();
    return table;
}

} // namespace vl
