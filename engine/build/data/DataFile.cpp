/*
 * Reads a data file's bytes and passes them to the JSON reader or the CSV reader. The choice rests
 * on the file's extension or its first character that is not blank. Errors from either reader are
 * raised again with the file's name in front.
 */
#include "engine/build/data/DataFile.h"

#include "engine/build/data/JsonReader.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vl {

namespace {

bool looksLikeJson(const QString& file, const std::string& bytes) {
    if (file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) return true;
    // A UTF-8 byte-order mark is skipped, then spaces, tabs and line breaks; a file of only blanks
    // has no '[' or '{' and goes to CSV.
    std::size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < bytes.size() &&
           (bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == '\t'))
        ++at;
    return at < bytes.size() && (bytes[at] == '[' || bytes[at] == '{');
}

std::string readAll(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw VlError(FromQt(file) + ": cannot read the file (" + FromQt(in.errorString()) + ")");
    const qint64 size = in.size();
    std::string bytes;
    // A negative size leaves the string empty and nothing is read; a read shorter than the size
    // raises.
    bytes.resize(static_cast<std::size_t>(std::max<qint64>(size, 0)));
    if (size > 0 && in.read(bytes.data(), size) != size)
        throw VlError(FromQt(file) + ": cannot read the file (" + FromQt(in.errorString()) + ")");
    return bytes;
}

} // namespace

std::unique_ptr<DataFileTable> ReadDataFile(const QString& file, const std::string& name,
                                            const std::string& jsonPath,
                                            const CsvReadOptions& csv) {
    std::string bytes = readAll(file);
    const bool json = looksLikeJson(file, bytes);
    // A JSON path given for a file that goes to CSV is rejected before any parsing.
    if (!json && !jsonPath.empty())
        throw VlError(FromQt(file) + ": a path (\"" + jsonPath + "\") is for JSON files");
    try {
        return json ? ReadJson(std::move(bytes), name, jsonPath)
                    : ReadCsv(std::move(bytes), name, csv);
    } catch (const VlError& e) {
        // Prefixed with the file's name only, while readAll's errors carry the path as given.
        throw VlError(FromQt(QFileInfo(file).fileName()) + ": " + e.what());
    }
}

} // namespace vl
