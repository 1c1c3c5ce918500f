#pragma once

#include "engine/model/BarcodeSymbology.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <string>
#include <vector>

namespace vl {

// What a barcode object asks the encoder for.
struct BarcodeRequest {
    BarcodeSymbology symbology = BarcodeSymbology::Code128;
    std::string data;        // UTF-8
    bool checkDigit = false; // Code 39 and ITF: add one
    bool showText = true;    // the human-readable text under linear symbols
    int errorLevel = 1;      // QR Code: 0 L, 1 M, 2 Q, 3 H
    bool quietZones = true;  // the light margins readers need

    bool operator==(const BarcodeRequest&) const = default;
};

// One encoded symbol, in modules: bars and squares to fill and the
// human-readable text, laid out as the symbology's standard has them.
class BarcodeSymbol {
public:
    // A piece of human-readable text: its baseline point, aligned by align
    // (0 centre, 1 left, 2 right), size in modules.
    struct Text {
        QPointF at;
        double size = 0;
        double width = 0; // how wide it may be, 0 when free
        int align = 0;
        QString text;
    };

    static BarcodeSymbol Encode(const BarcodeRequest& request);
    // A symbol that could not be made, for the reason given.
    static BarcodeSymbol Failure(std::string reason);

    bool ok() const { return error_.empty(); }
    // Why the data cannot be encoded ("the data holds a character other
    // than a digit"), empty when it was.
    const std::string& error() const { return error_; }
    bool twoDimensional() const { return twoDimensional_; }
    // The whole symbol with its quiet zones and text, in modules.
    QSizeF size() const { return size_; }
    // Where the bars of a linear symbol end: below, guard bars and text.
    double barHeight() const { return barHeight_; }
    const std::vector<QRectF>& bars() const { return bars_; }
    const std::vector<Text>& texts() const { return texts_; }

private:
    std::string error_;
    bool twoDimensional_ = false;
    QSizeF size_;
    double barHeight_ = 0;
    std::vector<QRectF> bars_;
    std::vector<Text> texts_;
};

} // namespace vl
