#define ZX_USE_UTF8
#include "engine/model/TvlBarcodeView.h"
#include "engine/output/PageRendering.h"
#include "engine/output/PdfDocumentWriter.h"
#include "tests/engine/model/ViewTestSupport.h"
#include "tests/engine/output/PreparedPagesTestSupport.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

using S = BarcodeSymbology;
using F = ZXing::BarcodeFormat;

// The text an independent reader finds in the picture, empty when none.
std::string Decoded(const QImage& picture, F format) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string();
}

// The part of a page picture that holds ink, with a white margin: what a
// scanner pointed at the one symbol on the page sees.
QImage Around(const QImage& page) {
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    QRect ink;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (row[x] < 128) ink |= QRect(x, y, 1, 1);
    }
    const int margin = 16;
    return grey.copy(ink.adjusted(-margin, -margin, margin, margin));
}

struct Case {
    S symbology;
    const char* data;
    F format;
    const char* expected; // what the reader gives back: with check digits, GS1 as read
    bool checkDigit = false;
};

// Every symbology with data of its kind; the readers' texts carry the
// check digits the symbols add and GS1's element strings.
const Case kCases[] = {
    {S::Code128, "Invoice 2026-0042/ab", F::Code128, "Invoice 2026-0042/ab"},
    {S::Code128, "12345678901234", F::Code128, "12345678901234"}, // subset C
    {S::Gs1_128, "[01]09501101530003[10]AB-123", F::Code128, "010950110153000310AB-123"},
    {S::Ean13, "590123412345", F::EAN13, "5901234123457"},
    {S::Ean13, "5901234123457+12", F::EAN13, "5901234123457 12"},
    {S::Ean13, "590123412345+54495", F::EAN13, "5901234123457 54495"},
    {S::Ean8, "9638507", F::EAN8, "96385074"},
    {S::UpcA, "03600029145", F::UPCA, "036000291452"},
    {S::UpcE, "0123456", F::UPCE, "01234565"},
    {S::Code39, "CODE 39-42", F::Code39, "CODE 39-42"},
    {S::Interleaved2of5, "12345678", F::ITF, "12345678"},
    {S::Interleaved2of5, "1234567", F::ITF, "12345670", true},
    {S::Itf14, "1540014128876", F::ITF, "15400141288763"},
    {S::QrCode, "Grüße, 王小明 https://example.org/?a=1", F::QRCode,
     "Grüße, 王小明 https://example.org/?a=1"},
    {S::DataMatrix, "DataMatrix 2026-12", F::DataMatrix, "DataMatrix 2026-12"},
    {S::Pdf417, "PDF417: Vellum", F::PDF417, "PDF417: Vellum"},
    {S::Aztec, "Aztec 123 Zoë", F::Aztec, "Aztec 123 Zoë"},
};

// Where the object of a case lies on its page.
QRect BoxOf(const Case& c, int rotation = 0) {
    const bool square = InfoOf(c.symbology).twoDimensional;
    const bool quarter = rotation == 90 || rotation == 270;
    int width = square ? 160 : 360, height = square ? 160 : 110;
    if (quarter) std::swap(width, height);
    return {40, 40, width, height};
}

std::unique_ptr<TvlBarcodeView> Barcode(const Case& c, int rotation = 0) {
    const QRect box = BoxOf(c, rotation);
    auto view = Make<TvlBarcodeView>("Barcode1", box.x(), box.y(), box.width(), box.height());
    view->setSymbology(c.symbology);
    view->SetProperty("Data", Variant(std::string(c.data)));
    view->CheckDigit = c.checkDigit;
    view->Rotation = rotation;
    return view;
}

class BarcodeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().startPrinter(nullptr);
        ASSERT_TRUE(dir_.isValid());
        dir_.setAutoRemove(!qEnvironmentVariableIsSet("VELLUM_KEEP_RENDERINGS"));
    }

    // The pages drawn by the engine's page pictures at a resolution.
    std::vector<QImage> pictures(TvlEMFPages& pages, double dpi, const char* folder) {
        std::vector<QImage> images;
        for (const QString& file : SavePageImages(pages, dir_.filePath(folder), dpi))
            images.emplace_back(file);
        return images;
    }

    QTemporaryDir dir_{QDir::temp().filePath(QStringLiteral("vellum-barcodes-XXXXXX"))};
    ViewStateGuard guard_;
};

// Each symbol drawn through the engine's page pictures at 150 and 300 dpi
// reads back as its data.
TEST_F(BarcodeViewTest, EverySymbologyReadsBackFromThePagePictures) {
    TvlEMFPages pages;
    for (const Case& c : kCases) {
        pages.AddPage(Paper(11, 1480, 2100)); // A5: room for one symbol
        Put(pages, pages.Count() - 1, *Barcode(c));
    }
    for (const double dpi : {150.0, 300.0}) {
        const std::vector<QImage> images = pictures(pages, dpi, dpi < 200 ? "at150" : "at300");
        ASSERT_EQ(images.size(), std::size(kCases));
        for (std::size_t i = 0; i < images.size(); ++i)
            EXPECT_EQ(Decoded(Around(images[i]), kCases[i].format), kCases[i].expected)
                << InfoOf(kCases[i].symbology).name << " " << kCases[i].data << " at " << dpi;
    }
}

// Drawn by a caller whose painter is moved and scaled (the exports draw an
// object alone that way), the symbol and the box that says why a symbol
// cannot be drawn both stay inside the object.
TEST_F(BarcodeViewTest, SymbolsAndProblemBoxesStayInTheObjectUnderTheCallersTransform) {
    auto good = Barcode(kCases[0]);
    auto tooLong = Barcode(kCases[0]);
    tooLong->SetProperty("Data", Variant(std::string(200, 'x')));
    for (TvlBarcodeView* view : {good.get(), tooLong.get()}) {
        QImage image(900, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.translate(300, 200);
            painter.scale(1.5, 1.5);
            view->Draw(TvlDrawContext::at(&painter));
            view->Canvas = nullptr;
        }
        // the object's box (40, 40, 360 x 110) where the painter puts it
        const QRect inside(300 + 60, 200 + 60, 540, 165);
        int outside = 0, within = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200)
                    ++(inside.adjusted(-2, -2, 2, 2).contains(x, y) ? within : outside);
        EXPECT_GT(within, 500) << view->data().substr(0, 10);
        EXPECT_EQ(outside, 0) << view->data().substr(0, 10);
    }
}

// Turned a quarter, half and three quarters, symbols still read.
TEST_F(BarcodeViewTest, RotatedSymbolsReadBack) {
    TvlEMFPages pages;
    const Case turned[] = {kCases[0], kCases[3], kCases[13], kCases[14]};
    for (const Case& c : turned)
        for (int rotation : {90, 180, 270}) {
            pages.AddPage(Paper(11, 1480, 2100)); // A5: room for one symbol
            Put(pages, pages.Count() - 1, *Barcode(c, rotation));
        }
    const std::vector<QImage> images = pictures(pages, 150, "rotated");
    ASSERT_EQ(images.size(), std::size(turned) * 3);
    for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(Decoded(Around(images[i]), turned[i / 3].format), turned[i / 3].expected)
            << InfoOf(turned[i / 3].symbology).name << " turned " << 90 * (i % 3 + 1);
}

// The PDF holds the symbols as vectors: drawn from it by another program
// at 150 and 300 dpi, they read back too. (At resolutions where a module
// is not close to a whole number of pixels, the reader can miss the
// narrow-to-wide ratio of Interleaved 2 of 5; printers and the engine's own
// pictures get whole pixels per module.)
TEST_F(BarcodeViewTest, SymbolsReadBackFromThePdf) {
    TvlEMFPages pages;
    for (const Case& c : kCases) {
        pages.AddPage(Paper(11, 1480, 2100)); // A5: room for one symbol
        Put(pages, pages.Count() - 1, *Barcode(c));
    }
    const QString pdf = dir_.filePath("codes.pdf");
    PdfDocumentWriter().write(pages, pdf);
    for (const char* dpi : {"150", "300"}) {
        const QString prefix = dir_.filePath(QStringLiteral("pdf") + QLatin1String(dpi));
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QLatin1String(dpi), QStringLiteral("-gray"),
                        QStringLiteral("-png"), pdf, prefix});
        ASSERT_TRUE(pdftoppm.waitForFinished(60000));
        ASSERT_EQ(pdftoppm.exitCode(), 0);
        QDir folder(dir_.path());
        const QStringList files = folder.entryList(
            {QStringLiteral("pdf") + QLatin1String(dpi) + QStringLiteral("-*.png")}, QDir::Files,
            QDir::Name);
        ASSERT_EQ(files.size(), static_cast<qsizetype>(std::size(kCases)));
        for (qsizetype i = 0; i < files.size(); ++i)
            EXPECT_EQ(Decoded(Around(QImage(folder.filePath(files[i]))), kCases[i].format),
                      kCases[i].expected)
                << InfoOf(kCases[i].symbology).name << " from the PDF at " << dpi << " dpi";
    }
}

} // namespace
} // namespace vl::test
