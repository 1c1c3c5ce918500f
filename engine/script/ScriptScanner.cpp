/*
 * Load copies the lines into one buffer of at most kCapacity bytes, with each line ended by '\r'
 * and tabs made blanks. ReadToken skips blanks and scans to the next blank, erasing each comment
 * it meets from the buffer and recording the erasure in cuts_. A token that ran into a comment is
 * then scanned again from the same start. SourcePosition adds the cut lengths back and walks the
 * line lengths to map a buffer position to a source line and character column. cleanFrom_ and
 * cleanTo_ cache the last comment-free stretch, so rescanning a long blank-free expression from
 * each operator inside it costs one comparison.
 */
#include "engine/script/ScriptScanner.h"

#include "engine/script/EngineText.h"

#include <algorithm>

namespace vl {

namespace {

bool isBlank(char c) {
    // Every control character counts as blank, '\r' included, so line ends separate tokens; bytes
    // of 0x80 or more are never blank.
    return static_cast<unsigned char>(c) <= ' ';
}

ScriptScanner::Position walkLines(const std::vector<std::size_t>& lengths, std::size_t p) {
    std::size_t line = 0;
    while (line < lengths.size() && p > lengths[line] + 1) {
        p -= lengths[line] + 1;
        ++line;
    }
    if (line == lengths.size()) return {static_cast<int>(line) + 1, 0};
    return {static_cast<int>(line) + 1, static_cast<int>(p)};
}

} // namespace

bool ScriptScanner::Load(const StringList& lines) {
    buf_.clear();
    cuts_.clear();
    cleanFrom_ = std::string::npos;
    lineLengths_.clear();
    sourceLines_ = lines;
    cur = tokenStart_ = 0;
    std::size_t total = 0;
    for (const std::string& line : lines)
        total += line.size() + 1;
    // The + 1 counts the '\r' added per line. On overflow the buffer stays empty.
    if (total > kCapacity) return false;
    buf_.reserve(total);
    for (const std::string& line : lines) {
        lineLengths_.push_back(line.size());
        for (char c : line)
            buf_.push_back(c == '\t' ? ' ' : c);
        buf_.push_back('\r');
    }
    return true;
}

std::string_view ScriptScanner::text(std::size_t from, std::size_t to) const {
    from = std::min(from, buf_.size());
    // Clamping to at least from keeps the substring length from going negative.
    to = std::clamp(to, from, buf_.size());
    return std::string_view(buf_).substr(from, to - from);
}

void ScriptScanner::SkipSpace() {
    while (cur < buf_.size() && isBlank(buf_[cur]))
        ++cur;
}

bool ScriptScanner::commentAt(std::size_t pos) const {
    return buf_[pos] == '{' || (buf_[pos] == '/' && at(pos + 1) == '/');
}

void ScriptScanner::cutComment(std::size_t pos) {
    // The cut includes the closing '}' or the line's '\r'; an unclosed '{' cuts to the end of the
    // buffer. The cache is dropped because the bytes after pos have moved.
    const std::size_t end = buf_[pos] == '{' ? buf_.find('}', pos) : buf_.find('\r', pos);
    const std::size_t length = (end == std::string::npos ? buf_.size() : end + 1) - pos;
    buf_.erase(pos, length);
    cuts_.push_back({pos, length});
    cleanFrom_ = std::string::npos;
}

// Scans to the end of the token at cur; false when a comment was cut out
// and the token must be read again.
bool ScriptScanner::scanToken(std::size_t start) {
    // A start inside the cached stretch needs no scan, because no blank or comment can end its
    // token earlier.
    if (cleanFrom_ <= start && start < cleanTo_) {
        cur = cleanTo_;
        return true;
    }
    bool commentSeen = false;
    while (cur < buf_.size() && !isBlank(buf_[cur])) {
        if (commentAt(cur)) {
            // A token starting with a quote keeps '{' and "//" as text. Such a stretch is not
            // cached, since a later start inside it would not begin with a quote and would need
            // the cut.
            if (buf_[start] != '\'') {
                cutComment(cur);
                return false;
            }
            commentSeen = true;
        }
        ++cur;
    }
    if (!commentSeen) {
        cleanFrom_ = start;
        cleanTo_ = cur;
    }
    return true;
}

std::string ScriptScanner::ReadToken() {
    // After a cut, the scan starts again from where this call began, because the buffer under cur
    // has changed.
    const std::size_t restart = cur;
    for (;;) {
        cur = restart;
        SkipSpace();
        const std::size_t start = cur;
        if (!scanToken(start)) continue;
        tokenStart_ = start;
        if (cur == start) return " ";
        // keywords are ASCII: the other bytes stay as they are, whole
        // characters in any encoding
        std::string token(text(start, std::min(cur, start + kTokenPrefix)));
        for (char& c : token)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return token;
    }
}

ScriptScanner::Position ScriptScanner::SourcePosition(std::size_t pos) const {
    // Blanks at pos are skipped, so the position names the token that follows.
    std::size_t p = std::min(pos, buf_.size());
    while (p < buf_.size() && isBlank(buf_[p]))
        ++p;
    std::size_t source = p;
    // Each cut starting at or before p removed bytes in front of it, so adding their lengths back
    // gives the offset in the uncut text.
    for (const Cut& c : cuts_)
        if (c.start <= p) source += c.length;
    // The + 1 makes the offset 1-based, so walkLines returns a 1-based byte column.
    Position at = walkLines(lineLengths_, source + 1);
    // the byte column as the characters before it and the one at it
    if (at.column > 0 && at.line <= static_cast<int>(sourceLines_.size())) {
        const std::string_view line = sourceLines_[static_cast<std::size_t>(at.line - 1)];
        // The byte column becomes a character column: x in "hé x" is at byte column 5, and the
        // four bytes before it hold 3 characters, which gives column 4.
        at.column = text::Length(line.substr(
                        0, std::min(line.size(), static_cast<std::size_t>(at.column - 1)))) +
                    1;
    }
    return at;
}

ScriptScanner::Position ScriptScanner::OverflowPosition(const StringList& lines) {
    std::vector<std::size_t> lengths;
    for (const std::string& line : lines)
        lengths.push_back(line.size());
    // kCapacity + 1 as a 1-based offset names the byte at 0-based kCapacity.
    return walkLines(lengths, kCapacity + 1);
}

} // namespace vl
