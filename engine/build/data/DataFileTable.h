#pragma once

#include "engine/build/data/DataColumn.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vl {

// A table read from a data file (CSV or JSON): its columns with their
// cells, over the file's text, which it shares with the other tables of
// the file. A detail table (a JSON array nested in each record of its
// master) knows which of its rows belong to each master row.
class DataFileTable {
public:
    // How the file writes its values: CSV cells are all text, which may
    // be numbers, Booleans or dates, and quotes are doubled inside quoted
    // cells; JSON has numbers and Booleans of its own and backslash escapes.
    enum class Syntax { Csv, Json };

    DataFileTable(std::string name, std::shared_ptr<const std::string> text, Syntax syntax)
        : name_(std::move(name)), text_(std::move(text)), syntax_(syntax) {}

    const std::string& name() const { return name_; }
    std::int64_t rowCount() const { return rowCount_; }
    const std::vector<DataColumn>& columns() const { return columns_; }
    // The index of the column of that name (case ignored), or -1.
    int columnIndex(std::string_view name) const;

    // The value at a row and column, converted by the column's type: the
    // engine's text, numbers, Booleans and dates; Null for an empty cell.
    Variant value(std::int64_t row, int column) const;
    // The cell's text as written, escapes resolved (UTF-8).
    std::string text(std::int64_t row, int column) const;

    // Detail tables, in the order they were found.
    const std::vector<std::unique_ptr<DataFileTable>>& details() const { return details_; }
    // The rows of this detail table that belong to the master's row: first
    // and one past the last.
    std::pair<std::int64_t, std::int64_t> rowsOfMaster(std::int64_t masterRow) const;

    // Building, by the readers.
    DataColumn& column(std::string_view name);
    // The same, looking first at the column after the one the hint names
    // (records tend to give their keys in the same order); updates it.
    DataColumn& column(std::string_view name, std::size_t& hint);
    DataColumn& columnAt(std::size_t index) { return columns_.at(index); }
    void setCell(DataColumn& column, DataCell cell);
    // Ends a row: columns it did not set get an empty cell.
    void endRow();
    DataFileTable& detail(const std::string& name);
    // Notes that the rows added from now on until the next call belong to
    // the master's row.
    void beginMasterRow(std::int64_t masterRow);
    // Recognises every column's type from its values.
    void recogniseTypes();

private:
    Variant convert(const DataColumn& column, DataCell cell) const;
    std::string_view slice(DataCell cell) const;
    void recogniseType(DataColumn& column) const;

    std::string name_;
    std::shared_ptr<const std::string> text_;
    Syntax syntax_;
    std::vector<DataColumn> columns_;
    std::int64_t rowCount_ = 0;
    std::vector<std::unique_ptr<DataFileTable>> details_;
    // per master row, the first row of its range and one past its last
    std::vector<std::pair<std::int64_t, std::int64_t>> masterRanges_;
};

// "\u00e9" and the other escapes of a JSON string resolved into UTF-8.
std::string UnescapeJsonString(std::string_view escaped);

} // namespace vl
