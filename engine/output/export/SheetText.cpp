#include "engine/output/export/SheetText.h"

#include "engine/script/CodePage.h"

#include <QString>
#include <algorithm>

namespace vl {

namespace {

bool keeps(char16_t c) {
    if (c < 0x20) return c == u'\t' || c == u'\n';
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

std::string SheetText(std::string_view text) {
    const QString in = ToQt(text);
    QString out;
    out.reserve(std::min<qsizetype>(in.size(), kSheetTextLimit));
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        const bool pair = c.isHighSurrogate() && i + 1 < in.size() && in[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        if (out.size() + units > kSheetTextLimit) break;
        if (pair) {
            out += c;
            out += in[++i];
        } else if (!c.isSurrogate() && keeps(c.unicode())) {
            out += c;
        }
    }
    return out.toStdString();
}

} // namespace vl
