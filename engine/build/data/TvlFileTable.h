#pragma once

#include "engine/build/data/DataFileTable.h"
#include "engine/script/TvlTable.h"

#include <memory>
#include <vector>

namespace vl {

// A table component over a table read from a data file, which templates
// name like a database table: a band walks its rows and [Orders."id"]
// reads a field. The detail tables of its rows (a JSON record's array of
// objects) are components it owns, named by their key: a band over
// "Orders.lines" walks the lines of the current order, once the table is
// among the engine's containers.
class TvlFileTable : public TvlTable {
public:
    // data is the file's main table; this component shows it, or the
    // detail table of it given (with the master component that walks the
    // detail's master table).
    TvlFileTable(std::string name, TvlComponent* owner, std::shared_ptr<const DataFileTable> data,
                 const DataFileTable* shown = nullptr, TvlFileTable* master = nullptr);
    ~TvlFileTable() override;

    std::string className() const override { return "TvlFileTable"; }
    const DataFileTable& data() const { return *shown_; }
    // The detail components, one per detail table.
    const std::vector<std::unique_ptr<TvlFileTable>>& details() const { return details_; }
    bool hasDetails() const { return !details_.empty(); }

protected:
    std::vector<FieldDef> doOpen() override;
    void doClose() override {}
    bool doFirst() override;
    bool doNext() override;
    bool doPrior() override;
    bool doSeek(std::int64_t position) override;
    std::int64_t doPosition() const override { return row_; }
    bool doHasRecord() const override { return row_ >= first_ && row_ < end_; }
    StringList doFieldNames() const override;

    Variant fieldValue(int index) const override;
    bool fieldIsNull(int index) const override;
    std::vector<std::uint8_t> fieldBytes(int index) const override;

private:
    std::shared_ptr<const DataFileTable> file_;
    const DataFileTable* shown_;
    TvlFileTable* master_;
    std::vector<std::unique_ptr<TvlFileTable>> details_;
    std::int64_t first_ = 0, end_ = 0, row_ = -1;
};

} // namespace vl
