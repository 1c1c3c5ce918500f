#pragma once

#include "engine/build/data/DataFileTable.h"

#include <memory>
#include <string>

namespace vl {

// How a CSV file is read: its separator and encoding, found from the file
// unless given.
struct CsvReadOptions {
    enum class Encoding { Detect, Utf8, Windows1252 };
    char separator = 0;                   // 0: the most frequent of , ; tab | in the header line
    Encoding encoding = Encoding::Detect; // a byte-order mark or valid UTF-8 is UTF-8
};

// Reads CSV text (RFC 4180: a header row naming the columns, quoted
// fields that may hold separators, doubled quotes and line breaks, lines
// ended by CR LF or LF) into a table named name. Raises VlError with the
// line number for a row with more or fewer fields than the header, a quote
// that is never closed, or a header without names.
std::unique_ptr<DataFileTable> ReadCsv(std::string bytes, const std::string& name,
                                       const CsvReadOptions& options = {});

} // namespace vl
