/*
 * Writes one file per selected page into a folder, which is created first, with the bytes from a
 * caller-supplied producer. The page number in the name is the index plus one.
 */
#include "engine/output/PageFiles.h"

#include "engine/output/TvlEMFPages.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "engine/script/Stream.h"

#include <QDir>

namespace vl {

QStringList WritePageFiles(TvlEMFPages& pages, const QString& dir, const QString& suffix,
                           const std::function<QByteArray(int)>& contents,
                           const std::function<bool()>& stopped, const std::vector<int>& indexes) {
    if (!QDir().mkpath(dir)) throw VlError("Cannot make the folder " + FromQt(dir));
    std::vector<int> order = indexes;
    // An empty index list means every page in store order; a store without pages then writes
    // nothing.
    if (order.empty())
        for (int i = 0; i < pages.Count(); ++i)
            order.push_back(i);
    QStringList written;
    for (int i : order) {
        // Checked before each page, so a page already begun is finished and its path returned.
        if (stopped && stopped()) break;
        const QString path =
            QDir(dir).filePath(QStringLiteral("page-%1.%2").arg(i + 1).arg(suffix));
        // If contents throws, the error propagates and files written for earlier pages stay on
        // disk.
        const QByteArray bytes = contents(i);
        ReplacingFileStream file(path);
        file.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        file.Commit();
        written << path;
    }
    return written;
}

} // namespace vl
