/*
 * Converts engine text to cell text. A surrogate pair is kept whole, and a single unit is kept
 * only when XML can carry it and it is no carriage return. The limit is checked on whole
 * characters, so a pair is never cut in half.
 */
#include "engine/output/export/SheetText.h"

#include "engine/output/export/XmlText.h"
#include "engine/script/CodePage.h"

#include <QString>
#include <algorithm>

namespace vl {

std::string SheetText(std::string_view text) {
    const QString in = ToQt(text);
    QString out;
    out.reserve(std::min<qsizetype>(in.size(), kSheetTextLimit));
    ForEachCharacter(in, [&](QStringView c) {
        if (out.size() + c.size() > kSheetTextLimit) return false;
        // a cell's line break is a line feed alone
        if (c.size() == 2 || (XmlCharacter(c[0].unicode()) && c[0] != u'\r')) out += c;
        return true;
    });
    return out.toStdString();
}

} // namespace vl
