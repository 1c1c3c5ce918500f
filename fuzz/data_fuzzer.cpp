// Reads arbitrary bytes as a CSV or JSON data file and reads every value of
// every table back, as a build over the file would. The first byte chooses
// the reader and its options (bit 0: JSON; bits 1-2: the CSV separator,
// detected or , ; tab; bits 3-4: the encoding; bits 5-7: a JSON path
// "items", "a.b" or none); the rest is the file. Run with ASan and UBSan;
// any crash, sanitizer report or timeout is a finding. A VlError (a
// malformed file) is an expected outcome.
#include "engine/build/data/CsvReader.h"
#include "engine/build/data/JsonReader.h"
#include "engine/script/Errors.h"

#include <cstdint>
#include <string>

namespace {

std::int64_t readEverything(const vl::DataFileTable& table) {
    std::int64_t seen = 0;
    for (std::int64_t row = 0; row < table.rowCount(); ++row)
        for (std::size_t column = 0; column < table.columns().size(); ++column) {
            const vl::Variant value = table.value(row, static_cast<int>(column));
            seen += value.isNull() ? 0 : 1;
            seen += static_cast<std::int64_t>(table.text(row, static_cast<int>(column)).size());
        }
    for (const auto& detail : table.details()) {
        for (std::int64_t master = -1; master <= table.rowCount(); ++master) {
            const auto [first, end] = detail->rowsOfMaster(master);
            if (first < 0 || first > end || end > detail->rowCount()) __builtin_trap();
        }
        seen += readEverything(*detail);
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        std::unique_ptr<vl::DataFileTable> table;
        if (choice & 1) {
            static const char* const kPaths[] = {"", "items", "a.b", "", "", "", "", ""};
            table = vl::ReadJson(std::move(bytes), "T", kPaths[(choice >> 5) & 7]);
        } else {
            static const char kSeparators[] = {0, ',', ';', '\t'};
            vl::CsvReadOptions options;
            options.separator = kSeparators[(choice >> 1) & 3];
            options.encoding = static_cast<vl::CsvReadOptions::Encoding>(((choice >> 3) & 3) % 3);
            table = vl::ReadCsv(std::move(bytes), "T", options);
        }
        volatile std::int64_t seen = readEverything(*table);
        (void)seen;
    } catch (const vl::VlError&) {
    }
    return 0;
}
