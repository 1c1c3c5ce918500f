/*
 * Produces the outputs that commands showing prepared pages share: JSON of pages and their
 * objects, PNG, PDF and SVG files, and the --dpi value. PagesJson loads each page's objects only
 * while writing that page. The image and SVG writers take a callback that reports a stop requested
 * through an optional CommandStop.
 */
#include "tools/vellum/PreparedOutput.h"

#include "engine/output/PageRendering.h"
#include "engine/output/PdfDocumentWriter.h"
#include "engine/output/SvgPageWriter.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "tools/vellum/CommandLine.h"
#include "tools/vellum/CommandStop.h"
#include "tools/vellum/JsonWriter.h"
#include "tools/vellum/ObjectJson.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace vellum_cli {

namespace {

// The resolution used without --dpi, and the largest one it accepts.
constexpr int kDefaultDpi = 96;
constexpr int kMaxDpi = 1200;

void writePaper(JsonWriter& json, const vl::PreparedPage& page) {
    WritePaperJson(
        json, {page.PaperSize, page.PaperWidth, page.PaperHeight, page.Orientation, page.PaperBin});
    json.field("paperCoordinates", page.PaperCoordinates);
    json.key("margins");
    json.beginArray();
    // The margins form a four-element array in the order left, top, right, bottom.
    for (int margin : {page.LeftMargin, page.TopMargin, page.RightMargin, page.BottomMargin})
        json.value(margin);
    json.endArray();
}

} // namespace

std::string PagesJson(vl::TvlEMFPages& pages, std::optional<int> totalPages) {
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    if (totalPages) json.field("totalPages", *totalPages);
    json.key("pages");
    json.beginArray();
    for (int i = 0; i < pages.Count(); ++i) {
        const vl::PreparedPage& page = pages.PageAt(i);
        json.beginObject();
        writePaper(json, page);
        json.key("objects");
        json.beginArray();
        // The page's objects are loaded just for its entry and released before the next page is
        // written.
        pages.LoadPageObjects(i);
        for (const auto& view : page.Page->objects())
            WriteObjectJson(json, *view, ObjectJsonMode::Prepared);
        pages.ReleasePageObjects(i);
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return out;
}

std::optional<std::string> LoadPreparedPages(vl::TvlEMFPages& pages, const QString& file) {
    try {
        pages.LoadFromFile(file);
    } catch (const vl::VlError& e) {
        // Only VlError is caught, and its message becomes the return value; other exceptions pass
        // through.
        return std::string(e.what());
    }
    return std::nullopt;
}

void WriteText(const QString& target, const std::string& text) {
    // "-" writes the bytes unchanged to standard output, and no file is opened.
    if (target == QLatin1String("-")) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return;
    }
    QFile file(target);
    // A failed open and a short write both throw the same "cannot write" error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()))
        throw vl::VlError("cannot write " + vl::FromQt(target));
}

void WriteImages(vl::TvlEMFPages& pages, const QString& dir, int dpi, const CommandStop* stop) {
    // The callback captures the pointer, and a null stop never reports a stop.
    vl::SavePageImages(pages, dir, dpi, [stop] { return stop && stop->Stopped(); });
}

void WritePdf(vl::TvlEMFPages& pages, const QString& path, const QString& title) {
    vl::PdfDocumentWriter writer;
    writer.Title = title;
    writer.write(pages, path);
}

void WriteSvg(vl::TvlEMFPages& pages, const QString& dir, const QString& title,
              const CommandStop* stop) {
    vl::SvgPageWriter writer;
    writer.Title = title;
    writer.write(pages, dir, [stop] { return stop && stop->Stopped(); });
}

int DpiOption(const CommandArgs& cmd) {
    const auto text = cmd.option(QStringLiteral("dpi"));
    if (!text) return kDefaultDpi;
    bool ok = false;
    const int dpi = text->toInt(&ok);
    // toInt fails on text such as "96dpi" or "", and 0 and 1201 are out of range; each of these
    // throws UsageError.
    if (!ok || dpi < 1 || dpi > kMaxDpi)
        throw UsageError("--dpi takes a resolution from 1 to " + std::to_string(kMaxDpi));
    return dpi;
}

} // namespace vellum_cli
