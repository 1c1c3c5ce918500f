// The invoice's data for the examples: a list in memory that the template's
// data band "Items" walks, and the invoice's own values. The host answers
// every value the template asks for ("Description", "InvoiceNo", ...) in the
// report's OnGetValue event from the record the data source stands on.
#pragma once

#include <string>
#include <vector>
#include <vellum/Vellum.h>

namespace invoice {

struct Item {
    std::string description;
    int quantity;
    double unitPrice;
};

inline const std::vector<Item> kItems = {
    {"Oak writing desk", 1, 420.00},
    {"Desk lamp, brass", 2, 38.50},
    {"Fountain pen", 3, 24.90},
    {"Notebook, A5 dotted", 10, 6.75},
};

// The value of a name for the item at row, or nothing (an empty variant lets
// the engine go on looking the name up).
inline vl::Variant itemValue(std::string_view name, std::size_t row) {
    if (row >= kItems.size()) return {};
    const Item& item = kItems[row];
    if (vl::SameText(name, "Description")) return item.description;
    if (vl::SameText(name, "Quantity")) return item.quantity;
    if (vl::SameText(name, "UnitPrice")) return item.unitPrice;
    return {};
}

inline vl::Variant invoiceValue(std::string_view name) {
    if (vl::SameText(name, "InvoiceNo")) return "2026-0117";
    if (vl::SameText(name, "InvoiceDate")) return "1 December 2026";
    if (vl::SameText(name, "Customer"))
        return "Harbour Street Books, 12 Harbour Street, Kingsbridge";
    return {};
}

// Binds the report to the list: the data source walks it, OnGetValue answers
// from the current item, then from the invoice.
inline void BindData(vl::TvlReport& report, vl::TvlUserDataset& items) {
    items.OnCheckEOF = [](vl::TvlDataset& source, bool& eof) {
        eof = source.RecordNo() >= static_cast<int>(kItems.size());
    };
    report.Events.OnGetValue = [&items](std::string_view name, vl::Variant& value) {
        value = itemValue(name, static_cast<std::size_t>(items.RecordNo()));
        if (value.isNull()) value = invoiceValue(name);
    };
}

} // namespace invoice
