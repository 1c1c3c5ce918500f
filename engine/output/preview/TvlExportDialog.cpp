/*
 * Builds and runs the export dialog. The constructor creates the controls, lays them out, loads
 * the remembered settings, wires the signals and then applies the chosen format once, in that
 * order, because formatChosen reads the controls and the loaded target. Every edit, format change
 * or page-button toggle ends in check. check writes the notes under the target and the page list,
 * and enables OK only when neither has a problem. done refuses an accept while OK is disabled and
 * saves the format, folder and options before closing; choice turns the controls into an
 * ExportChoice for the caller.
 */
#include "engine/output/preview/TvlExportDialog.h"

#include "engine/output/preview/ExportOptionsPanel.h"
#include "engine/output/preview/ExportPageRange.h"
#include "engine/output/preview/ExportTarget.h"
#include "engine/output/preview/PreviewTexts.h"
#include "engine/output/preview/TvlHelpWindow.h"
#include "engine/script/FormSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>

namespace vl {

namespace {

// These are the keys under which the format name and the last folder are stored in the dialog's
// form settings; loadSettings and saveSettings must use the same ones.
const QString kFormat = QStringLiteral("Format");
const QString kFolder = QStringLiteral("Folder");
constexpr int kDesignWidth = 520;

// Sets the Qt object name and hands the same control back, so creating and naming fit in one
// expression.
template <typename Control> Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

// A line under a field: a remark in the normal colour, a problem in red;
// hidden while there is nothing to say.
QLabel* noteLabel(const char* name) {
    auto* note = named(new QLabel, name);
    note->setWordWrap(true);
    return note;
}

// An empty text hides the label, so a field with nothing to report takes no room; the red style is
// cleared again when a later text is only a remark.
void showNote(QLabel& note, const QString& text, bool problem) {
    note.setStyleSheet(problem ? QStringLiteral("color: #c01c28") : QString());
    note.setText(text);
    note.setVisible(!text.isEmpty());
}

// What is worth knowing about a target that can be written.
QString targetRemark(const QString& target, const ExportFormat& format) {
    // A folder format always gets its fixed remark. A file format only warns when the target, as
    // completed by CompletedTarget, already exists; otherwise the note stays hidden.
    if (format.writesFolder)
        return TvlExportDialog::tr("One file per page goes into this folder: page-1, page-2, ...");
    if (QFileInfo::exists(CompletedTarget(target, format)))
        return TvlExportDialog::tr("The file exists and will be replaced.");
    return {};
}

// Compares the stored name with each format's name regardless of case; an unknown or empty name
// falls back to index 0, the first format.
int formatIndex(const QString& name) {
    const auto& formats = ExportFormats();
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (QString::fromStdString(formats[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return 0;
}

} // namespace

TvlExportDialog::TvlExportDialog(int pageCount, int currentPage, const QString& documentName,
                                 QWidget* parent)
    : QDialog(parent), pageCount_(pageCount), currentPage_(currentPage) {
    setObjectName(QStringLiteral("TvlExportDialog"));
    setWindowTitle(PlainText(text_id::kExport));
    createControls();
    layOut();
    loadSettings(documentName);
    connectControls();
    // Run once by hand because loadSettings changed the combo box before connectControls, so
    // without this the target, the Browse tooltip, the options page and the notes would not follow
    // the loaded format.
    formatChosen();
    // room for a note under the target, taken from the options when it
    // shows, so that the dialog keeps its size while the user types
    const int noteRoom = fontMetrics().lineSpacing() + std::max(layout()->spacing(), 0);
    resize(kDesignWidth, sizeHint().height() + noteRoom);
}

TvlExportDialog::~TvlExportDialog() = default;

void TvlExportDialog::createControls() {
    FormatBox = named(new QComboBox(this), "FormatBox");
    for (const ExportFormat& format : ExportFormats())
        FormatBox->addItem(format.description);
    TargetEdit = named(new QLineEdit(this), "TargetEdit");
    BrowseButton = named(new QPushButton(tr("&Browse..."), this), "BrowseButton");
    // Not auto-default, so it never becomes the dialog's default button when it has focus, and
    // Enter keeps going to OK.
    BrowseButton->setAutoDefault(false);
    TargetNote = noteLabel("TargetNote");
    AllPagesButton = named(new QRadioButton(tr("&All"), this), "AllPagesButton");
    AllPagesButton->setChecked(true);
    // The current page is shown as the caller passed it, counting from 1.
    CurrentPageButton = named(new QRadioButton(tr("&Current page (%1)").arg(currentPage_), this),
                              "CurrentPageButton");
    PageListButton = named(new QRadioButton(tr("&Pages:"), this), "PageListButton");
    PageListEdit = named(new QLineEdit(this), "PageListEdit");
    PageListEdit->setAccessibleName(tr("Pages"));
    // The filter lets focusing the list field select its radio button before anything is typed.
    PageListEdit->installEventFilter(this);
    PagesNote = noteLabel("PagesNote");
    Options = new ExportOptionsPanel(this);
    Buttons =
        named(new QDialogButtonBox(
                  QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this),
              "Buttons");
}

void TvlExportDialog::layOut() {
    auto* optionsBox = new QGroupBox(tr("Options"), this);
    auto* options = new QVBoxLayout(optionsBox);
    options->addWidget(Options);
    auto* main = new QVBoxLayout(this);
    main->addWidget(createTargetRows());
    main->addWidget(createPagesBox());
    main->addWidget(optionsBox, 1);
    main->addWidget(Buttons);
    // The tab order follows the visual order from top to bottom. Each pair links one widget to the
    // next, so a new control must be placed in this array at its visual position.
    QWidget* const order[] = {FormatBox,      TargetEdit,        BrowseButton,
                              AllPagesButton, CurrentPageButton, PageListButton,
                              PageListEdit,   Options,           Buttons};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QWidget* TvlExportDialog::createTargetRows() {
    auto* rows = new QWidget(this);
    auto* form = new QFormLayout(rows);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("&Format:"), FormatBox);
    auto* target = new QHBoxLayout;
    target->addWidget(TargetEdit, 1);
    target->addWidget(BrowseButton);
    auto* label = new QLabel(tr("Sa&ve to:"), rows);
    label->setBuddy(TargetEdit);
    form->addRow(label, target);
    // The empty label keeps the note in the field column, directly under the target edit.
    form->addRow(QString(), TargetNote);
    return rows;
}

QWidget* TvlExportDialog::createPagesBox() {
    auto* box = new QGroupBox(tr("Pages"), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(AllPagesButton, 0, 0, 1, 2);
    grid->addWidget(CurrentPageButton, 1, 0, 1, 2);
    grid->addWidget(PageListButton, 2, 0);
    grid->addWidget(PageListEdit, 2, 1);
    // The page note sits under the list edit in column 1, the only column that stretches.
    grid->addWidget(PagesNote, 3, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

void TvlExportDialog::connectControls() {
    connect(FormatBox, &QComboBox::currentIndexChanged, this, [this] { formatChosen(); });
    connect(TargetEdit, &QLineEdit::textChanged, this, [this] { check(); });
    connect(BrowseButton, &QPushButton::clicked, this, [this] { browse(); });
    // textEdited fires only for typing by the user, so text set from code does not switch the page
    // choice; the textChanged connection below re-checks in either case.
    connect(PageListEdit, &QLineEdit::textEdited, this,
            [this] { PageListButton->setChecked(true); });
    connect(PageListEdit, &QLineEdit::textChanged, this, [this] { check(); });
    // Each toggle re-checks because pagesProblem ignores the list unless its button is checked;
    // the button losing the check and the one gaining it both fire toggled, so check runs twice
    // per switch.
    for (QRadioButton* pages : {AllPagesButton, CurrentPageButton, PageListButton})
        connect(pages, &QRadioButton::toggled, this, [this] { check(); });
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Buttons, &QDialogButtonBox::helpRequested, this,
            [this] { TvlHelpWindow::Show(this, QStringLiteral("Exporting")); });
}

// Focus arriving by mouse or Tab selects the list button; the event is still passed on, so the
// edit takes focus normally.
bool TvlExportDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PageListEdit && event->type() == QEvent::FocusIn)
        PageListButton->setChecked(true);
    return QDialog::eventFilter(watched, event);
}

const ExportFormat& TvlExportDialog::format() const {
    // A negative index, as an empty combo box reports, is read as the first format, so
    // ExportFormats must hold at least one entry.
    return ExportFormats()[static_cast<std::size_t>(std::max(FormatBox->currentIndex(), 0))];
}

void TvlExportDialog::formatChosen() {
    const ExportFormat& chosen = format();
    // The typed target is rewritten for the new format before the options page and the notes
    // follow it.
    TargetEdit->setText(TargetForFormat(TargetEdit->text(), chosen));
    BrowseButton->setToolTip(chosen.writesFolder ? tr("Choose the folder for the pages")
                                                 : tr("Choose the file to write"));
    Options->showFormat(chosen.name);
    check();
}

void TvlExportDialog::browse() {
    const QString chosen = format().writesFolder ? askFolder() : askFile();
    // A cancelled chooser returns an empty string and leaves the target as it was.
    if (!chosen.isEmpty()) TargetEdit->setText(QDir::toNativeSeparators(chosen));
}

QString TvlExportDialog::askFile() {
    const ExportFormat& chosen = format();
    // For a description "PDF document" with suffix "pdf" the filter reads "PDF document (*.pdf)".
    const QString filter =
        chosen.description + QStringLiteral(" (*.") + chosen.suffix + QLatin1Char(')');
    const QString file =
        QFileDialog::getSaveFileName(this, tr("Export to"), TargetEdit->text(), filter);
    // The chosen name goes through CompletedTarget, matching how choice builds the target later.
    return file.isEmpty() ? file : CompletedTarget(file, chosen);
}

QString TvlExportDialog::askFolder() {
    const QFileInfo current(TargetEdit->text());
    // The chooser starts in the target itself when the target is a folder, otherwise in the folder
    // holding the target file, so C:/out/report.pdf opens in C:/out.
    const QString start = current.isDir() ? current.filePath() : current.absolutePath();
    return QFileDialog::getExistingDirectory(this, tr("Folder for the pages"), start);
}

QString TvlExportDialog::pagesProblem() const {
    // With All or the current page chosen there is nothing to parse, so a leftover bad list does
    // not block OK.
    if (!PageListButton->isChecked()) return {};
    return PagesFromList(PageListEdit->text(), pageCount_).problem;
}

void TvlExportDialog::check() {
    const QString target = TargetEdit->text();
    const QString targetProblem = TargetProblem(target, format());
    // A problem replaces the remark and is shown in red; only a problem counts toward disabling
    // OK.
    showNote(*TargetNote, targetProblem.isEmpty() ? targetRemark(target, format()) : targetProblem,
             !targetProblem.isEmpty());
    const QString pages = pagesProblem();
    showNote(*PagesNote,
             pages.isEmpty() ? tr("Numbers and ranges, separated by commas: 1,3,5-12") : pages,
             !pages.isEmpty());
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(targetProblem.isEmpty() && pages.isEmpty());
}

ExportChoice TvlExportDialog::choice() const {
    ExportChoice chosen;
    chosen.format = format().name;
    // cleanPath runs before completion, turning native separators into '/' and removing doubled
    // separators and . or .. parts, so "out//a/../r" becomes "out/r".
    chosen.target = CompletedTarget(QDir::cleanPath(TargetEdit->text()), format());
    Options->apply(chosen.options);
    // currentPage_ counts from 1 and the option's page indexes from 0, hence the minus one; with
    // All checked, the pages stay as Options->apply left them.
    if (CurrentPageButton->isChecked())
        chosen.options.pages = {currentPage_ - 1};
    else if (PageListButton->isChecked())
        chosen.options.pages = PagesFromList(PageListEdit->text(), pageCount_).indexes;
    return chosen;
}

void TvlExportDialog::done(int result) {
    if (result == Accepted) {
        // Enter, or an accept from elsewhere, must not close the dialog with a target or list that
        // check rejected.
        if (!Buttons->button(QDialogButtonBox::Ok)->isEnabled()) return;
        // Settings are saved only on accept; a cancel keeps the previous format, folder and
        // options.
        saveSettings();
    }
    QDialog::done(result);
}

void TvlExportDialog::loadSettings(const QString& documentName) {
    const auto settings = OpenFormSettings(objectName());
    FormatBox->setCurrentIndex(formatIndex(settings->value(kFormat).toString()));
    Options->load(*settings);
    QString folder = settings->value(kFolder).toString();
    // A stored folder that is relative, missing or no longer a directory is replaced by the home
    // folder.
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    TargetEdit->setText(QDir::toNativeSeparators(
        TargetForFormat(QDir(folder).filePath(TargetBaseName(documentName)), format())));
}

void TvlExportDialog::saveSettings() const {
    const auto settings = OpenFormSettings(objectName());
    settings->setValue(kFormat, QString::fromStdString(format().name));
    // The folder is taken from the completed target through choice, so a target typed into a new
    // folder makes that folder the one remembered.
    settings->setValue(kFolder, QFileInfo(choice().target).absolutePath());
    Options->save(*settings);
}

} // namespace vl
