#include "engine/build/TvlEngine.h"
#include "engine/model/TvlBarcodeView.h"
#include "engine/output/PageRendering.h"
#include "engine/script/Stream.h"
#include "tests/support/ReportFixture.h"

#include <QImage>
#include <QTemporaryDir>

namespace vltest {
namespace {

class BarcodeBuildTest : public ReportFixture {
protected:
    TvlBarcodeView& barcode(const std::string& data, BarcodeSymbology symbology, int top = 62) {
        auto view = std::make_unique<TvlBarcodeView>();
        view->SetBounds(20, top, 300, 80);
        view->Name = "Barcode" + std::to_string(++counter);
        view->Memo = {data};
        view->setSymbology(symbology);
        return static_cast<TvlBarcodeView&>(page->AddObject(std::move(view)));
    }

    // The data of every barcode written, in order.
    std::vector<std::string> printedCodes() {
        std::vector<std::string> codes;
        TvlEMFPages& pages = report.EMFPages();
        for (int i = 0; i < pages.Count(); ++i) {
            pages.LoadPageObjects(i);
            for (const auto& view : pages.PageAt(i).Page->objects())
                if (auto* code = dynamic_cast<TvlBarcodeView*>(view.get()))
                    codes.push_back(code->data());
            pages.ReleasePageObjects(i);
        }
        return codes;
    }
};

// The data is evaluated per record like a text object's, and the prepared
// pages keep the symbol's settings.
TEST_F(BarcodeBuildTest, DataIsEvaluatedPerRecordIntoThePreparedPages) {
    addSource("Rows", numbered(3));
    band(btMasterData, 60, 90, "Data", "Rows");
    TvlBarcodeView& code = barcode("INV-[N]", BarcodeSymbology::QrCode);
    code.ErrorLevel = 3;
    code.Rotation = 90;
    ASSERT_TRUE(build());
    EXPECT_EQ(printedCodes(), (std::vector<std::string>{"INV-1", "INV-2", "INV-3"}));
    EXPECT_TRUE(report.LastOutcome().warnings.empty());
    TvlEMFPages& pages = report.EMFPages();
    pages.LoadPageObjects(0);
    const auto* first = dynamic_cast<TvlBarcodeView*>(pages.PageAt(0).Page->objects().back().get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->symbology(), BarcodeSymbology::QrCode);
    EXPECT_EQ(first->ErrorLevel, 3);
    EXPECT_EQ(first->Rotation, 90);
    pages.ReleasePageObjects(0);
}

// Data a symbology cannot encode is no failure: the build notes it once
// per text, and the page shows a box saying why instead of a symbol.
TEST_F(BarcodeBuildTest, DataThatCannotBeEncodedIsAWarningAndABox) {
    addSource("Rows", {{{"Code", Variant("12AB")}},
                       {{"Code", Variant("12AB")}},
                       {{"Code", Variant("590123412345")}}});
    band(btMasterData, 60, 90, "Data", "Rows");
    barcode("[Code]", BarcodeSymbology::Ean13);
    ASSERT_TRUE(build());
    EXPECT_TRUE(report.LastOutcome().built());
    EXPECT_EQ(report.LastOutcome().warnings,
              (std::vector<std::string>{"Barcode1: cannot encode \"12AB\" as EAN-13: the data "
                                        "holds a character other than a digit"}));

    QTemporaryDir dir;
    const QStringList files = SavePageImages(report.EMFPages(), dir.path(), 96);
    ASSERT_FALSE(files.isEmpty());
    const QImage page(files.front());
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
        }
    EXPECT_GT(red, 100) << "no framed box for the data that cannot be encoded";
}

// A record without data leaves the place empty and is no warning.
TEST_F(BarcodeBuildTest, EmptyDataPrintsNothing) {
    addSource("Rows", {{{"Code", Variant(std::string())}}});
    band(btMasterData, 60, 90, "Data", "Rows");
    barcode("[Code]", BarcodeSymbology::Code128);
    ASSERT_TRUE(build());
    EXPECT_TRUE(report.LastOutcome().warnings.empty());
    QTemporaryDir dir;
    const QStringList files = SavePageImages(report.EMFPages(), dir.path(), 96);
    ASSERT_FALSE(files.isEmpty());
    const QImage page(files.front());
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

// Data that encodes but needs modules too narrow to print in the object's
// box is a warning too.
TEST_F(BarcodeBuildTest, DataTooLongForTheBoxIsAWarning) {
    band(btReportTitle, 60, 90, "Title");
    TvlBarcodeView& code = barcode(std::string(37, 'x') + "123", BarcodeSymbology::Code128);
    code.SetBounds(20, 62, 40, 60);
    ASSERT_TRUE(build());
    ASSERT_EQ(report.LastOutcome().warnings.size(), 1u);
    EXPECT_NE(report.LastOutcome().warnings[0].find("the data is too long for the box"),
              std::string::npos)
        << report.LastOutcome().warnings[0];
    code.SetBounds(20, 62, 600, 60);
    ASSERT_TRUE(build());
    EXPECT_TRUE(report.LastOutcome().warnings.empty());
}

// Properties by name, as scripts and the inspector set them.
TEST_F(BarcodeBuildTest, PropertiesByName) {
    TvlBarcodeView& code = barcode("1234", BarcodeSymbology::Code128);
    code.SetProperty("Symbology", Variant("ean13"));
    EXPECT_EQ(code.GetProperty("Symbology").toString(), "EAN-13");
    code.SetProperty("Symbology", Variant(9));
    EXPECT_EQ(code.GetProperty("Symbology").toString(), "QR");
    EXPECT_THROW(code.SetProperty("Symbology", Variant("Code 93")), ConversionError);
    code.SetProperty("ErrorCorrection", Variant("q"));
    EXPECT_EQ(code.GetProperty("ErrorCorrection").toString(), "Q");
    code.SetProperty("Rotation", Variant(-90));
    EXPECT_EQ(code.GetProperty("Rotation").toInt(), 270);
    code.SetProperty("ModuleWidth", Variant(0.33));
    EXPECT_DOUBLE_EQ(code.GetProperty("ModuleWidth").toDouble(), 0.33);
    code.SetProperty("Data", Variant("line 1\r\nline 2"));
    EXPECT_EQ(code.data(), "line 1\nline 2");
    code.SetProperty("Font.Name", Variant("Liberation Mono"));
    EXPECT_EQ(code.Font.name, "Liberation Mono");
}

// A template holding barcodes reads back into the same objects and is
// written again byte for byte, a symbology of a later version included.
TEST_F(BarcodeBuildTest, TemplatesWithBarcodesReadAndWriteTheSame) {
    TvlBarcodeView& code = barcode("[Invoice.\"Number\"]", BarcodeSymbology::Gs1_128);
    code.CheckDigit = true;
    code.ShowText = false;
    code.QuietZones = false;
    code.ModuleWidthUm = 330;
    code.BarColor = 0x336699;
    code.BackColor = 0xFFFFFF;
    code.Font.name = "Liberation Sans";
    barcode("https://example.org", BarcodeSymbology::Aztec, 200).SymbologyCode = 200; // later kind
    MemoryStream first;
    report.SaveToStream(first);

    TvlReport again{"Again", &form};
    first.seek(0);
    again.LoadFromStream(first);
    MemoryStream second;
    again.SaveToStream(second);
    // the same bytes but for the last eight, the time of saving
    std::vector<std::uint8_t> a = first.data(), b = second.data();
    ASSERT_EQ(a.size(), b.size());
    a.resize(a.size() - 8);
    b.resize(b.size() - 8);
    EXPECT_EQ(a, b);
    auto* read = dynamic_cast<TvlBarcodeView*>(again.FindObject(code.Name));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->data(), "[Invoice.\"Number\"]");
    EXPECT_EQ(read->symbology(), BarcodeSymbology::Gs1_128);
    EXPECT_TRUE(read->CheckDigit);
    EXPECT_FALSE(read->ShowText);
    EXPECT_EQ(read->ModuleWidthUm, 330);
    EXPECT_EQ(read->BarColor, 0x336699);
}

} // namespace
} // namespace vltest
