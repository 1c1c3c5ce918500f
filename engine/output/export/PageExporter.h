#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class TvlEMFPages;

// How a spreadsheet or table export arranges the objects of the pages.
enum class TableMode {
    // Every object at its place on a grid made from the edges of the objects.
    Layout,
    // One row per output of a data band, under the column header's texts;
    // page headers, footers and titles left out.
    Data,
};

// How a CSV file stores its text.
enum class CsvEncoding { Utf8, Utf8WithBom, Windows1252 };

struct CsvOptions {
    char separator = ',';
    char quote = '"';
    CsvEncoding encoding = CsvEncoding::Utf8;
    // Numbers as the report showed them (locale separators, currency)
    // instead of the invariant form (1234.5).
    bool numbersAsShown = false;
};

struct ExportOptions {
    // The document's title where the format has one.
    QString title;
    // Zero-based indexes of the pages to export, in this order; empty for all.
    std::vector<int> pages;
    // Resolution of pictures of whole pages (PNG).
    int dotsPerInch = 96;
    TableMode tableMode = TableMode::Layout;
    // Spreadsheets: one sheet per page instead of one sheet with page breaks.
    bool sheetPerPage = false;
    CsvOptions csv;
    // HTML: the objects one after another without page blocks (e-mail).
    bool htmlFlow = false;
    // Asked before each page; true stops the export there.
    std::function<bool()> stopped;
};

// Writes prepared pages in one file format. An exporter reads the pages
// only; it replaces its target only once the whole document was written,
// and raises VlError with one clear sentence when it cannot.
class PageExporter {
public:
    virtual ~PageExporter() = default;
    // Writes the pages to target (a file, or a folder for formats that write
    // a file per page) and returns the paths written.
    virtual QStringList write(TvlEMFPages& pages, const QString& target,
                              const ExportOptions& options) const = 0;
};

// A format the exporters know.
struct ExportFormat {
    std::string name;    // "xlsx": the command line's and the library's name
    QString description; // "Excel workbook", for file dialogs
    QString suffix;      // "xlsx"; empty for folder formats
    bool writesFolder = false;
};

// Every format, in the order file dialogs offer them.
const std::vector<ExportFormat>& ExportFormats();
// The format of that name (case ignored), or nullptr.
const ExportFormat* FindExportFormat(std::string_view name);
// The exporter of a format; raises VlError naming the formats for an
// unknown name.
std::unique_ptr<PageExporter> MakePageExporter(std::string_view name);
// The pages options.pages names, or every page; raises VlError for an
// index outside the report and when there is no page at all.
std::vector<int> PagesToExport(const TvlEMFPages& pages, const ExportOptions& options);

} // namespace vl
