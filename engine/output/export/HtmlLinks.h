#pragma once

#include <QString>
#include <string_view>
#include <vector>

namespace vl {

class TvlView;

// Which objects of exported pages are links, and where they lead: a web or
// mail address in the object's tag or as its whole text, or, for an object
// whose name marks it as a link (as the preview follows them), a jump to
// another page ("@" and a page number in its tag).
class HtmlLinks {
public:
    // anchored: the pages (zero-based) the document holds an anchor for;
    // jumps to other pages are no links.
    explicit HtmlLinks(std::vector<int> anchored = {});

    // The link target of an object with that text (engine text); empty when
    // it is no link.
    QString target(const TvlView& view, std::string_view text) const;
    // The anchor name of a page: "page-1" for the first.
    static QString anchor(int page);

private:
    QString pageJump(std::string_view tag) const;

    std::vector<int> anchored_;
};

} // namespace vl
