#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vl {

class TvlEMFPages;

// Writes prepared pages as SVG pictures, one file per page (page-1.svg,
// page-2.svg, ... in a folder), drawn through the pages' own drawing, so
// text stays text, lines and frames stay lines and pictures are embedded.
// A picture is its paper's size in millimetres; its coordinates are page
// pixels, so other programs scale it without loss.
class SvgPageWriter {
public:
    QString Title;

    // Writes every page into dir, creating it when needed, and returns the
    // paths written. A file is replaced only once its page was written
    // whole. Raises VlError when the store is empty, the folder cannot be
    // made or a file cannot be written. Stops before the next page once
    // stopped() says so.
    QStringList write(TvlEMFPages& pages, const QString& dir,
                      const std::function<bool()>& stopped = {}) const;
};

} // namespace vl
