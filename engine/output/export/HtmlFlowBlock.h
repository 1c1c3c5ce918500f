#pragma once

#include "engine/output/export/ExportedPage.h"

#include <QRect>
#include <QString>
#include <vector>

namespace vl {

class HtmlLinks;
class HtmlTextStyles;
class TvlEMFPages;
class TvlMemoView;

// One prepared page as HTML that flows, for e-mail bodies, whose readers
// drop style sheets and positioning: the objects from top to bottom, those
// beside each other in cells of one-row tables, with inline styles only. Text keeps the engine's
// wrapping, its font, colours, frame and alignment; lines are borders; anything else is a PNG
// picture.
class HtmlFlowBlock {
public:
    HtmlFlowBlock(TvlEMFPages& pages, int index, const HtmlLinks& links, HtmlTextStyles& styles);

    QString markup();

    struct Item {
        const ExportedObject* object;
        QRect box; // what the item takes on the page, in device pixels
    };
    using Items = std::vector<Item>;

private:
    const PageDeviceGeometry& geometry() const { return page_.geometry(); }
    Item itemOf(const ExportedObject& object) const;
    // The page is cut into bands of objects above each other, each band
    // into columns beside each other, each column into bands again, and so
    // on; objects that overlap both ways follow one another. origin: the
    // top-left corner, on the page, of the area the items are set in.
    void addBands(const Items& items, QPoint origin);
    void addColumns(const Items& items, QPoint origin);
    void addOneByOne(Items items, QPoint origin);
    void addCell(const Item& item);
    void addText(TvlMemoView& memo, const Item& item);
    void addLine(TvlView& line, const Item& item);
    void addPicture(TvlView& view, const Item& item);
    // The item's content, a link when the object is one.
    QString linked(const Item& item, const QString& content) const;

    ExportedPage page_;
    const HtmlLinks& links_;
    HtmlTextStyles& styles_;
    QString out_;
};

} // namespace vl
