/*
 * Draws a barcode object and stores its settings. encode turns the data and options into a
 * BarcodeRequest, caching the last symbol. placementOf computes module size and origin in the
 * box's unrotated axes. drawSymbol rotates the painter to match Rotation, then paints the
 * background, all bars in one call, and the human-readable texts. EvaluateForOutput expands the
 * data at build time and records a deduplicated warning when the symbol cannot be encoded or does
 * not fit. Properties pass through SetProperty and GetProperty, and the settings are written to
 * binary records and XML attributes.
 */
#include "engine/model/TvlBarcodeView.h"

#include "engine/model/ViewState.h"
#include "engine/model/ViewXml.h"
#include "engine/model/picture/Metafile.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "engine/script/Stream.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace vl {

namespace {

// Written right after the base view record; LoadFromStream reads it and ignores its value.
constexpr std::uint8_t kRecordVersion = 1;
// Bit flags packed into the single option byte of the binary record.
enum : std::uint8_t { kCheckDigit = 1, kShowText = 2, kQuietZones = 4 };
// Narrower modules cannot be printed or read: the data is too long for
// the box.
constexpr double kMinModuleMm = 0.1;
// Upper bound for ModuleWidthUm in micrometres (100 mm), applied both when setting the property
// and when loading.
constexpr int kMaxModuleUm = 100000;
constexpr const char* kRotations = "0;90;180;270";

// Converts Metafile's page resolution from pixels per inch to pixels per millimetre (25.4 mm per
// inch).
double PagePixelsPerMm() {
    return Metafile::kPagePixelsPerInch / 25.4;
}

// Brings any angle into 0..359, then rounds it down to a multiple of 90. Example: -90 gives 270,
// 100 gives 90 and 450 gives 90.
int ValidRotation(int degrees) {
    const int r = ((degrees % 360) + 360) % 360;
    return r - r % 90;
}

// Where a symbol goes inside its box and how large its modules are, in
// device pixels of the box's own (unrotated) axes.
struct Placement {
    double module = 0;   // width of a module
    double barScale = 0; // height of a bar unit of a linear symbol
    QPointF origin;
    bool showText = true;
    double barHeight = 0; // in modules, of the symbol

    // The device position of a height in modules: bars stretch, what lies
    // below them (guard bars, text) keeps the module's scale.
    double y(double units) const {
        // Example: with barHeight 50, barScale 2 and module 1.5, height 40 maps to origin + 80,
        // and height 55 maps to origin + 100 + 5 × 1.5 = 107.5. A non-positive barScale always
        // takes the first formula.
        if (barScale <= 0 || units <= barHeight) return origin.y() + units * barScale;
        return origin.y() + barHeight * barScale + (units - barHeight) * module;
    }
    double x(double units) const { return origin.x() + units * module; }
};

// Whole device pixels per module where a module is at least one: a
// 96-dpi preview and a 150-dpi picture still scan.
double Snapped(double module, bool fit) {
    // Modules under one pixel keep their fraction. When fitting, the size is floored so the symbol
    // never outgrows the box; a fixed width is rounded, to at least 1. Example: 2.6 becomes 2 when
    // fitting and 3 at a fixed width.
    if (module < 1) return module;
    return fit ? std::floor(module) : std::max(1.0, std::round(module));
}

constexpr const char* kTooLong = "the data is too long for the box";

// Where the symbol goes in a box of along x across device pixels (its own
// axes), at scale device pixels per page pixel; none when its modules would
// be too narrow to print or it does not fit.
std::optional<Placement> placementOf(const BarcodeSymbol& symbol, double along, double across,
                                     double scale, int moduleWidthUm) {
    const QSizeF size = symbol.size();
    const bool fit = moduleWidthUm <= 0;
    const double perMm = PagePixelsPerMm() * scale;
    // A width of 0 or less fits the symbol: the along length divided by the symbol's width in
    // modules. Example: 300 pixels over 95 modules gives 3.16, snapped to 3. Otherwise the width
    // in micrometres is converted to millimetres, then to device pixels.
    double module = fit ? along / size.width() : moduleWidthUm / 1000.0 * perMm;
    // A fitted two-dimensional symbol must also fit across, so the smaller of the two module sizes
    // wins.
    if (symbol.twoDimensional() && fit) module = std::min(module, across / size.height());
    module = Snapped(module, fit);
    const bool tooSmall = module < kMinModuleMm * perMm;
    // Half a pixel of overshoot is tolerated, so rounding does not reject a symbol that fits.
    const bool tooLong = size.width() * module > along + 0.5 ||
                         (symbol.twoDimensional() && size.height() * module > across + 0.5);
    if (tooSmall || tooLong) return std::nullopt;

    Placement place;
    place.module = module;
    place.barHeight = symbol.barHeight();
    if (symbol.twoDimensional()) {
        place.barScale = module;
        // Centred in both directions, floored to whole pixels.
        place.origin = QPointF(std::floor((along - size.width() * module) / 2),
                               std::floor((across - size.height() * module) / 2));
    } else {
        // the bars take the height the text leaves
        const double below = (size.height() - symbol.barHeight()) * module;
        place.showText = across - below >= module;
        const double barSpace = place.showText ? across - below : across;
        place.barScale = barSpace / symbol.barHeight();
        // Linear symbols start at the box's top and are centred along it.
        place.origin = QPointF(std::floor((along - size.width() * module) / 2), 0);
    }
    return place;
}

} // namespace

// Flags set to 0 clears whatever flags the base view set.
TvlBarcodeView::TvlBarcodeView() {
    Typ = otAddIn;
    BaseName = "Barcode";
    Flags = 0;
    Font.size = 8;
    // what the designer inserts on a click: a linear symbol of a dozen
    // characters at a readable size
    Width = 200;
    Height = 64;
}

// Joins the Memo lines with line feeds and adds none after the last; an empty Memo gives an empty
// string.
std::string TvlBarcodeView::data() const {
    std::string text;
    for (std::size_t i = 0; i < Memo.size(); ++i) {
        if (i) text += '\n';
        text += Memo[i];
    }
    return text;
}

// An unknown symbology code returns a failure symbol without touching the cache. Otherwise the
// cached symbol is reused only when the whole request compares equal, and just one request is
// kept.
BarcodeSymbol TvlBarcodeView::encode(const std::string& engineText) const {
    const std::optional<BarcodeSymbology> kind = symbology();
    if (!kind)
        return BarcodeSymbol::Failure("the symbology " + std::to_string(SymbologyCode) +
                                      " is not known");
    BarcodeRequest request;
    request.symbology = *kind;
    request.data = ToQt(engineText).toStdString();
    request.checkDigit = CheckDigit;
    request.showText = ShowText;
    request.errorLevel = ErrorLevel;
    request.quietZones = QuietZones;
    if (!cache_ || !(cache_->first == request))
        cache_.emplace(request, BarcodeSymbol::Encode(request));
    return cache_->second;
}

// Only a known symbology swaps in its sample, and only when the data contains a '['; otherwise the
// raw data is returned.
std::string TvlBarcodeView::designData() const {
    const std::string text = data();
    const std::optional<BarcodeSymbology> kind = symbology();
    if (kind && text.find('[') != std::string::npos) return InfoOf(*kind).sample;
    return text;
}

void TvlBarcodeView::copyLook(const TvlBarcodeView& other) {
    SetBounds(0, 0, other.Width, other.Height);
    Font = other.Font;
    BarColor = other.BarColor;
    BackColor = other.BackColor;
}

// The symbol is drawn between save and restore, so the rotation and translation do not reach
// PaintFrame. It is skipped when there is no canvas or noDrawing is set.
void TvlBarcodeView::Draw(const TvlDrawContext& context) {
    PrepareDraw(context);
    ScaleForOutput();
    PaintFill();
    if (Canvas && !viewState().noDrawing) {
        Canvas->save();
        drawSymbol();
        Canvas->restore();
    }
    PaintFrame();
    RestoreGeometry();
}

void TvlBarcodeView::drawSymbol() {
    const std::string text = dataToDraw();
    // A record without data (a contact without a number) leaves the place
    // empty, as a text object does; only the designer points it out.
    if (text.empty() && DrawMode != rmDesign) return;
    const BarcodeSymbol symbol = encode(text);
    if (!symbol.ok()) {
        drawProblem(symbol.error());
        return;
    }
    QPainter& p = *Canvas;
    const QRect box(DRect.Left, DRect.Top, DRect.width(), DRect.height());
    // An empty or negative box draws nothing, not even the problem box.
    if (box.width() <= 0 || box.height() <= 0) return;
    // the symbol's own axes: for a quarter turn its width runs up the box
    const bool quarter = Rotation == 90 || Rotation == 270;
    // For 90 and 270 degrees the symbol's length runs along the box's height, so width and height
    // swap.
    const double along = quarter ? box.height() : box.width();
    const double across = quarter ? box.width() : box.height();
    const std::optional<Placement> placed =
        placementOf(symbol, along, across, ScaleX, ModuleWidthUm);
    if (!placed) {
        drawProblem(kTooLong);
        return;
    }
    // Moves the origin to the box corner where the symbol's top-left lands, then turns. For 90,
    // the bottom-left corner with a -90 turn makes the symbol's x run up the box.
    switch (Rotation) {
    case 90:
        p.translate(box.left(), box.top() + box.height());
        p.rotate(-90);
        break;
    case 180:
        p.translate(box.left() + box.width(), box.top() + box.height());
        p.rotate(180);
        break;
    case 270:
        p.translate(box.left() + box.width(), box.top());
        p.rotate(90);
        break;
    default:
        p.translate(box.topLeft());
        break;
    }

    const Placement& place = *placed;
    const QSizeF size = symbol.size();
    const double module = place.module;

    // Background covers the symbol's full extent, mapped through the same placement as the bars.
    if (BackColor != clNone)
        p.fillRect(QRectF(QPointF(place.x(0), place.y(0)),
                          QPointF(place.x(size.width()), place.y(size.height()))),
                   ToQColor(BackColor));
    // All bars in one call: a PDF then states the colour once per symbol
    // instead of once per bar, which is most of a label sheet's size.
    QVarLengthArray<QRectF, 256> bars;
    for (const QRectF& r : symbol.bars()) {
        const double left = place.x(r.left()), right = place.x(r.right());
        const double top = place.y(r.top()), bottom = place.y(r.bottom());
        bars.append(QRectF(left, top, right - left, bottom - top));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(BarColor));
    p.drawRects(bars.constData(), static_cast<int>(bars.size()));
    if (!place.showText) return;
    p.setPen(ToQColor(Font.color));
    for (const BarcodeSymbol::Text& text : symbol.texts()) {
        // Text size is given in modules; the font gets at least one pixel. When a text is wider
        // than its room, the pixel size shrinks in proportion. Example: width 120 in a room of 90
        // at 12 pixels gives 9.
        QFont font = Font.toQFont(std::max(1, Nearest(text.size * module)));
        QFontMetricsF metrics(font);
        double width = metrics.horizontalAdvance(text.text);
        const double room = text.width * module;
        if (room > 0 && width > room) {
            font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * room / width)));
            metrics = QFontMetricsF(font);
            width = metrics.horizontalAdvance(text.text);
        }
        p.setFont(font);
        const double x = place.x(text.at.x());
        // Align 1 puts the text's left edge at x, 2 its right edge, and any other value centres
        // it.
        const double left = text.align == 1 ? x : text.align == 2 ? x - width : x - width / 2;
        p.drawText(QPointF(left, place.y(text.at.y())), text.text);
    }
}

// The frame's pen grows with ScaleX, to at least one pixel, and the font height is scaled by
// ScaleY, so the message keeps its size at any zoom.
void TvlBarcodeView::drawProblem(const std::string& reason) {
    QPainter& p = *Canvas;
    const QRect box(DRect.Left, DRect.Top, DRect.width(), DRect.height());
    if (box.width() <= 0 || box.height() <= 0) return;
    const QColor red(192, 0, 0);
    p.fillRect(box, Qt::white);
    p.setPen(QPen(red, std::max(1.0, ScaleX)));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setFont(Font.toQFont(std::max(1, Nearest(Font.pixelHeight96() * ScaleY))));
    p.drawText(box.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("cannot encode: ") + QString::fromStdString(reason));
}

// Checks the fit at scale 1, against the box in page pixels. Empty expanded data is not checked.
// Identical messages, from repeated records or objects, are stored once in buildWarnings.
void TvlBarcodeView::EvaluateForOutput() {
    const std::string expanded = ExpandText(data());
    EvaluatedText = SplitLines(expanded);
    if (expanded.empty()) return;
    const BarcodeSymbol symbol = encode(expanded);
    // the box as the page has it, in page pixels
    const bool quarter = Rotation == 90 || Rotation == 270;
    const double along = quarter ? Height : Width, across = quarter ? Width : Height;
    const bool fits = symbol.ok() && placementOf(symbol, along, across, 1, ModuleWidthUm);
    if (fits) return;
    std::vector<std::string>& warnings = viewState().buildWarnings;
    const std::optional<BarcodeSymbology> kind = symbology();
    const std::string warning = Name + ": cannot encode \"" + expanded + "\"" +
                                (kind ? std::string(" as ") + InfoOf(*kind).name : "") + ": " +
                                (symbol.ok() ? std::string(kTooLong) : symbol.error());
    if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
        warnings.push_back(warning);
}

// Font properties are tried first. A Symbology string is looked up by name and a number by code;
// either one unknown throws ConversionError. ModuleWidth is given in millimetres: negatives become
// 0, and 0.33 becomes 330 µm, capped at kMaxModuleUm.
void TvlBarcodeView::SetProperty(std::string_view name, const Variant& value) {
    if (SetFontProperty(Font, name, value)) return;
    const std::string n = UpperName(name);
    if (n == "DATA") {
        Memo = SplitLines(value.toString());
    } else if (n == "SYMBOLOGY") {
        if (value.kind() == Variant::Kind::String) {
            const std::optional<BarcodeSymbology> kind = SymbologyOfName(value.toString());
            if (!kind) throw ConversionError("Unknown symbology " + value.toString());
            setSymbology(*kind);
        } else {
            const std::optional<BarcodeSymbology> kind = SymbologyOfCode(PropertyInt(name, value));
            if (!kind) throw ConversionError("Unknown symbology " + value.toString());
            setSymbology(*kind);
        }
    } else if (n == "CHECKDIGIT") {
        CheckDigit = PropertyBool(name, value);
    } else if (n == "SHOWTEXT") {
        ShowText = PropertyBool(name, value);
    } else if (n == "QUIETZONES") {
        QuietZones = PropertyBool(name, value);
    } else if (n == "ROTATION") {
        Rotation = ValidRotation(PropertyInt(name, value));
    } else if (n == "MODULEWIDTH") {
        const double mm = PropertyFloat(name, value);
        ModuleWidthUm =
            std::clamp(static_cast<int>(std::lround(std::max(0.0, mm) * 1000)), 0, kMaxModuleUm);
    } else if (n == "ERRORCORRECTION") {
        const std::string level = value.toString();
        const std::string names = kErrorLevelNames;
        // A single known letter is found in kErrorLevelNames, and its position is halved because
        // the names sit at every other character. Any other value is read as a number clamped to
        // 0..3.
        if (value.kind() == Variant::Kind::String && level.size() == 1 &&
            names.find(static_cast<char>(std::toupper(static_cast<unsigned char>(level[0])))) !=
                std::string::npos)
            ErrorLevel = static_cast<int>(
                names.find(static_cast<char>(std::toupper(static_cast<unsigned char>(level[0])))) /
                2);
        else
            ErrorLevel = std::clamp(PropertyInt(name, value), 0, 3);
    } else if (n == "BARCOLOR") {
        BarColor = PropertyInt(name, value);
    } else if (n == "BACKCOLOR") {
        BackColor = PropertyInt(name, value);
    } else {
        TvlView::SetProperty(name, value);
    }
}

// A symbology code unknown to this engine is returned as its number, not as a name.
Variant TvlBarcodeView::GetProperty(std::string_view name) {
    if (auto font = GetFontProperty(Font, name)) return *font;
    const std::string n = UpperName(name);
    if (n == "DATA") return data();
    if (n == "SYMBOLOGY") {
        const std::optional<BarcodeSymbology> kind = symbology();
        return kind ? Variant(std::string(InfoOf(*kind).name)) : Variant(int{SymbologyCode});
    }
    if (n == "CHECKDIGIT") return CheckDigit;
    if (n == "SHOWTEXT") return ShowText;
    if (n == "QUIETZONES") return QuietZones;
    if (n == "ROTATION") return Rotation;
    if (n == "MODULEWIDTH") return ModuleWidthUm / 1000.0;
    if (n == "ERRORCORRECTION") return std::string(1, kErrorLevelNames[ErrorLevel * 2]);
    if (n == "BARCOLOR") return static_cast<int>(BarColor);
    if (n == "BACKCOLOR") return static_cast<int>(BackColor);
    return TvlView::GetProperty(name);
}

// The four font sub-properties are hidden; the Font entry calls the designer's editProperty when a
// designer is attached.
void TvlBarcodeView::RegisterProperties() {
    TvlView::RegisterProperties();
    auto edit = [this](const char* prop) {
        return [this, prop] {
            if (TvlDesignerHooks* d = viewState().designer) d->editProperty(*this, prop);
        };
    };
    AddProperty("Data", pkText);
    std::vector<Variant> kinds;
    for (int i = 0; i < kBarcodeSymbologyCount; ++i)
        kinds.emplace_back(std::string(InfoOf(static_cast<BarcodeSymbology>(i)).name));
    AddEnumProperty("Symbology", SymbologyNames(), kinds);
    for (const char* n : {"CheckDigit", "ShowText", "QuietZones"})
        AddProperty(n, pkBoolean);
    AddEnumProperty("Rotation", kRotations, {0, 90, 180, 270});
    AddProperty("ModuleWidth", pkFloat);
    AddEnumProperty("ErrorCorrection", kErrorLevelNames,
                    {std::string("L"), std::string("M"), std::string("Q"), std::string("H")});
    AddProperty("BarColor", pkColor);
    AddProperty("BackColor", pkColor);
    for (const char* n : {"Font.Name", "Font.Size", "Font.Style", "Font.Color"})
        AddProperty(n, pkHidden);
    AddProperty("Font", pkEditor, edit("Font"));
}

// Opens the editor registered for this class, if the registry has one with an editor.
void TvlBarcodeView::OpenEditor() {
    if (const TvlAddInEntry* entry = viewState().addIns.find(kClassName); entry && entry->editor)
        entry->editor(*this);
}

// The field order here must match LoadFromStream exactly: version, symbology, option bits,
// rotation, module width, error level, colours, then the font.
void TvlBarcodeView::SaveToStream(Stream& stream) {
    TvlView::SaveToStream(stream);
    WriteByte(stream, kRecordVersion);
    WriteByte(stream, SymbologyCode);
    WriteByte(stream, static_cast<std::uint8_t>((CheckDigit ? kCheckDigit : 0) |
                                                (ShowText ? kShowText : 0) |
                                                (QuietZones ? kQuietZones : 0)));
    WriteUWord(stream, static_cast<std::uint16_t>(Rotation));
    WriteInteger(stream, ModuleWidthUm);
    WriteByte(stream, static_cast<std::uint8_t>(ErrorLevel));
    WriteInteger(stream, BarColor);
    WriteInteger(stream, BackColor);
    WriteString(stream, Font.name);
    WriteInteger(stream, Font.size);
    WriteUWord(stream, static_cast<std::uint16_t>(Font.style));
    WriteInteger(stream, Font.color);
    WriteUWord(stream, static_cast<std::uint16_t>(Font.charset));
}

// Read values are bounded: rotation snapped to quarter turns, module width clamped, error level at
// most 3, and only four style bits kept. The encode cache is dropped because the settings changed.
void TvlBarcodeView::LoadFromStream(Stream& stream) {
    TvlView::LoadFromStream(stream);
    const int v = viewState().templateVersion;
    ReadByte(stream); // record version: later ones append
    SymbologyCode = ReadByte(stream);
    const std::uint8_t options = ReadByte(stream);
    CheckDigit = (options & kCheckDigit) != 0;
    ShowText = (options & kShowText) != 0;
    QuietZones = (options & kQuietZones) != 0;
    Rotation = ValidRotation(ReadUWord(stream));
    ModuleWidthUm = std::clamp(ReadInteger(stream), 0, kMaxModuleUm);
    ErrorLevel = std::min<int>(ReadByte(stream), 3);
    BarColor = ReadInteger(stream);
    BackColor = ReadInteger(stream);
    Font.name = ReadStringFor(stream, v);
    Font.size = ReadInteger(stream);
    Font.style = ReadUWord(stream) & 0x0F;
    Font.color = ReadInteger(stream);
    Font.charset = ReadUWord(stream);
    cache_.reset();
}

// Booleans are written as True and False. The symbology is written by name, or by number when it
// is unknown.
void TvlBarcodeView::WriteXml(Stream& stream) {
    TvlView::WriteXml(stream);
    auto attr = [&](std::string_view name, std::string_view value) {
        WriteXmlAttr(stream, name, value);
    };
    auto num = [&](std::string_view name, long long value) { attr(name, std::to_string(value)); };
    const std::optional<BarcodeSymbology> kind = symbology();
    attr("Symbology", kind ? InfoOf(*kind).name : std::to_string(SymbologyCode));
    attr("Data", EscapeXml(data()));
    attr("CheckDigit", CheckDigit ? "True" : "False");
    attr("ShowText", ShowText ? "True" : "False");
    attr("QuietZones", QuietZones ? "True" : "False");
    num("Rotation", Rotation);
    attr("ModuleWidth", XmlFloat(static_cast<float>(ModuleWidthUm / 1000.0)));
    attr("ErrorCorrection", std::string(1, kErrorLevelNames[ErrorLevel * 2]));
    num("BarColor", BarColor);
    num("BackColor", BackColor);
    attr("Font.Name", EscapeXml(Font.name));
    num("Font.Size", Font.size);
    num("Font.Color", Font.color);
}

// Entries at even indexes are painted as bars and those at odd indexes are gaps. Starting at x 2,
// the widths add up to 17, so the bars span x 2 to 19, 16 pixels tall from y 4.
QImage BarcodeButtonPicture() {
    // bars of one, two and three pixels over a 24-pixel button
    QImage picture(24, 24, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    constexpr int kWidths[] = {2, 1, 1, 3, 1, 2, 1, 1, 2, 3};
    int x = 2;
    for (std::size_t i = 0; i < std::size(kWidths); ++i) {
        if (i % 2 == 0) p.fillRect(QRect(x, 4, kWidths[i], 16), Qt::black);
        x += kWidths[i];
    }
    return picture;
}

// A class already in the registry counts as registered and is not added again; otherwise the
// result of registry.add is returned.
bool RegisterBarcodeView(TvlAddInRegistry& registry) {
    if (registry.find(TvlBarcodeView::kClassName)) return true;
    return registry.add({TvlBarcodeView::kClassName,
                         [] { return std::make_unique<TvlBarcodeView>(); },
                         {},
                         BarcodeButtonPicture(),
                         "Barcode"});
}

} // namespace vl
