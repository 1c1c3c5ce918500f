#pragma once

#include "engine/build/data/DataFileTable.h"

#include <memory>
#include <string>

namespace vl {

// Reads the array of objects that path names in a JSON document ("" for a
// document that is the array, "orders" or "data.items" for one inside
// objects) into a table named name. Fields are the union of the objects'
// keys; an object inside a record adds its members as "key.member"; an
// array of objects inside a record is a detail table of the record
// (details() of the table, named by the key), arrays of other values are
// text as written. An element that is no object is a record with the one
// field "value". Raises VlError with the line and column for malformed
// JSON, and for a path that leads to no array.
std::unique_ptr<DataFileTable> ReadJson(std::string bytes, const std::string& name,
                                        const std::string& path = {});

} // namespace vl
