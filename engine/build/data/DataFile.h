#pragma once

#include "engine/build/data/CsvReader.h"
#include "engine/build/data/DataFileTable.h"

#include <QString>
#include <memory>
#include <string>

namespace vl {

// Reads a data file into a table named name: JSON when the file's name
// ends in ".json" (or its text starts with '[' or '{'), else CSV. jsonPath
// names the array inside a JSON document. Raises VlError naming the file
// when it cannot be read or is malformed, or when a path is given for CSV.
std::unique_ptr<DataFileTable> ReadDataFile(const QString& file, const std::string& name,
                                            const std::string& jsonPath = {},
                                            const CsvReadOptions& csv = {});

} // namespace vl
