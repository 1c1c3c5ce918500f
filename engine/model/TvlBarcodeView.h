#pragma once

#include "engine/model/BarcodeSymbol.h"
#include "engine/model/TvlFont.h"
#include "engine/model/TvlView.h"

#include <QImage>
#include <optional>

namespace vl {

class TvlAddInRegistry;

// A barcode or two-dimensional code: its data is text with [...]
// expressions, evaluated at build time like a text object's, and drawn
// as bars and modules of the chosen symbology. An add-in class
// ("TvlBarcodeView"), so that templates holding one stay readable by the
// format's rules. Data the symbology cannot encode draws a framed box that
// says why, and the build notes it among its warnings.
class TvlBarcodeView : public TvlView {
public:
    static constexpr const char* kClassName = "TvlBarcodeView";

    TvlBarcodeView();
    std::string className() const override { return kClassName; }

    void SetProperty(std::string_view name, const Variant& value) override;
    Variant GetProperty(std::string_view name) override;
    void RegisterProperties() override;
    void Draw(const TvlDrawContext& context) override;
    void EvaluateForOutput() override;
    void LoadFromStream(Stream& stream) override;
    void SaveToStream(Stream& stream) override;
    void WriteXml(Stream& stream) override;
    void OpenEditor() override;

    // The kind, or none for a kind number this engine does not know (a
    // later version's), which is kept as it was read.
    std::optional<BarcodeSymbology> symbology() const { return SymbologyOfCode(SymbologyCode); }
    void setSymbology(BarcodeSymbology symbology) {
        SymbologyCode = static_cast<std::uint8_t>(symbology);
    }
    // The data as one text, its lines joined by line feeds.
    std::string data() const;
    // The data as the designer shows it: data that still holds expressions
    // shows the kind's sample, so that the symbol's look can be judged.
    std::string designData() const;
    // Takes the other barcode's size, font and colours, not its data or
    // symbology: what a picture of edited settings keeps of the object.
    void copyLook(const TvlBarcodeView& other);
    // The symbol of the data as the object would draw it now.
    BarcodeSymbol encode(const std::string& data) const;

    std::uint8_t SymbologyCode = static_cast<std::uint8_t>(BarcodeSymbology::Code128);
    bool CheckDigit = false;
    bool ShowText = true;
    bool QuietZones = true;
    int Rotation = 0;      // 0, 90, 180 or 270 degrees, counter-clockwise
    int ModuleWidthUm = 0; // micrometres; 0 fits the symbol to the box
    int ErrorLevel = 1;    // QR Code: 0 L, 1 M, 2 Q, 3 H
    TvlColor BarColor = clBlack;
    TvlColor BackColor = clNone;
    TvlFont Font; // the human-readable text's family, style and colour

private:
    void drawSymbol();
    void drawProblem(const std::string& reason);
    // The data a drawing shows: the design data in the designer.
    std::string dataToDraw() const { return DrawMode == rmDesign ? designData() : data(); }

    // The last symbol encoded, as previews draw the same object often.
    mutable std::optional<std::pair<BarcodeRequest, BarcodeSymbol>> cache_;
};

// The barcode's tool-button picture, 24 pixels square.
QImage BarcodeButtonPicture();

// Makes the barcode class known to the registry (the engine's own add-in,
// first of the list); true when it is.
bool RegisterBarcodeView(TvlAddInRegistry& registry);

} // namespace vl
