#include "engine/output/export/DataTable.h"

#include "engine/output/TvlEMFPages.h"
#include "engine/output/export/ExportedPage.h"
#include "engine/script/BandType.h"
#include "engine/script/Errors.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace vl {

namespace {

// Left edges closer than this are one column: frames and gaps move texts
// of one column by a pixel or two between bands.
constexpr int kColumnTolerance = 3;

bool isDataBand(int type) {
    return type == btMasterData || type == btDetailData || type == btSubDetailData;
}

// The text objects one band output wrote, in the order they were written.
struct Output {
    std::vector<const ExportedObject*> texts;
    bool data = false;
    bool columnHeader = false;
    bool dataHeader = false;
    bool pageHeader = false;
};

// A data row's cell, or several texts placed in one column (stacked lines of
// an address), joined in reading order.
struct PlacedText {
    int column = 0;
    int top = 0;
    const ExportedObject* object = nullptr;
};

class TableBuilder {
public:
    void addPage(const ExportedPage& page) {
        std::vector<Output> outputs;
        std::map<std::uint32_t, std::size_t> byNumber;
        for (const ExportedObject& object : page.objects()) {
            const auto [it, added] = byNumber.try_emplace(object.origin.output, outputs.size());
            if (added) outputs.emplace_back();
            Output& output = outputs[it->second];
            const int type = object.origin.bandType;
            output.data = output.data || isDataBand(type);
            output.columnHeader = output.columnHeader || type == btColumnHeader;
            output.dataHeader = output.dataHeader || type == btMasterHeader ||
                                type == btDetailHeader || type == btSubDetailHeader;
            output.pageHeader = output.pageHeader || type == btPageHeader;
            if (object.kind == ExportedObject::Kind::Text) output.texts.push_back(&object);
        }
        for (const Output& output : outputs)
            take(output);
    }

    DataTable finish() const {
        DataTable table;
        const std::vector<int> edges = columnEdges();
        table.columnCount = static_cast<int>(edges.size());
        for (const auto& row : rows_) {
            std::vector<CellValue> cells(edges.size());
            fill(cells, row, edges);
            table.rows.push_back(std::move(cells));
        }
        table.header = headerTexts(edges);
        return table;
    }

private:
    // What the table keeps of a text object once its page is released.
    struct TextCopy {
        int left = 0, right = 0, top = 0;
        CellValue value;
    };

    void take(const Output& output) {
        if (output.texts.empty()) return;
        std::vector<TextCopy> copies;
        for (const ExportedObject* object : output.texts)
            copies.push_back(
                {object->rect.left(), object->rect.right(), object->rect.top(), object->value});
        if (output.data) {
            for (const TextCopy& copy : copies)
                lefts_.push_back(copy.left);
            rows_.push_back(std::move(copies));
        } else if (output.columnHeader && columnHeader_.empty()) {
            columnHeader_ = std::move(copies);
        } else if (output.dataHeader && dataHeader_.empty()) {
            dataHeader_ = std::move(copies);
        } else if (output.pageHeader && pageHeader_.empty()) {
            pageHeader_ = std::move(copies);
        }
    }

    std::vector<int> columnEdges() const {
        std::vector<int> lefts = lefts_;
        std::sort(lefts.begin(), lefts.end());
        std::vector<int> edges;
        for (int left : lefts)
            if (edges.empty() || left - edges.back() > kColumnTolerance) edges.push_back(left);
        return edges;
    }

    static int columnOf(int left, const std::vector<int>& edges) {
        const auto after = std::upper_bound(edges.begin(), edges.end(), left + kColumnTolerance);
        return after == edges.begin() ? 0 : static_cast<int>(after - edges.begin()) - 1;
    }

    static void fill(std::vector<CellValue>& cells, const std::vector<TextCopy>& row,
                     const std::vector<int>& edges) {
        std::vector<const TextCopy*> ordered;
        for (const TextCopy& copy : row)
            ordered.push_back(&copy);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const TextCopy* a, const TextCopy* b) { return a->top < b->top; });
        for (const TextCopy* copy : ordered) {
            CellValue& cell = cells[static_cast<std::size_t>(columnOf(copy->left, edges))];
            if (copy->value.kind == CellValue::Kind::Empty) continue;
            if (cell.kind == CellValue::Kind::Empty) {
                cell = copy->value;
            } else {
                // two values in one column are text, one line each
                cell = CellValue{CellValue::Kind::Text, cell.text + "\n" + copy->value.text, 0, {}};
            }
        }
    }

    static bool onEdge(int left, const std::vector<int>& edges) {
        return std::any_of(edges.begin(), edges.end(),
                           [left](int edge) { return std::abs(left - edge) <= kColumnTolerance; });
    }

    // The line of a header band (texts of one top) that names the most
    // columns: a page header also holds the report's title and date, which
    // are not column names.
    static std::vector<const TextCopy*> namingLine(const std::vector<TextCopy>& header,
                                                   const std::vector<int>& edges) {
        std::map<int, std::vector<const TextCopy*>> lines;
        for (const TextCopy& copy : header)
            if (!copy.value.text.empty() && onEdge(copy.left, edges))
                lines[copy.top].push_back(&copy);
        std::vector<const TextCopy*> best;
        for (auto& [top, line] : lines)
            if (line.size() > best.size()) best = line;
        return best;
    }

    // The column names: from the column header, else the first header of a
    // data band, else a line of the page header that names two columns or
    // more.
    std::vector<std::string> headerTexts(const std::vector<int>& edges) const {
        std::vector<const TextCopy*> line = namingLine(columnHeader_, edges);
        if (line.empty()) line = namingLine(dataHeader_, edges);
        if (line.empty()) {
            line = namingLine(pageHeader_, edges);
            if (line.size() < 2) line.clear();
        }
        if (line.empty()) return {};
        std::vector<std::string> texts(edges.size());
        for (const TextCopy* copy : line) {
            std::string& text = texts[static_cast<std::size_t>(columnOf(copy->left, edges))];
            text += (text.empty() ? "" : " ") + copy->value.text;
        }
        return texts;
    }

    std::vector<std::vector<TextCopy>> rows_;
    std::vector<TextCopy> columnHeader_, dataHeader_, pageHeader_;
    std::vector<int> lefts_;
};

} // namespace

DataTable BuildDataTable(TvlEMFPages& pages, const std::vector<int>& pageIndexes) {
    if (!pages.KnowsRecordOrigins())
        throw VlError("These pages do not say which band printed each object (they were saved "
                      "by an older version or edited after the build); build the report again "
                      "to export its data");
    TableBuilder builder;
    for (int i : pageIndexes) {
        const ExportedPage page(pages, i);
        builder.addPage(page);
    }
    return builder.finish();
}

} // namespace vl
