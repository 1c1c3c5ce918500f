/*
 * Implements the preview window's commands for TvlPreviewForm: mouse clicks, hover and wheel,
 * keys, opening and saving prepared reports, export, text search, page setup, page editing and
 * printing. Commands that hand pages to the report follow one order. They release or return the
 * shown pages, let the report act, then take its pages back with TakePages and redo the view, so
 * an error is shown only after the view is whole again. Exceptions from the report and the page
 * objects are caught and shown in a message box rather than passed to Qt's event loop.
 */
#include "engine/build/TvlEngine.h"
#include "engine/build/TvlReport.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/TvlPrinter.h"
#include "engine/output/export/PageExporter.h"
#include "engine/output/preview/ExportTarget.h"
#include "engine/output/preview/GreyButtons.h"
#include "engine/output/preview/PreviewLayout.h"
#include "engine/output/preview/PreviewPageSetup.h"
#include "engine/output/preview/PreviewTexts.h"
#include "engine/output/preview/TvlExportDialog.h"
#include "engine/output/preview/TvlHelpWindow.h"
#include "engine/output/preview/TvlPBox.h"
#include "engine/output/preview/TvlPreviewForm.h"
#include "engine/output/preview/TvlPreviewSearchForm.h"
#include "engine/output/printing/QtPrinterSystem.h"
#include "engine/script/CodePage.h"
#include "engine/script/FormSettings.h"
#include "engine/script/ScopedValue.h"
#include "engine/script/UiService.h"
#include "engine/script/Variant.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSettings>
#include <QToolButton>
#include <QUrl>

namespace vl {

// The preview window's commands: mouse, keys, files, search, page setup
// and the editing of prepared pages.

namespace {

constexpr int kIconError = 0x10;
constexpr int kIconInformation = 0x40;
constexpr int kYesNoQuestion = 0x04 | 0x20;
constexpr int kModalYes = 6;
// These are scroll bar steps: one for arrow keys and wheel lines, the other for Page Up and Page
// Down.
constexpr int kLineStep = 10;
constexpr int kPageStep = 200;
// Pixels; a longer status would widen the window.
constexpr int kLongestStatus = 480;

QString preparedFilter() {
    // Builds the file dialogs' filter: the translated file type name followed by the .vlp pattern.
    return ResourceText(text_id::kReportFile) + QStringLiteral(" (*.vlp)");
}

// The wait cursor while the object lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The files an export wrote, in the status line: the file, or the number
// of files and their folder (all of them in the tooltip).
void showWritten(QLabel& status, const QStringList& written) {
    // An export that wrote nothing leaves the status line unchanged.
    if (written.isEmpty()) return;
    const QString text =
        written.size() == 1
            ? TvlPreviewForm::tr("Exported to %1").arg(QDir::toNativeSeparators(written.front()))
            : TvlPreviewForm::tr("Exported %1 files to %2")
                  .arg(written.size())
                  .arg(QDir::toNativeSeparators(QFileInfo(written.front()).absolutePath()));
    // The text is elided in the middle so both the start of the path and the file name stay
    // visible.
    status.setText(status.fontMetrics().elidedText(text, Qt::ElideMiddle, kLongestStatus));
    status.setToolTip(QDir::toNativeSeparators(written.join(QLatin1Char('\n'))));
}

} // namespace

void TvlPreviewForm::showError(const std::string& text) const {
    engine().uiService().messageBox(text, LoadResString(text_id::kError), kIconError);
}

// Mouse.

bool TvlPreviewForm::ClickAt(QPoint p) {
    // Returns true when the click starts a drag of the view. A click on a handled object such as a
    // link, or a failed hit test, returns false.
    if (!hasPages()) return false;
    // A click beside every page keeps the current page as the clicked one.
    PBox->ClickedPage = currentPage_;
    const int i = PageAtPoint(p);
    if (i >= 0) {
        PBox->ClickedPage = i + 1;
        const TvlRect& r = shownPages_->PageAt(i).ScreenRect;
        const QPoint unscrolled = p - QPoint(scrollX_, scrollY_);
        // The point goes from scrolled screen pixels to page units: remove the scroll offset and
        // the page's screen origin, then divide by the zoom scale. At scale 0.5 with the page's
        // left at 20, an unscrolled x of 120 gives 200.
        const QPoint onPage(Nearest((unscrolled.x() - r.Left) / scale_),
                            Nearest((unscrolled.y() - r.Top) / scale_));
        TvlObjectHit hit;
        try {
            hit = shownPages_->ObjectAt(i, onPage, true);
        } catch (const std::exception& e) {
            showError(e.what());
            return false;
        }
        if (hit.Handled) {
            if (!hit.RefusedLink.empty()) {
                std::string text = LoadResString(text_id::kLinkRefused);
                // The resource text's first %s, if it has one, receives the refused link.
                if (const auto at = text.find("%s"); at != std::string::npos)
                    text.replace(at, 2, hit.RefusedLink);
                engine().uiService().messageBox(text, LoadResString(text_id::kPreview),
                                                kIconInformation);
            }
            // The link is followed even after a refusal; followLink ignores any text that is not a
            // page link.
            followLink(hit.Text);
            return false;
        }
    }
    PBox->Dragging = true;
    PBox->LastPos = p;
    // A drag makes the clicked page current.
    currentPage_ = PBox->ClickedPage;
    UpdatePageStatus();
    return true;
}

void TvlPreviewForm::followLink(const std::string& text) {
    // Page links are "@" followed by a page number, such as "@12". Numbers below 1 become page 1,
    // and numbers past the last page do nothing.
    if (text.size() < 2 || text[0] != '@') return;
    int n = 0;
    try {
        n = std::max(StrToInt(text.substr(1)), 1);
    } catch (const std::exception& e) {
        showError(e.what());
        return;
    }
    if (n > PageCount()) return;
    currentPage_ = n;
    UpdatePageStatus();
    ScrollToCurrentPage();
}

void TvlPreviewForm::HoverAt(QPoint p) {
    // While dragging, the view moves against the mouse: dragging down by 30 pixels scrolls up by
    // 30.
    if (PBox->Dragging) {
        const QPoint delta = p - PBox->LastPos;
        PBox->LastPos = p;
        SetVerticalPosition(VScrollBar->value() - delta.y());
        SetHorizontalPosition(HScrollBar->value() - delta.x());
        return;
    }
    if (!shownReport_ || !hasPages()) return;
    const int i = PageAtPoint(p);
    TvlObjectHit hit;
    if (i >= 0) {
        const TvlRect& r = shownPages_->PageAt(i).ScreenRect;
        const QPoint unscrolled = p - QPoint(scrollX_, scrollY_);
        try {
            hit = shownPages_->ObjectAt(i,
                                        QPoint(Nearest((unscrolled.x() - r.Left) / scale_),
                                               Nearest((unscrolled.y() - r.Top) / scale_)),
                                        false);
        } catch (const std::exception&) {
            // A failed hit test while hovering stays silent and counts as no object.
            hit = {};
        }
    }
    PBox->setCursor(hit.Handled ? hit.Cursor : Qt::ArrowCursor);
    QString status = ToQt(hit.Text);
    // A page link shows as the translated word for page and its number, so "@12" reads as "Page
    // 12".
    if (hit.Text.size() > 1 && hit.Text[0] == '@')
        status = ResourceText(text_id::kPage) + QLatin1Char(' ') + ToQt(hit.Text.substr(1));
    // Unchanged text returns early, so hovering over one object does not clear an export's tooltip
    // again and again.
    if (status == Label2->text()) return;
    Label2->setText(status);
    // the list of an export's files went with its line
    Label2->setToolTip({});
}

void TvlPreviewForm::WheelNotches(int notches) {
    // Each notch scrolls WheelLines line steps; positive notches scroll up.
    SetVerticalPosition(VScrollBar->value() - notches * kLineStep * WheelLines);
}

void TvlPreviewForm::PopupAt(QPoint globalPos) {
    if (PanePopup) {
        PanePopup->popup(globalPos);
        return;
    }
    PopupZoomMenu(globalPos, true);
}

// Keys.

bool TvlPreviewForm::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    // Returns true when the key was used, and eventFilter then stops the event there.
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (key == Qt::Key_Escape) {
        // An embedded preview leaves Escape to its host.
        if (embedded_) return false;
        if (isVisible()) done(QDialog::Accepted);
        return true;
    }
    // Without pages every Ctrl combination is swallowed and other keys pass on.
    if (!hasPages()) return ctrl;
    switch (key) {
    case Qt::Key_Up:
        SetVerticalPosition(VScrollBar->value() - kLineStep);
        return true;
    case Qt::Key_Down:
        SetVerticalPosition(VScrollBar->value() + kLineStep);
        return true;
    case Qt::Key_Left:
        SetHorizontalPosition(HScrollBar->value() - kLineStep);
        return true;
    case Qt::Key_Right:
        SetHorizontalPosition(HScrollBar->value() + kLineStep);
        return true;
    case Qt::Key_PageUp:
        if (ctrl) {
            // Ctrl+Page Up and Ctrl+Page Down step the current page, clamped to the first and last
            // page.
            currentPage_ = std::max(currentPage_ - 1, 1);
            UpdatePageStatus();
            ScrollToCurrentPage();
        } else {
            SetVerticalPosition(VScrollBar->value() - kPageStep);
        }
        return true;
    case Qt::Key_PageDown:
        if (ctrl) {
            currentPage_ = std::min(currentPage_ + 1, PageCount());
            UpdatePageStatus();
            ScrollToCurrentPage();
        } else {
            SetVerticalPosition(VScrollBar->value() + kPageStep);
        }
        return true;
    case Qt::Key_Space:
        // under the zoom button, or over the pages where the toolbar is hidden
        PopupZoomMenu(ZoomBtn->isVisible() ? ZoomBtn->mapToGlobal(QPoint(0, ZoomBtn->height()))
                                           : PBox->mapToGlobal(QPoint(8, 8)),
                      false);
        return true;
    case Qt::Key_Home:
        // Home and End act only with Ctrl; without it they go on to other handlers.
        if (ctrl) SetVerticalPosition(0);
        return ctrl;
    case Qt::Key_End:
        if (ctrl) {
            currentPage_ = PageCount();
            UpdatePageStatus();
            ScrollToCurrentPage();
        }
        return ctrl;
    case Qt::Key_F3:
        // F3 is taken even when no search is running, and then it does nothing.
        if (search_.Active()) FindNextOrWrap();
        return true;
    default:
        break;
    }
    // From here only Ctrl shortcuts are handled, and every Ctrl key is taken even when it has no
    // command.
    if (!ctrl) return false;
    switch (key) {
    case Qt::Key_O:
        LoadPreparedFile();
        break;
    case Qt::Key_S:
        SavePreparedFile();
        break;
    case Qt::Key_P:
        if (PrintBtn->isEnabled()) Print();
        break;
    case Qt::Key_F:
        Find();
        break;
    case Qt::Key_E:
        // Ctrl+E edits only when the designer is present and the report allows its prepared pages
        // to be modified.
        if (designerPresent() && shownReport_ && shownReport_->ModifyPrepared) EditPage();
        break;
    default:
        break;
    }
    return true;
}

bool TvlPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (HandleKey(key->key(), key->modifiers())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TvlPreviewForm::reject() {
    // Escape reaches the window through its key handling
    if (!embedded_) done(QDialog::Accepted);
}

// Files.

void TvlPreviewForm::LoadPreparedFile(const QString& chosen) {
    // A path passed in skips the file dialog, and a cancelled dialog does nothing.
    if (!hasPages() || !shownReport_) return;
    QString path = chosen;
    if (path.isEmpty())
        path = QFileDialog::getOpenFileName(this, PlainText(text_id::kOpenReport), {},
                                            preparedFilter());
    if (path.isEmpty()) return;
    TvlReport& report = *shownReport_;
    // The shown pages are released and dropped before the report loads new ones. TakePages runs
    // even after a failure, so the view shows whatever the report now holds.
    releaseLivePages();
    shownPages_.reset();
    std::string error;
    try {
        report.LoadPreparedReport(path);
    } catch (const std::exception& e) {
        error = e.what();
    }
    TakePages(report);
    currentPage_ = 1;
    {
        // Painting is off while layout, page status and scroll position change together, and comes
        // back when noPainting ends, before the single update.
        const ScopedValue noPainting(paintEnabled_, false);
        Relayout();
        UpdatePageStatus();
        ScrollToCurrentPage();
    }
    showHit_ = false;
    // A search's page and hit belong to the old pages, so they are reset.
    search_.Page = search_.Hit = 0;
    PBox->update();
    // the pages read before the damage are shown
    if (!error.empty()) showError(error);
}

void TvlPreviewForm::SavePreparedFile(const QString& chosen) {
    if (!hasPages() || !shownReport_) return;
    QString path = chosen;
    if (path.isEmpty())
        path = QFileDialog::getSaveFileName(this, PlainText(text_id::kSaveReport), {},
                                            preparedFilter());
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    // Any typed suffix is replaced by .vlp: "/tmp/week.pdf" becomes "/tmp/week.vlp".
    path = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".vlp");
    TvlReport& report = *shownReport_;
    // The pages go back to the report for saving and are taken again with TakePages whatever the
    // result.
    ReturnPages();
    std::string error;
    try {
        report.SavePreparedReport(path);
    } catch (const std::exception& e) {
        error = e.what();
    }
    TakePages(report);
    Relayout();
    UpdatePageStatus();
    PBox->update();
    if (!error.empty()) showError(error);
}

void TvlPreviewForm::Export() {
    if (!hasPages()) return;
    TvlExportDialog dialog(PageCount(), currentPage_, documentName(), PBox);
    if (dialog.exec() != QDialog::Accepted) return;
    ExportChoice choice = dialog.choice();
    // The export carries the window's document name as its title, as ExportPdf's does.
    choice.options.title = documentName();
    writeExport(choice);
}

void TvlPreviewForm::ExportPdf(const QString& path) {
    const ExportFormat* pdf = FindExportFormat("pdf");
    if (!hasPages() || path.isEmpty() || !pdf) return;
    // A path without a suffix gets .pdf through CompletedTarget; the value-initialised options
    // keep their defaults apart from the title.
    ExportChoice choice{pdf->name, CompletedTarget(path, *pdf), {}};
    choice.options.title = documentName();
    writeExport(choice);
}

void TvlPreviewForm::writeExport(const ExportChoice& choice) {
    QStringList written;
    std::string error;
    {
        const WaitCursor busy;
        // the exporters draw every page: none stays loaded after them
        releaseLivePages();
        try {
            written =
                MakePageExporter(choice.format)->write(*shownPages_, choice.target, choice.options);
        } catch (const std::exception& e) {
            error = e.what();
        }
        releaseLivePages();
    }
    // The view is repainted whether or not the export succeeded.
    PBox->update();
    if (!error.empty()) {
        showError(error);
        return;
    }
    showWritten(*Label2, written);
}

QString TvlPreviewForm::documentName() const {
    if (!shownReport_) return {};
    if (!shownReport_->Title.empty()) return ToQt(shownReport_->Title);
    // Without a title, the report file's name without its last suffix names the document:
    // "/r/sales.vlr" gives "sales".
    return QFileInfo(ToQt(shownReport_->FileName)).completeBaseName();
}

// Search.

void TvlPreviewForm::Find() {
    if (!shownReport_ || !hasPages()) return;
    TvlPreviewSearchForm dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    StartSearch(dialog.SearchText(), dialog.CaseSensitive(), dialog.FromFirstPage());
}

void TvlPreviewForm::StartSearch(const QString& text, bool caseSensitive, bool fromFirstPage) {
    // A new search clears any pending wrap. Unless it starts on the first page, it continues from
    // the current page.
    wrapSearch_ = false;
    search_.Text = text;
    search_.CaseSensitive = caseSensitive;
    if (fromFirstPage) {
        search_.Page = 0;
        search_.Hit = 0;
    } else {
        search_.ContinueOn(currentPage_);
    }
    FindAgain();
}

// F3: the next hit; after the last one the hit stays shown and the user is
// told that the next F3 starts again on the first page.
void TvlPreviewForm::FindNextOrWrap() {
    if (wrapSearch_) {
        search_.Page = 0;
        search_.Hit = 0;
        wrapSearch_ = false;
    } else {
        search_.ContinueOn(currentPage_);
    }
    // The search state is saved so that, when no further hit is found, the last hit can be
    // restored and stay shown.
    const PreviewSearch before = search_;
    const bool hadHit = showHit_;
    // Returns when a hit was found, or when there was no earlier hit to keep shown; only a miss
    // after a shown hit offers the wrap.
    if (FindAgain() || !hadHit) return;
    search_ = before;
    showHit_ = true;
    PBox->update();
    wrapSearch_ = true;
    engine().uiService().messageBox(
        FromQt(tr("\"%1\" is not found further on. F3 searches again from the first page.")
                   .arg(search_.Text)),
        FromQt(tr("Find text")), kIconInformation);
}

bool TvlPreviewForm::FindAgain() {
    if (!hasPages() || !search_.Active()) return false;
    bool found = false;
    {
        // Painting is held off while showHit moves the view, so the update below draws the new
        // position once.
        const ScopedValue noPainting(paintEnabled_, false);
        try {
            found = search_.FindNext(*shownPages_);
        } catch (const std::exception& e) {
            showError(e.what());
        }
        if (found) showHit();
    }
    PBox->update();
    return found;
}

// Brings the hit into view: its page starts at the top of the view unless
// the hit would then lie below it.
void TvlPreviewForm::showHit() {
    currentPage_ = search_.Page + 1;
    UpdatePageStatus();
    const TvlRect& page = shownPages_->PageAt(search_.Page).ScreenRect;
    const QRect onScreen = HitOnScreen();
    showHit_ = true;
    const int viewHeight = PBox->height(), viewWidth = PBox->width();
    int top = page.Top - preview_layout::kGap;
    // When the hit's bottom is more than a view's height below the page top, the view moves down
    // just far enough. With top 1000, a view 600 high and a hit bottom at 1800, top becomes 1200
    // plus the gap.
    if (onScreen.bottom() - top > viewHeight)
        top = onScreen.bottom() - viewHeight + preview_layout::kGap;
    SetVerticalPosition(top);
    const int left = HScrollBar->value();
    // Horizontal scrolling happens only when the hit is cut off on either side. The hit's right
    // edge then comes to the view's right edge less the gap, never past position 0.
    if (onScreen.left() < left || onScreen.right() - left > viewWidth)
        SetHorizontalPosition(std::max(0, onScreen.right() - viewWidth + preview_layout::kGap));
    // the page of the hit is current even when the scroll range stopped short
    currentPage_ = search_.Page + 1;
    UpdatePageStatus();
}

// Page setup and prepared pages.

void TvlPreviewForm::PageSetup() {
    if (!hasPages() || !shownReport_) return;
    // A report that cannot be rebuilt gets an explanation instead of the dialog.
    if (!shownReport_->Rebuildable()) {
        // Pages read from a file keep the paper they were built on.
        engine().uiService().messageBox(
            FromQt(tr("These pages were opened from a file, so they cannot be built again "
                      "on another paper or with other margins. Open the report's template to "
                      "change its page setup.")),
            FromQt(tr("Page setup")), kIconInformation);
        return;
    }
    QPrinter printer(QPrinter::ScreenResolution);
    const TvlPrinter& system = engine().printer();
    // Only a real printer is named to the dialog's QPrinter; for a virtual one QPrinter keeps its
    // default printer.
    if (!system.IsVirtual()) printer.setPrinterName(ToQt(system.Device()));
    // The dialog starts from the setup the shown pages were built with.
    printer.setPageLayout(ToPageLayout(PageSetupPreset(engine().printer(), *shownPages_)));
    QPageSetupDialog dialog(&printer, PBox);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyPageSetupAndRebuild(FromPageLayout(printer.pageLayout()));
}

void TvlPreviewForm::ApplyPageSetupAndRebuild(const PageSetupChoice& choice) {
    if (!shownReport_) return;
    TvlReport& report = *shownReport_;
    // nothing changes under a build that runs: the refusal says why
    if (report.BuildRunning()) {
        showError(TvlReport::kBuildRunningText);
        return;
    }
    // the margins the dialog started with are no choice of the user's
    const PageSetupChoice preset =
        shownPages_ ? PageSetupPreset(engine().printer(), *shownPages_) : choice;
    // With no shown pages, ApplyPageSetup gets no preset to compare the choice against.
    ApplyPageSetup(report, choice, shownPages_ ? &preset : nullptr);
    releaseLivePages();
    shownPages_.reset();
    // The pages are built anew, a build failure is reported by the report, and whatever pages it
    // then has are taken.
    report.PrepareReport();
    report.ShowBuildFailure();
    TakePages(report);
    ResetView(true);
}

void TvlPreviewForm::EditPage() {
    const auto& edit = engine().preview().editPreparedPage;
    if (!edit || !hasPages() || !shownReport_ || !shownReport_->ModifyPrepared) return;
    TvlReport& report = *shownReport_;
    // The zero-based index is taken before ReturnPages hands the pages to the report for the
    // editor.
    const int page = currentPage_ - 1;
    ReturnPages();
    try {
        edit(report, page);
    } catch (const std::exception& e) {
        showError(e.what());
    }
    TakePages(report);
    ResetView(false);
}

void TvlPreviewForm::InsertBlankPage() {
    if (!hasPages() || !shownReport_ || shownReport_->Pages().Count() == 0) return;
    const TvlPage* first = nullptr;
    // The blank page copies the settings of the first page of type ptReport, or of the first page
    // when no page has that type.
    for (int i = 0; i < shownReport_->Pages().Count() && !first; ++i)
        if (shownReport_->Pages()[i].PageType == ptReport) first = &shownReport_->Pages()[i];
    if (!first) first = &shownReport_->Pages()[0];
    shownPages_->InsertPage(currentPage_ - 1, first->PreparedSettings());
    ResetView(false);
}

void TvlPreviewForm::RemovePage() {
    // The last remaining page is never removed, and only a Yes answer removes the current one.
    if (PageCount() <= 1) return;
    const int answer = engine().uiService().messageBox(
        LoadResString(text_id::kRemovePage), LoadResString(text_id::kConfirm), kYesNoQuestion);
    if (answer != kModalYes) return;
    releaseLivePages();
    shownPages_->DeletePage(currentPage_ - 1);
    ResetView(true);
}

bool TvlPreviewForm::CanPrint() const {
    return static_cast<bool>(engine().preview().print) &&
           engine().printer().VirtualPrinterIndex() > 0;
}

void TvlPreviewForm::Print() {
    if (!hasPages() || !shownReport_ || !CanPrint()) return;
    TvlReport& report = *shownReport_;
    const int page = currentPage_;
    // The pages are lent for printing and taken back with TakePages whether printing succeeded or
    // not.
    lendPages();
    try {
        engine().preview().print(report, page);
    } catch (const std::exception& e) {
        showError(e.what());
    }
    TakePages(report);
    ResetView(false);
}

void TvlPreviewForm::ShowHelp() {
    TvlHelpWindow::Show(this, QStringLiteral("The preview window"));
}

// Settings of the report and of the window.

void TvlPreviewForm::ApplyReportSettings() {
    if (!shownReport_) return;
    TvlReport& report = *shownReport_;
    // PreviewButtons is a bit set, and each button shows when its bit is set. Help and Exit also
    // hide while the toolbar sits in a pane, and Help hides without a help file.
    const std::uint8_t buttons = report.PreviewButtons;
    ZoomBtn->setVisible(buttons & pbZoom);
    LoadBtn->setVisible(buttons & pbLoad);
    SaveBtn->setVisible(buttons & pbSave);
    PrintBtn->setVisible(buttons & pbPrint);
    FindBtn->setVisible(buttons & pbFind);
    PageSetupBtn->setVisible(buttons & pbPageSetup);
    HelpBtn->setVisible((buttons & pbHelp) && !toolbarInPane_ && !HelpFile.isEmpty());
    ExitBtn->setVisible((buttons & pbExit) && !toolbarInPane_);
    Separator1->setVisible(buttons & pbZoom);
    // isHidden is used because isVisible is false for every button while the window is not yet
    // shown.
    Separator3->setVisible(!FindBtn->isHidden() || !HelpBtn->isHidden());
    PrintBtn->setEnabled(CanPrint());
    PageSetupBtn->setEnabled(engine().printer().VirtualPrinterIndex() > 0 && report.Rebuildable());
    const bool editing = report.ModifyPrepared;
    for (QAction* a : ProcMenu->actions())
        if (a->objectName() == QLatin1String("EditSeparator")) a->setVisible(editing);
    EditPageItem->setVisible(editing);
    AddPageItem->setVisible(editing);
    DeletePageItem->setVisible(editing);
    EditPageItem->setEnabled(designerPresent());
    // A report's own initial zoom becomes the preview's last zoom mode; pzDefault keeps the
    // previous one.
    if (report.InitialZoom != pzDefault) engine().preview().lastZoomMode = report.InitialZoom;
    applyGreyButtons(greyButtonsWanted(report));
}

bool TvlPreviewForm::greyButtonsWanted(const TvlReport& report) const {
    // With the designer present, its own GrayButtons setting decides, defaulting to false;
    // otherwise the report's GrayedButtons does.
    if (!designerPresent()) return report.GrayedButtons;
    const auto settings = OpenFormSettings(QStringLiteral("TvlDesignerForm"));
    return settings->value(QStringLiteral("GrayButtons"), false).toBool();
}

void TvlPreviewForm::applyGreyButtons(bool grey) {
    for (QToolButton* b :
         {ZoomBtn, LoadBtn, SaveBtn, PrintBtn, PageSetupBtn, FindBtn, HelpBtn, ExitBtn})
        SetButtonGrey(*b, grey);
}

void TvlPreviewForm::SetToolbarInPane(bool inPane) {
    toolbarInPane_ = inPane;
    ApplyReportSettings();
}

void TvlPreviewForm::ShowForReport(TvlReport& report) {
    // Pages are taken and the report's buttons set before the view is reset and the saved geometry
    // restored.
    TakePages(report);
    ApplyReportSettings();
    ResetView(true);
    restoreGeometrySettings();
    if (report.ModalPreview) {
        exec();
    } else {
        // A modeless preview deletes itself when closed; a modal one returns from exec to the
        // caller.
        setAttribute(Qt::WA_DeleteOnClose);
        show();
    }
}

void TvlPreviewForm::restoreGeometrySettings() {
    const auto settings = OpenFormSettings(objectName());
    const QByteArray geometry = settings->value(QStringLiteral("Geometry")).toByteArray();
    // No stored geometry, or one that Qt cannot restore, opens the window maximized.
    if (geometry.isEmpty() || !restoreGeometry(geometry)) setWindowState(Qt::WindowMaximized);
}

void TvlPreviewForm::saveGeometrySettings() {
    // An embedded preview's geometry belongs to its host and is not stored.
    if (embedded_) return;
    const auto settings = OpenFormSettings(objectName());
    settings->setValue(QStringLiteral("Geometry"), saveGeometry());
}

void TvlPreviewForm::done(int) {
    saveGeometrySettings();
    // The geometry is stored first, then every result is turned into Accepted.
    QDialog::done(QDialog::Accepted);
}

void TvlPreviewForm::showEvent(QShowEvent* event) {
    setCaptions();
    QDialog::showEvent(event);
    // Focus goes to the page box after showing, so the keys work on the pages at once.
    PBox->setFocus();
}

} // namespace vl
