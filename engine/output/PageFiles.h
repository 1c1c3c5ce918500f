#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vl {

class TvlEMFPages;

// Writes a file per page into dir (made when needed), named page-N.<suffix>
// after the page's number, with the bytes contents gives for the page's
// index. Each file is replaced only once it was written whole. Pages are
// those of indexes, or all when it is empty; stops before the next page
// once stopped() says so. Returns the paths written (none for a store
// without pages, though the folder is made); raises VlError when the folder
// cannot be made or a file not written.
QStringList WritePageFiles(TvlEMFPages& pages, const QString& dir, const QString& suffix,
                           const std::function<QByteArray(int)>& contents,
                           const std::function<bool()>& stopped = {},
                           const std::vector<int>& indexes = {});

} // namespace vl
