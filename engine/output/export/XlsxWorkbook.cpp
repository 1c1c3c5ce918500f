/*
 * Writes an xlsx workbook through libxlsxwriter into a temporary file beside the target, then
 * renames that file over the target. The constructor creates the temporary file and the library's
 * workbook on its path. addSheet, formats and setTitle fill the workbook. commit closes the
 * workbook, which writes it, and only then moves the file into place. Library error codes become
 * VlError through CheckXlsx.
 */
#include "engine/output/export/XlsxWorkbook.h"

#include "engine/output/export/SheetText.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>
#include <xlsxwriter.h>

namespace vl {

namespace {

// A new file's permissions when there is no file to take them from: what
// the usual umask leaves of read and write for everyone.
constexpr QFile::Permissions kNewFilePermissions = QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ReadUser | QFile::WriteUser |
                                                   QFile::ReadGroup | QFile::ReadOther;

QString temporaryTemplate(const QFileInfo& target) {
    // short enough that the random part always fits the folder's name length
    const QString name = target.fileName().left(100);
    // The leading dot hides the file from ordinary listings on Unix-like systems, and
    // QTemporaryFile replaces the six X's with random characters. Keeping the file in the target's
    // folder keeps the final rename inside one folder.
    return target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(name));
}

} // namespace

void CheckXlsx(int error, const char* doing) {
    if (error == LXW_NO_ERROR) return;
    throw VlError(std::string("The workbook could not be written while ") + doing + ": " +
                  lxw_strerror(static_cast<lxw_error>(error)));
}

XlsxWorkbook::XlsxWorkbook(const QString& target) : target_(target) {
    const QFileInfo info(target);
    if (info.fileName().isEmpty()) throw VlError("No file name was given for the workbook");
    file_.setFileTemplate(temporaryTemplate(info));
    if (!file_.open())
        throw VlError("Cannot write " + FromQt(target) + ": " + FromQt(file_.errorString()));
    // The file is closed at once because it only reserves a unique name and the library opens the
    // path itself. QTemporaryFile still removes it on destruction unless commit turns that off.
    file_.close();
    lxw_workbook_options options{};
    book_ = workbook_new_opt(QFile::encodeName(file_.fileName()).constData(), &options);
    if (!book_) throw VlError("There is not enough memory for a new workbook");
    formats_ = std::make_unique<XlsxFormatCache>(book_);
}

XlsxWorkbook::~XlsxWorkbook() {
    if (book_) lxw_workbook_free(book_);
}

lxw_worksheet* XlsxWorkbook::addSheet(const std::string& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    if (!sheet) throw VlError("The workbook could not take a sheet named \"" + name + "\"");
    ++sheets_;
    return sheet;
}

void XlsxWorkbook::setTitle(const QString& title) {
    if (title.isEmpty()) return;
    std::string text = SheetText(FromQt(title));
    lxw_doc_properties properties{};
    // properties only points into text, which lives until after the call; the other properties
    // stay null from the value-initialisation.
    properties.title = text.data();
    CheckXlsx(workbook_set_properties(book_, &properties), "setting the title");
}

void XlsxWorkbook::commit() {
    // the library frees the workbook whether it could write it or not
    lxw_workbook* book = std::exchange(book_, nullptr);
    CheckXlsx(workbook_close(book), "writing the file");
    replaceTarget();
}

void XlsxWorkbook::replaceTarget() {
    const QFileInfo target(target_);
    // An existing target's permissions carry over to the new file, so replacing it keeps who may
    // read and write it.
    const QFile::Permissions permissions =
        target.exists() ? target.permissions() : kNewFilePermissions;
    QFile::setPermissions(file_.fileName(), permissions);
    std::error_code error;
    std::filesystem::rename(QFileInfo(file_.fileName()).filesystemAbsoluteFilePath(),
                            target.filesystemAbsoluteFilePath(), error);
    if (error)
        throw VlError("Cannot replace " + FromQt(target_) +
                      " by the new workbook: " + error.message());
    // Only after a successful rename does the destructor stop trying to remove the temporary path,
    // which now belongs to the target.
    file_.setAutoRemove(false);
}

} // namespace vl
