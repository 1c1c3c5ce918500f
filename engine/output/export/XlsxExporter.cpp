/*
 * Writes one XLSX file. The table mode sends the exported pages either to the data sheet or to the
 * layout writer, and the workbook is committed only after they are written; the target is the
 * single file returned.
 */
#include "engine/output/export/XlsxExporter.h"

#include "engine/output/export/XlsxDataWriter.h"
#include "engine/output/export/XlsxLayoutWriter.h"
#include "engine/output/export/XlsxWorkbook.h"

namespace vl {

QStringList XlsxExporter::write(TvlEMFPages& pages, const QString& target,
                                const ExportOptions& options) const {
    const std::vector<int> indexes = PagesToExport(pages, options);
    XlsxWorkbook book(target);
    book.setTitle(options.title);
    if (options.tableMode == TableMode::Data)
        WriteXlsxDataSheet(book, pages, indexes, options);
    else
        XlsxLayoutWriter(book, pages, options).write(indexes);
    book.commit();
    return {target};
}

} // namespace vl
