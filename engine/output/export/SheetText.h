#pragma once

#include <string>
#include <string_view>

namespace vl {

// The most characters (UTF-16 units) one spreadsheet cell holds.
inline constexpr int kSheetTextLimit = 32767;

// Engine text as a spreadsheet stores it: UTF-8, without the control
// characters XML 1.0 cannot carry (tab and line feed stay, a carriage return
// goes) and without unpaired surrogates, cut to the cell's limit.
std::string SheetText(std::string_view text);

} // namespace vl
