#include "engine/output/export/HtmlLinks.h"

#include "engine/model/TvlView.h"
#include "engine/output/LinkOpener.h"
#include "engine/script/CodePage.h"
#include "engine/script/TextUtils.h"

#include <algorithm>
#include <charconv>

namespace vl {

namespace {

// The preview's mark of a link object: a name that starts with "URL".
bool NamedAsLink(const TvlView& view) {
    return view.Name.size() >= 3 && SameText(std::string_view(view.Name).substr(0, 3), "URL");
}

// A text that is one address and nothing else.
bool IsAddressText(std::string_view text) {
    return text.find(' ') == std::string_view::npos && IsOpenableLink(text);
}

} // namespace

HtmlLinks::HtmlLinks(std::vector<int> anchored) : anchored_(std::move(anchored)) {}

QString HtmlLinks::target(const TvlView& view, std::string_view text) const {
    if (IsOpenableLink(view.Tag)) return ToQt(view.Tag);
    if (NamedAsLink(view)) return pageJump(view.Tag);
    const std::string_view address = TrimBlanks(text);
    return IsAddressText(address) ? ToQt(address) : QString();
}

QString HtmlLinks::anchor(int page) {
    return QStringLiteral("page-%1").arg(page + 1);
}

QString HtmlLinks::pageJump(std::string_view tag) const {
    if (tag.size() < 2 || tag[0] != '@') return {};
    int number = 0;
    const char* end = tag.data() + tag.size();
    const auto [stop, error] = std::from_chars(tag.data() + 1, end, number);
    if (error != std::errc() || stop != end) return {};
    // the preview takes a page number below one for the first page
    const int page = std::max(number, 1) - 1;
    if (std::find(anchored_.begin(), anchored_.end(), page) == anchored_.end()) return {};
    return QLatin1Char('#') + anchor(page);
}

} // namespace vl
