/*
 * Holds the text of a code editor as lines of Unicode code points, one per column, together with
 * the caret, the selection, scroll offsets, bookmarks and a bounded undo stack of whole-text
 * snapshots. Text enters and leaves as engine text through ColumnsOf and EngineTextOf. Each edit
 * takes a snapshot first, changes lines_ and shifts bookmarks by the number of lines added or
 * removed. It then calls changed(), which reclassifies the whole text for highlighting, and
 * usually moveCaret, which clamps the caret and scrolls it into view. Columns and lines are
 * 1-based, while bookmarks and classMap_ rows hold 0-based line indexes.
 */
#include "designer/editors/SyntaxMemoText.h"

#include "engine/script/CodePage.h"

#include <QChar>
#include <QString>
#include <algorithm>

namespace vl {

namespace {

// Spaces and all control characters, tab included, count as blank.
bool isBlank(char32_t c) {
    return c <= ' ';
}

// Case-blind search: each column upper-cased on its own, so that a match
// keeps the columns of the line.
std::u32string upperColumns(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out)
        if (c >= 0x80) {
            // QChar::toUpper maps a single code point and returns it unchanged when it has no
            // single upper-case form.
            const char32_t upper = QChar::toUpper(c);
            c = upper;
        } else if (c >= 'a' && c <= 'z') {
            c = c - 'a' + 'A';
        }
    return out;
}

// Clamps the size to 2^30 so that it fits in an int.
int length(std::u32string_view text) {
    return static_cast<int>(std::min<std::size_t>(text.size(), 1u << 30));
}

// The text the highlighter reads: one byte per column, every character
// outside ASCII one byte above it, which no syntax gives a meaning.
StringList classifiedForm(const std::vector<ColumnLine>& lines) {
    StringList out;
    out.reserve(lines.size());
    for (const ColumnLine& line : lines) {
        std::string bytes(line.size(), '\x80');
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] < 0x80) bytes[i] = static_cast<char>(line[i]);
        out.push_back(std::move(bytes));
    }
    return out;
}

} // namespace

// Decodes to UTF-32, so a character outside the Basic Multilingual Plane still takes only one
// column.
ColumnLine ColumnsOf(std::string_view text) {
    return ToQt(text).toStdU32String();
}

std::string EngineTextOf(std::u32string_view columns) {
    return FromQt(QString::fromUcs4(columns.data(), static_cast<qsizetype>(columns.size())));
}

bool IsWordChar(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Returns the 1-based column of the first non-blank character, or 0 for an empty or all-blank
// line: "  x" gives 3.
int FirstNonBlankColumn(std::u32string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (!isBlank(line[i])) return static_cast<int>(i) + 1;
    return 0;
}

// Splits on CR, LF or CRLF, each break counted once. The result always has at least one line:
// "a\r\nb\n" gives "a", "b" and "", and empty text gives one empty line.
StringList SplitTextLines(std::string_view text) {
    StringList out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// -1 marks an unset bookmark. setLines({}) leaves a single empty line.
TvlSyntaxMemoText::TvlSyntaxMemoText() {
    bookmarks_.fill(-1);
    setLines({});
}

// Trailing blanks are not part of a line's text; lines(), End and TextEnd all ignore them.
std::u32string_view TvlSyntaxMemoText::VisibleText(std::u32string_view line) {
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

StringList TvlSyntaxMemoText::lines() const {
    StringList out;
    out.reserve(lines_.size());
    for (const ColumnLine& l : lines_)
        out.push_back(EngineTextOf(VisibleText(l)));
    return out;
}

// Replacing the text resets undo, selection, caret, scroll offsets and message, and adds one empty
// line when the list is empty. Bookmarks are left as they are.
void TvlSyntaxMemoText::setLines(const StringList& lines) {
    lines_.clear();
    for (const std::string& line : lines)
        lines_.push_back(ColumnsOf(line));
    if (lines_.empty()) lines_.emplace_back();
    undo_.clear();
    clearSelection();
    caret_ = {1, 1};
    hOffset_ = vOffset_ = 0;
    message_.clear();
    classMap_ = TvlSyntaxClassMap::Classify(classifiedForm(lines_), syntaxType_);
}

// A line number out of range gives an empty view instead of failing.
std::u32string_view TvlSyntaxMemoText::columns(int n) const {
    if (n < 1 || n > lineCount()) return {};
    return lines_[static_cast<std::size_t>(n - 1)];
}

std::string TvlSyntaxMemoText::line(int n) const {
    return EngineTextOf(columns(n));
}

void TvlSyntaxMemoText::setSyntaxType(TSyntaxType type) {
    syntaxType_ = type;
    classMap_ = TvlSyntaxClassMap::Classify(classifiedForm(lines_), syntaxType_);
}

// classMap_ holds one byte per column, the class value. Columns past a row's end, and positions
// outside the text, read as scText.
TvlSyntaxClass TvlSyntaxMemoText::classAt(int col, int line) const {
    if (line < 1 || line > static_cast<int>(classMap_.size()) || col < 1) return scText;
    const std::string& classes = classMap_[static_cast<std::size_t>(line - 1)];
    if (col > static_cast<int>(classes.size())) return scText;
    return static_cast<TvlSyntaxClass>(classes[static_cast<std::size_t>(col - 1)]);
}

// Every edit reclassifies the entire text, not only the lines that changed.
void TvlSyntaxMemoText::changed() {
    modified = true;
    classMap_ = TvlSyntaxClassMap::Classify(classifiedForm(lines_), syntaxType_);
}

// ---- caret and view ----

void TvlSyntaxMemoText::setVisibleArea(int cols, int lines) {
    visibleCols_ = std::max(0, cols);
    visibleLines_ = std::max(0, lines);
}

// vOffset_ may equal lineCount() here; moveCaret pulls it back to lineCount() - 1 once a visible
// area is set.
void TvlSyntaxMemoText::setVOffset(int offset) {
    vOffset_ = std::clamp(offset, 0, lineCount());
}

void TvlSyntaxMemoText::setHOffset(int offset) {
    hOffset_ = std::clamp(offset, 0, kMaxColumn - 1);
}

void TvlSyntaxMemoText::moveCaret(int col, int line) {
    message_.clear();
    // The column may run past the line's end, up to kMaxColumn, while the line is clamped to the
    // text.
    caret_ = {std::clamp(col, 1, kMaxColumn), std::clamp(line, 1, lineCount())};
    // Until a visible area has been set, nothing scrolls.
    if (visibleCols_ <= 0 || visibleLines_ <= 0) return;
    if (vOffset_ >= lineCount()) vOffset_ = lineCount() - 1;
    // At most one offset changes per call, and the horizontal cases are checked first. With
    // visibleCols_ 80, hOffset_ 0 and the caret moved to column 85, hOffset_ becomes 5.
    if (caret_.col > hOffset_ + visibleCols_)
        hOffset_ = caret_.col - visibleCols_;
    else if (caret_.col <= hOffset_)
        hOffset_ = caret_.col - 1;
    else if (caret_.line > vOffset_ + visibleLines_)
        vOffset_ = caret_.line - visibleLines_;
    else if (caret_.line <= vOffset_)
        vOffset_ = caret_.line - 1;
}

void TvlSyntaxMemoText::move(Move how, bool extend) {
    const TvlTextPoint before = caret_;
    // When a selection exists, its start is kept as the anchor while the selection is extended;
    // otherwise the anchor is the caret's old position.
    const TvlTextPoint anchor = hasSelection() ? selStart_ : before;
    TvlTextPoint to = caret_;
    const int last = lineCount();
    switch (how) {
    case Move::Left:
        to.col = std::max(1, to.col - 1);
        break;
    case Move::Right:
        to.col = std::min(kMaxColumn, to.col + 1);
        break;
    case Move::WordLeft:
        to = wordLeft();
        break;
    case Move::WordRight:
        to = wordRight();
        break;
    case Move::Up:
        to.line = std::max(1, to.line - 1);
        break;
    case Move::Down:
        to.line = std::min(last, to.line + 1);
        break;
    case Move::Home:
        to.col = 1;
        break;
    case Move::End:
        // Goes one past the last non-blank column, so for "ab  " the caret lands on column 3.
        to.col = length(VisibleText(columns(to.line))) + 1;
        break;
    case Move::TextStart:
        to = {1, 1};
        break;
    case Move::TextEnd:
        to = {length(VisibleText(columns(last))) + 1, last};
        break;
    case Move::PageUp:
        to = pageUp();
        break;
    case Move::PageDown:
        to = pageDown();
        break;
    }
    moveCaret(to.col, to.line);
    // moveCaret runs first because extendSelection takes the selection's end from the new caret.
    if (extend)
        extendSelection(anchor);
    else
        clearSelection();
}

TvlTextPoint TvlSyntaxMemoText::wordLeft() const {
    const std::u32string_view text = columns(caret_.line);
    // Skips non-word characters to the left, then the word itself, and returns the column where
    // that word starts. In "foo  bar" with the caret at column 7, the result is column 6.
    int i = std::min(caret_.col - 1, length(text)); // characters before the caret
    while (i > 0 && !IsWordChar(text[static_cast<std::size_t>(i - 1)]))
        --i;
    while (i > 0 && IsWordChar(text[static_cast<std::size_t>(i - 1)]))
        --i;
    return {i + 1, caret_.line};
}

TvlTextPoint TvlSyntaxMemoText::wordRight() const {
    TvlTextPoint p = caret_;
    std::u32string_view text = columns(p.line);
    // At or past the line's end, the move wraps to the next line, or stays put on the last line.
    // Inside a line it first skips the rest of the current word. In both cases it then skips
    // non-word characters up to the next word.
    if (p.col > length(text)) {
        if (p.line >= lineCount()) return p;
        p = {1, p.line + 1};
        text = columns(p.line);
    } else {
        while (p.col <= length(text) && IsWordChar(text[static_cast<std::size_t>(p.col - 1)]))
            ++p.col;
    }
    while (p.col <= length(text) && !IsWordChar(text[static_cast<std::size_t>(p.col - 1)]))
        ++p.col;
    p.col = std::min(p.col, kMaxColumn);
    return p;
}

TvlTextPoint TvlSyntaxMemoText::pageUp() {
    const int step = std::max(1, visibleLines_ - 1);
    if (vOffset_ > visibleLines_) {
        vOffset_ -= step;
        return {caret_.col, caret_.line - step};
    }
    const int up = vOffset_ == 0 ? caret_.line - 1 : vOffset_;
    vOffset_ = 0;
    return {caret_.col, caret_.line - up};
}

TvlTextPoint TvlSyntaxMemoText::pageDown() {
    const int step = std::max(1, visibleLines_ - 1);
    // While the view stops short of the last line, view and caret move down by step, and moveCaret
    // clamps a caret that runs past the end. Otherwise the caret goes to the last line and the
    // view puts that line at the top.
    if (vOffset_ + visibleLines_ < lineCount()) {
        vOffset_ += step;
        return {caret_.col, caret_.line + step};
    }
    vOffset_ = lineCount() - 1;
    return {caret_.col, lineCount()};
}

// ---- selection ----

TvlTextPoint TvlSyntaxMemoText::selectionFirst() const {
    return std::min(selStart_, selEnd_);
}

TvlTextPoint TvlSyntaxMemoText::selectionLast() const {
    return std::max(selStart_, selEnd_);
}

bool TvlSyntaxMemoText::isSelected(int col, int line) const {
    if (!hasSelection()) return false;
    const TvlTextPoint p{col, line};
    // The range is half-open: the first point is selected and the last is not.
    return !(p < selectionFirst()) && p < selectionLast();
}

void TvlSyntaxMemoText::extendSelection(TvlTextPoint anchor) {
    // A zero-width extent clears the selection instead of storing two equal ends.
    if (anchor == caret_) {
        clearSelection();
        return;
    }
    selStart_ = anchor;
    selEnd_ = caret_;
}

std::string TvlSyntaxMemoText::selectedText() const {
    if (!hasSelection()) return {};
    const TvlTextPoint a = selectionFirst(), b = selectionLast();
    auto part = [this](int n, int from, int to) {
        const std::u32string_view text = columns(n);
        // Takes columns from through to - 1 of line n, clipped to the line's text, so any part of
        // a selection past the line's end adds no blanks.
        const auto start = static_cast<std::size_t>(std::min(from - 1, length(text)));
        const auto end = static_cast<std::size_t>(std::clamp(to - 1, 0, length(text)));
        return ColumnLine(text.substr(start, end > start ? end - start : 0));
    };
    if (a.line == b.line) return EngineTextOf(part(a.line, a.col, b.col));
    // Across several lines, the first line is taken to its end, middle lines whole, and the last
    // line up to b.col, all joined with CRLF.
    ColumnLine out = part(a.line, a.col, kMaxColumn * 1024);
    for (int n = a.line + 1; n < b.line; ++n)
        out += U"\r\n" + ColumnLine(columns(n));
    out += U"\r\n" + part(b.line, 1, b.col);
    return EngineTextOf(out);
}

void TvlSyntaxMemoText::selectAll() {
    const int last = lineCount();
    // The caret ends after the last line's final column, trailing blanks included, capped at
    // kMaxColumn. A text of one empty line leaves no selection.
    caret_ = {std::min(kMaxColumn, length(columns(last)) + 1), last};
    selStart_ = {1, 1};
    selEnd_ = caret_;
    if (selStart_ == selEnd_) clearSelection();
}

void TvlSyntaxMemoText::selectWordAtCaret() {
    const TvlTextPoint start = wordLeft();
    const std::u32string_view text = columns(caret_.line);
    int end = start.col;
    // With the caret in the blanks after a word, wordLeft lands on that word, so the word to the
    // left is the one selected.
    while (end <= length(text) && IsWordChar(text[static_cast<std::size_t>(end - 1)]))
        ++end;
    caret_ = {std::min(end, kMaxColumn), caret_.line};
    extendSelection(start);
}

// ---- editing ----

void TvlSyntaxMemoText::takeSnapshot() {
    // Once kMaxUndo snapshots are held, the oldest is dropped. Each snapshot copies every line, so
    // its cost grows with the size of the text.
    if (undo_.size() >= kMaxUndo) undo_.pop_front();
    undo_.push_back({caret_, lines_});
}

// Pads with spaces up to len columns, so text can be edited at a caret placed past the line's end.
void TvlSyntaxMemoText::padLine(int n, int len) {
    ColumnLine& text = lineRef(n);
    if (length(text) < len) text.append(static_cast<std::size_t>(len - length(text)), ' ');
}

// Indexes up to afterIndex stay put; later ones move by delta but never drop below afterIndex. A
// bookmark on a removed line therefore lands on the line that absorbed it: removing indexes 1 to 3
// with delta -2 moves index 2 to 1.
void TvlSyntaxMemoText::shiftBookmarks(int afterIndex, int delta) {
    for (int& b : bookmarks_)
        if (b > afterIndex) b = std::max(afterIndex, b + delta);
}

void TvlSyntaxMemoText::removeRange(TvlTextPoint from, TvlTextPoint to) {
    padLine(from.line, from.col - 1);
    ColumnLine& first = lineRef(from.line);
    const std::u32string_view lastText = columns(to.line);
    const ColumnLine rest(lastText.substr(
        std::min<std::size_t>(static_cast<std::size_t>(to.col - 1), lastText.size())));
    first.resize(static_cast<std::size_t>(from.col - 1));
    first += rest;
    lines_.erase(lines_.begin() + from.line, lines_.begin() + to.line);
    shiftBookmarks(from.line - 1, from.line - to.line);
    caret_ = from;
}

// One snapshot covers the whole insertion, including the replaced selection. The first part of the
// text goes at the caret, the later parts become new lines, and the caret line's old tail is
// appended to the last part.
void TvlSyntaxMemoText::insertText(std::string_view text) {
    if (!editable()) return;
    takeSnapshot();
    if (hasSelection()) removeRange(selectionFirst(), selectionLast());
    clearSelection();
    padLine(caret_.line, caret_.col - 1);
    std::vector<ColumnLine> parts;
    for (const std::string& part : SplitTextLines(text))
        parts.push_back(ColumnsOf(part));
    ColumnLine& current = lineRef(caret_.line);
    const ColumnLine tail = current.substr(static_cast<std::size_t>(caret_.col - 1));
    current.resize(static_cast<std::size_t>(caret_.col - 1));
    current += parts.front();
    const auto at = lines_.begin() + caret_.line;
    lines_.insert(at, parts.begin() + 1, parts.end());
    const int added = static_cast<int>(parts.size()) - 1;
    const int endLine = caret_.line + added;
    // endCol is taken before the tail is appended, so the caret lands between the inserted text
    // and the old rest of the line.
    const int endCol = length(lineRef(endLine)) + 1;
    lineRef(endLine) += tail;
    shiftBookmarks(caret_.line - 1, added);
    changed();
    moveCaret(endCol, endLine);
}

void TvlSyntaxMemoText::deleteSelection() {
    if (!editable() || !hasSelection()) return;
    takeSnapshot();
    removeRange(selectionFirst(), selectionLast());
    clearSelection();
    changed();
    // removeRange has already placed the caret; this call only clamps it and scrolls it into view.
    moveCaret(caret_.col, caret_.line);
}

// The column Backspace moves to on a line's indentation: the indentation
// of the nearest non-blank line above that is less indented, else one
// column back.
int TvlSyntaxMemoText::backspaceTarget() const {
    for (int n = caret_.line - 1; n >= 1; --n) {
        const int indent = FirstNonBlankColumn(columns(n));
        if (indent != 0 && indent < caret_.col) return indent;
    }
    return caret_.col - 1;
}

void TvlSyntaxMemoText::backspace() {
    if (!editable()) return;
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    const std::u32string_view text = columns(caret_.line);
    // At column 1, Backspace joins this line to the previous one at that line's last non-blank, so
    // any trailing blanks there are dropped.
    if (caret_.col == 1) {
        if (caret_.line == 1) return;
        takeSnapshot();
        const int join = length(VisibleText(columns(caret_.line - 1))) + 1;
        removeRange({join, caret_.line - 1}, {1, caret_.line});
        changed();
        moveCaret(join, caret_.line);
        return;
    }
    takeSnapshot();
    const int indent = FirstNonBlankColumn(text);
    // On the indentation, meaning the caret sits at the first non-blank or the line is blank,
    // Backspace outdents to backspaceTarget; elsewhere it deletes one column. With the line above
    // starting at column 3 and the caret at column 7 of "      x", the caret returns to column 3
    // and four blanks are erased.
    const int target = (indent == 0 || caret_.col == indent) ? backspaceTarget() : caret_.col - 1;
    ColumnLine& current = lineRef(caret_.line);
    // Both ends are clipped to the line, so a caret past the end moves back without erasing
    // anything that does not exist.
    const auto from = static_cast<std::size_t>(std::min(target - 1, length(current)));
    const auto to = static_cast<std::size_t>(std::min(caret_.col - 1, length(current)));
    current.erase(from, to - from);
    changed();
    moveCaret(target, caret_.line);
}

void TvlSyntaxMemoText::deleteForward() {
    if (!editable()) return;
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    const int visible = length(VisibleText(columns(caret_.line)));
    // Past the last visible column, Delete cuts the trailing blanks and joins the next line at the
    // caret. removeRange pads the gap back with spaces up to the caret.
    if (caret_.col > visible && caret_.line < lineCount()) {
        takeSnapshot();
        lineRef(caret_.line).resize(static_cast<std::size_t>(visible));
        removeRange(caret_, {1, caret_.line + 1});
        changed();
        return;
    }
    ColumnLine& current = lineRef(caret_.line);
    // Past the end of the last line there is nothing to delete.
    if (caret_.col > length(current)) return;
    takeSnapshot();
    current.erase(static_cast<std::size_t>(caret_.col - 1), 1);
    changed();
}

void TvlSyntaxMemoText::enter() {
    if (!editable()) return;
    if (hasSelection()) deleteSelection();
    ColumnLine& current = lineRef(caret_.line);
    const auto cut =
        std::min<std::size_t>(static_cast<std::size_t>(caret_.col - 1), current.size());
    const ColumnLine before = current.substr(0, cut);
    const int indent = FirstNonBlankColumn(before);
    // The new line is indented like the text before the cut. When that text is all blank, the
    // indent is the caret's column minus one.
    const int blanks = indent == 0 ? caret_.col - 1 : indent - 1;
    // An Enter without indentation has no InsertText to record it.
    if (blanks == 0) takeSnapshot();
    ColumnLine after = current.substr(cut);
    current.resize(cut);
    lines_.insert(lines_.begin() + caret_.line, std::move(after));
    shiftBookmarks(caret_.line - 1, 1);
    caret_ = {1, caret_.line + 1};
    changed();
    if (blanks > 0)
        insertText(std::string(static_cast<std::size_t>(blanks), ' '));
    else
        moveCaret(1, caret_.line);
}

// Pads to where the next word starts on the nearest line above that reaches the caret's column.
// From a blank it skips blanks; from a non-blank it skips that word and the blanks after it. With
// "int  count" above and the caret at column 1, five spaces are inserted, up to column 6. If no
// line reaches the caret, nothing happens.
void TvlSyntaxMemoText::smartTab() {
    if (!editable()) return;
    for (int n = caret_.line - 1; n >= 1; --n) {
        const std::u32string_view above = VisibleText(columns(n));
        if (length(above) < caret_.col) continue;
        auto at = [&](int col) { return above[static_cast<std::size_t>(col - 1)]; };
        int col = caret_.col;
        if (isBlank(at(col))) {
            while (col <= length(above) && isBlank(at(col)))
                ++col;
        } else {
            while (col <= length(above) && !isBlank(at(col)))
                ++col;
            while (col <= length(above) && isBlank(at(col)))
                ++col;
        }
        col = std::min(col, kMaxColumn);
        if (col > caret_.col)
            insertText(std::string(static_cast<std::size_t>(col - caret_.col), ' '));
        return;
    }
}

void TvlSyntaxMemoText::unindentBlock() {
    if (!editable() || !hasSelection()) return;
    takeSnapshot();
    const TvlTextPoint a = selectionFirst(), b = selectionLast();
    // A selection that ends at column 1 leaves its last line out.
    const int lastLine = (b.col == 1 && b.line > a.line) ? b.line - 1 : b.line;
    // Takes at most two columns from each non-blank line, and never more than the smallest
    // indentation among them: indents at columns 2 and 5 give n = 1.
    int n = 2;
    for (int l = a.line; l <= lastLine; ++l)
        if (const int indent = FirstNonBlankColumn(columns(l)); indent != 0)
            n = std::min(n, indent - 1);
    for (int l = a.line; l <= lastLine; ++l)
        if (FirstNonBlankColumn(columns(l)) != 0) lineRef(l).erase(0, static_cast<std::size_t>(n));
    changed();
}

void TvlSyntaxMemoText::deleteLine() {
    if (!editable()) return;
    takeSnapshot();
    clearSelection();
    // The last line is emptied rather than removed, so the text always keeps at least one line.
    if (caret_.line == lineCount()) {
        lineRef(caret_.line).clear();
        changed();
        moveCaret(1, caret_.line);
        return;
    }
    const int index = caret_.line - 1;
    // Bookmarks on the deleted line are cleared before the later ones shift up.
    for (int& b : bookmarks_)
        if (b == index) b = -1;
    lines_.erase(lines_.begin() + index);
    shiftBookmarks(index, -1);
    changed();
    moveCaret(caret_.col, caret_.line);
}

void TvlSyntaxMemoText::undo() {
    if (!editable() || undo_.empty()) return;
    // Snapshots hold only lines and caret, so bookmarks are not restored, and changed() marks the
    // text as modified again.
    Snapshot s = std::move(undo_.back());
    undo_.pop_back();
    lines_ = std::move(s.lines);
    clearSelection();
    changed();
    moveCaret(s.caret.col, s.caret.line);
}

// ---- bookmarks ----

int TvlSyntaxMemoText::bookmarkOnLine(int line) const {
    // Returns the digit of the first bookmark on the given 1-based line, or -1 if there is none.
    for (int d = 0; d < kBookmarkCount; ++d)
        if (bookmarks_[static_cast<std::size_t>(d)] == line - 1) return d;
    return -1;
}

void TvlSyntaxMemoText::gotoBookmark(int digit) {
    const int b = bookmark(digit);
    if (b < 0) return;
    clearSelection();
    moveCaret(1, b + 1);
}

void TvlSyntaxMemoText::toggleBookmark(int digit) {
    const int here = caret_.line - 1;
    int& b = bookmarks_.at(static_cast<std::size_t>(digit));
    const int holder = bookmarkOnLine(caret_.line);
    // A line holds only one bookmark. A free line takes the digit, moving it from any other line;
    // the same digit on this line toggles it off; a different digit already here leaves everything
    // unchanged.
    if (holder < 0)
        b = here;
    else if (holder == digit)
        b = -1;
}

// ---- search ----

bool TvlSyntaxMemoText::search(std::string_view text) {
    lastSearch_ = std::string(text);
    // Both sides are upper-cased column by column, so pos is still a column index in the original
    // line.
    const std::u32string wanted = upperColumns(ColumnsOf(text));
    if (!wanted.empty()) {
        // The search starts at the line after the caret, never on the caret's own line, and does
        // not wrap around. Empty search text always reports that it was not found.
        for (int n = caret_.line + 1; n <= lineCount(); ++n) {
            const std::size_t pos = upperColumns(columns(n)).find(wanted);
            if (pos == std::u32string::npos) continue;
            clearSelection();
            moveCaret(static_cast<int>(pos) + 1, n);
            return true;
        }
    }
    message_ = "Text \"" + lastSearch_ + "\" not found.";
    return false;
}

} // namespace vl
