/*
 * Builds a stack of option pages: one for each export format that has options, plus a page saying
 * there are none. Each format's name maps to its page index for showFormat. The page builders
 * create the controls held in the member pointers, so every control exists once the constructor
 * has run. apply, load and save read or write all of them, whichever page is shown. load and save
 * keep the choices in QSettings under the keys below. They store the combo boxes' item data rather
 * than their texts, so a translated label does not break a stored choice.
 */
#include "engine/output/preview/ExportOptionsPanel.h"

#include "engine/output/export/PageExporter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vl {

namespace {

// These bound the resolution spin box's range, and load ignores a stored value outside it.
constexpr int kFewestDotsPerInch = 36;
constexpr int kMostDotsPerInch = 600;

// save stores and load reads each choice under these keys, so both sides must use the same ones.
const QString kTableMode = QStringLiteral("TableMode");
const QString kSheetPerPage = QStringLiteral("SheetPerPage");
const QString kCsvSeparator = QStringLiteral("CsvSeparator");
const QString kCsvEncoding = QStringLiteral("CsvEncoding");
const QString kCsvNumbersAsShown = QStringLiteral("CsvNumbersAsShown");
const QString kHtmlFlow = QStringLiteral("HtmlFlow");
const QString kDotsPerInch = QStringLiteral("DotsPerInch");

// The encodings as the combo box and the settings name them.
const QString kUtf8 = QStringLiteral("utf-8");
const QString kUtf8WithBom = QStringLiteral("utf-8-bom");
const QString kWindows1252 = QStringLiteral("windows-1252");

// Strips the layout's margins so the option page lines up with the stack's own edges, and gives
// the layout to the new page.
QWidget* pageWith(QLayout* layout) {
    auto* page = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    page->setLayout(layout);
    return page;
}

// Sets the Qt object name and returns the control, so creation, naming and assignment fit in one
// expression.
template <typename Control> Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

// Selects the item whose data is value; an unknown value changes nothing.
void selectData(QComboBox& box, const QVariant& value) {
    const int item = box.findData(value);
    if (item >= 0) box.setCurrentIndex(item);
}

// The control's current state is the fallback, so an absent key leaves the control as the page
// builder set it.
void loadCheck(QCheckBox& check, const QSettings& settings, const QString& key) {
    check.setChecked(settings.value(key, check.isChecked()).toBool());
}

// Any name other than the two below, including an empty one, means plain UTF-8.
CsvEncoding encodingOf(const QString& name) {
    if (name == kUtf8WithBom) return CsvEncoding::Utf8WithBom;
    if (name == kWindows1252) return CsvEncoding::Windows1252;
    return CsvEncoding::Utf8;
}

} // namespace

ExportOptionsPanel::ExportOptionsPanel(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("ExportOptions"));
    auto* none = new QLabel(tr("This format has no options."));
    none->setObjectName(QStringLiteral("NoOptionsLabel"));
    none->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The no-options page is added first, so noOptionsPage_ is index 0; the format pages follow in
    // the order they are added.
    noOptionsPage_ = addWidget(none);
    addFormatPage("xlsx", makeSpreadsheetPage());
    addFormatPage("csv", makeCsvPage());
    addFormatPage("html", makeHtmlPage());
    addFormatPage("png", makePicturePage());
}

void ExportOptionsPanel::addFormatPage(const std::string& name, QWidget* page) {
    // The object name is the format name followed by "Options", for example "csvOptions". A name
    // added twice would map to the later page.
    page->setObjectName(QString::fromStdString(name) + QStringLiteral("Options"));
    pageOfFormat_[name] = addWidget(page);
}

QWidget* ExportOptionsPanel::makeSpreadsheetPage() {
    LayoutButton = named(new QRadioButton(tr("&Layout as on the pages")), "LayoutButton");
    LayoutButton->setChecked(true);
    DataButton = named(new QRadioButton(tr("&Data rows only, one per record")), "DataButton");
    SheetPerPageCheck = named(new QCheckBox(tr("One s&heet per page")), "SheetPerPageCheck");
    // pages have no meaning for the data rows
    connect(LayoutButton, &QRadioButton::toggled, SheetPerPageCheck, &QCheckBox::setEnabled);
    auto* layout = new QVBoxLayout;
    layout->addWidget(LayoutButton);
    layout->addWidget(DataButton);
    layout->addWidget(SheetPerPageCheck);
    layout->addStretch();
    return pageWith(layout);
}

QWidget* ExportOptionsPanel::makeCsvPage() {
    SeparatorBox = named(new QComboBox, "SeparatorBox");
    // Each item's data is the separator character itself. apply takes its first character as a
    // Latin-1 byte, so the Tab item yields '\t'.
    SeparatorBox->addItem(tr("Comma (,)"), QStringLiteral(","));
    SeparatorBox->addItem(tr("Semicolon (;)"), QStringLiteral(";"));
    SeparatorBox->addItem(tr("Tab"), QStringLiteral("\t"));
    EncodingBox = named(new QComboBox, "EncodingBox");
    EncodingBox->addItem(tr("UTF-8"), kUtf8);
    EncodingBox->addItem(tr("UTF-8 with BOM, for Excel"), kUtf8WithBom);
    EncodingBox->addItem(tr("Windows-1252"), kWindows1252);
    NumbersAsShownCheck = named(new QCheckBox(tr("&Numbers and dates as the report shows them")),
                                "NumbersAsShownCheck");
    NumbersAsShownCheck->setToolTip(
        tr("Otherwise they are written as 1234.5 and 2026-12-11, which every program reads"));
    auto* layout = new QFormLayout;
    layout->addRow(tr("&Separator:"), SeparatorBox);
    layout->addRow(tr("&Encoding:"), EncodingBox);
    layout->addRow(NumbersAsShownCheck);
    return pageWith(layout);
}

QWidget* ExportOptionsPanel::makeHtmlPage() {
    HtmlFlowCheck =
        named(new QCheckBox(tr("One flo&w without pages, for e-mail")), "HtmlFlowCheck");
    auto* layout = new QVBoxLayout;
    layout->addWidget(HtmlFlowCheck);
    layout->addStretch();
    return pageWith(layout);
}

QWidget* ExportOptionsPanel::makePicturePage() {
    ResolutionBox = named(new QSpinBox, "ResolutionBox");
    ResolutionBox->setRange(kFewestDotsPerInch, kMostDotsPerInch);
    ResolutionBox->setSingleStep(12);
    ResolutionBox->setSuffix(tr(" dpi"));
    // The spin box starts at the resolution a default-constructed ExportOptions carries.
    ResolutionBox->setValue(ExportOptions().dotsPerInch);
    auto* layout = new QFormLayout;
    layout->addRow(tr("&Resolution:"), ResolutionBox);
    return pageWith(layout);
}

void ExportOptionsPanel::showFormat(const std::string& name) {
    const auto page = pageOfFormat_.find(name);
    // A format without a page of its own, pdf for example, shows the no-options line.
    setCurrentIndex(page == pageOfFormat_.end() ? noOptionsPage_ : page->second);
}

void ExportOptionsPanel::apply(ExportOptions& options) const {
    // Every format's choices are copied whatever page is shown, so options always carries the
    // state of all pages.
    options.tableMode = DataButton->isChecked() ? TableMode::Data : TableMode::Layout;
    options.sheetPerPage = SheetPerPageCheck->isChecked();
    options.csv.separator = SeparatorBox->currentData().toString().at(0).toLatin1();
    options.csv.encoding = encodingOf(EncodingBox->currentData().toString());
    options.csv.numbersAsShown = NumbersAsShownCheck->isChecked();
    options.htmlFlow = HtmlFlowCheck->isChecked();
    options.dotsPerInch = ResolutionBox->value();
}

void ExportOptionsPanel::load(const QSettings& settings) {
    // Only the exact text "data" selects Data rows; anything else, including an absent key,
    // selects Layout.
    const bool data = settings.value(kTableMode).toString() == QLatin1String("data");
    (data ? DataButton : LayoutButton)->setChecked(true);
    loadCheck(*SheetPerPageCheck, settings, kSheetPerPage);
    // An unknown stored separator or encoding leaves the current item, which is the first one on a
    // new panel.
    selectData(*SeparatorBox, settings.value(kCsvSeparator));
    selectData(*EncodingBox, settings.value(kCsvEncoding));
    loadCheck(*NumbersAsShownCheck, settings, kCsvNumbersAsShown);
    loadCheck(*HtmlFlowCheck, settings, kHtmlFlow);
    // toInt reports through number whether the stored value converted; a stored "abc" or 2000
    // leaves the spin box at its default.
    bool number = false;
    const int dots = settings.value(kDotsPerInch).toInt(&number);
    if (number && dots >= kFewestDotsPerInch && dots <= kMostDotsPerInch)
        ResolutionBox->setValue(dots);
}

void ExportOptionsPanel::save(QSettings& settings) const {
    settings.setValue(kTableMode,
                      DataButton->isChecked() ? QStringLiteral("data") : QStringLiteral("layout"));
    settings.setValue(kSheetPerPage, SheetPerPageCheck->isChecked());
    // The item data is stored, not the label, so a stored "," or "utf-8-bom" finds its item again
    // through findData on load.
    settings.setValue(kCsvSeparator, SeparatorBox->currentData());
    settings.setValue(kCsvEncoding, EncodingBox->currentData());
    settings.setValue(kCsvNumbersAsShown, NumbersAsShownCheck->isChecked());
    settings.setValue(kHtmlFlow, HtmlFlowCheck->isChecked());
    settings.setValue(kDotsPerInch, ResolutionBox->value());
}

} // namespace vl
