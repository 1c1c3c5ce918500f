#pragma once

#include "engine/output/PreparedPage.h"
#include "engine/output/export/CellValue.h"
#include "engine/output/export/PageDeviceGeometry.h"

#include <QRect>
#include <QSize>
#include <string>
#include <vector>

namespace vl {

class TvlEMFPages;
class TvlView;

// One object of a prepared page as the exporters see it.
struct ExportedObject {
    enum class Kind { Text, Picture, Line, Other };
    Kind kind = Kind::Other;
    // The live object, valid while its ExportedPage exists: fonts, frames,
    // fills, alignment and display format are read from it.
    TvlView* view = nullptr;
    // Where it lies on the paper, in pixels of a 96-dpi page.
    QRect rect;
    // The band output that wrote it; bandType btNone when not known.
    RecordOrigin origin;
    // Text objects: their lines joined by '\n', in engine text.
    std::string text;
    // Text objects: the text as a spreadsheet cell, a number or date when
    // the display format of its value made it.
    CellValue value;
};

// The objects of one prepared page, loaded for as long as this exists.
class ExportedPage {
public:
    ExportedPage(TvlEMFPages& pages, int index);
    ~ExportedPage();
    ExportedPage(const ExportedPage&) = delete;
    ExportedPage& operator=(const ExportedPage&) = delete;

    int index() const { return index_; }
    // The page on a 96-dpi device: where its objects land, drawn alone.
    const PageDeviceGeometry& geometry() const { return geometry_; }
    // The paper in pixels of a 96-dpi page.
    QSize paperSize() const { return geometry_.paper(); }
    // In the order the page draws them (later ones on top), without those
    // the page drawing does not draw (SaneGeometry) or that the geometry
    // does not place.
    const std::vector<ExportedObject>& objects() const { return objects_; }

private:
    TvlEMFPages& pages_;
    int index_;
    bool wasLoaded_;
    PageDeviceGeometry geometry_;
    std::vector<ExportedObject> objects_;
};

} // namespace vl
