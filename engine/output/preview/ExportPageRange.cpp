/*
 * Turns a typed page list into zero-based page indexes with TvlPageList. When the list is blank,
 * malformed or names no page of the report, problem gets a sentence saying what is wrong instead.
 */
#include "engine/output/preview/ExportPageRange.h"

#include "engine/output/PrintOrder.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"

#include <QObject>

namespace vl {

ExportPageRange PagesFromList(const QString& list, int pageCount) {
    ExportPageRange range;
    if (list.trimmed().isEmpty()) {
        range.problem = QObject::tr("Type page numbers or ranges, for example 1,3,5-12.");
        return range;
    }
    try {
        const TvlPageList pages(FromQt(list), pageCount);
        // Testing each page from 1 to pageCount gives indexes in page order without duplicates:
        // "5-6,1" in a 10-page report gives 0, 4, 5.
        for (int page = 1; page <= pageCount; ++page)
            if (pages.Contains(page)) range.indexes.push_back(page - 1);
    } catch (const ConversionError&) {
        range.problem =
            QObject::tr("Use page numbers, commas and dashes only, for example 1,3,5-12.");
        return range;
    }
    if (range.indexes.empty())
        range.problem = pageCount == 1
                            ? QObject::tr("The report has one page only.")
                            : QObject::tr("The report has pages 1 to %1 only.").arg(pageCount);
    return range;
}

} // namespace vl
