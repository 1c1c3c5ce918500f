#include "engine/output/export/HtmlExporter.h"

#include "engine/model/TvlLineView.h"
#include "engine/model/TvlMemoView.h"
#include "engine/model/TvlPictureView.h"
#include "engine/output/PageRendering.h"
#include "engine/script/Errors.h"
#include "tests/engine/model/ViewTestSupport.h"
#include "tests/engine/output/PreparedPagesTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace vl::test {
namespace {

using M = TvlMemoView;

// An element of the written document with its own text.
struct Element {
    QString name;
    std::map<QString, QString> attributes;
    QString text;
    int parent = -1; // index of the enclosing element
};

// The document's elements in document order, read as XML: the exporter's
// markup is XHTML-compatible, so any malformed markup shows as an error.
std::vector<Element> Elements(const QString& html, QString& error) {
    QXmlStreamReader xml(html);
    std::vector<Element> elements;
    std::vector<std::size_t> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            Element element{xml.name().toString(), {}, {}, open.empty() ? -1 : int(open.back())};
            for (const QXmlStreamAttribute& a : xml.attributes())
                element.attributes[a.name().toString()] = a.value().toString();
            open.push_back(elements.size());
            elements.push_back(element);
        } else if (xml.isEndElement()) {
            open.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !open.empty()) {
            elements[open.back()].text += xml.text();
        }
    }
    if (xml.hasError()) error = xml.errorString();
    return elements;
}

std::unique_ptr<TvlMemoView> Text(const char* name, QRect r, StringList lines,
                                  std::int32_t alignment = M::vltaLeft) {
    auto memo = Make<TvlMemoView>(name, r.x(), r.y(), r.width(), r.height());
    memo->Memo = std::move(lines);
    memo->Alignment = alignment;
    return memo;
}

std::unique_ptr<TvlPictureView> BluePicture(QRect r) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    auto picture = Make<TvlPictureView>("Picture1", r.x(), r.y(), r.width(), r.height());
    auto graphic = std::make_unique<TvlBitmapGraphic>();
    graphic->setImage(image);
    picture->Picture.setGraphic(std::move(graphic));
    return picture;
}

// The share of pixels of a whose grey differs by more than 96 from every
// pixel of b within one pixel around, or the other way round: text that
// is hinted or anti-aliased a little differently, or off by a pixel,
// does not count.
double DifferingShare(const QImage& a, const QImage& b) {
    const auto unmatched = [](const QImage& p, const QImage& q, int x, int y) {
        const int grey = qGray(p.pixel(x, y));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int qx = std::clamp(x + dx, 0, q.width() - 1);
                const int qy = std::clamp(y + dy, 0, q.height() - 1);
                if (std::abs(qGray(q.pixel(qx, qy)) - grey) <= 96) return false;
            }
        return true;
    };
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += unmatched(a, b, x, y) || unmatched(b, a, x, y) ? 1 : 0;
    return static_cast<double>(differing) / (a.width() * a.height());
}

class HtmlExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().startPrinter(nullptr);
        RegisterStamp();
        ASSERT_TRUE(dir_.isValid());
        dir_.setAutoRemove(!qEnvironmentVariableIsSet("VELLUM_KEEP_RENDERINGS"));
    }

    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    QString exported(TvlEMFPages& pages, const ExportOptions& options = {}) {
        const QString target = path("report.html");
        EXPECT_EQ(HtmlExporter().write(pages, target, options), QStringList{target});
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    // Runs chromium headless with a profile of its own; false when it fails.
    bool chromium(const QStringList& args) {
        const QStringList common = {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                    QStringLiteral("--disable-gpu"),
                                    QStringLiteral("--hide-scrollbars"),
                                    QStringLiteral("--user-data-dir=") + path("profile")};
        QProcess process;
        process.start(QStringLiteral("chromium"), common + args);
        return process.waitForFinished(60000) && process.exitCode() == 0;
    }

    QTemporaryDir dir_{QDir::temp().filePath(QStringLiteral("vellum-html-XXXXXX"))};
    ViewStateGuard guard_;
};

// Text is real text: the characters HTML gives a meaning to are escaped,
// characters no document may hold are left out, right-to-left lines are
// marked as such, and the document stays well-formed throughout.
TEST_F(HtmlExporterTest, TextIsEscapedAndMarkedByDirection) {
    TvlEMFPages pages;
    pages.AddPage(Paper());
    Put(pages, 0, *Text("Memo1", {40, 40, 400, 20}, {"a < b && c > \"d\" 'e'"}));
    Put(pages, 0, *Text("Memo2", {40, 70, 400, 20}, {"bell\x07 tab\there"}));
    Put(pages, 0, *Text("Memo3", {40, 100, 400, 20}, {"שלום עולם 123"}));
    Put(pages, 0, *Text("Memo4", {40, 130, 400, 20}, {"漢字とかな Ελένη"}));
    ExportOptions options;
    options.title = QStringLiteral("Q&A <1>");
    const QString html = exported(pages, options);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\"/>")));
    EXPECT_TRUE(html.contains(QStringLiteral("a &lt; b &amp;&amp; c &gt; &quot;d&quot; 'e'")));
    EXPECT_FALSE(html.contains(QChar(0x07)));

    QString error;
    const std::vector<Element> elements = Elements(html, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    std::map<QString, const Element*> byText;
    for (const Element& e : elements)
        byText[e.text] = &e;
    EXPECT_TRUE(byText.count(QStringLiteral("Q&A <1>")));
    EXPECT_TRUE(byText.count(QStringLiteral("a < b && c > \"d\" 'e'")));
    EXPECT_TRUE(byText.count(QStringLiteral("bell tab here")));
    ASSERT_TRUE(byText.count(QStringLiteral("שלום עולם 123")));
    EXPECT_EQ(byText[QStringLiteral("שלום עולם 123")]->attributes.count(QStringLiteral("dir")), 1u);
    ASSERT_TRUE(byText.count(QStringLiteral("漢字とかな Ελένη")));
    EXPECT_EQ(byText[QStringLiteral("漢字とかな Ελένη")]->attributes.count(QStringLiteral("dir")),
              0u);
}

// Each wrapped line is an element of its own with the engine's wrapping;
// justified lines but the last of their paragraph are stretched.
TEST_F(HtmlExporterTest, LinesAreTheEnginesWrappedLines) {
    TvlEMFPages pages;
    pages.AddPage(Paper());
    const char* sentence = "The quick brown fox jumps over the lazy dog again and again.";
    Put(pages, 0, *Text("Memo1", {40, 40, 120, 120}, {sentence}, M::vltaJustify));
    QString error;
    const std::vector<Element> elements = Elements(exported(pages), error);
    QStringList lines;
    int justified = 0;
    for (const Element& e : elements)
        if (e.name == QStringLiteral("div") && !e.text.isEmpty()) {
            lines << e.text;
            justified += e.attributes.count(QStringLiteral("class")) ? 1 : 0;
        }
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.join(QLatin1Char(' ')), QString::fromUtf8(sentence));
    EXPECT_EQ(justified, lines.size() - 1);
}

// Pages are blocks of their paper's size in the order asked for, each
// with an anchor, and print on sheets of their paper.
TEST_F(HtmlExporterTest, PagesAreBlocksOfTheirPaper) {
    TvlEMFPages pages;
    pages.AddPage(Paper());
    pages.AddPage(Paper(9, 2970, 2100, 1));
    pages.AddPage(Paper(11, 1480, 2100, 0, false));
    ExportOptions options;
    options.pages = {2, 0};
    QString error;
    const QString html = exported(pages, options);
    std::vector<QString> blocks;
    for (const Element& e : Elements(html, error))
        if (e.attributes.count(QStringLiteral("id")))
            blocks.push_back(e.attributes.at(QStringLiteral("id")) + QLatin1Char(' ') +
                             e.attributes.at(QStringLiteral("style")));
    const QSize a5 = PaperDeviceSize(pages.PageAt(2), ScaleForResolution(96));
    EXPECT_EQ(blocks,
              (std::vector<QString>{
                  QStringLiteral("page-3 width:%1px;height:%2px;").arg(a5.width()).arg(a5.height()),
                  QStringLiteral("page-1 width:794px;height:1122px;")}));
    EXPECT_TRUE(html.contains(QStringLiteral("{size:148mm 210mm}")));
    EXPECT_TRUE(html.contains(QStringLiteral("{size:210mm 297mm}")));
    EXPECT_FALSE(html.contains(QStringLiteral("297mm 210mm")));
}

TEST_F(HtmlExporterTest, FailuresAndStopsLeaveNoFile) {
    TvlEMFPages empty;
    EXPECT_THROW(HtmlExporter().write(empty, path("empty.html"), {}), VlError);
    EXPECT_FALSE(QFile::exists(path("empty.html")));
    TvlEMFPages pages;
    pages.AddPage(Paper());
    QFile blocker(path("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(HtmlExporter().write(pages, path("file/report.html"), {}), VlError);
    ExportOptions outside;
    outside.pages = {1};
    EXPECT_THROW(HtmlExporter().write(pages, path("outside.html"), outside), VlError);
    EXPECT_FALSE(QFile::exists(path("outside.html")));
    // a stop leaves the file there was untouched
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("old");
    blocker.close();
    ExportOptions stopped;
    stopped.stopped = [] { return true; };
    EXPECT_TRUE(HtmlExporter().write(pages, blocker.fileName(), stopped).isEmpty());
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), QByteArray("old"));
}

// Web and mail addresses in tags or as whole texts, and page jumps of
// objects named as links to pages in the document, become links; other
// targets do not.
TEST_F(HtmlExporterTest, LinksLeadToAddressesAndExportedPages) {
    TvlEMFPages pages;
    pages.AddPage(Paper());
    pages.AddPage(Paper());
    Put(pages, 0, *Text("Memo1", {40, 40, 300, 20}, {"https://example.org/?a=1&b=2"}));
    auto mail = Text("Memo2", {40, 70, 300, 20}, {"Write to us"});
    mail->Tag = "mailto:desk@example.org";
    Put(pages, 0, *mail);
    auto jump = Text("URLJump", {40, 100, 300, 20}, {"Totals"});
    jump->Tag = "@2";
    Put(pages, 0, *jump);
    auto script = BluePicture({40, 130, 40, 40});
    script->Tag = "javascript:alert(1)";
    Put(pages, 0, *script);
    Put(pages, 0, *Text("Memo3", {40, 180, 300, 20}, {"see https://example.org"}));

    const auto links = [&](std::vector<int> exportedPages) {
        ExportOptions options;
        options.pages = std::move(exportedPages);
        QString error;
        QStringList targets;
        for (const Element& e : Elements(exported(pages, options), error))
            if (e.name == QStringLiteral("a")) targets << e.attributes.at(QStringLiteral("href"));
        return targets;
    };
    EXPECT_EQ(links({}),
              (QStringList{QStringLiteral("https://example.org/?a=1&b=2"),
                           QStringLiteral("mailto:desk@example.org"), QStringLiteral("#page-2")}));
    EXPECT_EQ(links({0}).size(), 2);
}

// Texts in one font and colour share one class of the style sheet, which
// holds the font and the line height; another font or colour is another
// class, on every page.
TEST_F(HtmlExporterTest, TextsOfOneFontShareAClassOfTheStyleSheet) {
    TvlEMFPages pages;
    pages.AddPage(Paper());
    pages.AddPage(Paper());
    Put(pages, 0, *Text("Plain1", {40, 40, 300, 20}, {"one"}));
    auto bold = Text("Bold", {40, 70, 300, 20}, {"two"});
    bold->Font.style = 2; // bold, as templates store it
    Put(pages, 0, *bold);
    Put(pages, 1, *Text("Plain2", {40, 40, 300, 20}, {"three"}));
    auto red = Text("Red", {40, 70, 300, 20}, {"four"});
    red->Font.color = 0x0000FF; // red, as the colour stores blue, green, red
    Put(pages, 1, *red);

    const QString html = exported(pages);
    QString error;
    std::map<QString, QString> classOfText;
    for (const Element& e : Elements(html, error))
        if (e.name == QStringLiteral("div") && !e.text.isEmpty() && e.parent >= 0)
            classOfText[e.text] =
                Elements(html, error)[e.parent].attributes[QStringLiteral("class")];
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(classOfText.size(), 4u);
    EXPECT_EQ(classOfText[QStringLiteral("one")], classOfText[QStringLiteral("three")]);
    EXPECT_NE(classOfText[QStringLiteral("one")], classOfText[QStringLiteral("two")]);
    EXPECT_NE(classOfText[QStringLiteral("one")], classOfText[QStringLiteral("four")]);

    const QString head = html.left(html.indexOf(QStringLiteral("<body>")));
    const auto rule = [&](const QString& classes) {
        const QString name = classes.split(QLatin1Char(' ')).last();
        const QRegularExpression pattern(QLatin1Char('.') + name + QStringLiteral("\\{([^}]*)\\}"));
        return pattern.match(head).captured(1);
    };
    EXPECT_TRUE(
        rule(classOfText[QStringLiteral("two")]).contains(QStringLiteral("font-weight:bold")));
    EXPECT_TRUE(
        rule(classOfText[QStringLiteral("four")]).contains(QStringLiteral("color:#ff0000")));
    EXPECT_TRUE(rule(classOfText[QStringLiteral("one")]).contains(QStringLiteral("line-height:")));
    EXPECT_EQ(head.count(QStringLiteral("line-height:")), 3);
}

// For e-mail: no page blocks and no positioning; objects beside each other
// share a table row, in reading order.
TEST_F(HtmlExporterTest, FlowSetsObjectsInRowsWithoutPositions) {
    TvlEMFPages pages;
    pages.AddPage(Paper());
    Put(pages, 0, *Text("Right", {300, 40, 200, 20}, {"Beta"}));
    Put(pages, 0, *Text("Left", {40, 45, 200, 20}, {"Alpha"}));
    Put(pages, 0, *Text("Below", {40, 120, 200, 20}, {"Gamma"}));
    Put(pages, 0, *BluePicture({40, 160, 40, 40}));
    ExportOptions options;
    options.htmlFlow = true;
    const QString html = exported(pages, options);
    EXPECT_FALSE(html.contains(QStringLiteral("absolute")));
    EXPECT_FALSE(html.contains(QStringLiteral("<style>")));
    QString error;
    const std::vector<Element> elements = Elements(html, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // the contents of each outermost table row
    std::map<int, QString> rows;
    for (const Element& e : elements) {
        const bool picture = e.name == QStringLiteral("img");
        if (e.text.isEmpty() && !picture) continue;
        int row = -1;
        for (int i = e.parent; i >= 0; i = elements[i].parent)
            if (elements[i].name == QStringLiteral("tr")) row = i;
        rows[row] += picture ? QStringLiteral("[picture]") : e.text;
    }
    rows.erase(rows.begin()); // the title, in no row
    QStringList contents;
    for (const auto& [row, content] : rows)
        contents << content;
    EXPECT_EQ(contents, (QStringList{QStringLiteral("AlphaBeta"), QStringLiteral("Gamma"),
                                     QStringLiteral("[picture]")}));
}

// A sample page as a browser shows the document looks like the engine's
// own image of the page. The measure is DifferingShare over the sample's
// area; at most 0.05 % may differ. Measured with Chromium 156: 0.004 %;
// with the text lines a baseline pixel off 0.07 %, 2 pixels off 0.6 %, a
// pixel larger 0.8 %, without frames 1.3 %. The sample's ink (its image
// against white paper) is 4.2 %.
TEST_F(HtmlExporterTest, ABrowserShowsThePageAsTheEngineDrawsIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    // a page within margins: its objects are scaled into them
    PageSettings margined = Paper(9, 2100, 2970, 0, false);
    margined.LeftMargin = margined.TopMargin = 40;
    margined.RightMargin = margined.BottomMargin = 60;
    TvlEMFPages pages;
    pages.AddPage(margined);
    auto title = Text("Title", {40, 30, 400, 34}, {"Invoice 2024-117"});
    title->Font.size = 20;
    title->Font.style = 2;
    title->FrameTyp = vlftBottom;
    title->FrameWidth = 3;
    Put(pages, 0, *title);
    auto body = Text("Body", {40, 80, 300, 140},
                     {"The quick brown fox jumps over the lazy dog, then rests a while in the "
                      "shade before it runs on.",
                      "Short last line."},
                     M::vltaJustify);
    body->FrameTyp = vlftLeft | vlftRight | vlftTop | vlftBottom;
    body->FrameColor = RgbColor(0, 0, 160);
    Put(pages, 0, *body);
    auto amounts =
        Text("Amounts", {360, 80, 160, 70}, {"1 234,50", "99,00", "12 345,00"}, M::vltaRight);
    amounts->FillColor = RgbColor(255, 240, 160);
    amounts->FrameTyp = vlftLeft | vlftRight | vlftTop | vlftBottom;
    amounts->FrameStyle = psDouble;
    Put(pages, 0, *amounts);
    auto note = Text("Note", {360, 170, 160, 50}, {"Centred note"}, M::vltaCenter | M::vltaMiddle);
    note->Font.style = 1 | 4;
    note->Font.color = RgbColor(200, 0, 0);
    Put(pages, 0, *note);
    Put(pages, 0, *Text("Hebrew", {40, 240, 300, 20}, {"שלום עולם"}));
    Put(pages, 0, *Text("Kanji", {40, 270, 300, 20}, {"漢字のテキスト"}));
    auto ruled = Text("Ruled", {440, 240, 90, 60}, {"On ruled", "lines"});
    ruled->Flags |= M::mfUnderlines;
    ruled->FrameColor = RgbColor(0, 120, 0);
    Put(pages, 0, *ruled);
    auto rotated = Text("Rotated", {550, 80, 30, 140}, {"Rotated"}, M::vltaVertical);
    Put(pages, 0, *rotated);
    Put(pages, 0, *Make<TvlLineView>("Line1", 40, 310, 480, 0));
    Put(pages, 0, *Make<TvlLineView>("Line2", 540, 240, 0, 100));
    Put(pages, 0, *BluePicture({360, 240, 60, 60}));
    Put(pages, 0, *Stamp("Stamp1", 40, 340, "Drawn by an add-in"));

    const QImage engine = RenderPageImage(pages, 0, 96).convertToFormat(QImage::Format_RGB32);
    const QString html = path("page.html");
    HtmlExporter().write(pages, html, {});
    const QString shot = path("shot.png");
    ASSERT_TRUE(chromium(
        {QStringLiteral("--force-device-scale-factor=1"),
         QStringLiteral("--window-size=%1,%2").arg(engine.width()).arg(engine.height() + 64),
         QStringLiteral("--screenshot=") + shot, QUrl::fromLocalFile(html).toString()}));
    const QImage screen = QImage(shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.width(), engine.width());
    // the page starts where the grey around it ends
    int top = 0;
    while (top < 64 && screen.pixel(2, top) != qRgb(255, 255, 255))
        ++top;
    const QImage page = screen.copy(0, top, engine.width(), engine.height());
    engine.save(path("engine.png"));
    page.save(path("browser.png"));
    // the sample's area of the page, where blank paper cannot dilute the
    // share
    const QRect sample(0, 0, 620, 400);
    QImage paper(sample.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    EXPECT_GT(DifferingShare(engine.copy(sample), paper), 0.02);
    EXPECT_LT(DifferingShare(engine.copy(sample), page.copy(sample)), 0.0005);
}

// Printed from a browser, every page takes one sheet of its own paper.
TEST_F(HtmlExporterTest, ABrowserPrintsEachPageOnASheetOfItsPaper) {
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "chromium or pdfinfo is not installed";
    TvlEMFPages pages;
    pages.AddPage(Paper());
    pages.AddPage(Paper(9, 2970, 2100, 1));
    pages.AddPage(Paper(11, 1480, 2100, 0, false));
    for (int i = 0; i < 3; ++i)
        Put(pages, i, *Text("Memo1", {40, 40, 300, 20}, {"Page"}));
    const QString html = path("print.html");
    HtmlExporter().write(pages, html, {});
    const QString pdf = path("print.pdf");
    ASSERT_TRUE(
        chromium({QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--print-to-pdf=") + pdf,
                  QUrl::fromLocalFile(html).toString()}));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                           QStringLiteral("-l"), QStringLiteral("9"), pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages: +3\n"))));
    // sizes in points: A4 portrait, A4 landscape, A5
    const QRegularExpression size(QStringLiteral("Page +(\\d) size: +([\\d.]+) x ([\\d.]+)"));
    std::vector<QSize> sizes;
    for (auto it = size.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.emplace_back(qRound(m.captured(2).toDouble()), qRound(m.captured(3).toDouble()));
    }
    EXPECT_EQ(sizes, (std::vector<QSize>{{595, 842}, {842, 595}, {420, 595}}));
}

} // namespace
} // namespace vl::test
