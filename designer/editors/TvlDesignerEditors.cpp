/*
 * Routes the designer window's editing requests to the dialogs. The memo editor lives as long as
 * this object, while every other dialog is built on the stack for one call, with the host and the
 * window as parent. Most edits pass their modal result through afterEdit, which calls
 * host_.afterChange only on OK. editBand and editProperty choose the dialog from a band's type or
 * a property name.
 */
#include "designer/editors/TvlDesignerEditors.h"

#include "designer/editors/EditorHost.h"
#include "designer/editors/EditorSupport.h"
#include "designer/editors/TextInsertions.h"
#include "designer/editors/TvlAttrEditorForm.h"
#include "designer/editors/TvlBandEditorForm.h"
#include "designer/editors/TvlBandTypesForm.h"
#include "designer/editors/TvlBarcodeEditorForm.h"
#include "designer/editors/TvlGroupEditorForm.h"
#include "designer/editors/TvlMemoEditorForm.h"
#include "designer/editors/TvlVBandEditorForm.h"
#include "engine/model/TvlBandView.h"
#include "engine/script/BandType.h"
#include "engine/script/TextUtils.h"

namespace vl {

TvlDesignerEditors::TvlDesignerEditors(TvlEditorHost& host, QWidget* window, bool syntaxHighlight)
    : host_(host), window_(window), syntaxHighlight_(syntaxHighlight),
      memoEditor_(TvlMemoEditorForm::Create(syntaxHighlight, host, window)) {}

TvlDesignerEditors::~TvlDesignerEditors() = default;

// The same setting keeps the existing editor and its state; a change destroys the old editor when
// the unique_ptr is reassigned.
void TvlDesignerEditors::setSyntaxHighlight(bool on) {
    if (on == syntaxHighlight_) return;
    syntaxHighlight_ = on;
    memoEditor_ = TvlMemoEditorForm::Create(on, host_, window_);
}

// Returns result unchanged, so callers still see the dialog's modal result.
int TvlDesignerEditors::afterEdit(int result) {
    if (result == kModalOk) host_.afterChange();
    return result;
}

int TvlDesignerEditors::editMemo(TvlView& view) {
    return afterEdit(memoEditor_->ShowEditor(view));
}

// The tag dialog's result is returned directly, without going through afterEdit.
int TvlDesignerEditors::editTag(TvlView& view) {
    return TvlAttrEditorForm(host_, window_).ShowEditor(view);
}

int TvlDesignerEditors::editBarcode(TvlView& view) {
    return afterEdit(TvlBarcodeEditorForm(host_, window_).ShowEditor(view));
}

int TvlDesignerEditors::editDataSource(TvlView& view) {
    return afterEdit(TvlBandEditorForm(host_, window_).ShowEditor(view));
}

int TvlDesignerEditors::editCrossDataSource(TvlView& view) {
    return afterEdit(TvlVBandEditorForm(host_, window_).ShowEditor(view));
}

int TvlDesignerEditors::chooseBandType(bool forSubReportPage) {
    TvlBandTypesForm dialog(window_);
    dialog.ForSubReportPage = forSubReportPage;
    // ChosenType is read only on OK; any other result gives -1.
    return dialog.ShowForPage(host_.currentPage()) == kModalOk ? dialog.ChosenType : -1;
}

int TvlDesignerEditors::editBand(TvlView& view) {
    const auto* band = dynamic_cast<const TvlBandView*>(&view);
    // Non-band views and band types not listed below return cancel without opening a dialog.
    if (!band) return kModalCancel;
    switch (band->bandType()) {
    case btMasterData:
    case btDetailData:
    case btSubDetailData:
        return editDataSource(view);
    case btGroupHeader:
        return afterEdit(TvlGroupEditorForm(host_, window_).ShowEditor(view));
    case btCrossData:
        return editCrossDataSource(view);
    default:
        return kModalCancel;
    }
}

std::string TvlDesignerEditors::insertExpression() {
    return InsertExpression(host_, window_);
}

std::string TvlDesignerEditors::insertDataField() {
    return InsertDataField(host_, window_);
}

namespace {

// False for views that are not bands, so those go to the plain data source editor.
bool isCrossDataBand(const TvlView& view) {
    const auto* band = dynamic_cast<const TvlBandView*>(&view);
    return band && band->bandType() == btCrossData;
}

} // namespace

// Names are compared with SameText and the editors' results are ignored: true means a property was
// recognized, whether or not the user pressed OK.
bool TvlDesignerEditors::editProperty(TvlView& view, std::string_view property) {
    if (SameText(property, "Memo"))
        editMemo(view);
    else if (SameText(property, "Tag"))
        editTag(view);
    else if (SameText(property, "DataSource"))
        // a cross data band's source is its list of pairs, not one name
        isCrossDataBand(view) ? editCrossDataSource(view) : editDataSource(view);
    else if (SameText(property, "CrossDataSource"))
        editCrossDataSource(view);
    else
        return false;
    return true;
}

} // namespace vl
