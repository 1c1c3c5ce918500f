/*
 * A modal dialog that edits one barcode view. The constructor builds and wires the widgets, load
 * copies a barcode's settings into them, and applyTo writes them back. Every widget change runs
 * update, which enables only the options the chosen symbology uses and redraws the preview. The
 * preview is drawn from a temporary barcode built from shown_ plus the dialog's settings. The
 * edited object itself is changed only in ShowEditor after OK, once host_.beforeChange has run.
 */
#include "designer/editors/TvlBarcodeEditorForm.h"

#include "designer/editors/EditorHost.h"
#include "designer/editors/EditorSupport.h"
#include "designer/editors/TextInsertions.h"
#include "engine/model/TvlObject.h"
#include "engine/script/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace vl {

namespace {

// Preview size in widget pixels; the image is rendered at kPictureDetail times this, 1440 by 640,
// before being scaled back.
constexpr QSize kPictureSize(360, 160);
// The picture is drawn this many times larger and scaled down: the symbol
// then fills the box as it will on paper, where modules are many pixels.
constexpr int kPictureDetail = 4;

} // namespace

TvlBarcodeEditorForm::TvlBarcodeEditorForm(TvlEditorHost& host, QWidget* parent)
    : TvlObjEditorForm(parent), host_(host), symbology_(new QComboBox(this)),
      data_(new QLineEdit(this)), checkDigit_(new QCheckBox(tr("Add a &check digit"), this)),
      showText_(new QCheckBox(tr("Show the &text under the bars"), this)),
      quietZones_(new QCheckBox(tr("&Quiet zones"), this)), rotation_(new QComboBox(this)),
      moduleWidth_(new QDoubleSpinBox(this)), errorLevel_(new QComboBox(this)),
      picture_(new QLabel(this)) {
    setObjectName(QStringLiteral("TvlBarcodeEditorForm"));
    setWindowTitle(tr("Barcode"));
    symbology_->setObjectName(QStringLiteral("Symbology"));
    // Items are added in enum order, so a combo index equals the BarcodeSymbology value; load,
    // applyTo and update rely on this cast in both directions.
    for (int i = 0; i < kBarcodeSymbologyCount; ++i)
        symbology_->addItem(QString::fromLatin1(InfoOf(static_cast<BarcodeSymbology>(i)).name));
    data_->setObjectName(QStringLiteral("Data"));
    auto* expression = new QToolButton(this);
    expression->setObjectName(QStringLiteral("InsertExpression"));
    expression->setText(QStringLiteral("..."));
    expression->setToolTip(tr("Insert an expression"));
    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(data_, 1);
    dataRow->addWidget(expression);
    checkDigit_->setObjectName(QStringLiteral("CheckDigit"));
    showText_->setObjectName(QStringLiteral("ShowText"));
    quietZones_->setObjectName(QStringLiteral("QuietZones"));
    rotation_->setObjectName(QStringLiteral("Rotation"));
    // Index i stands for i * 90 degrees; load divides Rotation by 90 and applyTo multiplies it
    // back.
    for (const char* degrees : {"0°", "90°", "180°", "270°"})
        rotation_->addItem(QString::fromUtf8(degrees));
    moduleWidth_->setObjectName(QStringLiteral("ModuleWidth"));
    moduleWidth_->setRange(0, 100);
    moduleWidth_->setDecimals(2);
    moduleWidth_->setSingleStep(0.05);
    moduleWidth_->setSuffix(tr(" mm"));
    // Zero is the minimum, so the value 0 shows this text instead of 0.00 mm, and applyTo stores
    // it as a module width of 0 micrometres.
    moduleWidth_->setSpecialValueText(tr("Fit to the box"));
    errorLevel_->setObjectName(QStringLiteral("ErrorCorrection"));
    // The index, 0 to 3, is stored directly as ErrorLevel.
    for (const QString& level : {tr("L (7 %)"), tr("M (15 %)"), tr("Q (25 %)"), tr("H (30 %)")})
        errorLevel_->addItem(level);
    picture_->setObjectName(QStringLiteral("Picture"));
    picture_->setMinimumSize(kPictureSize);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(420);

    auto* form = new QFormLayout;
    form->addRow(tr("&Symbology:"), symbology_);
    auto* dataLabel = new QLabel(tr("&Data:"), this);
    dataLabel->setBuddy(data_);
    form->addRow(dataLabel, dataRow);
    form->addRow(QString(), checkDigit_);
    form->addRow(QString(), showText_);
    form->addRow(QString(), quietZones_);
    form->addRow(tr("&Rotation:"), rotation_);
    form->addRow(tr("&Module width:"), moduleWidth_);
    form->addRow(tr("&Error correction:"), errorLevel_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(picture_, 1);
    layout->addWidget(buttons);

    // Signals are connected only after the combos are filled, so the addItem calls above run no
    // update; the first picture comes from load.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(expression, &QToolButton::clicked, this, &TvlBarcodeEditorForm::insertExpression);
    connect(symbology_, &QComboBox::currentIndexChanged, this, &TvlBarcodeEditorForm::update);
    connect(data_, &QLineEdit::textChanged, this, &TvlBarcodeEditorForm::update);
    for (QCheckBox* box : {checkDigit_, showText_, quietZones_})
        connect(box, &QCheckBox::toggled, this, &TvlBarcodeEditorForm::update);
    connect(rotation_, &QComboBox::currentIndexChanged, this, &TvlBarcodeEditorForm::update);
    connect(moduleWidth_, &QDoubleSpinBox::valueChanged, this, &TvlBarcodeEditorForm::update);
    connect(errorLevel_, &QComboBox::currentIndexChanged, this, &TvlBarcodeEditorForm::update);
}

// A view that is not a barcode returns cancel without showing the dialog; on cancel the barcode is
// left unchanged.
int TvlBarcodeEditorForm::ShowEditor(TvlView& view) {
    auto* barcode = dynamic_cast<TvlBarcodeView*>(&view);
    if (!barcode) return kModalCancel;
    load(*barcode);
    if (exec() != QDialog::Accepted) return kModalCancel;
    host_.beforeChange();
    applyTo(*barcode);
    return kModalOk;
}

void TvlBarcodeEditorForm::load(const TvlBarcodeView& barcode) {
    // shown_ keeps the barcode's look so picture can draw a fresh copy without touching the real
    // object.
    shown_.copyLook(barcode);
    const std::optional<BarcodeSymbology> kind = barcode.symbology();
    // A barcode with no known symbology opens on the first item.
    symbology_->setCurrentIndex(kind ? static_cast<int>(*kind) : 0);
    data_->setText(ToQt(barcode.data()));
    checkDigit_->setChecked(barcode.CheckDigit);
    showText_->setChecked(barcode.ShowText);
    quietZones_->setChecked(barcode.QuietZones);
    rotation_->setCurrentIndex(barcode.Rotation / 90);
    // Micrometres to millimetres: 330 becomes 0.33, and applyTo turns 0.33 back into 330.
    moduleWidth_->setValue(barcode.ModuleWidthUm / 1000.0);
    errorLevel_->setCurrentIndex(barcode.ErrorLevel);
    // Each setter above fires update through the connections only when its value changes; this
    // call redraws even when none did.
    update();
}

void TvlBarcodeEditorForm::applyTo(TvlBarcodeView& barcode) const {
    barcode.setSymbology(static_cast<BarcodeSymbology>(symbology_->currentIndex()));
    // The single data line is split into lines and stored as the Memo.
    barcode.Memo = SplitLines(FromQt(data_->text()));
    barcode.CheckDigit = checkDigit_->isChecked();
    barcode.ShowText = showText_->isChecked();
    barcode.QuietZones = quietZones_->isChecked();
    barcode.Rotation = rotation_->currentIndex() * 90;
    // lround rounds to the nearest micrometre, where a plain cast would truncate a product lying
    // just below a whole number.
    barcode.ModuleWidthUm = static_cast<int>(std::lround(moduleWidth_->value() * 1000));
    barcode.ErrorLevel = errorLevel_->currentIndex();
}

void TvlBarcodeEditorForm::insertExpression() {
    const std::string expression = InsertExpression(host_, this);
    // An empty result leaves the data unchanged; otherwise the text goes in at the line edit's
    // cursor.
    if (!expression.empty()) data_->insert(ToQt(expression));
}

QImage TvlBarcodeEditorForm::picture() const {
    const QSize detailed = kPictureSize * kPictureDetail;
    QImage image(detailed, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A temporary barcode takes its look from shown_ and its settings from the widgets, so the
    // preview never changes the edited object.
    TvlBarcodeView barcode;
    barcode.copyLook(shown_);
    applyTo(barcode);
    // A zero or negative width or height leaves the image plain white.
    if (barcode.Width > 0 && barcode.Height > 0) {
        // data still to be evaluated shows what the kind looks like
        barcode.Memo = SplitLines(barcode.designData());
        // the object's own proportions, as large as the picture allows
        const int margin = 8 * kPictureDetail;
        // Example: a 200 by 100 object gives min(1408 / 200, 608 / 100) = min(7.04, 6.08) = 6.08,
        // so here the height limits the scale.
        const double scale =
            std::min(static_cast<double>(detailed.width() - margin) / barcode.Width,
                     static_cast<double>(detailed.height() - margin) / barcode.Height);
        QPainter painter(&image);
        TvlDrawContext context = TvlDrawContext::at(&painter);
        context.scaleX = context.scaleY = scale;
        // Centres the drawing: with the example above, offsetX = (1440 - 1216) / 2 = 112 and
        // offsetY = (640 - 608) / 2 = 16.
        context.offsetX = static_cast<int>((detailed.width() - barcode.Width * scale) / 2);
        context.offsetY = static_cast<int>((detailed.height() - barcode.Height * scale) / 2);
        barcode.Draw(context);
        // The temporary barcode's Canvas is reset to null before the painter goes out of scope.
        barcode.Canvas = nullptr;
    }
    // Scaling the 1440 by 640 image down by 4 with smoothing gives the 360 by 160 preview.
    return image.scaled(kPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TvlBarcodeEditorForm::update() {
    // Only the enabled state changes here; applyTo still writes the values of disabled widgets.
    const BarcodeSymbologyInfo& info =
        InfoOf(static_cast<BarcodeSymbology>(symbology_->currentIndex()));
    checkDigit_->setEnabled(info.optionalCheck);
    showText_->setEnabled(!info.twoDimensional);
    errorLevel_->setEnabled(info.symbology == BarcodeSymbology::QrCode);
    picture_->setPixmap(QPixmap::fromImage(picture()));
}

} // namespace vl
