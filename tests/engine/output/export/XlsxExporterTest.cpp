/*
 * Tests the xlsx exporter end to end: pages are either built object by object (XlsxLayoutTest) or
 * taken from a built list report (XlsxReportTest), written with XlsxExporter into a per-test
 * temporary directory, then read back by running read_xlsx.py under /usr/bin/python3 with
 * openpyxl, which prints the workbook as JSON. The small helpers below pick sheets, cells, merged
 * ranges and values out of that JSON, and every lookup on a missing key yields an empty or null
 * value, so a failed read shows up as failed expectations rather than a crash. Fixtures skip their
 * tests when openpyxl cannot be imported. XlsxFormatCacheTest drives the workbook's format cache
 * directly.
 */
#include "engine/output/export/XlsxExporter.h"

#include "engine/model/TvlLineView.h"
#include "engine/model/TvlMemoView.h"
#include "engine/model/TvlPictureView.h"
#include "engine/output/export/ExportedPage.h"
#include "engine/output/export/XlsxWorkbook.h"
#include "engine/script/EngineText.h"
#include "engine/script/Errors.h"
#include "tests/engine/model/ViewTestSupport.h"
#include "tests/engine/output/PreparedPagesTestSupport.h"
#include "tests/engine/output/export/ExportReport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace vltest {
namespace {

using vl::test::Make;
using vl::test::Paper;
using vl::test::Put;

// The probe runs once per process: the static local keeps the lambda's result, so only the first
// call can wait up to 30 seconds. A python that fails to start, times out, crashes or exits
// non-zero all count as openpyxl being absent.
bool HaveOpenpyxl() {
    static const bool have = [] {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit &&
               python.exitCode() == 0;
    }();
    return have;
}

// The workbook as openpyxl reads it (read_xlsx.py); empty when it cannot.
QJsonObject ReadWorkbook(const QString& path) {
    QProcess python;
    // The script path is fixed at compile time from VELLUM_SOURCE_DIR, so the tests read the
    // workbook with the script in the source tree, not a copy in the build tree.
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(VELLUM_SOURCE_DIR "/tests/engine/output/export/read_xlsx.py"), path});
    // A timeout or non-zero exit records a non-fatal failure with the script's stderr and returns
    // an empty object, so the test goes on and its own lookups fail too.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    // Output that is not JSON gives a null document, whose object() is empty.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonObject SheetOf(const QJsonObject& book, int i) {
    // An index past the end of the sheets array gives an undefined value, and so an empty sheet
    // object.
    return book[QStringLiteral("sheets")].toArray()[i].toObject();
}

QJsonObject CellOf(const QJsonObject& sheet, const char* at) {
    // Cells are keyed by their A1-style reference, such as "B2" or "XFD1".
    return sheet[QStringLiteral("cells")].toObject()[QLatin1String(at)].toObject();
}

QString TextOf(const QJsonObject& sheet, const char* at) {
    // QJsonValue::toString gives an empty string for a missing cell and for a number, so this is
    // only for cells holding text.
    return CellOf(sheet, at)[QStringLiteral("value")].toString();
}

QStringList MergedOf(const QJsonObject& sheet) {
    QStringList merged;
    // Ranges keep the order of the JSON array, and the tests compare against ordered lists, so
    // that order matters to them.
    for (const QJsonValue& range : sheet[QStringLiteral("merged")].toArray())
        merged << range.toString();
    return merged;
}

// Every value of the sheet's cells, as text, for finding where one went.
QStringList ValuesOf(const QJsonObject& sheet) {
    QStringList values;
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        values << it.value().toObject()[QStringLiteral("value")].toVariant().toString();
    return values;
}

// Shared by the layout tests: each test gets its own temporary directory and UTF-8 text encoding
// for as long as the fixture lives.
class XlsxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running at all.
        if (!HaveOpenpyxl()) GTEST_SKIP() << "/usr/bin/python3 cannot import openpyxl";
        ASSERT_TRUE(dir.isValid());
    }
    QString write(TvlEMFPages& pages, const ExportOptions& options = {},
                  const QString& name = QStringLiteral("out.xlsx")) {
        const QString path = dir.filePath(name);
        // The exporter must return exactly the one path it was given; the path is returned even
        // when this check fails, so the caller's read still runs.
        EXPECT_EQ(XlsxExporter().write(pages, path, options), QStringList{path});
        return path;
    }

    const ScopedTextEncoding utf8{TextEncoding::Utf8};
    // The XXXXXX template makes a fresh directory under the system temp folder, removed with its
    // contents when the fixture is destroyed.
    QTemporaryDir dir{QDir::temp().filePath(QStringLiteral("vellum-xlsx-XXXXXX"))};
};

// Pages built object by object, in pixels of the page.
class XlsxLayoutTest : public XlsxTest {
protected:
    // Runs in the constructor, before any test body makes views or pages.
    XlsxLayoutTest() { Globals().startPrinter(nullptr); }

    // The returned reference stays valid while views grows, because each unique_ptr keeps its
    // object at one address, but only until page() clears the list.
    TvlMemoView& text(StringList lines, int left, int top, int width = 100, int height = 20) {
        auto memo = Make<TvlMemoView>("Memo1", left, top, width, height);
        memo->Memo = std::move(lines);
        views.push_back(std::move(memo));
        return static_cast<TvlMemoView&>(*views.back());
    }
    TvlLineView& line(int left, int top, int width, int height) {
        views.push_back(Make<TvlLineView>("Line1", left, top, width, height));
        return static_cast<TvlLineView&>(*views.back());
    }
    // Where the exporters see object i of page 0, in pixels of a 96-dpi page.
    QRect placeOf(std::size_t i) { return ExportedPage(pages, 0).objects()[i].rect; }
    // Writes the objects made so far onto a new page.
    void page() {
        // Each call adds a page and puts on it every view made since the last call; clearing views
        // destroys them, so the next page starts empty.
        pages.AddPage(Paper());
        for (const auto& view : views)
            Put(pages, pages.Count() - 1, *view);
        views.clear();
    }

    vl::test::ViewStateGuard guard;
    TvlEMFPages pages;
    std::vector<std::unique_ptr<TvlView>> views;
};

TEST_F(XlsxLayoutTest, ObjectsSpanningSeveralGridCellsAreMerged) {
    // Columns come out as A 0-100, B 100-200, C 200-300, D 300-380 and rows as 1 0-20, 2 20-40, 3
    // 40-60, 4 60-90; this 300-pixel text spans A1:C1.
    text({"Quarter <&>\""}, 0, 0, 300);
    text({"A"}, 0, 20);
    text({"B"}, 101, 21, 99); // a pixel off the edges above: no sliver of a column
    text({"C"}, 200, 20);
    text({"Tall"}, 300, 0, 80, 40);
    text({"漢字テキスト"}, 0, 40);
    text({"שלום עולם"}, 100, 40);
    // The literal is split so that the hex escapes stop where meant: written as one string,
    // "\x01b" would read as the single escape 0x1b and "\x0bc" as 0xbc.
    text({"a\x01"
          "b\x0b"
          "c\td\r"},
         200, 40);
    text({"one", "two"}, 300, 40, 80, 20);
    // 40000 characters, more than a cell can hold; only the first 32767, the spreadsheet limit on
    // a cell's text, are expected back.
    text({std::string(40000, 'x')}, 0, 60, 100, 30);
    page();
    const QJsonObject sheet = SheetOf(ReadWorkbook(write(pages)), 0);
    EXPECT_EQ(sheet[QStringLiteral("name")].toString(), QStringLiteral("Report"));
    // D1:D2 comes from the 40-pixel-tall text at x 300, which covers rows 1 and 2.
    EXPECT_EQ(MergedOf(sheet), (QStringList{"A1:C1", "D1:D2"}));
    EXPECT_EQ(sheet[QStringLiteral("maxColumn")].toInt(), 4);
    EXPECT_EQ(TextOf(sheet, "A1"), QStringLiteral("Quarter <&>\""));
    EXPECT_EQ(TextOf(sheet, "B2"), QStringLiteral("B"));
    EXPECT_EQ(TextOf(sheet, "D1"), QStringLiteral("Tall"));
    EXPECT_EQ(TextOf(sheet, "A3"), QStringLiteral("漢字テキスト"));
    EXPECT_EQ(TextOf(sheet, "B3"), QStringLiteral("שלום עולם"));
    // control characters XML cannot hold are dropped, tab and line feed kept
    EXPECT_EQ(TextOf(sheet, "C3"), QStringLiteral("abc\td"));
    EXPECT_EQ(TextOf(sheet, "D3"), QStringLiteral("one\ntwo"));
    EXPECT_TRUE(CellOf(sheet, "D3")[QStringLiteral("align")][QStringLiteral("wrap")].toBool());
    EXPECT_EQ(TextOf(sheet, "A4"), QString(32767, QLatin1Char('x')));
    EXPECT_EQ(CellOf(sheet, "A1")[QStringLiteral("type")].toString(), QStringLiteral("str"));
    // widths and heights follow the pixels of the grid
    const QJsonObject widths = sheet[QStringLiteral("columnWidths")].toObject();
    // A is 100 pixels wide and D 80, so A must be the wider column.
    EXPECT_GT(widths[QStringLiteral("A")].toDouble(), widths[QStringLiteral("D")].toDouble());
    // Index 9 is the long text, the tenth view made; 96-dpi pixels become points at 72/96, so a
    // height of 30 would be 22.5 points.
    EXPECT_EQ(sheet[QStringLiteral("rowHeights")][QStringLiteral("4")].toDouble(),
              placeOf(9).height() * 0.75); // points
}

TEST_F(XlsxLayoutTest, FontsFillsFramesAndAlignmentCarryOver) {
    TvlMemoView& styled = text({"Styled"}, 0, 0);
    // All four style bits are set, and below they come back as bold, italic, single underline and
    // strike; the colour is read back as ARGB, red giving FFFF0000.
    styled.Font = {"Courier New", 14, 1 | 2 | 4 | 8, RgbColor(255, 0, 0), 1};
    styled.FillColor = RgbColor(255, 255, 0);
    styled.FrameTyp = vlftLeft | vlftTop | vlftRight | vlftBottom;
    styled.Alignment = TvlMemoView::vltaRight | TvlMemoView::vltaMiddle;
    // Word wrap is cleared here, so the cell's wrap flag is expected false.
    styled.Flags &= ~TvlMemoView::mfWordWrap;
    TvlMemoView& dashed = text({"Dashed"}, 100, 0);
    dashed.FrameTyp = vlftBottom;
    // A two-pixel dashed frame is expected as the medium dashed border.
    dashed.FrameWidth = 2;
    dashed.FrameStyle = psDash;
    dashed.FrameColor = RgbColor(0, 0, 255);
    dashed.Alignment = TvlMemoView::vltaCenter | TvlMemoView::vltaDown;
    dashed.Flags |= TvlMemoView::mfWordWrap;
    TvlMemoView& other = text({"Other"}, 200, 0);
    other.FrameTyp = vlftTop;
    other.FrameStyle = psDouble;
    // Vertical text is expected as a 90-degree rotation, and right-to-left reading as reading
    // order 2.
    other.Alignment = TvlMemoView::vltaJustify | TvlMemoView::vltaVertical;
    other.Flags |= TvlMemoView::mfRTLReading;
    page();
    const QJsonObject sheet = SheetOf(ReadWorkbook(write(pages)), 0);
    const QJsonObject a1 = CellOf(sheet, "A1");
    const QJsonObject font = a1[QStringLiteral("font")].toObject();
    EXPECT_EQ(font[QStringLiteral("name")].toString(), QStringLiteral("Courier New"));
    EXPECT_EQ(font[QStringLiteral("size")].toDouble(), 14);
    EXPECT_TRUE(font[QStringLiteral("bold")].toBool() && font[QStringLiteral("italic")].toBool());
    EXPECT_EQ(font[QStringLiteral("underline")].toString(), QStringLiteral("single"));
    EXPECT_TRUE(font[QStringLiteral("strike")].toBool());
    EXPECT_EQ(font[QStringLiteral("color")].toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(a1[QStringLiteral("fill")].toString(), QStringLiteral("FFFFFF00"));
    EXPECT_EQ(
        a1[QStringLiteral("border")].toObject(),
        (QJsonObject{{"left", "thin"}, {"top", "thin"}, {"right", "thin"}, {"bottom", "thin"}}));
    EXPECT_EQ(a1[QStringLiteral("align")][QStringLiteral("horizontal")], QStringLiteral("right"));
    EXPECT_EQ(a1[QStringLiteral("align")][QStringLiteral("vertical")], QStringLiteral("center"));
    EXPECT_FALSE(a1[QStringLiteral("align")][QStringLiteral("wrap")].toBool());

    const QJsonObject b1 = CellOf(sheet, "B1");
    EXPECT_EQ(b1[QStringLiteral("border")].toObject(), (QJsonObject{{"bottom", "mediumDashed"}}));
    EXPECT_EQ(b1[QStringLiteral("align")][QStringLiteral("horizontal")], QStringLiteral("center"));
    // the sheet's own default
    EXPECT_EQ(b1[QStringLiteral("align")][QStringLiteral("vertical")], QJsonValue::Null);
    EXPECT_TRUE(b1[QStringLiteral("align")][QStringLiteral("wrap")].toBool());
    EXPECT_EQ(b1[QStringLiteral("fill")], QJsonValue::Null);
    EXPECT_EQ(b1[QStringLiteral("font")][QStringLiteral("bold")], false);

    const QJsonObject c1 = CellOf(sheet, "C1");
    EXPECT_EQ(c1[QStringLiteral("border")].toObject(), (QJsonObject{{"top", "double"}}));
    EXPECT_EQ(c1[QStringLiteral("align")][QStringLiteral("horizontal")], QStringLiteral("justify"));
    EXPECT_EQ(c1[QStringLiteral("align")][QStringLiteral("rotation")].toInt(), 90);
    EXPECT_EQ(c1[QStringLiteral("align")][QStringLiteral("readingOrder")].toInt(), 2);
}

// A later text on cells an earlier one holds moves to its first free cell;
// one with no free cell left is dropped. Empty boxes shade the cells around
// and under texts, and lines become the borders of the cells they run along.
TEST_F(XlsxLayoutTest, OverlapsBoxesAndLinesShareTheCells) {
    // An empty blue box over A1:C2; it writes no value, it only shades the cells it covers that
    // hold no fill of their own.
    TvlMemoView& box = text({}, 0, 0, 300, 40);
    box.FillColor = RgbColor(0, 0, 255);
    text({"On the box"}, 100, 0);
    text({"Column gap"}, 0, 20, 100, 20).FillColor = RgbColor(0, 255, 0);
    text({"First"}, 0, 60, 200);
    // Overlaps B4, which "First" already holds, so it moves on to its first free cell, C4.
    text({"Second"}, 100, 60, 200);
    // Every cell it covers is taken, so it is dropped.
    text({"Covered"}, 0, 60);
    TvlMemoView& framed = text({}, 0, 80, 100, 20);
    framed.FrameTyp = vlftLeft;
    // A one-pixel horizontal line at y 100 becomes the top border of the cells of row 6 under it,
    // A6 to C6.
    line(0, 100, 300, 1);
    text({"Under the line"}, 0, 100, 200);
    // A vertical line at x 300, three pixels wide, becomes the thick right border of C6.
    line(300, 100, 1, 20).FrameWidth = 3;
    page();
    const QJsonObject sheet = SheetOf(ReadWorkbook(write(pages)), 0);
    const auto fill = [&](const char* at) { return CellOf(sheet, at)[QStringLiteral("fill")]; };
    EXPECT_EQ(TextOf(sheet, "B1"), QStringLiteral("On the box"));
    for (const char* at : {"A1", "B1", "C1", "B2", "C2"})
        EXPECT_EQ(fill(at), QStringLiteral("FF0000FF")) << at;
    EXPECT_EQ(fill("A2"), QStringLiteral("FF00FF00")); // its own fill stays
    EXPECT_TRUE(MergedOf(sheet).contains(QStringLiteral("A4:B4")));
    EXPECT_EQ(TextOf(sheet, "C4"), QStringLiteral("Second"));
    EXPECT_FALSE(ValuesOf(sheet).contains(QStringLiteral("Covered")));
    EXPECT_EQ(CellOf(sheet, "A5")[QStringLiteral("border")].toObject(),
              (QJsonObject{{"left", "thin"}}));
    EXPECT_EQ(TextOf(sheet, "A6"), QStringLiteral("Under the line"));
    EXPECT_EQ(CellOf(sheet, "A6")[QStringLiteral("border")].toObject(),
              (QJsonObject{{"top", "thin"}}));
    EXPECT_EQ(CellOf(sheet, "C6")[QStringLiteral("border")].toObject(),
              (QJsonObject{{"top", "thin"}, {"right", "thick"}}));
}

TEST_F(XlsxLayoutTest, PicturesFloatFromTheirCellAtTwiceTheirPixelsWithTheirWholeFrame) {
    text({"Left"}, 0, 0, 50, 61);
    // One pixel right of the text's 50-pixel width; the close edges 50 and 51 become one, so the
    // picture's cell is column 1, row 1 (counted from zero).
    auto picture = Make<TvlPictureView>("Picture1", 51, 61, 80, 40);
    picture->FrameTyp = vlftLeft | vlftRight | vlftTop | vlftBottom;
    picture->FrameWidth = 4;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    auto graphic = std::make_unique<TvlBitmapGraphic>();
    graphic->setImage(image);
    picture->Picture.setGraphic(std::move(graphic));
    views.push_back(std::move(picture));
    page();
    const QJsonObject sheet = SheetOf(ReadWorkbook(write(pages)), 0);
    const QJsonArray pictures = sheet[QStringLiteral("pictures")].toArray();
    ASSERT_EQ(pictures.size(), 1);
    const QJsonObject placed = pictures[0].toObject();
    const QRect left = placeOf(0), shown = placeOf(1);
    EXPECT_EQ(placed[QStringLiteral("row")].toInt(), 1);
    EXPECT_EQ(placed[QStringLiteral("column")].toInt(), 1);
    // The picture starts where its cell does (the text's right edge): its
    // frame's outer half reaches that far. It reaches past the object's
    // right and bottom edges by at least half the frame's width.
    const int cellX = left.x() + left.width(), cellY = shown.y();
    EXPECT_EQ(placed[QStringLiteral("columnOffset")].toInt(), 0);
    EXPECT_EQ(placed[QStringLiteral("rowOffset")].toInt(), 0);
    const int width = placed[QStringLiteral("width")].toInt();
    const int height = placed[QStringLiteral("height")].toInt();
    // The 4-pixel frame scaled by the exported width over the 80-pixel design width, then halved;
    // an exported width of 80 gives 80 * 4 / 80 / 2 = 2.
    const int frameHalf = shown.width() * 4 / 80 / 2;
    EXPECT_GE(width, shown.x() + shown.width() + frameHalf - cellX);
    EXPECT_GE(height, shown.y() + shown.height() + frameHalf - cellY);
    // The upper bound allows up to three half-frames plus three pixels beyond the object's right
    // edge.
    EXPECT_LE(width, shown.x() + shown.width() + 3 * frameHalf + 3 - cellX);
    const QJsonArray pixels = placed[QStringLiteral("pixels")].toArray();
    // The stored image holds twice as many pixels as the placed size, within two pixels of
    // rounding.
    EXPECT_NEAR(pixels[0].toInt(), width * 2, 2);
    EXPECT_NEAR(pixels[1].toInt(), height * 2, 2);
    // After the export no page of the set is left loaded.
    EXPECT_EQ(pages.LivePageCount(), 0);
}

TEST_F(XlsxLayoutTest, PagesShareASheetOrHaveOneEach) {
    for (int i = 1; i <= 3; ++i) {
        // Each page has a row at 0-20 and one at 20-40, so on one shared sheet page i takes rows
        // 2i-1 and 2i: "Page 2" lands in A3 and page 3's second row in B6.
        text({"Page " + std::to_string(i)}, 0, 0);
        text({"second row"}, 50, 20);
        page();
    }
    ExportOptions options;
    options.title = QStringLiteral("Pages «test»");
    const QJsonObject book = ReadWorkbook(write(pages, options));
    EXPECT_EQ(book[QStringLiteral("title")].toString(), QStringLiteral("Pages «test»"));
    const QJsonObject sheet = SheetOf(book, 0);
    EXPECT_EQ(TextOf(sheet, "A3"), QStringLiteral("Page 2"));
    EXPECT_EQ(TextOf(sheet, "B6"), QStringLiteral("second row"));
    // Breaks after rows 2 and 4 mark where pages 1 and 2 end on the shared sheet.
    EXPECT_EQ(sheet[QStringLiteral("rowBreaks")].toArray(), (QJsonArray{2, 4}));

    options.sheetPerPage = true;
    // Page indices count from zero and may repeat; the repeated "Page 3" sheet name gets " (2)"
    // added, and each sheet then holds one page with no row breaks.
    options.pages = {2, 0, 2};
    const QJsonObject each = ReadWorkbook(write(pages, options, QStringLiteral("each.xlsx")));
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        names << SheetOf(each, i)[QStringLiteral("name")].toString();
        EXPECT_EQ(SheetOf(each, i)[QStringLiteral("rowBreaks")].toArray(), QJsonArray());
    }
    EXPECT_EQ(names, (QStringList{"Page 3", "Page 1", "Page 3 (2)"}));
    EXPECT_EQ(TextOf(SheetOf(each, 0), "A1"), QStringLiteral("Page 3"));
    EXPECT_EQ(TextOf(SheetOf(each, 1), "A1"), QStringLiteral("Page 1"));
}

// A cross-tab a thousand columns wide fits the sheet; past the sheet's last
// column the cells are left out instead of failing the export.
TEST_F(XlsxLayoutTest, WidePagesStopAtTheSheetsLastColumn) {
    for (int c = 0; c < 1000; ++c) {
        // 1000 columns of 30 pixels; column 1000 is ALL, since 1 * 676 + 12 * 26 + 12 = 1000.
        text({"h" + std::to_string(c + 1)}, c * 30, 0, 30);
        text({std::to_string(c + 1)}, c * 30, 20, 30);
    }
    page();
    // 16390 columns, six more than the last sheet column XFD (24 * 676 + 6 * 26 + 4 = 16384);
    // those six are left out.
    for (int c = 0; c < 16390; ++c)
        text({"c" + std::to_string(c + 1)}, c * 10, 0, 10);
    page();
    ExportOptions options;
    options.sheetPerPage = true;
    const QJsonObject book = ReadWorkbook(write(pages, options));
    const QJsonObject crossTab = SheetOf(book, 0);
    EXPECT_EQ(crossTab[QStringLiteral("maxColumn")].toInt(), 1000);
    EXPECT_EQ(TextOf(crossTab, "ALL1"), QStringLiteral("h1000"));
    EXPECT_EQ(TextOf(crossTab, "ALL2"), QStringLiteral("1000"));
    const QJsonObject wider = SheetOf(book, 1);
    EXPECT_EQ(wider[QStringLiteral("maxColumn")].toInt(), 16384);
    EXPECT_EQ(TextOf(wider, "XFD1"), QStringLiteral("c16384"));
}

TEST_F(XlsxLayoutTest, FailuresLeaveNothingBehindAndStopsKeepWhatWasDone) {
    // A page set with no pages fails the export.
    EXPECT_THROW(XlsxExporter().write(pages, dir.filePath(QStringLiteral("none.xlsx")), {}),
                 VlError);
    text({"Kept"}, 0, 0);
    page();
    text({"Not reached"}, 0, 0);
    page();
    EXPECT_THROW(write(pages, {}, QStringLiteral("missing/out.xlsx")), VlError);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.xlsx")));
    EXPECT_THROW(write(pages, {}, QStringLiteral("folder.xlsx")), VlError);
    ExportOptions data;
    data.tableMode = TableMode::Data; // these pages do not know their bands
    EXPECT_THROW(write(pages, data, QStringLiteral("data.xlsx")), VlError);
    // After four failed writes the directory holds only the folder made here, so no failure leaves
    // a file, partial or temporary, behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("folder.xlsx")});

    // a workbook replaces the file there and keeps its permissions
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                             QFile::WriteUser | QFile::ReadGroup;
    QFile::setPermissions(path, permissions);
    int asked = 0;
    ExportOptions stopping;
    // The first call returns false and every later one true; the expectations show that the first
    // page is written and the second is not.
    stopping.stopped = [&asked] { return ++asked > 1; };
    const QJsonObject sheet = SheetOf(ReadWorkbook(write(pages, stopping)), 0);
    EXPECT_EQ(TextOf(sheet, "A1"), QStringLiteral("Kept"));
    EXPECT_FALSE(ValuesOf(sheet).contains(QStringLiteral("Not reached")));
    // The file that was there is replaced by the workbook, yet its permission bits stay as they
    // were set.
    EXPECT_EQ(QFile::permissions(path), permissions);
}

// A long report repeats a few looks: each distinct look makes one format,
// and a workbook given up leaves no file.
TEST(XlsxFormatCacheTest, EqualStylesShareOneFormat) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        XlsxWorkbook book(dir.filePath(QStringLiteral("given-up.xlsx")));
        XlsxFormatCache& formats = book.formats();
        // A default style gets no format at all, and it is not counted in size() below.
        EXPECT_EQ(formats.formatOf(CellStyle{}), nullptr);
        CellStyle style;
        style.bold = true;
        lxw_format* const bold = formats.formatOf(style);
        ASSERT_NE(bold, nullptr);
        for (int i = 0; i < 1000; ++i)
            EXPECT_EQ(formats.formatOf(style), bold);
        style.top.line = BorderLine::Thin;
        // One changed border line is a different look, and so a second format.
        EXPECT_NE(formats.formatOf(style), bold);
        EXPECT_EQ(formats.size(), 2u);
    }
    // The workbook is destroyed without being written, which must leave the directory empty.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Built reports: the values their display formats made come back typed.
class XlsxReportTest : public ExportReport {
protected:
    // Same skip and temporary directory as XlsxTest, over a report built by ExportReport.
    void SetUp() override {
        if (!HaveOpenpyxl()) GTEST_SKIP() << "/usr/bin/python3 cannot import openpyxl";
        ASSERT_TRUE(dir.isValid());
    }
    QJsonObject exported(TableMode mode) {
        ExportOptions options;
        options.tableMode = mode;
        const QString path = dir.filePath(QStringLiteral("report.xlsx"));
        // The exporter's return value is ignored; a failed write shows up through the read that
        // follows.
        XlsxExporter().write(report.EMFPages(), path, options);
        return SheetOf(ReadWorkbook(path), 0);
    }
    // The sum of the numbers shown with that format, and how many there are.
    static std::pair<double, int> sumOf(const QJsonObject& sheet, const QString& format) {
        double sum = 0;
        int count = 0;
        const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonObject cell = it.value().toObject();
            // Only cells with exactly this number format count, and each of those must be stored
            // as a number, not as text.
            if (cell[QStringLiteral("format")].toString() != format) continue;
            const QString type = cell[QStringLiteral("type")].toString();
            EXPECT_TRUE(type == QStringLiteral("float") || type == QStringLiteral("int"))
                << it.key().toStdString();
            sum += cell[QStringLiteral("value")].toDouble();
            ++count;
        }
        return {sum, count};
    }

    const ScopedTextEncoding utf8{TextEncoding::Utf8};
    QTemporaryDir dir{QDir::temp().filePath(QStringLiteral("vellum-xlsx-XXXXXX"))};
};

TEST_F(XlsxReportTest, LayoutKeepsNumbersAndDatesTyped) {
    std::vector<RowSource::Row> rows = people(3);
    // A name made of digits, which must stay text in the sheet.
    rows[1]["Name"] = Variant(std::string("007"));
    makeList(rows);
    ASSERT_TRUE(build()) << report.LastBuildError();
    const QJsonObject sheet = exported(TableMode::Layout);
    const auto [sum, count] = sumOf(sheet, QStringLiteral("#,##0.00"));
    EXPECT_EQ(count, 3);
    // Amounts grow as 1000.25 per person (person 60 has 60015), so three people sum to 1000.25 *
    // (1 + 2 + 3).
    EXPECT_DOUBLE_EQ(sum, 1000.25 * 6);
    QStringList dates, names;
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject cell = it.value().toObject();
        if (cell[QStringLiteral("type")] == QStringLiteral("datetime"))
            dates << cell[QStringLiteral("value")].toString();
        if (cell[QStringLiteral("value")] == QStringLiteral("007"))
            names << cell[QStringLiteral("type")].toString();
    }
    // the days the report showed
    QStringList shown;
    for (const Printed& p : printed()) {
        const QDate date = QDate::fromString(QString::fromStdString(p.text), u"dd.MM.yyyy");
        // Each date the report printed as dd.MM.yyyy becomes the ISO text with midnight, the form
        // the datetime cells come back in.
        if (date.isValid()) shown << date.toString(Qt::ISODate) + QStringLiteral("T00:00:00");
    }
    // Only the values read back are sorted; the expected list keeps the printed order.
    dates.sort();
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(dates, shown);
    EXPECT_EQ(names, QStringList{QStringLiteral("str")}); // a text that looks like a number
}

TEST_F(XlsxReportTest, DataModeWritesTheHeaderAndARowPerDataOutput) {
    makeList(people(70));
    ASSERT_TRUE(build()) << report.LastBuildError();
    ASSERT_GT(pageCount(), 1);
    const QJsonObject sheet = exported(TableMode::Data);
    // One header row plus a row for each of the 70 people.
    EXPECT_EQ(sheet[QStringLiteral("maxRow")].toInt(), 71);
    EXPECT_EQ(sheet[QStringLiteral("maxColumn")].toInt(), 3);
    EXPECT_EQ(TextOf(sheet, "A1"), QStringLiteral("Name"));
    EXPECT_EQ(TextOf(sheet, "C1"), QStringLiteral("Since"));
    EXPECT_TRUE(CellOf(sheet, "B1")[QStringLiteral("font")][QStringLiteral("bold")].toBool());
    EXPECT_FALSE(CellOf(sheet, "A2")[QStringLiteral("font")][QStringLiteral("bold")].toBool());
    EXPECT_EQ(TextOf(sheet, "A71"), QStringLiteral("Person 70"));
    EXPECT_EQ(CellOf(sheet, "C71")[QStringLiteral("type")].toString(), QStringLiteral("datetime"));
    // The freeze pane at A2 keeps the header row in view, and the filter covers the header and all
    // data rows.
    EXPECT_EQ(sheet[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
    EXPECT_EQ(sheet[QStringLiteral("filter")].toString(), QStringLiteral("A1:C71"));
    const auto [sum, count] = sumOf(sheet, QStringLiteral("#,##0.00"));
    EXPECT_EQ(count, 70);
    // 1000.25 times the sum of 1 to 70, which is 70 * 71 / 2 = 2485.
    EXPECT_DOUBLE_EQ(sum, 1000.25 * 70 * 71 / 2);
    // Text from the page bands, such as a page number, has no place in the data table.
    EXPECT_FALSE(ValuesOf(sheet).contains(QStringLiteral("Page 1")));
}

} // namespace
} // namespace vltest
