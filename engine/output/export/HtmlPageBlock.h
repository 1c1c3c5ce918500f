#pragma once

#include "engine/output/export/ExportedPage.h"

#include <QString>
#include <string_view>

namespace vl {

class HtmlTextLines;
class HtmlTextStyles;
class HtmlLinks;
class TvlEMFPages;
class TvlMemoView;

// One prepared page as a block of an HTML document, the size of its paper
// in CSS pixels (96 per inch), with every object positioned where the page
// images draw it: text as text in the object's font, each wrapped line
// where the engine sets it; frames as borders; lines as bordered boxes;
// pictures, rotated text and any other object as a PNG picture of the
// object drawn alone. The document's style sheet makes the elements inside
// a block absolutely positioned (HtmlExporter writes it) and holds the
// classes of the text styles, which collect the fonts the block uses.
class HtmlPageBlock {
public:
    HtmlPageBlock(TvlEMFPages& pages, int index, const HtmlLinks& links, HtmlTextStyles& styles);

    // The block's element, with the classes given and the page's anchor.
    QString markup(const QString& classes);

private:
    const PageDeviceGeometry& geometry() const { return page_.geometry(); }
    void add(const ExportedObject& object);
    void addText(TvlMemoView& memo, std::string_view text);
    void addLine(TvlView& line);
    void addPicture(TvlView& view, std::string_view text);
    // Opens the object's element: a link when the object is one.
    // The style is left open for the caller to add to; openEnd() ends the
    // start tag.
    void open(const TvlView& view, std::string_view text, const QRect& box);
    void openEnd();
    void close();
    void addFrame(const TvlView& view, int sides, const QRect& box);
    // A picture covering area inside the object's box.
    void addImage(const QImage& image, const QRect& area, const QRect& box);
    void addTextLines(const HtmlTextLines& lines, const QPoint& origin);

    ExportedPage page_;
    const HtmlLinks& links_;
    HtmlTextStyles& styles_;
    QString out_;
    // the closing tag of the object open
    QLatin1StringView closing_;
};

} // namespace vl
