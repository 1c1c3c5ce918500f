#include "engine/model/BarcodeSymbol.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <zint.h>

namespace vl {

namespace {

using S = BarcodeSymbology;

// More than any symbol holds: longer data is refused before the encoder
// works on it.
constexpr std::size_t kMaxData = 8192;

struct ZintDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The encoder's message without its number: "Error 284: Invalid
// character in data" is "invalid character in data".
std::string Reason(const char* message) {
    std::string text = message;
    const std::size_t colon = text.find(": ");
    if (text.rfind("Error ", 0) == 0 && colon != std::string::npos) text.erase(0, colon + 2);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text.empty() ? std::string("the encoder refused the data") : text;
}

// The digits of an EAN/UPC number without its add-on.
std::string_view MainPart(std::string_view data) {
    return data.substr(0, data.find('+'));
}

// The encoder's symbology for the data: the EAN and UPC kinds check a
// check digit the data brings along instead of adding one. Sets why not
// when the data's length fits no symbol of the kind.
int ZintCode(const BarcodeRequest& request, std::string& whyNot) {
    const BarcodeSymbologyInfo& info = InfoOf(request.symbology);
    const std::string_view main = MainPart(request.data);
    const auto lengths = [&](std::size_t without, int code, int checking) {
        if (!AllDigits(main)) {
            whyNot = "the data holds a character other than a digit";
            return 0;
        }
        if (main.size() == without) return code;
        if (main.size() == without + 1) return checking;
        whyNot = "the data needs " + std::to_string(without) + " digits, or " +
                 std::to_string(without + 1) + " with the check digit";
        return 0;
    };
    switch (request.symbology) {
    case S::Ean13:
        return lengths(12, BARCODE_EANX, BARCODE_EANX_CHK);
    case S::Ean8:
        return lengths(7, BARCODE_EANX, BARCODE_EANX_CHK);
    case S::UpcA:
        return lengths(11, BARCODE_UPCA, BARCODE_UPCA_CHK);
    case S::UpcE:
        if (main.size() == 6) return BARCODE_UPCE; // number system 0 implied
        return lengths(7, BARCODE_UPCE, BARCODE_UPCE_CHK);
    default:
        return info.zintCode;
    }
}

void Configure(zint_symbol& symbol, const BarcodeRequest& request, int code) {
    symbol.symbology = code;
    symbol.scale = 0.5f; // one unit of the vector output per module
    symbol.input_mode = request.symbology == S::Gs1_128 ? GS1_MODE : UNICODE_MODE;
    symbol.show_hrt = request.showText ? 1 : 0;
    symbol.output_options = request.quietZones ? BARCODE_QUIET_ZONES : BARCODE_NO_QUIET_ZONES;
    if (request.symbology == S::QrCode) symbol.option_1 = std::clamp(request.errorLevel, 0, 3) + 1;
    if (InfoOf(request.symbology).optionalCheck && request.checkDigit) symbol.option_2 = 1;
}

} // namespace

BarcodeSymbol BarcodeSymbol::Failure(std::string reason) {
    BarcodeSymbol symbol;
    symbol.error_ = std::move(reason);
    return symbol;
}

BarcodeSymbol BarcodeSymbol::Encode(const BarcodeRequest& request) {
    BarcodeSymbol result;
    result.twoDimensional_ = InfoOf(request.symbology).twoDimensional;
    if (request.data.empty()) {
        result.error_ = "there is no data";
        return result;
    }
    if (request.data.size() > kMaxData) {
        result.error_ = "the data is too long for any symbol";
        return result;
    }
    const int code = ZintCode(request, result.error_);
    if (code == 0) return result;
    const std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        result.error_ = "out of memory";
        return result;
    }
    Configure(*symbol, request, code);
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(request.data.data()),
        static_cast<int>(request.data.size()), 0);
    if (status >= ZINT_ERROR || !symbol->vector) {
        result.error_ = Reason(symbol->errtxt);
        return result;
    }
    const zint_vector& vector = *symbol->vector;
    result.size_ = QSizeF(vector.width, vector.height);
    result.barHeight_ = symbol->height;
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
        result.bars_.emplace_back(r->x, r->y, r->width, r->height);
    for (const zint_vector_string* s = vector.strings; s; s = s->next)
        result.texts_.push_back(
            {QPointF(s->x, s->y), s->fsize, s->width, s->halign,
             QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    return result;
}

} // namespace vl
