#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

// The kinds of symbol a barcode object draws. The numbers are stored in
// templates and prepared pages: new kinds take new numbers.
enum class BarcodeSymbology : std::uint8_t {
    Code128 = 0, // subsets chosen per character run
    Gs1_128 = 1, // GS1 element strings, "[01]...[10]..."
    Ean13 = 2,   // 12 digits (or 13 with the check digit), "+NN"/"+NNNNN" add-ons
    Ean8 = 3,    // 7 digits (or 8)
    UpcA = 4,    // 11 digits (or 12), add-ons as EAN-13
    UpcE = 5,    // 6 or 7 digits (or 8)
    Code39 = 6,
    Interleaved2of5 = 7, // an even count of digits, a zero in front otherwise
    Itf14 = 8,           // 13 digits (or 14)
    QrCode = 9,
    DataMatrix = 10,
    Pdf417 = 11,
    Aztec = 12,
};

inline constexpr int kBarcodeSymbologyCount = 13;

// What the engine knows of one kind.
struct BarcodeSymbologyInfo {
    BarcodeSymbology symbology;
    const char* name;    // as properties, the inspector and the XML name it
    int zintCode;        // the encoder's symbology number
    bool twoDimensional; // square modules in rows and columns
    bool optionalCheck;  // a check digit the object may add (Code 39, ITF)
    const char* sample;  // data that shows what it looks like in the designer
};

const BarcodeSymbologyInfo& InfoOf(BarcodeSymbology symbology);
// The kind of a stored number, or none for a number no kind has.
std::optional<BarcodeSymbology> SymbologyOfCode(int code);
// The kind of a name ("EAN-13", case and punctuation ignored: "ean13"),
// or none.
std::optional<BarcodeSymbology> SymbologyOfName(std::string_view name);
// The names of all kinds in their order, separated by ";" (for the
// inspector's list).
std::string SymbologyNames();

// The error-correction levels of QR Code: L, M, Q, H.
inline constexpr const char* kErrorLevelNames = "L;M;Q;H";

} // namespace vl
