// Reads arbitrary bytes as a prepared report (".vlp") and exports what it
// read in every format that reads the objects themselves (CSV, HTML as
// pages or flowing, XLSX in both modes) into a scratch folder. Run with ASan and UBSan; any crash,
// sanitizer report or timeout is a finding. Errors the exporters raise are
// expected.
#include "engine/output/TvlEMFPages.h"
#include "engine/output/export/PageExporter.h"
#include "engine/script/Errors.h"
#include "engine/script/Stream.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

// Exports walk every page; a damaged page count should not make every run
// export thousands of pages.
constexpr int kMaxPagesExported = 8;

QTemporaryDir* scratch = nullptr;

void exportAs(vl::TvlEMFPages& pages, const char* format, vl::TableMode mode,
              bool htmlFlow = false) {
    vl::ExportOptions options;
    options.tableMode = mode;
    options.htmlFlow = htmlFlow;
    for (int i = 0; i < std::min(pages.Count(), kMaxPagesExported); ++i)
        options.pages.push_back(i);
    try {
        vl::MakePageExporter(format)->write(pages, scratch->filePath(QStringLiteral("out")),
                                            options);
    } catch (const vl::VlError&) {
        // pages whose objects cannot be read, no pages, no known bands
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "export_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // text objects measure with Qt's fonts
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("vellum-export-fuzz-XXXXXX")));
    scratch = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vl::TvlEMFPages pages;
    vl::MemoryStream in(data, size);
    try {
        pages.ReadFromStream(in);
    } catch (const vl::VlError&) {
        // the pages read before the damage stay
    }
    exportAs(pages, "csv", vl::TableMode::Data);
    // inputs of odd and even lengths take the two forms of HTML, so that
    // both are explored without exporting everything twice
    exportAs(pages, "html", vl::TableMode::Layout, size % 2 == 1);
    exportAs(pages, "xlsx", vl::TableMode::Layout);
    exportAs(pages, "xlsx", vl::TableMode::Data);
    return 0;
}
