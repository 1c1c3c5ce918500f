// Draws arbitrary data as a barcode of each kind: the data a report's
// fields bring, which a symbology may not be able to encode. The first
// three bytes choose the kind (any number, unknown ones included), the
// options and the box; the rest is the data. Run with ASan and UBSan; any
// crash, sanitizer report or timeout is a finding. A box saying why the
// data cannot be encoded is the expected outcome for most inputs.
#include "engine/model/TvlBarcodeView.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "barcode_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // the human-readable text's fonts
    return 0;
}

// Byte 0: the kind. Byte 1: check digit, text, quiet zones (bits 0-2),
// rotation (bits 3-4), error level (bits 5-6), module width given (bit 7).
// Byte 2: the box, from a thin strip to a large square.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    vl::TvlBarcodeView view;
    view.SymbologyCode = data[0] % 16;
    view.CheckDigit = (data[1] & 1) != 0;
    view.ShowText = (data[1] & 2) != 0;
    view.QuietZones = (data[1] & 4) != 0;
    view.Rotation = ((data[1] >> 3) & 3) * 90;
    view.ErrorLevel = (data[1] >> 5) & 3;
    view.ModuleWidthUm = (data[1] & 0x80) ? 100 + data[2] * 4 : 0;
    view.SetBounds(4, 4, 8 + (data[2] & 0x0F) * 24, 8 + (data[2] >> 4) * 12);
    view.Memo = {std::string(reinterpret_cast<const char*>(data + 3), size - 3)};
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const double scale : {1.0, 2.5}) {
        vl::TvlDrawContext context = vl::TvlDrawContext::at(&painter);
        context.scaleX = context.scaleY = scale;
        view.Draw(context);
    }
    view.Canvas = nullptr;
    return 0;
}
