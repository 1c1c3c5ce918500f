/*
 * Builds the invoice sample report: one master band per order from kInvoiceOrdersQuery, a heading
 * and a detail band per line from kInvoiceLinesQuery, and a footer with subtotal, VAT, total and a
 * payment QR code. BuildInvoiceTemplate adds the bands in page order through PageLayout, which
 * stacks each band under the last. WriteInvoiceTemplate saves the report and writes the two
 * queries beside it as build arguments.
 */
#include "tools/templates/InvoiceTemplate.h"

#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "tools/templates/PageLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace templates {

const char* const kInvoiceOrdersQuery =
    "SELECT o.id, o.order_date, c.name AS customer, c.street, c.city "
    "FROM orders o JOIN customers c ON c.id = o.customer_id ORDER BY o.id";
// :Orders.id ties each line query to the current Orders row, so every invoice lists only its own
// lines, in position order.
const char* const kInvoiceLinesQuery =
    "SELECT position, product, quantity, unit_price FROM order_lines "
    "WHERE order_id = :Orders.id ORDER BY position";

namespace {

using vl::TvlMemoView;

// One expression string serves the Amount column and every SUM, so the column and the three totals
// compute the same product.
const std::string kAmount = "[Lines.\"quantity\"] * [Lines.\"unit_price\"]";
// The sum runs over the LineData band, so it totals the lines printed in that detail band.
const std::string kSubtotal = "SUM(" + kAmount + ", LineData)";
constexpr int kVatPercent = 20;

std::vector<Column> lineColumns(int width) {
    std::vector<Column> columns = {
        {"Pos.", "[Lines.\"position\"]", 44, TvlMemoView::vltaRight},
        {"Product", "[Lines.\"product\"]", 300},
        {"Quantity", "[Lines.\"quantity\"]", 80, TvlMemoView::vltaRight},
        {"Unit price", "[Lines.\"unit_price\" #N#,##0.00]", 110, TvlMemoView::vltaRight},
        {"Amount", "[" + kAmount + " #N#,##0.00]", 0, TvlMemoView::vltaRight}};
    // The first four columns take 44+300+80+110 = 534 units, and Amount gets the rest of width;
    // for a width of 1800 that is 1266.
    int used = 0;
    for (std::size_t i = 0; i + 1 < columns.size(); ++i)
        used += columns[i].width;
    columns.back().width = width - used;
    return columns;
}

void addOrder(PageLayout& layout) {
    const int w = layout.width();
    vl::TvlBandView& order = layout.addBand(vl::btMasterData, "OrderData", 84, "Orders");
    layout.addText(order, 0, 12, w / 2, 22, {"Invoice [Orders.\"id\"]"},
                   {.size = 12, .fontStyle = kBold, .color = kAccent});
    layout.addText(order, w / 2, 14, w / 2, 18, {"Date: [Orders.\"order_date\" #Dyyyy-mm-dd]"},
                   {.align = TvlMemoView::vltaRight, .color = kGrey});
    layout.addText(order, 0, 36, w / 2, 46,
                   {"[Orders.\"customer\"]", "[Orders.\"street\"]", "[Orders.\"city\"]"});
    // The invoice number for scanners at the goods-in desk and in the
    // accounts department.
    layout.addBarcode(order, w - 180, 36, 180, 44, {"INV[Orders.\"id\" #N#00000]"},
                      vl::BarcodeSymbology::Code128);
}

void addLines(PageLayout& layout) {
    const auto columns = lineColumns(layout.width());
    // The headings keep the columns' widths and alignments, with each caption in place of the
    // field expression.
    std::vector<Column> headings = columns;
    for (Column& c : headings)
        c.text = c.caption;
    vl::TvlBandView& header = layout.addBand(vl::btDetailHeader, "LineHeader", 22);
    layout.addRow(
        header, headings, 2, 20,
        {.fontStyle = kBold, .fill = kHeadingFill, .frame = vl::vlftTop | vl::vlftBottom});
    vl::TvlBandView& line = layout.addBand(vl::btDetailData, "LineData", 18, "Lines");
    layout.addRow(line, columns, 1, 16, {});
}

// A payment code that banking apps read (the European Payments Council's
// credit-transfer QR code): the shop's account, the amount in euros with a
// point as the decimal separator whatever the locale, and the invoice as
// the remittance text.
void addPaymentCode(PageLayout& layout, vl::TvlBandView& footer, const std::string& total) {
    layout.addBarcode(footer, 0, 4, 116, 116,
                      {"BCD", "002", "1", "SCT", "", "Sample Shop", "DE89370400440532013000",
                       "EUR[" + total + " #N1.2]", "", "", "Invoice [Orders.\"id\"]"},
                      vl::BarcodeSymbology::QrCode);
    layout.addText(footer, 120, 12, 160, 32, {"Scan with your banking app to pay this invoice."},
                   {.size = 8, .color = kGrey});
}

// Subtotal, VAT and total, right-aligned under the amounts, with the
// payment code on the left.
void addTotals(PageLayout& layout) {
    const int w = layout.width(), labelLeft = w - 300, valueLeft = w - 140;
    vl::TvlBandView& footer = layout.addBand(vl::btDetailFooter, "LineFooter", 124);
    layout.addRule(footer, labelLeft, 2, 300);
    // VAT is built as text: (subtotal) * 20 / 100. A subtotal of 150.00 gives 30.00 and a total of
    // 180.00.
    const std::string vat = "(" + kSubtotal + ") * " + std::to_string(kVatPercent) + " / 100";
    const std::string total = "(" + kSubtotal + ") + " + vat;
    // The QR code's amount uses the same total expression, so it matches the printed total.
    addPaymentCode(layout, footer, total);
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Subtotal", kSubtotal},
        {"VAT " + std::to_string(kVatPercent) + " %", vat},
        {"Total", total}};
    const TextStyle right{.align = TvlMemoView::vltaRight};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The rows sit at y 6, 24 and 42, and only the last one, Total, is bold. Labels span w-300
        // to w-140, and the values take the last 140.
        const int y = 6 + static_cast<int>(i) * 18;
        TextStyle style = right;
        if (i + 1 == rows.size()) style.fontStyle = kBold;
        layout.addText(footer, labelLeft, y, 160, 16, {rows[i].first}, style);
        layout.addText(footer, valueLeft, y, 140, 16, {"[" + rows[i].second + " #N#,##0.00]"},
                       style);
    }
}

// The queries as `vellum build` options, so that scripts need not repeat
// them.
void writeBuildArguments(const QString& path) {
    QFile file(path);
    // Each option and its value go on separate lines, for example --query followed by
    // Orders=SELECT ….
    const QByteArray text = QByteArray("--query\nOrders=") + kInvoiceOrdersQuery +
                            "\n--query\nLines=" + kInvoiceLinesQuery + "\n";
    // A short write fails just as an unopenable file does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw vl::VlError("Cannot write \"" + vl::FromQt(path) + "\"");
}

} // namespace

void BuildInvoiceTemplate(vl::TvlReport& report) {
    PageLayout layout(report, "Invoices");
    // Set after the PageLayout constructor, which writes its own default comment.
    report.Info.Comment = "Invoices of the sample shop database";
    layout.addPageHeader("Invoices");
    addOrder(layout);
    addLines(layout);
    addTotals(layout);
    vl::TvlBandView& summary = layout.addBand(vl::btReportSummary, "Summary", 28);
    layout.addRule(summary, 0, 4, layout.width());
    layout.addText(summary, 0, 8, layout.width(), 18, {"Invoices: [COUNT(OrderData)]"},
                   {.fontStyle = kBold});
    layout.addPageFooter("Sample shop");
}

void WriteInvoiceTemplate(const QString& path) {
    const QString dir = QFileInfo(path).absolutePath();
    // The folder must exist before SaveToFile. The .args file goes beside the template with the
    // same base name, so Invoices.xyz gets Invoices.args.
    if (!QDir().mkpath(dir)) throw vl::VlError("Cannot create folder \"" + vl::FromQt(dir) + "\"");
    vl::TvlReport report("Invoices");
    BuildInvoiceTemplate(report);
    report.SaveToFile(path);
    writeBuildArguments(QFileInfo(path).path() + QLatin1Char('/') +
                        QFileInfo(path).completeBaseName() + QLatin1String(".args"));
}

} // namespace templates
