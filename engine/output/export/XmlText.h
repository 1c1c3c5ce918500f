#pragma once

#include <QStringView>

namespace vl {

// Whether XML 1.0, and so HTML and a spreadsheet's parts, can hold the
// character at all, even as a reference: control characters other than
// tab, line feed and carriage return, U+FFFE and U+FFFF cannot.
constexpr bool XmlCharacter(char16_t c) {
    if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// Walks text by characters, leaving out unpaired surrogates (no document
// can hold them): visit gets each character as one UTF-16 unit or a
// surrogate pair and returns false to stop.
template <class Visit> void ForEachCharacter(QStringView text, Visit visit) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (!visit(text.sliced(i, 2))) return;
            ++i;
        } else if (!c.isSurrogate()) {
            if (!visit(text.sliced(i, 1))) return;
        }
    }
}

} // namespace vl
