/*
 * Describes each barcode kind in a fixed table and looks kinds up by stored number or by name. The
 * table is indexed directly by the enum's value, so its rows must stay in enum order, one per
 * kind. Name lookup first compares folded table names and then a few extra spellings. The same
 * table, in the same order, gives the ';'-separated list of names.
 */
#include "engine/model/BarcodeSymbology.h"

#include <array>
#include <cctype>
#include <zint.h>

namespace vl {

namespace {

using S = BarcodeSymbology;

// The rows are in enum order (Code128 = 0 through Aztec = 12) because InfoOf indexes by the enum
// value. Each row holds: kind, name, encoder number, two-dimensional, optional check digit, and
// sample data. EAN-13 and EAN-8 share one encoder number.
constexpr std::array<BarcodeSymbologyInfo, kBarcodeSymbologyCount> kSymbologies{{
    {S::Code128, "Code128", BARCODE_CODE128, false, false, "ABC-12345"},
    {S::Gs1_128, "GS1-128", BARCODE_GS1_128, false, false, "[01]09501101530003[10]AB-123"},
    {S::Ean13, "EAN-13", BARCODE_EANX, false, false, "590123412345"},
    {S::Ean8, "EAN-8", BARCODE_EANX, false, false, "9638507"},
    {S::UpcA, "UPC-A", BARCODE_UPCA, false, false, "03600029145"},
    {S::UpcE, "UPC-E", BARCODE_UPCE, false, false, "0123456"},
    {S::Code39, "Code39", BARCODE_CODE39, false, true, "CODE39"},
    {S::Interleaved2of5, "ITF", BARCODE_C25INTER, false, true, "12345678"},
    {S::Itf14, "ITF-14", BARCODE_ITF14, false, false, "1540014128876"},
    {S::QrCode, "QR", BARCODE_QRCODE, true, false, "https://example.org"},
    {S::DataMatrix, "DataMatrix", BARCODE_DATAMATRIX, true, false, "DataMatrix"},
    {S::Pdf417, "PDF417", BARCODE_PDF417, true, false, "PDF417"},
    {S::Aztec, "Aztec", BARCODE_AZTEC, true, false, "Aztec"},
}};

// "EAN-13" and "ean13" alike.
std::string Folded(std::string_view name) {
    // Characters other than letters and digits are dropped and letters are lowered, so "GS1-128"
    // becomes "gs1128".
    std::string folded;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace

const BarcodeSymbologyInfo& InfoOf(BarcodeSymbology symbology) {
    return kSymbologies[static_cast<std::size_t>(symbology)];
}

// Any number from 0 to kBarcodeSymbologyCount - 1 is a kind, for example 12 is Aztec. 13 and
// negative numbers give none.
std::optional<BarcodeSymbology> SymbologyOfCode(int code) {
    if (code < 0 || code >= kBarcodeSymbologyCount) return std::nullopt;
    return static_cast<BarcodeSymbology>(code);
}

std::optional<BarcodeSymbology> SymbologyOfName(std::string_view name) {
    // "QR Code" folds to "qrcode", which matches no folded table name ("qr"), so it is found only
    // by the extra spellings below.
    const std::string wanted = Folded(name);
    for (const BarcodeSymbologyInfo& info : kSymbologies)
        if (Folded(info.name) == wanted) return info.symbology;
    // the names people also use
    if (wanted == "interleaved2of5" || wanted == "i2of5") return S::Interleaved2of5;
    if (wanted == "qrcode") return S::QrCode;
    if (wanted == "gs1128" || wanted == "ean128") return S::Gs1_128;
    return std::nullopt;
}

// For example, this gives "Code128;GS1-128;EAN-13;…;Aztec", with no ';' before the first name or
// after the last.
std::string SymbologyNames() {
    std::string names;
    for (const BarcodeSymbologyInfo& info : kSymbologies) {
        if (!names.empty()) names += ';';
        names += info.name;
    }
    return names;
}

} // namespace vl
