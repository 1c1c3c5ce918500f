#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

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

    // Writes the pages of indexes (all when empty) into dir as
    // WritePageFiles does.
    QStringList write(TvlEMFPages& pages, const QString& dir,
                      const std::function<bool()>& stopped = {},
                      const std::vector<int>& indexes = {}) const;
};

} // namespace vl
