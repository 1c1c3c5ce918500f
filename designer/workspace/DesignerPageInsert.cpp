/*
 * Creates new objects on a designer page and handles fields dragged in from the fields window.
 * finishInsert makes an object for the current tool, asking the host for a band type when the tool
 * is a band. For a subreport it also appends a page. It then passes the object to addInserted,
 * which sizes, places, adds, selects and repaints it; after that the host is told, an undo
 * snapshot is taken and the report is marked modified. finishLine builds a horizontal or vertical
 * line from the line rubber. Drag events move a memo-sized outline through dragFieldTo, and a drop
 * switches to the text tool and inserts a text object holding "[field]". doubleClick and leave
 * also reset or act on the same State flags.
 */
#include "designer/dictionary/DataFieldMime.h"
#include "designer/workspace/DesignerHost.h"
#include "designer/workspace/DesignerPageState.h"
#include "designer/workspace/DesignerSession.h"
#include "designer/workspace/DesignerSettings.h"
#include "designer/workspace/ObjectInsertion.h"
#include "engine/build/TvlEngine.h"
#include "engine/build/TvlPage.h"
#include "engine/build/TvlReport.h"
#include "engine/model/TvlBandView.h"
#include "engine/model/TvlControl.h"
#include "engine/model/TvlMemoView.h"
#include "engine/model/TvlSubReportView.h"
#include "engine/model/ViewState.h"
#include "engine/script/Errors.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <cstdlib>

namespace vl {

namespace {

// Callers read a null result as "insert nothing". A bandType of 0 is passed for every tool except
// dtBand.
std::unique_ptr<TvlView> CreateSafely(TvlModelContext& engine, int tool, int bandType = 0) {
    try {
        return CreateForTool(engine, tool, bandType);
    } catch (const VlError&) {
        return nullptr; // an add-in class that went away
    }
}

} // namespace

// Only a size positive in both directions is kept. Otherwise memo views take the default memo size
// and every other view takes 36×36, for example a 0×20 object becomes 36×36.
QSize TvlDesignerPage::State::insertSize(const TvlView& view) {
    // an object that comes with a size of its own (dialog controls, the
    // barcode) keeps it
    if (view.Width > 0 && view.Height > 0) return {view.Width, view.Height};
    if (dynamic_cast<const TvlMemoView*>(&view)) return w.defaultMemoSize();
    return {36, 36};
}

// Sizes the outline shown under the pointer while an insert tool is active; built-in tools always
// get the memo default.
QSize TvlDesignerPage::State::toolOutlineSize() {
    const int tool = sel().tool;
    if (tool >= dtAddInBase) {
        // the class itself, without taking a number of the object sequence
        const TvlAddInEntry* entry =
            host.report().Engine().views().addIns.at(static_cast<std::size_t>(tool - dtAddInBase));
        // The probe object exists only to read its size and is destroyed on return.
        const std::unique_ptr<TvlView> probe = entry && entry->create ? entry->create() : nullptr;
        if (probe && probe->Width > 0 && probe->Height > 0) return {probe->Width, probe->Height};
    }
    return w.defaultMemoSize();
}

void TvlDesignerPage::State::finishInsert(bool dropped, const std::string& memoText) {
    insertMode = false;
    hideInsertOutline();
    // a click leaves the rubber at a point and takes the outline's place
    const bool clicked = rubber.isPoint();
    // On a click the outline saved in previousRubber at press time is used; on a drag the rubber
    // that was drawn is used.
    const SurfaceBox r = (clicked ? previousRubber : rubber).normalized();
    const int tool = sel().tool;
    std::unique_ptr<TvlView> view;
    if (tool == dtBand) {
        const int type = host.chooseBandType();
        // A negative band type ends the insert before any object is created.
        if (type < 0) return;
        view = CreateSafely(host.report().Engine().model(), dtBand, type);
    } else {
        view = CreateSafely(host.report().Engine().model(), tool);
    }
    if (!view) return;
    // Recorded now because the view is moved into addInserted below, and pagesChanged needs the
    // answer afterwards.
    const bool subReport = dynamic_cast<TvlSubReportView*>(view.get()) != nullptr;
    if (auto* sub = dynamic_cast<TvlSubReportView*>(view.get())) {
        TvlPages& pages = host.report().Pages();
        // The subreport points at the page about to be appended: with 3 pages, SubPage becomes 3
        // and the count becomes 4.
        sub->SubPage = pages.Count();
        pages.Add();
    }
    view->MakeUniqueName();
    if (!memoText.empty()) view->Memo = {memoText};
    // Add-in objects skip the new-object settings. A click or drop lets a non-band object be
    // placed within a band.
    TvlView* added = addInserted(std::move(view), r, tool >= dtAddInBase, clicked || dropped);
    host.selectionChanged();
    host.takeSnapshot(skInsert);
    host.setModified(true);
    if (subReport) host.pagesChanged();
    // The edit dialog opens only for objects inserted by mouse that are not dialog controls.
    if (settings().editAfterInsert && !dropped && !dynamic_cast<TvlControl*>(added))
        host.editObject(false);
    // With keepTool the tool stays active and the outline is redrawn at the pointer; otherwise the
    // select tool and arrow cursor return.
    if (sel().keepTool) {
        hoverAt(pointer);
        return;
    }
    sel().tool = dtSelect;
    host.selectTool(dtSelect);
    setCursor(SurfaceCursor::Arrow);
}

// Places a new object on the page as the only selected one.
TvlView* TvlDesignerPage::State::addInserted(std::unique_ptr<TvlView> view, SurfaceBox r,
                                             bool addIn, bool toTheBand) {
    const auto* band = dynamic_cast<const TvlBandView*>(view.get());
    int width = r.width(), height = r.height(), top = r.t;
    // A click gives a zero-sized box, so the object's own size or a default is used instead.
    if (width == 0 || height == 0) {
        const QSize size = insertSize(*view);
        width = size.width();
        height = size.height();
    }
    // Bands and dialog pages keep the top as drawn; other objects placed by click or drop get
    // their top from TopWithinBand.
    if (toTheBand && !band && !isDialogPage()) top = TopWithinBand(*page(), top, height);
    unselectAll();
    view->SetBounds(r.l, top, width, height);
    // A cross band wider than the page widget minus 10 is cut back to a width of 40.
    if (band && IsCrossBandType(band->bandType()) && view->Width > w.width() - 10) view->Width = 40;
    if (!addIn) ApplyNewObjectSettings(*view, host.session().newObject);
    TvlView& added = page()->AddObject(std::move(view));
    host.session().selected.select(added);
    // Adding a band changes band order, so bands are re-sorted and the whole widget is redrawn;
    // other objects repaint only their clip region.
    if (band) {
        objects().sortBands();
        w.update();
    } else {
        repaint(added.CreateClipRegion(true).boundingRect());
    }
    syncSelection();
    computeBox();
    return &added;
}

void TvlDesignerPage::State::finishLine() {
    const SurfaceBox r = rubber;
    // The old rubber line is erased with an 8-pixel margin before anything else, even when no line
    // is made.
    repaint(r.normalized().toRect().adjusted(-8, -8, 9, 9));
    if (r.isPoint()) return;
    auto line = CreateSafely(host.report().Engine().model(), dtLine);
    if (!line) return;
    line->MakeUniqueName();
    int width = r.width(), height = r.height(), left = r.l, top = r.t;
    // A drag at 45 degrees or steeper makes a vertical line. Example: from (100,50) to (40,60),
    // width −60 and height 10 give a horizontal line with left 40, width 60 and height 0.
    const bool vertical = std::abs(height) >= std::abs(width);
    if (width < 0) {
        width = -width;
        if (!vertical) left = r.r;
    }
    if (height < 0) {
        height = -height;
        if (vertical) top = r.b;
    }
    // the line as the rubber line showed it
    if (vertical)
        width = 0;
    else
        height = 0;
    // The line is drawn as one frame side of a zero-thickness box, so a vertical line uses the
    // left edge and a horizontal line uses the top.
    line->FrameTyp = vertical ? vlftLeft : vlftTop;
    const TvlNewObjectSettings& settings = host.session().newObject;
    line->FrameWidth = settings.lineWidth;
    line->FrameColor = static_cast<TvlColor>(settings.frameColor);
    unselectAll();
    line->SetBounds(left, top, width, height);
    TvlView& added = page()->AddObject(std::move(line));
    host.session().selected.select(added);
    repaint(added.CreateClipRegion(true).boundingRect());
    syncSelection();
    computeBox();
    host.selectionChanged();
    host.takeSnapshot(skInsert);
    host.setModified(true);
}

// --- double click and leaving

void TvlDesignerPage::State::doubleClick(QMouseEvent& e) {
    if (!page() || e.button() != Qt::LeftButton) return;
    buttonDown = false;
    rubberActive = lineRubber = false;
    // The release that follows the double click is swallowed by release().
    ignoreRelease = true;
    const int count = sel().count;
    // One selected object is edited, and Ctrl is passed on. With none selected, a dialog page
    // opens its script and any other page opens page options. With several selected nothing opens.
    if (count == 1)
        host.editObject(e.modifiers() & Qt::ControlModifier);
    else if (count == 0 && isDialogPage())
        host.editPageScript();
    else if (count == 0)
        host.pageOptions();
    w.update();
}

void TvlDesignerPage::State::leave() {
    if (!page()) return;
    // Only an outline that follows the pointer is hidden; a pressed insert rubber stays.
    if ((insertMode && !buttonDown) || draggingField) {
        hideInsertOutline();
        // Moves the rubber 10000 left and up while keeping its size, so no outline position is
        // left where the pointer exited.
        rubber = {rubber.l - 10000, rubber.t - 10000, rubber.r - 10000, rubber.b - 10000};
        syncRubber();
    }
}

// --- data fields dropped from the fields window

void TvlDesignerPage::State::dragFieldTo(QPoint p) {
    // The area of the old outline, with a 1-pixel margin, is repainted after the box moves.
    const QRect before = rubber.normalized().toRect().adjusted(-1, -1, 2, 2);
    const QPoint snapped = settings().gridAlign ? SnapFloor(p, settings().gridSize) : p;
    const QSize size = w.defaultMemoSize();
    // The pointer sits 4 units inside the top-left corner: without grid, a pointer at (100,60)
    // puts the box at (96,56).
    rubber = SurfaceBox::at(snapped - QPoint(4, 4), size.width(), size.height());
    outlineShown = true;
    syncRubber();
    repaint(before);
    repaint(rubber.toRect().adjusted(-1, -1, 2, 2));
}

void TvlDesignerPage::dragEnterEvent(QDragEnterEvent* event) {
    TvlPage* page = state_->page();
    // Only report pages accept a field, and only when the mime data holds one.
    if (!page || page->PageType != ptReport || !event->mimeData() ||
        !DataFieldFromMimeData(*event->mimeData())) {
        event->ignore();
        return;
    }
    state_->draggingField = true;
    state_->dragFieldTo(event->position().toPoint());
    event->acceptProposedAction();
}

void TvlDesignerPage::dragMoveEvent(QDragMoveEvent* event) {
    if (!state_->draggingField || !state_->page()) {
        event->ignore();
        return;
    }
    state_->dragFieldTo(event->position().toPoint());
    event->acceptProposedAction();
}

void TvlDesignerPage::dragLeaveEvent(QDragLeaveEvent*) {
    // leave runs while draggingField is still true, so the outline is hidden before the flag is
    // cleared.
    state_->leave();
    state_->draggingField = false;
}

void TvlDesignerPage::dropEvent(QDropEvent* event) {
    State& s = *state_;
    const auto field = event->mimeData() ? DataFieldFromMimeData(*event->mimeData()) : std::nullopt;
    if (!s.draggingField || !field || !s.page()) {
        event->ignore();
        return;
    }
    s.draggingField = false;
    // The box is placed at the drop point and has size, so finishInsert treats it as a drag and
    // uses this rubber.
    s.dragFieldTo(event->position().toPoint());
    // The drop inserts a text object whatever tool was active, and the text tool then stays
    // selected unless keepTool is off.
    s.sel().tool = dtText;
    host_.selectTool(dtText);
    s.setCursor(SurfaceCursor::Cross);
    s.previousRubber = s.rubber;
    // With dropped set, the object is fitted into a band and no edit dialog follows.
    s.finishInsert(true, "[" + *field + "]");
    event->acceptProposedAction();
}

} // namespace vl
