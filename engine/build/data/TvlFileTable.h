#pragma once

#include "engine/build/data/DataFileTable.h"
#include "engine/script/TvlTable.h"

#include <memory>
#include <string_view>
#include <unordered_map>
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
    // The file's main table, which owns the data of every table of it.
    const std::shared_ptr<const DataFileTable>& file() const { return file_; }
    // The detail components, one per detail table.
    const std::vector<std::unique_ptr<TvlFileTable>>& details() const { return details_; }
    bool hasDetails() const { return !details_.empty(); }
    // The component whose current row a detail's rows belong to.
    TvlFileTable* master() const { return master_; }
    // The detail component of that name, at any depth ("lines" or
    // "lines.parts"), or nullptr.
    TvlFileTable* findDetail(std::string_view path);

    // Makes the table the detail of another (of any kind): it walks the
    // rows whose field equals the master's field at the master's current
    // record, compared as text. Raises VlError when this table has no such
    // field.
    void relateTo(TvlTable& master, const std::string& masterField, const std::string& field);

protected:
    std::vector<FieldDef> doOpen() override;
    void doClose() override {}
    bool doFirst() override;
    bool doNext() override;
    bool doPrior() override;
    bool doSeek(std::int64_t position) override;
    std::int64_t doPosition() const override { return row_; }
    bool doHasRecord() const override { return row_ >= first_ && row_ < end_; }
    // The row of the data at the cursor's position.
    std::int64_t dataRow() const {
        return related_ ? selection_[static_cast<std::size_t>(row_)] : row_;
    }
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

    // a detail by equal fields: the master, the fields, the rows of each
    // value (made on first use) and the rows walked now
    void selectRelatedRows();
    TvlTable* related_ = nullptr;
    std::string masterField_;
    int column_ = -1;
    std::unordered_map<std::string, std::vector<std::int64_t>> rowsByValue_;
    std::vector<std::int64_t> selection_;
};

} // namespace vl
