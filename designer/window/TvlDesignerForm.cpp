/*
 * A QMainWindow that holds the template designer for one TvlReport: it keeps the current page, a
 * summary of the selection, the settings and the modified flag, and hands most of the work to
 * helpers such as parts_, editors_, the drawing surface and the status bar. It can run modally
 * through exec, whose local event loop closeEvent ends with modalResult_. Work that needs the
 * window on screen waits for the first showEvent, and the destructor's save steps depend on that
 * having happened. Page changes go through selectPage, which moves the surface between the
 * workspace canvas and a separate window for dialog pages; selection changes go through
 * selectionChanged into command enabling and the status bar.
 */
#include "designer/window/TvlDesignerForm.h"

#include "designer/editors/TvlDesignerEditors.h"
#include "designer/window/DesignerActions.h"
#include "designer/window/DesignerParts.h"
#include "designer/window/DesignerTabBar.h"
#include "designer/window/DialogPageWindow.h"
#include "designer/window/ObjectMenu.h"
#include "designer/window/PageCommands.h"
#include "designer/window/TvlDesigner.h"
#include "designer/workspace/TvlDesignerPage.h"
#include "engine/build/TvlEngine.h"
#include "engine/build/TvlReport.h"
#include "engine/model/TvlBarcodeView.h"
#include "engine/model/TvlGraphic.h"
#include "engine/model/TvlPictureView.h"
#include "engine/model/TvlSubReportView.h"
#include "engine/model/ViewState.h"
#include "engine/output/preview/GreyButtons.h"
#include "engine/script/CodePage.h"
#include "engine/script/FormSettings.h"
#include "engine/script/TvlLocale.h"
#include "engine/script/UiService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

namespace vl {

namespace {

// kFormClass names the window and keys its stored settings; the numbered ids go to LoadResString
// or DesignerText, and the flags and answers are compared with what uiService().messageBox uses
// and returns.
constexpr const char* kFormClass = "TvlDesignerForm";
constexpr int kCaptionId = 53080;
constexpr int kUntitledId = 55209;
constexpr int kSaveChangesId = 55306;
constexpr int kToId = 55336;
constexpr int kConfirmId = 55006;
constexpr int kErrorId = 55206;
constexpr int kYesNoCancelQuestion = 0x03 | 0x20;
constexpr int kIconError = 0x10;
constexpr int kModalYes = 6;
constexpr int kModalNo = 7;

// Shows errors through the engine's ui service, titled with the error resource string.
void ShowError(TvlReport& report, const std::string& message) {
    report.Engine().uiService().messageBox(message, LoadResString(kErrorId), kIconError);
}

} // namespace

// Without a given session, one is made and owned here, and session_ refers to whichever exists;
// this relies on ownSession_ being initialized before session_.
TvlDesignerForm::TvlDesignerForm(TvlReport& report, bool pageEditMode, QWidget* parent,
                                 TvlDesignerSession* session)
    : QMainWindow(parent), ownSession_(session ? nullptr : std::make_unique<TvlDesignerSession>()),
      session_(session ? *session : *ownSession_), report_(report), pageEditMode_(pageEditMode) {
    setObjectName(QString::fromLatin1(kFormClass));
    setAttribute(Qt::WA_DeleteOnClose, false);
    actions_ = new TvlDesignerActions(this);
    createWorkspace();
    createToolbars();
    createMenus();
    connectCommands();
    // Parts are created last, so code that can run before then, such as updateCommandState and
    // updateStatus, checks parts_ for null.
    editors_ = std::make_unique<TvlDesignerEditors>(*this, this, settings_.syntaxHighlight);
    // Registers this form with the session's hooks for the engine's views; the destructor removes
    // it again.
    session_.hooks.push(report_.Engine().views(), *this);
    // the program's options as its designer holds them now
    const TvlDesigner* designer = TvlDesigner::Current();
    parts_ = std::make_unique<TvlDesignerParts>(*this, designer ? designer->options()
                                                                : TvlDesignerOptions{});
    // An application-wide event filter lets the form see the events of every widget; the
    // destructor removes it first.
    qApp->installEventFilter(this);
    updateCaption();
}

TvlDesignerForm::~TvlDesignerForm() {
    qApp->removeEventFilter(this);
    // Undo is cleared and the parts are told of the close before they are destroyed; windowClosing
    // runs only if the window was ever shown, pairing with windowShown in firstShow.
    parts_->clearUndo();
    if (!firstShow_) parts_->windowClosing();
    parts_.reset();
    saveSettings();
    // the report keeps the name the template was last saved or opened under
    if (!pageEditMode_ && !firstShow_) report_.FileName = FromQt(documentName_);
    // The dialog page window goes before the hooks are removed; the engine's designer page is
    // cleared only if it still points at this form's page.
    closeDialogPageWindow();
    session_.hooks.remove(*this);
    TvlViewState& views = report_.Engine().views();
    if (views.designerPage == page_) views.designerPage = nullptr;
}

// Runs a nested event loop as an application-modal dialog; closeEvent ends it with modalResult_,
// which becomes the return value, and loop_ is cleared because it points at a local object.
int TvlDesignerForm::exec() {
    QEventLoop loop;
    loop_ = &loop;
    modalResult_ = 0;
    setWindowModality(Qt::ApplicationModal);
    showMaximized();
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
    return modalResult_;
}

void TvlDesignerForm::exit() {
    modalResult_ = kExitResult;
    // If the close is refused, for example by cancelling the save prompt, the result goes back to
    // 0 so that a later close yields kCloseResult.
    if (!close()) modalResult_ = 0;
}

void TvlDesignerForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // firstShow runs only on the first showEvent, while the parts are told of every show.
    if (firstShow_) {
        firstShow_ = false;
        firstShow();
    }
    parts_->announceShown();
}

void TvlDesignerForm::firstShow() {
    applyPageEditMode();
    loadSettings();
    parts_->clearUndo();
    setModified(false);
    TvlNewObjectSettings& newObject = session_.newObject;
    const QStringList families = QFontDatabase::families();
    // Arial also counts when its metric twin is there to stand in for it
    const bool arial = families.contains(QStringLiteral("Arial")) ||
                       families.contains(QStringLiteral("Liberation Sans"));
    newObject.fontName =
        arial || families.isEmpty() ? std::string("Arial") : FromQt(families.front());
    newObject.fontSize = 10;
    selectPage(0);
    // Page edit mode and reports without a file name show the untitled name; the destructor writes
    // documentName_ back to report_.FileName.
    documentName_ = pageEditMode_ || report_.FileName.empty() ? DesignerText(kUntitledId)
                                                              : ToQt(report_.FileName);
    updateCaption();
    unselectAll();
    selectTool(dtSelect);
    updateCommandState();
    updateStatus();
    placeSurface();
    parts_->windowShown();
}

void TvlDesignerForm::closeEvent(QCloseEvent* event) {
    // A refused close leaves the window open and the modal loop running.
    if (!closeQuestion()) {
        event->ignore();
        return;
    }
    // A result set earlier, by exit or closeQuestion, is kept; otherwise the close counts as
    // kCloseResult.
    if (modalResult_ == 0) modalResult_ = kCloseResult;
    event->accept();
    if (loop_) loop_->exit(modalResult_);
}

bool TvlDesignerForm::closeQuestion() {
    // There is no prompt in page edit mode, when nothing changed, or when the CloseQuery option is
    // off.
    if (pageEditMode_ || !modified() || !parts_->options().CloseQuery) return true;
    const std::string name = FromQt(QFileInfo(documentName_).fileName());
    const std::string question =
        LoadResString(kSaveChangesId) + " " + LoadResString(kToId) + " " + name + "?";
    const int answer = report_.Engine().uiService().messageBox(question, LoadResString(kConfirmId),
                                                               kYesNoCancelQuestion);
    // No closes without saving and sets kCloseResult, replacing an exit result; Yes closes only if
    // the save succeeds, and any other answer keeps the window open.
    if (answer == kModalNo) {
        modalResult_ = kCloseResult;
        return true;
    }
    if (answer == kModalYes) return saveDocument();
    return false;
}

bool TvlDesignerForm::saveDocument() {
    try {
        // An exception counts as a failed save, so closeQuestion keeps the window open.
        return parts_->saveDocument();
    } catch (const std::exception& error) {
        // the window stays open with the template unsaved
        ShowError(report_, error.what());
        return false;
    }
}

void TvlDesignerForm::setDocumentName(const QString& name) {
    documentName_ = name;
    updateCaption();
}

void TvlDesignerForm::showError(const std::string& message) {
    ShowError(report_, message);
}

void TvlDesignerForm::applySettings(const TvlDesignerSettings& settings) {
    // Pushes each setting to the controls that show it, then places the surface again and redraws.
    settings_ = settings;
    actions_->gridButton->setChecked(settings_.gridShow);
    actions_->gridAlignButton->setChecked(settings_.gridAlign);
    status_->setUnits(settings_.units);
    editors_->setSyntaxHighlight(settings_.syntaxHighlight);
    applyGreyButtons(settings_.grayButtons);
    report_.Engine().views().showBandTitles = settings_.bandTitles;
    placeSurface();
    updateStatus();
    redrawPage();
}

// Grey toolbar buttons take their colours while the mouse is over them.
void TvlDesignerForm::applyGreyButtons(bool grey) {
    for (QToolBar* bar :
         {standardBar_, textBar_, rectangleBar_, objectsBar_, alignmentBar_, toolsBar_})
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            // the toolbar's own overflow arrow is no command
            if (button->objectName() != QLatin1String("qt_toolbar_ext_button"))
                SetButtonGrey(*button, grey);
}

bool TvlDesignerForm::modified() const {
    return modified_;
}

void TvlDesignerForm::setModified(bool modified) {
    modified_ = modified;
    // Save is enabled exactly while there are unsaved changes.
    for (QAction* save : {actions_->saveButton, actions_->saveEntry})
        save->setEnabled(modified);
}

void TvlDesignerForm::updateCaption() {
    QString caption = DesignerText(kCaptionId);
    // Shows only the file part of the name, so "reports/sales.tvl" adds " - sales.tvl".
    if (!documentName_.isEmpty())
        caption += QStringLiteral(" - ") + QFileInfo(documentName_).fileName();
    setWindowTitle(caption);
}

void TvlDesignerForm::loadSettings() {
    settings_.load(QString::fromLatin1(kFormClass));
    auto stored = OpenFormSettings(QString::fromLatin1(kFormClass));
    // The toolbar layout comes back from the stored QMainWindow state.
    restoreState(stored->value(QStringLiteral("Toolbars")).toByteArray());
    actions_->gridButton->setChecked(settings_.gridShow);
    actions_->gridAlignButton->setChecked(settings_.gridAlign);
    status_->setUnits(settings_.units);
    editors_->setSyntaxHighlight(settings_.syntaxHighlight);
    applyGreyButtons(settings_.grayButtons);
    report_.Engine().views().showBandTitles = settings_.bandTitles;
    // bars without buttons (the formatting bars until their controls are
    // added) stay out of the way
    for (QToolBar* bar : {textBar_, rectangleBar_, alignmentBar_, toolsBar_})
        if (bar->actions().isEmpty()) bar->hide();
}

void TvlDesignerForm::saveSettings() {
    settings_.save(QString::fromLatin1(kFormClass));
    // the "Tools" bar of page editing holds nothing worth remembering
    if (pageEditMode_) return;
    auto stored = OpenFormSettings(QString::fromLatin1(kFormClass));
    stored->setValue(QStringLiteral("Toolbars"), saveState());
}

void TvlDesignerForm::selectPage(int index) {
    // An index out of range is ignored and the current page stays.
    if (index < 0 || index >= report_.Pages().Count()) return;
    pageIndex_ = index;
    page_ = &report_.Pages()[index];
    report_.Engine().views().designerPage = page_;
    // Any earlier dialog window closes before a dialog page gets its own.
    closeDialogPageWindow();
    if (page_->PageType == ptDialog) openDialogPageWindow();
    // Scrolling goes back to the top-left before the surface is placed for the new page.
    workspace_->horizontalScrollBar()->setValue(0);
    workspace_->verticalScrollBar()->setValue(0);
    placeSurface();
    updateTabs();
    unselectAll();
    updateCommandState();
    updateStatus();
    surface_->sortBands();
    surface_->redrawPage();
}

void TvlDesignerForm::openDialogPageWindow() {
    // Object tools are hidden while a dialog page is edited; closeDialogPageWindow shows them
    // again.
    showObjectTools(false);
    dialogWindow_ = std::make_unique<TvlDialogPageWindow>(*page_, this);
    // Whenever the dialog window stores its geometry, the template is marked modified.
    dialogWindow_->onGeometryStored = [this] { setModified(true); };
    surface_->setAutoFillBackground(true);
    dialogWindow_->placeSurface(surface_);
    if (isVisible()) dialogWindow_->show();
}

void TvlDesignerForm::closeDialogPageWindow() {
    if (!dialogWindow_) return;
    surface_->setParent(canvas_);
    surface_->show();
    dialogWindow_.reset();
    showObjectTools(true);
}

void TvlDesignerForm::placeSurface() {
    if (!page_) return;
    if (dialogWindow_) {
        surface_->placeOnWorkspace(dialogWindow_->size());
        // nothing left to scroll over in the workspace
        canvas_->resize(workspace_->viewport()->size());
        return;
    }
    // The canvas is at least the size of the viewport and grows to the surface's extent, so the
    // workspace scrolls only when the page is larger.
    const QSize client = workspace_->viewport()->size();
    surface_->placeOnWorkspace(client);
    canvas_->resize(client.expandedTo(surface_->workspaceExtent()));
}

void TvlDesignerForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Any resize scrolls back to the top-left before the surface is placed again.
    workspace_->horizontalScrollBar()->setValue(0);
    workspace_->verticalScrollBar()->setValue(0);
    placeSurface();
}

void TvlDesignerForm::updateTabs() {
    // Signals are blocked so that rebuilding the tabs fires no tab change.
    const QSignalBlocker quiet(tabs_);
    const int pages = report_.Pages().Count();
    // A changed page count rebuilds every tab, while an equal count only renames the tabs whose
    // titles differ.
    if (tabs_->count() != pages) {
        while (tabs_->count() > 0)
            tabs_->removeTab(0);
        for (int i = 0; i < pages; ++i)
            tabs_->addTab(ToQt(PageTitle(report_, i)));
    } else {
        for (int i = 0; i < pages; ++i)
            if (const QString title = ToQt(PageTitle(report_, i)); tabs_->tabText(i) != title)
                tabs_->setTabText(i, title);
    }
    tabs_->setCurrentIndex(pageIndex_);
}

void TvlDesignerForm::pagesChanged() {
    updateTabs();
}

void TvlDesignerForm::movePage(int from, int to) {
    const int pages = report_.Pages().Count();
    // The same index, or either index out of range, does nothing.
    if (from == to || from < 0 || to < 0 || from >= pages || to >= pages) return;
    MoveReportPage(report_, from, to);
    // the moved page stays on the surface and current at its new index
    if (pageIndex_ == from) pageIndex_ = to;
    updateTabs();
    // The undo history is dropped after a move.
    parts_->clearUndo();
    setModified(true);
    redrawPage();
}

TvlView* TvlDesignerForm::singleSelected() const {
    return page_ ? session_.selected.onlyIn(*page_) : nullptr;
}

void TvlDesignerForm::unselectAll() {
    session_.selected.clear();
    selection_.count = 0;
    selection_.object = nullptr;
}

void TvlDesignerForm::refreshSelection() {
    selection_.count = page_ ? session_.selected.countIn(*page_) : 0;
    selection_.object = singleSelected();
}

int TvlDesignerForm::selectionState() const {
    // Combines the page, the selection and whether the session clipboard holds anything into the
    // ss flags tested below.
    return SelectionState(page_, session_.selected, !session_.clipboard.empty());
}

void TvlDesignerForm::updateCommandState() {
    const int s = selectionState();
    const bool reportPage = page_ && page_->PageType == ptReport;
    // Rectangle commands need a text, other or several selection on a report page, while text
    // commands need a text or several selection.
    for (QAction* action : rectangleBar_->actions())
        TvlDesignerActions::enable(action, (s & (ssText | ssOther | ssSeveral)) && reportPage);
    for (QAction* action : textBar_->actions())
        TvlDesignerActions::enable(action, s & (ssText | ssSeveral));
    TvlDesignerActions::enable(actions_->zOrder(), s & (ssBand | ssText | ssOther | ssSeveral));
    TvlDesignerActions::enable(actions_->cutCopy(), s & (ssBand | ssText | ssOther | ssSeveral));
    TvlDesignerActions::enable(actions_->pastes(), s & ssClipboard);
    TvlDesignerActions::enable(actions_->deletes(), s & (ssBand | ssText | ssOther | ssSeveral));
    // Unlike cut, copy and delete, edit commands are not enabled by ssSeveral.
    TvlDesignerActions::enable(actions_->edits(), s & (ssBand | ssText | ssOther));
    // the last page cannot be removed
    const bool severalPages = report_.Pages().Count() > 1;
    for (QAction* action :
         {actions_->removePageButton, actions_->removePageEntry, actions_->removePageTab})
        TvlDesignerActions::enable(action, severalPages);
    // the window's parts are made after its actions, which enable first
    if (parts_) parts_->followSelectionState(s, reportPage);
    status_->update();
    status_->positionBox().update();
}

void TvlDesignerForm::selectionChanged() {
    refreshSelection();
    updateCommandState();
    if (parts_) parts_->showSelectionFormat();
    updateStatus();
    // After a selection change, any widget of this window that has keyboard focus loses it.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == this)
        focus->clearFocus();
}

TvlPositionInfo TvlDesignerForm::positionInfo() const {
    TvlPositionInfo info;
    const int units = settings_.units;
    // The position comes from one object, from the box around several, or from the rubber band
    // when nothing is selected; the size shows while something is selected or a tool other than
    // select is active.
    const TvlView* single = selection_.count == 1 ? selection_.object : nullptr;
    info.showSize = selection_.count > 0 || selection_.tool != dtSelect;
    if (single) {
        info.position = PositionPair(single->Left, single->Top, units);
        info.size = PositionPair(single->Width, single->Height, units);
        // Pictures also show their scale against their natural size, truncated to whole percent: a
        // 200x100 picture shown at 100x100 gives "% 50,100".
        if (auto* picture = dynamic_cast<const TvlPictureView*>(single);
            picture && !picture->Picture.empty()) {
            const QSize natural = picture->Picture.graphic()->size();
            if (natural.width() > 0 && natural.height() > 0)
                info.scale = QStringLiteral("% %1,%2")
                                 .arg(single->Width * 100 / natural.width())
                                 .arg(single->Height * 100 / natural.height());
        }
    } else if (selection_.count > 1 && selection_.boxValid) {
        info.position = PositionPair(selection_.box.left(), selection_.box.top(), units);
    } else if (selection_.count == 0) {
        const QRect& rubber = selection_.rubber;
        info.position = PositionPair(rubber.left(), rubber.top(), units);
        if (info.showSize) info.size = PositionPair(rubber.width(), rubber.height(), units);
    }
    return info;
}

void TvlDesignerForm::updateStatus() {
    if (parts_) parts_->fillInspector();
    status_->setUnits(settings_.units);
    status_->setSelectionText(SelectionStatusText(singleSelected()));
    status_->positionBox().setInfo(positionInfo());
}

void TvlDesignerForm::cycleUnits() {
    // Cycles the units through 0, 1 and 2, then back to 0.
    settings_.units = (settings_.units + 1) % 3;
    updateStatus();
}

void TvlDesignerForm::takeSnapshot(TvlSnapshotKind kind) {
    // With undo disabled no snapshot is taken, but the template is still marked modified.
    if (!settings_.disableUndo) parts_->takeSnapshot(kind);
    setModified(true);
}

// beforeChange and afterChange bracket an edit: a snapshot and the modified mark before, and a
// redraw and status update after.
void TvlDesignerForm::beforeChange() {
    takeSnapshot(skChange);
}

void TvlDesignerForm::afterChange() {
    redrawPage();
    updateStatus();
}

TvlDataDictionary& TvlDesignerForm::dictionary() {
    return report_.Dictionary();
}

void TvlDesignerForm::editProperty(TvlView& view, std::string_view propertyName) {
    editors_->editProperty(view, propertyName);
}

void TvlDesignerForm::editObject(bool withScript) {
    TvlView* view = singleSelected();
    if (!view) return;
    if (withScript) {
        // Objects restricted from script editing are skipped, and the page is redrawn only when
        // editMemo returns true.
        if (!(view->Restrictions & rsNoEditScript) && editors_->editMemo(*view)) redrawPage();
        return;
    }
    if (view->Restrictions & rsNoEditContents) return;
    // A subreport's contents are its page, so editing one switches to that page.
    if (auto* sub = dynamic_cast<TvlSubReportView*>(view)) {
        selectPage(sub->SubPage);
        return;
    }
    // Bands and barcodes open their own dialogs and other objects open their own editor; an
    // exception is shown as an error, and the page is redrawn either way.
    try {
        if (view->Typ == otBand)
            editors_->editBand(*view);
        else if (dynamic_cast<TvlBarcodeView*>(view))
            editors_->editBarcode(*view);
        else
            view->OpenEditor();
    } catch (const std::exception& error) {
        ShowError(report_, error.what());
    }
    redrawPage();
    updateStatus();
}

void TvlDesignerForm::pageOptions() {
    if (parts_->pageOptions()) {
        placeSurface();
        redrawPage();
    }
}

void TvlDesignerForm::editPageScript() {
    parts_->editPageScript();
}

int TvlDesignerForm::chooseBandType() {
    // the template tells, not the build: SubReportPage is set only while building
    return editors_->chooseBandType(page_ && ShownBySubReport(report_, pageIndex_));
}

void TvlDesignerForm::showContextMenu(const QPoint& globalPos) {
    // The menu is rebuilt each time: fixed edit entries first, then object entries when
    // singleSelected returns an object.
    contextMenu_->clear();
    const TvlDesignerActions& a = *actions_;
    contextMenu_->addActions(
        {a.cutContext, a.copyContext, a.pasteContext, a.deleteContext, a.selectAllContext});
    contextMenu_->addSeparator();
    contextMenu_->addAction(a.editContext);
    if (TvlView* single = singleSelected(); single && page_) {
        TvlObjectMenu entries(*contextMenu_, *page_, session_.selected, *this, *this);
        entries.addEntriesFor(*single);
    }
    contextMenu_->popup(globalPos);
}

void TvlDesignerForm::selectTool(int tool) {
    selection_.tool = tool;
    // Choosing the select tool drops keepTool; the action whose data holds the tool number is
    // checked.
    if (tool == dtSelect) selection_.keepTool = false;
    for (QAction* action : actions_->toolActions)
        if (action->data().toInt() == tool) action->setChecked(true);
}

QSize TvlDesignerForm::workspaceSize() const {
    return workspace_->viewport()->size();
}

QPoint TvlDesignerForm::workspaceOffset() const {
    return {workspace_->horizontalScrollBar()->value(), workspace_->verticalScrollBar()->value()};
}

// QScrollBar clamps each value to its range, so a delta past the end stops at the edge.
void TvlDesignerForm::scrollWorkspace(const QPoint& delta) {
    QScrollBar* h = workspace_->horizontalScrollBar();
    QScrollBar* v = workspace_->verticalScrollBar();
    h->setValue(h->value() + delta.x());
    v->setValue(v->value() + delta.y());
}

void TvlDesignerForm::redrawPage() {
    surface_->redrawPage();
}

void TvlDesignerForm::setGridShow(bool on) {
    settings_.gridShow = on;
    actions_->gridButton->setChecked(on);
    redrawPage();
}

void TvlDesignerForm::setGridAlign(bool on) {
    settings_.gridAlign = on;
    // Alignment changes nothing visible, so no redraw is needed.
    actions_->gridAlignButton->setChecked(on);
}

void TvlDesignerForm::setGridSize(int size) {
    // Only 8 and 18 are kept, and any other size becomes 4, so 10 gives 4.
    settings_.gridSize = (size == 8 || size == 18) ? size : 4;
    redrawPage();
}

void TvlDesignerForm::selectByName(const std::string& name) {
    // A name that matches an object on the current page selects that object alone.
    if (page_)
        if (TvlView* view = page_->FindObject(name)) {
            unselectAll();
            session_.selected.select(*view);
            selectionChanged();
            redrawPage();
            surface_->computeSelectionBox();
            updateStatus();
            return;
        }
    // Otherwise a name such as "Page3", in any case, selects the third page, because the number is
    // 1-based; selectPage ignores numbers out of range, such as "Page0".
    if (name.size() > 4 && QString::fromStdString(name.substr(0, 4))
                                   .compare(QStringLiteral("Page"), Qt::CaseInsensitive) == 0) {
        bool number = false;
        const int page = QString::fromStdString(name.substr(4)).toInt(&number);
        if (number) selectPage(page - 1);
    }
}

} // namespace vl
