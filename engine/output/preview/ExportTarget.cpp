/*
 * Adjusts and checks export target paths as text. QFileInfo splits off suffixes and file names,
 * and the list from ExportFormats tells export suffixes from others. TargetForFormat and
 * CompletedTarget add a format's suffix only when the path names a file and the format writes a
 * file. TargetProblem checks the path against the file system.
 */
#include "engine/output/preview/ExportTarget.h"

#include "engine/output/export/PageExporter.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

namespace vl {

namespace {

bool isExportSuffix(const QString& suffix) {
    for (const ExportFormat& format : ExportFormats())
        if (!format.suffix.isEmpty() && suffix.compare(format.suffix, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString withoutExportSuffix(const QString& target) {
    const QString suffix = QFileInfo(target).suffix();
    if (suffix.isEmpty() || !isExportSuffix(suffix)) return target;
    // Drops the suffix and its dot: "/tmp/Week 12.xlsx" becomes "/tmp/Week 12".
    return target.left(target.size() - suffix.size() - 1);
}

bool namesAFile(const QString& target) {
    // A path ending in a separator, such as "/tmp/", has an empty file name and so names a folder.
    return !QFileInfo(target).fileName().isEmpty();
}

} // namespace

QString TargetForFormat(const QString& target, const ExportFormat& format) {
    const QString base = withoutExportSuffix(target);
    if (format.writesFolder || !namesAFile(base)) return base;
    return base + QLatin1Char('.') + format.suffix;
}

QString CompletedTarget(const QString& target, const ExportFormat& format) {
    if (format.writesFolder || !namesAFile(target) || !QFileInfo(target).suffix().isEmpty())
        return target;
    return target + QLatin1Char('.') + format.suffix;
}

QString TargetProblem(const QString& target, const ExportFormat& format) {
    if (target.trimmed().isEmpty())
        return QObject::tr("Type where to write, or choose it with Browse.");
    if (!QDir::isAbsolutePath(target))
        return QObject::tr("Type the full path, starting with /, or choose it with Browse.");
    // cleanPath drops a trailing separator and dot segments, so info names the last real part of
    // the path.
    const QFileInfo info(QDir::cleanPath(target));
    if (format.writesFolder && info.exists() && !info.isDir())
        return QObject::tr("%1 is a file; the pages are written into a folder.")
            .arg(info.fileName());
    if (!format.writesFolder && (info.isDir() || !namesAFile(target)))
        return QObject::tr("%1 is a folder; type the name of a file in it.")
            .arg(QDir::toNativeSeparators(info.filePath()));
    // The parent folder must already exist; this function only reports that it does not.
    if (!QFileInfo(info.absolutePath()).isDir())
        return QObject::tr("The folder %1 does not exist.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    return {};
}

QString TargetBaseName(const QString& documentName) {
    QString name;
    for (const QChar c : documentName)
        if (!c.isNull() && c.category() != QChar::Other_Control &&
            !QStringLiteral("/\\:*?\"<>|").contains(c))
            name += c;
    name = name.trimmed();
    // Leading dots are removed so the name does not become a hidden file on Unix-like systems:
    // "..notes" becomes "notes".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("report") : name;
}

} // namespace vl
