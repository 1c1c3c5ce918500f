// Builds the invoice template from a list in memory and exports it in the
// format the output's suffix names: a spreadsheet (.xlsx), the item rows as
// CSV (.csv), a web page (.html), or SVG pictures into a folder (no suffix).
//
//   invoice-export invoice.vlf invoice.xlsx
//   invoice-export invoice.vlf items.csv
#include "invoice-items.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <vellum/Vellum.h>
#include <vellum/VellumExport.h>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: invoice-export TEMPLATE.vlf OUT.xlsx|OUT.csv|OUT.html|DIR\n");
        return 2;
    }
    vl::TvlComponent owner("InvoiceForm");
    vl::TvlReport report("Report", &owner);
    vl::TvlUserDataset items("Items", &owner);
    invoice::BindData(report, items);
    report.ShowProgress = false;

    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString suffix = QFileInfo(target).suffix().toLower();
    try {
        if (!report.LoadFromFile(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "invoice-export: %s does not exist\n", argv[1]);
            return 1;
        }
        vl::BuildReport(report);
        vl::ExportOptions options;
        options.title = QStringLiteral("Invoice");
        // A spreadsheet of the item rows: one row per line of the invoice,
        // amounts as numbers that sum.
        options.tableMode = vl::TableMode::Data;
        const std::string format = suffix.isEmpty() ? "svg" : suffix.toStdString();
        const QStringList written =
            vl::MakePageExporter(format)->write(report.EMFPages(), target, options);
        for (const QString& path : written)
            std::printf("%s\n", path.toLocal8Bit().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "invoice-export: %s\n", vl::ToQt(e.what()).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
