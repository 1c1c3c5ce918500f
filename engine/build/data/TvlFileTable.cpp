/*
 * Gives template engines a cursor over a DataFileTable, moving over row indices within a range
 * [first_, end_) with row_ as the position. doFirst picks the range in one of three ways: rows
 * whose field text matches another table's current record (relateTo), the rows of a detail table
 * belonging to the master component's current row, or the whole table. The constructor builds one
 * child component per detail table, and each child does the same for its own details, which gives
 * a tree. Field reads go through dataRow(), which maps the position through selection_ when the
 * table is related.
 */
#include "engine/build/data/TvlFileTable.h"

#include "engine/script/Errors.h"
#include "engine/script/TextUtils.h"
#include "engine/script/TvlField.h"

#include <tuple>

namespace vl {

TvlFileTable::TvlFileTable(std::string name, TvlComponent* owner,
                           std::shared_ptr<const DataFileTable> data, const DataFileTable* shown,
                           TvlFileTable* master)
    : TvlTable(std::move(name), owner), file_(std::move(data)), shown_(shown ? shown : file_.get()),
      master_(master) {
    // Each child's constructor repeats this for its own details, so the whole tree of detail
    // tables gets components at once.
    for (const auto& detail : shown_->details())
        details_.push_back(
            std::make_unique<TvlFileTable>(detail->name(), this, file_, detail.get(), this));
}

TvlFileTable::~TvlFileTable() {
    Close();
    // the details are components of this one: they go first
    details_.clear();
}

std::vector<TvlTable::FieldDef> TvlFileTable::doOpen() {
    std::vector<FieldDef> defs;
    for (const DataColumn& column : shown_->columns())
        defs.push_back({column.name, FieldTypeOf(column.type)});
    return defs;
}

TvlFileTable* TvlFileTable::findDetail(std::string_view path) {
    // "lines.parts" matches "lines" here and passes "parts" to that detail; a path without a dot
    // must name a direct detail.
    const std::size_t dot = path.find('.');
    const std::string_view first = path.substr(0, dot);
    for (const auto& detail : details_)
        if (SameText(detail->name(), first))
            return dot == std::string_view::npos ? detail.get()
                                                 : detail->findDetail(path.substr(dot + 1));
    return nullptr;
}

void TvlFileTable::relateTo(TvlTable& master, const std::string& masterField,
                            const std::string& field) {
    // The column is resolved against the shown table, so a detail component relates by the
    // detail's own fields.
    column_ = shown_->columnIndex(field);
    if (column_ < 0) throw VlError(name() + ": no field \"" + field + "\" to relate by");
    related_ = &master;
    masterField_ = masterField;
    // Clears the value index so the next selectRelatedRows() rebuilds it for the new column.
    rowsByValue_.clear();
}

void TvlFileTable::selectRelatedRows() {
    // Built once per relation: each row's text in the column maps to its rows. Rows with text "7"
    // at data rows 2 and 5 give "7" -> {2, 5}.
    if (rowsByValue_.empty())
        for (std::int64_t row = 0; row < shown_->rowCount(); ++row)
            rowsByValue_[shown_->text(row, column_)].push_back(row);
    selection_.clear();
    if (!related_->Active()) related_->Open();
    // A master with no record (both Eof and Bof), or a null key, leaves the selection empty, so no
    // rows are walked.
    if (!(related_->Eof() && related_->Bof())) {
        const Variant key = related_->FieldByName(masterField_).value();
        if (!key.isNull()) {
            const auto found = rowsByValue_.find(key.toString());
            if (found != rowsByValue_.end()) selection_ = found->second;
        }
    }
    // Positions now index selection_, and dataRow() turns them into data rows; position 1 above
    // gives data row 5.
    first_ = 0;
    end_ = static_cast<std::int64_t>(selection_.size());
}

bool TvlFileTable::doFirst() {
    if (related_) {
        selectRelatedRows();
    } else if (!master_) {
        first_ = 0;
        end_ = shown_->rowCount();
    } else if (master_->Active() && master_->doHasRecord()) {
        // rowsOfMaster gives the half-open range of detail rows for the master's current position.
        std::tie(first_, end_) = shown_->rowsOfMaster(master_->doPosition());
    } else {
        first_ = end_ = 0;
    }
    row_ = first_;
    return row_ < end_;
}

bool TvlFileTable::doNext() {
    if (row_ + 1 >= end_) return false; // stays on the last row
    ++row_;
    return true;
}

bool TvlFileTable::doPrior() {
    if (row_ <= first_) return false;
    --row_;
    return true;
}

bool TvlFileTable::doSeek(std::int64_t position) {
    // Positions use the same numbering as doPosition(), so they are bounded by the current range
    // rather than by the data's size.
    if (position < first_ || position >= end_) return false;
    row_ = position;
    return true;
}

StringList TvlFileTable::doFieldNames() const {
    StringList names;
    for (const DataColumn& column : shown_->columns())
        names.push_back(column.name);
    return names;
}

Variant TvlFileTable::fieldValue(int index) const {
    return shown_->value(dataRow(), index);
}

bool TvlFileTable::fieldIsNull(int index) const {
    // at() throws std::out_of_range when the index or the row lies outside the column, rather than
    // reading past it.
    return shown_->columns()
               .at(static_cast<std::size_t>(index))
               .cells.at(static_cast<std::size_t>(dataRow()))
               .kind() == DataCell::Null;
}

std::vector<std::uint8_t> TvlFileTable::fieldBytes(int index) const {
    // The cell's text is returned byte for byte.
    const std::string text = shown_->text(dataRow(), index);
    return {text.begin(), text.end()};
}

} // namespace vl
