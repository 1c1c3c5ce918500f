#include "engine/output/export/HtmlExporter.h"

#include "engine/output/PageRendering.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/export/HtmlFlowBlock.h"
#include "engine/output/export/HtmlLinks.h"
#include "engine/output/export/HtmlMarkup.h"
#include "engine/output/export/HtmlPageBlock.h"
#include "engine/output/export/HtmlTextStyles.h"
#include "engine/script/Errors.h"
#include "engine/script/Stream.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

namespace vl {

namespace {

// The preview's look on screen; on paper, each block fills its own sheet.
// Pages are paper-white blocks whose objects are all placed absolutely;
// lines of text keep their spaces and are never wrapped by the browser,
// glyphs are set without kerning, as the engine measures them, and the
// lines take the underline of their object (decorations do not reach
// positioned elements by themselves).
constexpr const char* kPagedStyle =
    "html{background:#808080}\n"
    "body{margin:0;padding:16px 0}\n"
    ".p{position:relative;overflow:hidden;margin:0 auto 16px;background:#fff;"
    "box-shadow:0 2px 8px rgba(0,0,0,0.5)}\n"
    ".p div,.p a,.p img{position:absolute;box-sizing:border-box;margin:0;padding:0}\n"
    ".p a{color:inherit;text-decoration:none}\n"
    ".c{overflow:hidden}\n"
    ".c div{white-space:pre;font-kerning:none;font-variant-ligatures:none;"
    "text-decoration:inherit}\n"
    ".j{text-align:justify;text-align-last:justify}\n"
    "@page{margin:0}\n";

constexpr const char* kPrintStyle = "html{background:none}body{padding:0}"
                                    ".p{margin:0;box-shadow:none;break-after:page;"
                                    "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
                                    ".p:last-child{break-after:auto}";

// The sheets the exported pages print on, each size once: a page's block
// takes the class of its sheet, which names the paper for the browser's
// print and makes the block exactly that size there, so that a block
// rounded up to whole pixels does not spill onto another sheet.
class Sheets {
public:
    Sheets(TvlEMFPages& pages, const std::vector<int>& indexes) {
        for (int index : indexes) {
            const QString size = sizeOf(pages.PageAt(index));
            auto it = std::find(sizes_.begin(), sizes_.end(), size);
            if (it == sizes_.end()) it = sizes_.insert(sizes_.end(), size);
            classes_.push_back(QStringLiteral("s%1").arg(it - sizes_.begin() + 1));
        }
    }

    // The class of the n-th exported page.
    const QString& classOf(std::size_t n) const { return classes_[n]; }

    QString style() const {
        QString rules, print;
        for (std::size_t i = 0; i < sizes_.size(); ++i) {
            const QString name = QStringLiteral("s%1").arg(i + 1);
            const QStringList size = sizes_[i].split(QLatin1Char(' '));
            rules += QStringLiteral("@page %1{size:%2}\n.%1{page:%1}\n").arg(name, sizes_[i]);
            print += QStringLiteral(".%1{width:%2;height:%3}").arg(name, size[0], size[1]);
        }
        return rules + QStringLiteral("@media print{") + QLatin1String(kPrintStyle) + print +
               QStringLiteral("}\n");
    }

private:
    // "210mm 297mm": the paper as oriented, or the page's size in pixels
    // where the page does not know its paper
    static QString sizeOf(const PreparedPage& page) {
        const QSize pixels = PaperDeviceSize(page, ScaleForResolution(96));
        const auto mm = [](int tenths, int pixels) {
            return QString::number(tenths > 0 ? tenths / 10.0 : pixels * 25.4 / 96) +
                   QStringLiteral("mm");
        };
        return mm(page.PaperWidth, pixels.width()) + QLatin1Char(' ') +
               mm(page.PaperHeight, pixels.height());
    }

    std::vector<QString> sizes_;
    std::vector<QString> classes_;
};

void Put(Stream& file, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    file.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The pages' markup waits in a temporary file while the text styles they
// use are collected, as the style sheet comes first in the document.
class MarkupBuffer {
public:
    MarkupBuffer() {
        if (!file_.open()) fail("Cannot make a temporary file for the pages");
    }

    void put(const QString& text) {
        const QByteArray bytes = text.toUtf8();
        if (file_.write(bytes) != bytes.size()) fail("Cannot write the pages to a temporary file");
    }

    void copyTo(Stream& out) {
        if (!file_.seek(0)) fail("Cannot read the pages back from their temporary file");
        constexpr qint64 kChunk = 1 << 20;
        for (;;) {
            const QByteArray chunk = file_.read(kChunk);
            if (chunk.isEmpty()) break;
            out.write(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        }
        if (file_.error() != QFileDevice::NoError)
            fail("Cannot read the pages back from their temporary file");
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw VlError(std::string(what) + ": " + file_.errorString().toStdString());
    }

    QTemporaryFile file_;
};

QString Head(const QString& title, const QString& style) {
    QString head = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n"
                                  "<title>") +
                   HtmlEscaped(title) + QStringLiteral("</title>\n");
    if (!style.isEmpty())
        head += QStringLiteral("<style>\n") + style + QStringLiteral("</style>\n");
    return head + QStringLiteral("</head>\n<body>\n");
}

bool Stopped(const ExportOptions& options) {
    return options.stopped && options.stopped();
}

// The pages as blocks of their papers; false when stopped.
bool WritePaged(Stream& file, TvlEMFPages& pages, const std::vector<int>& indexes,
                const ExportOptions& options, const QString& title) {
    const Sheets sheets(pages, indexes);
    const HtmlLinks links(indexes);
    HtmlTextStyles styles;
    MarkupBuffer body;
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        if (Stopped(options)) return false;
        HtmlPageBlock block(pages, indexes[n], links, styles);
        body.put(block.markup(QStringLiteral("p ") + sheets.classOf(n)));
    }
    Put(file, Head(title, QLatin1String(kPagedStyle) + sheets.style() + styles.rules()));
    body.copyTo(file);
    return true;
}

// The pages' objects one after another; false when stopped.
bool WriteFlow(Stream& file, TvlEMFPages& pages, const std::vector<int>& indexes,
               const ExportOptions& options, const QString& title) {
    Put(file, Head(title, QString()));
    // without page blocks there is nothing for a page jump to go to
    const HtmlLinks links;
    HtmlTextStyles styles;
    for (int index : indexes) {
        if (Stopped(options)) return false;
        HtmlFlowBlock block(pages, index, links, styles);
        Put(file, block.markup());
    }
    return true;
}

} // namespace

QStringList HtmlExporter::write(TvlEMFPages& pages, const QString& target,
                                const ExportOptions& options) const {
    const std::vector<int> indexes = PagesToExport(pages, options);
    ReplacingFileStream file(target);
    const QString title =
        options.title.isEmpty() ? QFileInfo(target).completeBaseName() : options.title;
    const bool whole = options.htmlFlow ? WriteFlow(file, pages, indexes, options, title)
                                        : WritePaged(file, pages, indexes, options, title);
    if (!whole) return {};
    Put(file, QStringLiteral("</body>\n</html>\n"));
    file.Commit();
    return {target};
}

} // namespace vl
