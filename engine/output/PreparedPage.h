#pragma once

#include "engine/model/ViewTypes.h"
#include "engine/output/PageSettings.h"
#include "engine/output/PreparedLivePage.h"
#include "engine/script/BandType.h"
#include "engine/script/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vl {

// Where a record of a built page came from: the band output that wrote it
// (the band's type and a number that every output of a band during a build
// takes anew, so that the records of one data row can be told from the
// next) and, for a text that is one value, the display format that value
// was shown with (a word of category Text otherwise), so that exports can
// read numbers and dates back.
struct RecordOrigin {
    std::uint8_t bandType = btNone;
    std::uint32_t output = 0;
    std::int32_t formatWord = 0;
    std::string formatPattern;
};

// One built page: its paper, the compact stream of the objects written onto
// it (a version byte, then object records in prepared mode) and, only while
// the page is drawn or edited, its live objects.
struct PreparedPage : PageSettings {
    // Where the preview placed the page, in its unscrolled pixels.
    TvlRect ScreenRect;
    // The page is to be drawn now; drawing it while clear releases Page.
    bool Shown = false;
    MemoryStream Stream;
    // The origin of each record in Stream, in record order; empty when that is
    // not known (pages of older files, pages edited after the build).
    std::vector<RecordOrigin> RecordOrigins;
    std::unique_ptr<PreparedLivePage> Page;
};

} // namespace vl
