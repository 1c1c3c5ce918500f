// Builds the invoice template from a list in memory and writes it as PDF.
//
//   invoice-pdf invoice.vlf invoice.pdf
#include "invoice-items.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>
#include <vellum/Vellum.h>

int main(int argc, char** argv) {
    // The engine measures and draws text through Qt; QT_QPA_PLATFORM=offscreen
    // runs it without a display.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: invoice-pdf TEMPLATE.vlf OUT.pdf\n");
        return 2;
    }

    // Templates find their data sources by name among the components of the
    // report's owner.
    vl::TvlComponent owner("InvoiceForm");
    vl::TvlReport report("Report", &owner);
    vl::TvlUserDataset items("Items", &owner);
    invoice::BindData(report, items);
    report.ShowProgress = false;

    try {
        if (!report.LoadFromFile(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "invoice-pdf: %s does not exist\n", argv[1]);
            return 1;
        }
        vl::BuildReport(report);
        vl::PdfDocumentWriter pdf;
        pdf.Title = QStringLiteral("Invoice");
        pdf.write(report.EMFPages(), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        // Engine text is UTF-8; Qt converts it for the terminal.
        std::fprintf(stderr, "invoice-pdf: %s\n", vl::ToQt(e.what()).toLocal8Bit().constData());
        return 1;
    }
    std::printf("%d page(s) written to %s\n", report.EMFPages().Count(), argv[2]);
    return 0;
}
