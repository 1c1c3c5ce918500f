#pragma once

#include "engine/script/EngineText.h"

// Runs one fuzz input with the engine's text in UTF-8 and in the code page:
// the stored texts are read and written by different paths in each.
template <typename Run> void InBothTextEncodings(Run run) {
    for (const auto encoding : {vl::TextEncoding::Utf8, vl::TextEncoding::CodePage}) {
        const vl::ScopedTextEncoding scope(encoding);
        run();
    }
}
