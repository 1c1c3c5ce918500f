#pragma once

#include "engine/build/TvlPage.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlMemoView.h"
#include "engine/script/BandType.h"

#include <memory>
#include <string>

namespace benchmarks {

// A band across the page at top; setting is its data source or group
// condition.
inline vl::TvlView& AddBand(vl::TvlPage& page, vl::TvlBandType type, int top,
                            const std::string& name, const std::string& setting = {},
                            int height = 20) {
    auto band = std::make_unique<vl::TvlBandView>();
    band->FrameTyp = static_cast<std::uint16_t>(type);
    band->SetBounds(0, top, 700, height);
    band->Name = name;
    band->FormatStr = setting;
    band->Flags = 0;
    return page.AddObject(std::move(band));
}

// A one-line text object without word wrap.
inline void AddText(vl::TvlPage& page, const std::string& text, int left, int top, int width = 200,
                    int height = 18) {
    auto memo = std::make_unique<vl::TvlMemoView>();
    memo->SetBounds(left, top, width, height);
    memo->Memo = {text};
    memo->Flags = 0;
    page.AddObject(std::move(memo));
}

} // namespace benchmarks
