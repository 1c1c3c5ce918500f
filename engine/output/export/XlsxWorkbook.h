#pragma once

#include "engine/output/export/XlsxFormatCache.h"

#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <string>

struct lxw_worksheet;

namespace vl {

// Raises VlError for a libxlsxwriter error code other than success; doing
// says what was being done ("merging cells").
void CheckXlsx(int error, const char* doing);

// A workbook being written in place of a file. The library writes to a
// path, so the workbook goes to a temporary file in the target's folder
// first, which takes the target's place only once the whole workbook was
// written; a workbook given up (an exception) leaves the target as it was
// and removes the temporary file.
class XlsxWorkbook {
public:
    // Raises VlError when the target's folder cannot take a new file.
    explicit XlsxWorkbook(const QString& target);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // A new sheet after the others; name as UTF-8.
    lxw_worksheet* addSheet(const std::string& name);
    int sheetCount() const { return sheets_; }
    XlsxFormatCache& formats() { return *formats_; }
    void setTitle(const QString& title);
    // Writes the workbook and puts it in the target's place; raises
    // VlError when either fails.
    void commit();

private:
    void replaceTarget();

    QString target_;
    QTemporaryFile file_;
    lxw_workbook* book_ = nullptr;
    std::unique_ptr<XlsxFormatCache> formats_;
    int sheets_ = 0;
};

} // namespace vl
