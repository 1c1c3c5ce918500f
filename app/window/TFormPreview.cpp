/*
 * Builds the print preview window: a left column with data-source radio buttons, the template list
 * and edit, duplicate and delete buttons, and a right part with a button row above an embedded
 * preview pane. Control runs from a radio button through selectDataSource to EnumerateReports,
 * which refills the list with its signals blocked. From there it goes to lbReportsClick, which
 * loads the selected template into the organizer's report and shows it in the pane. The template
 * actions all use kind_, which stays empty until a source is chosen. Messages go through the
 * engine's UI service.
 */
#include "app/window/TFormPreview.h"

#include "app/window/ZoomMenu.h"
#include "engine/build/TvlEngine.h"
#include "engine/output/preview/ReportPreview.h"
#include "engine/output/preview/TvlHelpWindow.h"
#include "engine/output/preview/TvlPreview.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "engine/script/ScopedValue.h"
#include "engine/script/UiService.h"

#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillet {

namespace {

// Message box flags and results as the engine's message box takes them.
constexpr int kOkButton = 0x00;
// Flags are OR-ed together, as in kOkButton | kErrorIcon; kResultOk is the answer that confirms.
constexpr int kOkCancelButtons = 0x01;
constexpr int kErrorIcon = 0x10;
constexpr int kQuestionIcon = 0x20;
constexpr int kResultOk = 1;

// Width in pixels of the column holding the template list.
constexpr int kLeftColumnWidth = 167;
constexpr int kButtonRowHeight = 32;

// The button stretches across the column but keeps a fixed height.
QPushButton* columnButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

TFormPreview::TFormPreview(const StartupOptions& options, QWidget* parent)
    : QWidget(parent), store_(options.dataFolder), templates_(options.programFolder) {
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    // The organizer is made before any widget because createReportsPage already calls engine(),
    // which goes through organizer_.
    organizer_ = std::make_unique<OrganizerReport>(store_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createLeftColumn());
    layout->addWidget(createRightPart(), 1);
    // The menu hooks onto lbReports, so it needs the left column. connectControls uses PopupMenu,
    // which createButtonRow makes, so both come after the layout is built.
    createReportMenu();
    connectControls();
    resize(669, 530);

    // This runs last because checking a radio button fires toggled, which lists and builds
    // templates into the pane through the connections made above.
    formCreate(options);
}

// Member destructors run before the QWidget base deletes its children, so the pane would otherwise
// outlive organizer_. Qt takes a deleted child off its parent, so the pane is not deleted a second
// time.
TFormPreview::~TFormPreview() {
    // the pane and the pages it shows go before the report they came from
    delete Preview;
}

QWidget* TFormPreview::createLeftColumn() {
    auto* column = new QWidget(this);
    column->setFixedWidth(kLeftColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(5, 5, 5, 5);
    PageControl1 = new QTabWidget(column);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(createReportsPage(), QStringLiteral("Reports"));
    layout->addWidget(PageControl1);
    return column;
}

QWidget* TFormPreview::createReportsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* group = new QGroupBox(QStringLiteral("Data Source"), page);
    group->setObjectName(QStringLiteral("GroupBox1"));
    rbContacts = new QRadioButton(QStringLiteral("&Contacts"), group);
    rbContacts->setObjectName(QStringLiteral("rbContacts"));
    rbTaskList = new QRadioButton(QStringLiteral("&Task List"), group);
    rbTaskList->setObjectName(QStringLiteral("rbTaskList"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(rbContacts);
    groupLayout->addWidget(rbTaskList);

    lbReports = new QListWidget(page);
    lbReports->setObjectName(QStringLiteral("lbReports"));
    // The custom policy makes a right click emit customContextMenuRequested, which
    // createReportMenu turns into the report menu.
    lbReports->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* label = new QLabel(QStringLiteral("Select Report:"), page);
    label->setBuddy(lbReports);

    // templates can be edited when the program installed a designer
    bEdit = columnButton(QStringLiteral("&Edit report"), "bEdit", page);
    // The button state is checked only once, here; the context menu's Edit entry checks again each
    // time the menu opens.
    bEdit->setEnabled(static_cast<bool>(engine().designer().designReport));
    bDublicate = columnButton(QStringLiteral("D&uplicate report"), "bDublicate", page);
    bDelete = columnButton(QStringLiteral("&Delete current report"), "bDelete", page);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(label);
    layout->addWidget(lbReports, 1);
    layout->addWidget(bEdit);
    layout->addWidget(bDublicate);
    layout->addWidget(bDelete);
    return page;
}

QWidget* TFormPreview::createRightPart() {
    auto* right = new QWidget(this);
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 5, 5, 5);
    layout->setSpacing(2);
    layout->addWidget(createButtonRow());
    // The pane's own toolbar is hidden because the button row above it supplies page, zoom, setup,
    // export and print.
    Preview = new vl::TvlPreview(right);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->SetScrollBars(vl::ssBoth);
    Preview->SetShowToolbar(false);
    layout->addWidget(Preview, 1);
    return right;
}

// The button gets no parent here; adding it to the row's layout reparents it to the row.
QPushButton* TFormPreview::rowButton(const QString& caption, const char* name, int width) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(width);
    return button;
}

QWidget* TFormPreview::createButtonRow() {
    auto* row = new QWidget(this);
    row->setMinimumHeight(kButtonRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton* prev = rowButton(QStringLiteral("<<"), "Button2", 26);
    prev->setAccessibleName(QStringLiteral("Previous page"));
    prev->setToolTip(QStringLiteral("Previous page"));
    QPushButton* next = rowButton(QStringLiteral(">>"), "Button11", 28);
    next->setAccessibleName(QStringLiteral("Next page"));
    next->setToolTip(QStringLiteral("Next page"));
    bZoom = rowButton(QStringLiteral("100%"), "bZoom", 88);
    bZoom->setAccessibleName(QStringLiteral("Zoom"));
    bZoom->setToolTip(QStringLiteral("Zoom"));
    QPushButton* plus = rowButton(QStringLiteral("+"), "Button7", 24);
    plus->setAccessibleName(QStringLiteral("Zoom in"));
    plus->setToolTip(QStringLiteral("Zoom in"));
    QPushButton* minus = rowButton(QStringLiteral("-"), "Button6", 26);
    minus->setAccessibleName(QStringLiteral("Zoom out"));
    minus->setToolTip(QStringLiteral("Zoom out"));
    QPushButton* setup = rowButton(QStringLiteral("Page Setup"), "Button5", 75);
    // "&Edit report" has the E
    QPushButton* exportButton = rowButton(QStringLiteral("E&xport..."), "bExport", 75);
    exportButton->setToolTip(QStringLiteral("Write the pages as PDF, pictures or a table"));
    QPushButton* print = rowButton(QStringLiteral("&Print"), "Button4", 75);
    // Being the default button only marks it; keyPressEvent is what maps Enter to printing.
    print->setDefault(true);
    QPushButton* close = rowButton(QStringLiteral("Close"), "Button3", 75);
    QPushButton* help = rowButton(QStringLiteral("&Help"), "bHelp", 75);
    help->setToolTip(QStringLiteral("The user guide (F1)"));
    for (QPushButton* b : {prev, next, bZoom, plus, minus, setup, exportButton, print, close, help})
        layout->addWidget(b);
    layout->addStretch(1);

    // The zoom menu's actions carry a tag in their data, which the handler in connectControls
    // passes to Zoom.
    PopupMenu = new ZoomMenu(this);
    connect(prev, &QPushButton::clicked, this, [this] { Preview->PrevPage(); });
    connect(next, &QPushButton::clicked, this, [this] { Preview->NextPage(); });
    connect(bZoom, &QPushButton::clicked, this, [this] { PopupMenu->popup(QCursor::pos()); });
    // Each step adds 25 to, or takes 25 from, the pane's current percentage.
    connect(plus, &QPushButton::clicked, this, [this] { ZoomBy(25); });
    connect(minus, &QPushButton::clicked, this, [this] { ZoomBy(-25); });
    connect(setup, &QPushButton::clicked, this, [this] { Preview->PageSetup(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Preview->Export(); });
    connect(print, &QPushButton::clicked, this, [this] { Preview->Print(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [this] { ShowHelp(); });
    return row;
}

void TFormPreview::ShowHelp() {
    vl::TvlHelpWindow::Show(this);
}

void TFormPreview::createReportMenu() {
    pmReportList = new QMenu(this);
    pmReportList->setObjectName(QStringLiteral("pmReportList"));
    QAction* edit = pmReportList->addAction(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("pmEdit"));
    // as the "Edit report" button: only with a designer to edit in
    connect(pmReportList, &QMenu::aboutToShow, this, [this, edit] {
        edit->setEnabled(static_cast<bool>(engine().designer().designReport));
    });
    connect(edit, &QAction::triggered, this, [this] { EditReport(); });
    connect(pmReportList->addAction(QStringLiteral("Duplicate")), &QAction::triggered, this,
            [this] { DublicateReport(); });
    connect(pmReportList->addAction(QStringLiteral("Delete")), &QAction::triggered, this,
            [this] { DeleteReport(); });
    connect(lbReports, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmReportList->popup(lbReports->mapToGlobal(at)); });
}

void TFormPreview::connectControls() {
    // toggled fires for the button turned off as well as the one turned on; acting only on true
    // runs selectDataSource once per switch.
    connect(rbTaskList, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rbTaskListClick();
    });
    connect(rbContacts, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rbContactsClick();
    });
    // The row change comes before the click that caused it, so the flag lets itemClicked see that
    // the build already ran.
    connect(lbReports, &QListWidget::currentRowChanged, this, [this] {
        rowJustChanged_ = true;
        lbReportsClick();
    });
    // a click on the template already shown builds it again
    connect(lbReports, &QListWidget::itemClicked, this, [this] {
        // The flag is cleared on every click, so a later click on the same row builds again.
        if (!rowJustChanged_) lbReportsClick();
        rowJustChanged_ = false;
    });
    connect(bEdit, &QPushButton::clicked, this, [this] { EditReport(); });
    connect(bDublicate, &QPushButton::clicked, this, [this] { DublicateReport(); });
    connect(bDelete, &QPushButton::clicked, this, [this] { DeleteReport(); });
    // The tag is read from the chosen action's data.
    connect(PopupMenu, &QMenu::triggered, this,
            [this](QAction* action) { Zoom(action->data().toInt()); });
}

void TFormPreview::formCreate(const StartupOptions& options) {
    // If start-up throws, no radio button gets checked, kind_ stays empty, and every template
    // action returns early.
    try {
        store_.startUp();
    } catch (const std::exception& e) {
        // without the photo store no data source is chosen; the user picks one
        showError(e.what());
        return;
    }
    // Checking the button fires toggled, and through it the listing and the first build.
    if (options.initialSource == DataSourceKind::Contacts)
        rbContacts->setChecked(true);
    else
        rbTaskList->setChecked(true);
}

void TFormPreview::rbTaskListClick() {
    selectDataSource(DataSourceKind::TaskList);
}

void TFormPreview::rbContactsClick() {
    selectDataSource(DataSourceKind::Contacts);
}

void TFormPreview::selectDataSource(DataSourceKind kind) {
    // kind_ must be set before EnumerateReports, which reads it to list names and to form paths.
    kind_ = kind;
    organizer_->setDataKind(kind == DataSourceKind::Contacts ? DataKind::Contacts
                                                             : DataKind::Tasks);
    EnumerateReports();
}

void TFormPreview::EnumerateReports() {
    {
        // Blocking stops clear() and setCurrentRow from emitting currentRowChanged, so the
        // template is built once, by the call after this block, and rowJustChanged_ is not set.
        const QSignalBlocker quiet(lbReports);
        lbReports->clear();
        if (kind_) lbReports->addItems(templates_.names(*kind_));
        if (lbReports->count() > 0) lbReports->setCurrentRow(0);
    }
    // On an empty list, SelectedTemplatePath is empty and lbReportsClick returns at once.
    lbReportsClick();
}

QString TFormPreview::selectedName() const {
    const int row = lbReports->currentRow();
    // currentRow is -1 when nothing is selected.
    if (row < 0 || row >= lbReports->count()) return {};
    return lbReports->item(row)->text();
}

QString TFormPreview::SelectedTemplatePath() const {
    const QString name = selectedName();
    if (name.isEmpty() || !kind_) return {};
    return templates_.path(*kind_, name);
}

void TFormPreview::lbReportsClick() {
    const QString path = SelectedTemplatePath();
    if (path.isEmpty()) return;
    vl::TvlReport& report = organizer_->report();
    // The progress display stays off while the template is loaded and built here.
    const vl::ScopedValue<bool> noProgress(report.ShowProgress, false);
    // a template deleted meanwhile loads nothing: the last one is built again
    const vl::TvlLoadOutcome loaded = report.LoadFromFile(path);
    // A missing file falls through and rebuilds the template already loaded; any other failed load
    // shows its message and leaves the pane as it was.
    if (loaded.kind != vl::TvlLoadOutcome::NoFile && !loaded) {
        showError(loaded.fullMessage());
        return;
    }
    // The report is built into the embedded pane rather than a window of its own.
    vl::ShowReport(report, {.pane = Preview});
}

void TFormPreview::EditReport() {
    vl::TvlReport& report = organizer_->report();
    try {
        report.DesignReport();
    } catch (const std::exception& e) {
        // A designer failure is reported, but the pane is still refreshed below.
        showError(e.what());
    }
    // the designer may have changed the template or loaded another one
    vl::ShowReport(report, {.pane = Preview});
}

// Asks for the copy's name until it is one that can be used or the user
// cancels; after a refused name the question comes back with that name.
void TFormPreview::DublicateReport() {
    const QString name = selectedName();
    if (name.isEmpty() || !kind_) return;
    vl::UiService& ui = engine().uiService();
    // The first question offers the source name, and each later one offers the name just refused.
    QString proposed = name;
    // a service that answers without a user could refuse for ever
    constexpr int kMaxQuestions = 20;
    // After 20 refused answers, the loop ends without copying and without a message.
    for (int asked = 0; asked < kMaxQuestions; ++asked) {
        const std::optional<std::string> answer =
            ui.inputQuery("Report name", "Report name:", vl::FromQt(proposed));
        if (!answer) return;
        proposed = vl::ToQt(*answer);
        // The existence check comes first, so an answer left unchanged gets "Already exists!".
        if (templates_.exists(*kind_, proposed)) {
            ui.messageBox("Already exists!", "Error", kOkButton | kErrorIcon);
            continue;
        }
        if (!TemplateFolder::validName(proposed)) {
            ui.messageBox("A report name cannot be empty or hold \".\", \"/\" or \"\\\".", "Error",
                          kOkButton | kErrorIcon);
            continue;
        }
        templates_.duplicate(*kind_, name, proposed);
        // Listing again selects and builds the first template, not the new copy.
        EnumerateReports();
        return;
    }
}

void TFormPreview::DeleteReport() {
    const QString name = selectedName();
    if (name.isEmpty() || !kind_) return;
    const std::string question = "Delete report " + vl::FromQt(name) + "?";
    // Any answer but OK, including a closed box, keeps the template.
    if (engine().uiService().messageBox(question, "Confirm", kOkCancelButtons | kQuestionIcon) !=
        kResultOk)
        return;
    templates_.remove(*kind_, name);
    // After the delete, the list is rebuilt and its first template is selected and built.
    EnumerateReports();
}

void TFormPreview::Zoom(int tag) {
    const QString caption = ZoomMenu::apply(tag, *Preview);
    // An empty caption leaves the button's text as it was.
    if (!caption.isEmpty()) bZoom->setText(caption);
}

void TFormPreview::ZoomBy(double percent) {
    Preview->SetZoomPercent(Preview->ZoomPercent() + percent);
    // The caption reads ZoomPercent back after setting it, so it shows the value the pane holds
    // rather than the sum asked for.
    bZoom->setText(ZoomMenu::percentCaption(Preview->ZoomPercent()));
}

void TFormPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later showings, such as after a restore, do nothing more.
    if (shown_) return;
    shown_ = true;
    // the first showing lists the templates again, as the page's show does
    EnumerateReports();
    // Focus starts in the list, so the arrow keys move between templates at once.
    lbReports->setFocus();
}

void TFormPreview::keyPressEvent(QKeyEvent* event) {
    // "&Print" is the default button: Enter prints
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Preview->Print();
        return;
    }
    // Other keys get QWidget's default handling.
    QWidget::keyPressEvent(event);
}

void TFormPreview::showError(const std::string& text) {
    // Every error here is shown as a box with an OK button and an error icon, through the engine's
    // UI service.
    engine().uiService().messageBox(text, "Error", kOkButton | kErrorIcon);
}

} // namespace quillet
