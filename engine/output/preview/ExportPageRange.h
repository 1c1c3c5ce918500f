#pragma once

#include <QString>
#include <vector>

namespace vl {

// The pages a typed page list ("1,3,5-12", as the print dialog reads it)
// names in a report of some pages.
struct ExportPageRange {
    // Zero-based page indexes, in page order.
    std::vector<int> indexes;
    // One sentence on what is wrong with the list; empty when it names
    // pages of the report.
    QString problem;
};

ExportPageRange PagesFromList(const QString& list, int pageCount);

} // namespace vl
