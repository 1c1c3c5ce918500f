/*
 * Drives the report designer window the way a user would and checks what it changes. Each test
 * builds a template with the DesignerTestReport helpers (addPage, memo, band, subReport, names).
 * It then opens a TvlDesignerForm on that template, sends synthetic clicks and keys to its surface
 * or triggers its actions, and checks the template, the session's clipboard, selection and undo
 * lists, the enabled state of actions and the stored settings. Save questions reach a global UI
 * service, which answer() replaces with an AnsweringUi that returns one fixed button and records
 * each question. Modal dialogs are answered by vl::test::ModalDialogs callbacks registered before
 * the call that opens them.
 */
#include "designer/commands/TvlPgoptForm.h"
#include "designer/dictionary/TvlDictForm.h"
#include "designer/dictionary/TvlInsFieldsForm.h"
#include "designer/editing/TvlEditorServices.h"
#include "designer/editors/TvlBarcodeEditorForm.h"
#include "designer/editors/TvlMemoEditorForm.h"
#include "designer/editors/TvlSyntaxMemo.h"
#include "designer/editors/TvlVBandEditorForm.h"
#include "designer/inspector/TvlInspForm.h"
#include "designer/inspector/TvlInspRowList.h"
#include "designer/window/DesignerActions.h"
#include "designer/window/DesignerParts.h"
#include "designer/window/DesignerStatus.h"
#include "designer/window/DesignerTabBar.h"
#include "designer/window/DialogPageWindow.h"
#include "designer/window/TvlDesigner.h"
#include "designer/window/TvlDesignerForm.h"
#include "designer/workspace/TvlDesignerPage.h"
#include "engine/model/ViewState.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/preview/GreyButtons.h"
#include "engine/output/preview/TvlHelpWindow.h"
#include "engine/output/preview/TvlPreviewForm.h"
#include "engine/script/BandType.h"
#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"
#include "engine/script/FormSettings.h"
#include "engine/script/Stream.h"
#include "engine/script/UiService.h"
#include "tests/designer/window/DesignerTestReport.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/ThreadEngine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace vltest {
namespace {

// Button codes given to AnsweringUi as the value every messageBox call returns, so a test picks
// the outcome of Yes, No or Cancel.
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kCancel = 2;

// Answers the save question with one button and remembers the questions.
class AnsweringUi : public HeadlessUiService {
public:
    explicit AnsweringUi(int answer) : answer_(answer) {}
    // Records the question text before answering. Title and flags are ignored, so tests check only
    // how many questions came and their wording.
    int messageBox(const std::string& text, const std::string&, int) override {
        questions.push_back(text);
        return answer_;
    }
    // Public so a test can read it through the reference that answer() returns, even after the
    // window has closed.
    std::vector<std::string> questions;

private:
    int answer_;
};

// Whether anything listens to a signal of an object: QObject answers that
// to its subclasses only, so the question goes through a member pointer.
struct SignalProbe : QObject {
    static bool connected(const QObject& object, const QMetaMethod& signal) {
        // &SignalProbe::isSignalConnected has the type of a QObject member, so it can be applied
        // to any QObject, not only to SignalProbe objects.
        return (object.*(&SignalProbe::isSignalConnected))(signal);
    }
};

class DesignerWindowTest : public DesignerTestReport {
protected:
    // The form goes first because destroying it writes its settings, as
    // StoredSettingsAreReadWithTheirLimits shows; removing the stored settings afterwards keeps
    // them from reaching the next test. The headless service replaces any AnsweringUi and its
    // fixed answer.
    ~DesignerWindowTest() override {
        form.reset();
        Globals().setUiService(std::make_unique<HeadlessUiService>());
        OpenFormSettings(QStringLiteral("TvlDesignerForm"))->remove(QString());
    }
    // Each call destroys the previous form. The 1000x700 size is what KeyboardTable relies on for
    // a page taller than the workspace. Waiting for exposure lets clicks and keys reach a shown
    // surface.
    TvlDesignerForm& open(bool pageEdit = false) {
        form = std::make_unique<TvlDesignerForm>(report, pageEdit);
        form->resize(1000, 700);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }
    AnsweringUi& answer(int button) {
        // setUiService takes ownership, so the returned reference is valid only until the next
        // answer() call or the fixture's destructor replaces the service; tests that answer twice
        // take the pointer again.
        auto ui = std::make_unique<AnsweringUi>(button);
        AnsweringUi& kept = *ui;
        Globals().setUiService(std::move(ui));
        return kept;
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to the surface widget rather than the form, so they pass through the surface's
        // own key handling.
        QTest::keyClick(&form->surface(), static_cast<Qt::Key>(k), modifiers);
    }
    // Clicks an object on the surface (its middle), selecting it alone.
    void click(const TvlView& view) {
        // View coordinates are used directly as surface pixels; for example, a view at Left 40,
        // Top 40, Width 100, Height 20 is clicked at (90, 50).
        QTest::mouseClick(&form->surface(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(view.Left + view.Width / 2, view.Top + view.Height / 2));
    }
    QStringList tabTitles() {
        QStringList titles;
        for (int i = 0; i < form->tabs().count(); ++i)
            titles << form->tabs().tabText(i);
        return titles;
    }

    std::unique_ptr<TvlDesignerForm> form;
};

TEST_F(DesignerWindowTest, TabsShowPageNumbersOrTheNameOfTheSubReportShowingThePage) {
    // subReport(first, "SubReport1", 2) puts a sub-report on the first page that shows the page at
    // index 2. Once that page exists, its tab takes the sub-report's name instead of "Page3".
    TvlPage& first = addPage();
    addPage();
    open();
    EXPECT_EQ(tabTitles(), (QStringList{"Page1", "Page2"}));
    addPage();
    subReport(first, "SubReport1", 2);
    // The tabs are rebuilt only by this call; the page added after open() gets no tab until then.
    form->pagesChanged();
    EXPECT_EQ(tabTitles(), (QStringList{"Page1", "Page2", "SubReport1"}));
}

TEST_F(DesignerWindowTest, DraggingTheThirdTabOntoTheFirstMovesThePageAndItsSubReport) {
    TvlPage& first = addPage();
    addPage();
    TvlPage& third = addPage();
    auto& shows = subReport(first, "SubReport1", 2);
    auto& text = memo(third, "Text", 40, 40);
    open();
    TvlDesignerTabBar& tabs = form->tabs();
    tabs.setCurrentIndex(2);
    // A Ctrl+Right nudge makes one undo step before the move, so the end of the test can check
    // that the move cleared it.
    click(text);
    key(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_TRUE(form->actions().undoButton->isEnabled());
    const QPoint from = tabs.tabRect(2).center();
    const QPoint to = tabs.tabRect(0).center();
    QTest::mousePress(&tabs, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(form->currentPage(), &third);
    // The first short move starts the tab drag before the jump onto the first tab.
    QTest::mouseMove(&tabs, from - QPoint(20, 0));
    QTest::mouseMove(&tabs, to);
    QTest::mouseRelease(&tabs, Qt::LeftButton, Qt::NoModifier, to);

    EXPECT_EQ(&report.Pages()[0], &third);
    EXPECT_EQ(&report.Pages()[1], &first);
    // The sub-report followed its page from index 2 to index 0.
    EXPECT_EQ(shows.SubPage, 0);
    EXPECT_EQ(form->currentPage(), &third) << "the moved page stays on the surface";
    EXPECT_EQ(form->currentPageIndex(), 0);
    EXPECT_EQ(tabs.currentIndex(), 0);
    // The moved page is shown through the sub-report at index 0, and the other two are numbered by
    // their new places, so the first page is now titled "Page2".
    EXPECT_EQ(tabTitles(), (QStringList{"SubReport1", "Page2", "Page3"}));
    EXPECT_TRUE(form->modified());
    EXPECT_FALSE(form->actions().undoButton->isEnabled()) << "undo cannot reach across a page move";
}

TEST_F(DesignerWindowTest, ShiftDeleteCutsIntoTheClipboardDeleteLeavesItAlone) {
    TvlPage& page = addPage();
    auto& first = memo(page, "First", 40, 40);
    auto& second = memo(page, "Second", 40, 100);
    auto& kept = memo(page, "Kept", 40, 160);
    kept.Restrictions = rsNoDelete;
    open();
    click(first);
    // Plain Delete removes the object without copying it, so the clipboard stays empty.
    key(Qt::Key_Delete);
    EXPECT_EQ(names(page), (std::vector<std::string>{"Second", "Kept"}));
    EXPECT_TRUE(form->session().clipboard.empty());
    EXPECT_TRUE(form->modified());

    click(second);
    // Shift+Delete cuts: the object leaves the page and is the one entry on the clipboard.
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(names(page), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(form->session().clipboard.size(), 1u);

    click(kept);
    // "Kept" carries rsNoDelete, so neither the page nor the clipboard changes.
    key(Qt::Key_Delete);
    EXPECT_EQ(names(page), (std::vector<std::string>{"Kept"})) << "marked not to be deleted";
    EXPECT_EQ(form->session().clipboard.size(), 1u);

    // the cut object comes back under a name of its own
    key(Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(page.Objects.size(), 2u);
    EXPECT_EQ(page.Objects[1]->Name, "Second");
    // The first paste keeps the name "Second" because no object of that name remained. The second
    // paste has to take another name because "Second" is now in use.
    key(Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(page.Objects.size(), 3u);
    EXPECT_NE(page.Objects[2]->Name, "Second");
}

TEST_F(DesignerWindowTest, CommandsFollowTheSelectionState) {
    TvlPage& page = addPage();
    auto& text = memo(page, "Text", 40, 200);
    auto& data = band(page, "Data", btMasterData, 40);
    open();
    TvlDesignerActions& a = form->actions();
    // what the formatting part puts on its bars is enabled by the same rules
    QAction* bold = form->textBar().addAction(QStringLiteral("Bold"));
    QAction* frame = form->rectangleBar().addAction(QStringLiteral("Frame"));
    // Order of the flags: cut, copy, paste, delete, edit, bring to front, bold, frame.
    const auto state = [&] {
        return std::vector<bool>{a.cutButton->isEnabled(),   a.copyEntry->isEnabled(),
                                 a.pasteButton->isEnabled(), a.deleteEntry->isEnabled(),
                                 a.editEntry->isEnabled(),   a.frontButton->isEnabled(),
                                 bold->isEnabled(),          frame->isEnabled()};
    };
    form->updateCommandState();
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false, false, false, false, false, false}));
    click(text);
    // With one text object selected, everything but paste is enabled; paste waits for something on
    // the clipboard.
    EXPECT_EQ(state(), (std::vector<bool>{true, true, false, true, true, true, true, true}));
    click(data);
    // A band takes neither the text nor the frame formatting, so bold and frame are greyed.
    EXPECT_EQ(state(), (std::vector<bool>{true, true, false, true, true, true, false, false}));
    form->selectAll();
    // Several objects are selected, so the edit entry is greyed, while formatting is enabled again
    // because the selection includes a text object.
    EXPECT_EQ(state(), (std::vector<bool>{true, true, false, true, false, true, true, true}));
    form->copySelection();
    EXPECT_TRUE(a.pasteButton->isEnabled());
    EXPECT_TRUE(a.pasteContext->isEnabled());
    // "Fit to grid" follows the selection; undo waits for a change
    EXPECT_TRUE(a.fitGridButton->isEnabled());
    EXPECT_FALSE(a.undoEntry->isEnabled());
    // With several objects selected, the status line shows no selection text.
    EXPECT_EQ(form->status().selectionText(), QString());
    key(Qt::Key_Escape);
    click(text);
    // The status shows the object's name followed by its contents, "text" being what memo() gives
    // a new object (see the undo check near the end of this file).
    EXPECT_EQ(form->status().selectionText(), QStringLiteral("Text: text"));
}

TEST_F(DesignerWindowTest, EveryEnabledEntryRunsACommand) {
    addPage();
    memo(report.Pages()[0], "Text", 40, 40);
    open();
    // Selecting and copying first enables the selection and paste entries, so the loop also checks
    // them.
    form->selectAll();
    form->copySelection();
    int checked = 0;
    for (QAction* action : form->findChildren<QAction*>()) {
        // Disabled entries, separators, submenu holders and untitled actions are skipped. An entry
        // counts as working if triggered or toggled has a receiver, or if an action group handles
        // it.
        if (!action->isEnabled() || action->isSeparator() || action->menu()) continue;
        if (action->text().isEmpty()) continue;
        const bool runs =
            SignalProbe::connected(*action, QMetaMethod::fromSignal(&QAction::triggered)) ||
            SignalProbe::connected(*action, QMetaMethod::fromSignal(&QAction::toggled)) ||
            action->actionGroup() != nullptr;
        EXPECT_TRUE(runs) << action->text().toStdString();
        ++checked;
    }
    // Guards against the loop passing because it found almost no actions.
    EXPECT_GT(checked, 20);
}

TEST_F(DesignerWindowTest, KeyboardTable) {
    TvlPage& page = addPage();
    auto& text = memo(page, "Text", 40, 40);
    open();
    const bool grid = form->settings().gridShow;
    // Ctrl+G toggles the grid, and the grid button's checked state follows the setting.
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_NE(form->settings().gridShow, grid);
    EXPECT_EQ(form->actions().gridButton->isChecked(), form->settings().gridShow);

    QScrollBar* vertical = form->workspace().verticalScrollBar();
    ASSERT_GE(vertical->maximum(), 200) << "the page is higher than the workspace";
    vertical->setValue(0);
    // PageDown scrolls 200 pixels from 0 to 200, and PageUp scrolls back to 0.
    key(Qt::Key_PageDown);
    EXPECT_EQ(vertical->value(), 200);
    key(Qt::Key_PageUp);
    EXPECT_EQ(vertical->value(), 0);

    click(text);
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(form->session().clipboard.size(), 1u);
    // Choosing an insert tool and pressing Escape returns to the select tool (action 0) and drops
    // the selection.
    form->actions().toolActions[1]->trigger();
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->session().selected.contains(text));
    EXPECT_TRUE(form->actions().toolActions[0]->isChecked());
    EXPECT_EQ(form->selection().tool, dtSelect);

    // formatting keys format the selection, and do nothing without one
    text.FrameTyp = vlftLeft | vlftRight | vlftTop | vlftBottom;
    // Nothing is selected at this point, so Ctrl+3 leaves the frame width at 1.
    key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(text.FrameWidth, 1);
    click(text);
    key(Qt::Key_3, Qt::ControlModifier);
    key(Qt::Key_B, Qt::ControlModifier);
    // The object is looked up again by name, so the check holds even if formatting replaced the
    // object on the page.
    const auto& formatted =
        static_cast<const TvlMemoView&>(*form->currentPage()->FindObject("Text"));
    EXPECT_FLOAT_EQ(formatted.FrameWidth, 3);
    EXPECT_EQ(formatted.Font.style & 2, 2) << "bold";
    // Ctrl+D clears all four frame sides to vlftNone.
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(static_cast<const TvlMemoView&>(*form->currentPage()->FindObject("Text")).FrameTyp,
              vlftNone);
}

// The engine's own add-in, the barcode, has a button with its picture in
// the objects bar, and the button inserts one.
TEST_F(DesignerWindowTest, TheBarcodeButtonInsertsABarcode) {
    TvlPage& page = addPage();
    TvlDesignerForm& f = open();
    QAction* barcode = nullptr;
    // The barcode tool is found by the object name of its action, not by its position among the
    // tools.
    for (QAction* tool : f.actions().toolActions)
        if (tool->objectName() == QStringLiteral("TvlBarcodeView")) barcode = tool;
    ASSERT_NE(barcode, nullptr);
    EXPECT_TRUE(barcode->isVisible());
    EXPECT_EQ(barcode->toolTip(), QStringLiteral("Barcode"));
    EXPECT_FALSE(barcode->icon().isNull());
    barcode->trigger();
    // as a text object, a new barcode opens its editor
    vl::test::ModalDialogs dialogs;
    // The editor is rejected, yet the object stays on the page, as the count below checks.
    dialogs.expect<TvlBarcodeEditorForm>([](TvlBarcodeEditorForm& editor) { editor.reject(); });
    QTest::mouseClick(&f.surface(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 320));
    // An empty result means every expected dialog appeared and was answered.
    EXPECT_EQ(dialogs.unanswered(), "");
    ASSERT_EQ(page.Objects.size(), 1u);
    const auto* inserted = dynamic_cast<const TvlBarcodeView*>(page.Objects[0].get());
    ASSERT_NE(inserted, nullptr);
    // The new object takes the barcode's own 200x64 size rather than a size from the click.
    EXPECT_EQ(QSize(inserted->Width, inserted->Height), QSize(200, 64)) << "its own size";
}

// Double-clicking a barcode opens its editor: the options that apply to the
// chosen kind are enabled, the picture follows the settings, and OK
// changes the object as one step to undo.
TEST_F(DesignerWindowTest, TheBarcodeEditorShowsTheSymbolAndChangesTheObjectOnOk) {
    TvlPage& page = addPage();
    auto made = std::make_unique<TvlBarcodeView>();
    made->Name = "Barcode1";
    made->SetBounds(100, 100, 200, 64);
    // The data is an expression that the editor cannot evaluate, so the editor has to draw a
    // sample symbol for it.
    made->Memo = {"[Invoice.\"Number\"]"};
    TvlBarcodeView& code = static_cast<TvlBarcodeView&>(page.AddObject(std::move(made)));
    TvlDesignerForm& f = open();
    click(code);
    vl::test::ModalDialogs dialogs;
    QImage code128, qr;
    dialogs.expect<TvlBarcodeEditorForm>([&](TvlBarcodeEditorForm& editor) {
        auto* symbology = editor.findChild<QComboBox*>(QStringLiteral("Symbology"));
        auto* level = editor.findChild<QComboBox*>(QStringLiteral("ErrorCorrection"));
        auto* check = editor.findChild<QCheckBox*>(QStringLiteral("CheckDigit"));
        EXPECT_EQ(symbology->currentText(), QStringLiteral("Code128"));
        // For Code128 the error-correction level and the check digit do not apply, so both
        // controls start greyed.
        EXPECT_FALSE(level->isEnabled());
        EXPECT_FALSE(check->isEnabled());
        code128 = editor.picture();
        symbology->setCurrentText(QStringLiteral("QR"));
        EXPECT_TRUE(level->isEnabled());
        // Index 3 of the level list becomes ErrorLevel 3 on the object after OK.
        level->setCurrentIndex(3);
        qr = editor.picture();
        editor.accept();
    });
    QTest::mouseDClick(&f.surface(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(code.Left + code.Width / 2, code.Top + code.Height / 2));
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_NE(code128, qr) << "the picture follows the symbology";
    // Counts pixels whose grey value is below 100; more than 500 shows that a real QR symbol was
    // drawn rather than a blank picture.
    int dark = 0;
    for (int y = 0; y < qr.height(); ++y)
        for (int x = 0; x < qr.width(); ++x)
            dark += qGray(qr.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 500) << "a sample symbol for data still to be evaluated";
    const auto& edited = static_cast<const TvlBarcodeView&>(*page.FindObject("Barcode1"));
    EXPECT_EQ(edited.symbology(), BarcodeSymbology::QrCode);
    EXPECT_EQ(edited.ErrorLevel, 3);
    // OK changed the kind and level but left the data expression as it was.
    EXPECT_EQ(edited.data(), "[Invoice.\"Number\"]");
}

// The inspector lists a barcode's properties; its enumerations are
// drop-down lists of their names, and a choice changes the object as a
// step that undo takes back.
TEST_F(DesignerWindowTest, TheInspectorChoosesBarcodeEnumerationsFromDropDownLists) {
    TvlPage& page = addPage();
    auto made = std::make_unique<TvlBarcodeView>();
    made->Name = "Barcode1";
    made->SetBounds(100, 100, 200, 64);
    made->Memo = {"12345"};
    TvlBarcodeView& code = static_cast<TvlBarcodeView&>(page.AddObject(std::move(made)));
    TvlDesignerForm& f = open();
    click(code);
    TvlInspRowList& rows = f.parts().inspector()->rowList();
    // ASSERT inside the lambda returns only from the lambda, so a missing row or entry fails that
    // choice and the test goes on.
    auto choose = [&](const char* property, const QString& entry) {
        const int index = rows.rowIndexOf(property);
        ASSERT_GE(index, 0) << property;
        rows.setCurrentRow(index);
        // The list opens from the row's drop-down button. Clicking the centre of the exact entry
        // chooses it, closes the list and puts the entry in the value field.
        QTest::mouseClick(rows.dropDownButton(), Qt::LeftButton);
        QListWidget* list = rows.dropDownList();
        ASSERT_TRUE(list->isVisible()) << property;
        const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << property << " has no " << entry.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found[0]).center());
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(rows.valueField()->text(), entry) << property;
    };
    for (const char* property : {"Data", "CheckDigit", "ShowText", "QuietZones", "ModuleWidth",
                                 "BarColor", "BackColor", "Font"})
        EXPECT_GE(rows.rowIndexOf(property), 0) << property;

    const int symbology = rows.rowIndexOf("Symbology");
    ASSERT_GE(symbology, 0);
    rows.setCurrentRow(symbology);
    QTest::mouseClick(rows.dropDownButton(), Qt::LeftButton);
    // The list has one entry per symbology.
    EXPECT_EQ(rows.dropDownList()->count(), kBarcodeSymbologyCount);
    rows.PressDropDownButton();
    choose("Symbology", QStringLiteral("QR"));
    choose("ErrorCorrection", QStringLiteral("H"));
    choose("Rotation", QStringLiteral("90"));
    const auto* edited = static_cast<const TvlBarcodeView*>(page.FindObject("Barcode1"));
    EXPECT_EQ(edited->symbology(), BarcodeSymbology::QrCode);
    EXPECT_EQ(edited->ErrorLevel, 3);
    EXPECT_EQ(edited->Rotation, 90);
    EXPECT_TRUE(f.modified());
    // Three Ctrl+Z undo the three choices one step each, taking the barcode back to Code128 and a
    // rotation of 0.
    for (int step = 0; step < 3; ++step)
        key(Qt::Key_Z, Qt::ControlModifier);
    edited = static_cast<const TvlBarcodeView*>(page.FindObject("Barcode1"));
    EXPECT_EQ(edited->symbology(), BarcodeSymbology::Code128);
    EXPECT_EQ(edited->Rotation, 0);
}

// The last page cannot be removed, so "Remove page" is offered only while
// the template has more than one; the "Insert text object" tool says so.
TEST_F(DesignerWindowTest, RemovePageIsOfferedOnlyWithSeveralPages) {
    addPage();
    TvlDesignerForm& f = open();
    vl::test::ModalDialogs dialogs;
    TvlDesignerActions& a = f.actions();
    // With a single page, both the menu entry and the toolbar button for removing it are greyed.
    EXPECT_FALSE(a.removePageEntry->isEnabled());
    EXPECT_FALSE(a.removePageButton->isEnabled());
    // Adding a page opens the page options dialog; accepting it adds the page.
    dialogs.expect<TvlPgoptForm>([](TvlPgoptForm& options) { options.accept(); });
    a.addPageEntry->trigger();
    ASSERT_EQ(report.Pages().Count(), 2);
    EXPECT_TRUE(a.removePageEntry->isEnabled());
    EXPECT_TRUE(a.removePageTab->isEnabled());
    // Removing a page asks for confirmation first; Yes lets it go.
    dialogs.expect<QMessageBox>(
        [](QMessageBox& question) { question.button(QMessageBox::Yes)->click(); });
    a.removePageEntry->trigger();
    EXPECT_EQ(dialogs.unanswered(), "");
    ASSERT_EQ(report.Pages().Count(), 1);
    EXPECT_FALSE(a.removePageEntry->isEnabled());
    EXPECT_TRUE(f.toolsBar().actions().size() > 0);
    QStringList hints;
    // Collects the tooltip of every action in the window, including those not on a toolbar.
    for (QAction* action : f.findChildren<QAction*>())
        hints << action->toolTip();
    EXPECT_TRUE(hints.contains(QStringLiteral("Insert text object")));
    EXPECT_FALSE(hints.contains(QStringLiteral("Insert rectangle object")));
}

// F1 opens the user guide in the help window; the About box names the
// version and has room for its text.
TEST_F(DesignerWindowTest, HelpOpensTheGuideAndAboutNamesTheVersion) {
    addPage();
    TvlDesignerForm& f = open();
    QTest::keyClick(&f, Qt::Key_F1);
    TvlHelpWindow* help = nullptr;
    // The help window is a separate top-level window, so it is looked for among the visible
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<TvlHelpWindow*>(w); h && h->isVisible()) help = h;
    ASSERT_NE(help, nullptr) << "F1 opened no help window";
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("designer")));
    help->close();

    vl::test::ModalDialogs dialogs;
    QString text;
    QSize size;
    dialogs.expect<QMessageBox>([&](QMessageBox& about) {
        text = about.text();
        size = about.size();
        about.accept();
    });
    f.actions().aboutEntry->trigger();
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_TRUE(text.contains(QStringLiteral("Version "))) << text.toStdString();
    // Checks that the About box is at least 300 pixels wide, so its text has room.
    EXPECT_GE(size.width(), 300);
}

// On a first start the tool windows stand at the right of the page, below
// the menus and toolbars, the inspector under the fields window; F11 brings
// a rolled-up inspector down.
TEST_F(DesignerWindowTest, ToolWindowsStartBesideThePageAndF11RollsTheInspectorDown) {
    // Removing the stored geometry of both tool windows makes this behave like a first start.
    OpenFormSettings(QStringLiteral("TvlInspForm"))->remove(QString());
    OpenFormSettings(QStringLiteral("TvlInsFieldsForm"))->remove(QString());
    addPage();
    TvlDesignerForm& f = open();
    f.parts().showFieldsWindow(true);
    TvlInspForm* inspector = f.parts().inspector();
    TvlInsFieldsForm* fields = f.parts().fieldsWindow();
    ASSERT_NE(inspector, nullptr);
    ASSERT_NE(fields, nullptr);
    // Gives the tool windows time to be placed before their geometry is read.
    QTest::qWait(50);
    // The workspace rectangle is mapped to screen coordinates, matching the geometry of the
    // top-level tool windows.
    const QRect workspace(f.workspace().mapToGlobal(QPoint(0, 0)), f.workspace().size());
    for (const QWidget* tool : {static_cast<QWidget*>(inspector), static_cast<QWidget*>(fields)}) {
        const QRect at = tool->geometry();
        EXPECT_GE(at.top(), workspace.top())
            << tool->objectName().toStdString() << " over the toolbars";
        // Each tool window begins right of the workspace's centre and ends within its right edge.
        EXPECT_GT(at.left(), workspace.center().x()) << tool->objectName().toStdString();
        EXPECT_LE(at.right(), workspace.right());
    }
    EXPECT_GT(inspector->geometry().top(), fields->geometry().bottom());

    // The roll button rolls the inspector up; F11 then rolls it down again and keeps it visible.
    QTest::mouseClick(inspector->rollButton(), Qt::LeftButton);
    ASSERT_TRUE(inspector->isRolledUp());
    key(Qt::Key_F11);
    EXPECT_FALSE(inspector->isRolledUp());
    EXPECT_TRUE(inspector->isVisible());
}

// The dictionary editor that the designer opens offers the expression
// builder for the value of a variable.
TEST_F(DesignerWindowTest, TheDictionaryEditorOffersTheExpressionBuilder) {
    addPage();
    TvlDesignerForm& f = open();
    vl::test::ModalDialogs dialogs;
    QString hint;
    dialogs.expect<TvlDictForm>([&](TvlDictForm& dictionary) {
        // If the button is missing, the hint stays empty and the check below fails with the text
        // it expected.
        if (auto* builder = dictionary.findChild<QToolButton*>(QStringLiteral("ExprBtn")))
            hint = builder->toolTip();
        dictionary.reject();
    });
    f.actions().dictionaryEntry->trigger();
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_EQ(hint, QStringLiteral("Expression builder"));
}

// The inspector's editors open what the property belongs to: a band's
// OnBeforePrint its own script, a cross data band's DataSource the editor
// of its pairs.
TEST_F(DesignerWindowTest, PropertyEditorsOpenTheObjectsOwnScriptAndSources) {
    TvlPage& page = addPage();
    page.Script = {"begin", "  PageScript := 1;", "end"};
    TvlBandView& title = band(page, "Title", btReportTitle, 20);
    title.Script = {"begin", "  BandScript := 1;", "end"};
    band(page, "MasterData", btMasterData, 60);
    TvlBandView& cross = band(page, "Cross", btCrossData, 100);
    cross.FormatStr = "MasterData=3;";
    open();
    // The designer registered in ViewState offers the property editors the inspector uses.
    auto* services = dynamic_cast<TvlEditorServices*>(ViewState().designer);
    ASSERT_NE(services, nullptr);
    vl::test::ModalDialogs dialogs;
    QString script;
    // Joins the lines of every syntax memo in the editor, so the checks see whichever script it
    // loaded.
    dialogs.expect<TvlMemoEditorForm>([&](TvlMemoEditorForm& editor) {
        for (TvlSyntaxMemo* text : editor.findChildren<TvlSyntaxMemo*>())
            for (const std::string& line : text->lines())
                script += QString::fromStdString(line);
        editor.reject();
    });
    services->editProperty(title, "OnBeforePrint");
    dialogs.expect<TvlVBandEditorForm>([](TvlVBandEditorForm& editor) { editor.reject(); });
    services->editProperty(cross, "DataSource");
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_TRUE(script.contains(QStringLiteral("BandScript"))) << script.toStdString();
    // Only the band's script was opened, not the page's.
    EXPECT_FALSE(script.contains(QStringLiteral("PageScript")));
    // The pairs editor was rejected, so FormatStr is unchanged.
    EXPECT_EQ(cross.FormatStr, "MasterData=3;");
}

TEST_F(DesignerWindowTest, ZOrderCommandsMoveTheSelectionInThePageList) {
    TvlPage& page = addPage();
    auto& a = memo(page, "A", 10, 10);
    memo(page, "B", 10, 50);
    memo(page, "C", 10, 90);
    open();
    click(a);
    // The page's object list is its drawing order: "to front" moves A to the end and "to back"
    // moves it to the start.
    form->actions().frontButton->trigger();
    EXPECT_EQ(names(page), (std::vector<std::string>{"B", "C", "A"}));
    form->actions().backEntry->trigger();
    EXPECT_EQ(names(page), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(form->modified());
}

TEST_F(DesignerWindowTest, PageEditModeHidesPageButtonsGreysTheirEntriesAndNeverAsks) {
    TvlPage& page = addPage();
    auto& text = memo(page, "Text", 40, 40);
    open(true);
    TvlDesignerActions& a = form->actions();
    // In page edit mode, buttons for whole-document and page commands are hidden and the matching
    // menu entries are greyed.
    for (QAction* button : {a.newButton, a.openButton, a.previewButton, a.addPageButton,
                            a.removePageButton, a.pageOptionsButton, a.addDialogButton})
        EXPECT_FALSE(button->isVisible()) << button->objectName().toStdString();
    for (QAction* entry : {a.newEntry, a.openEntry, a.previewEntry, a.addPageEntry,
                           a.removePageEntry, a.pageOptionsEntry, a.addDialogTab})
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
    EXPECT_TRUE(a.saveEntry->isVisible());
    // The third tool is hidden in this mode, with the reason given in the message.
    EXPECT_FALSE(a.toolActions[2]->isVisible()) << "no bands";
    EXPECT_EQ(form->documentName(), QStringLiteral("Untitled"));

    // A Cancel answer is installed so that any question would stop the close; the close succeeds
    // and no question is recorded.
    const AnsweringUi& ui = answer(kCancel);
    click(text);
    key(Qt::Key_Delete);
    ASSERT_TRUE(form->modified());
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(form->modalResult(), TvlDesignerForm::kCloseResult);
}

TEST_F(DesignerWindowTest, StoredSettingsAreReadWithTheirLimits) {
    {
        // The scope ends the stored settings object before the form opens and reads them.
        auto stored = OpenFormSettings(QStringLiteral("TvlDesignerForm"));
        stored->setValue("GridSize", 0);
        stored->setValue("Units", 1);
        stored->setValue("GridShow", false);
    }
    addPage();
    open();
    // A stored grid size of 0 is replaced by 4 when read.
    EXPECT_EQ(form->settings().gridSize, 4);
    EXPECT_FALSE(form->actions().gridButton->isChecked());
    // The stored unit 1 shows as MM; cycleUnits goes on to Inches and then Pixels.
    EXPECT_EQ(form->status().unitsText(), QStringLiteral("MM"));
    form->cycleUnits();
    EXPECT_EQ(form->status().unitsText(), QStringLiteral("Inches"));
    form->cycleUnits();
    EXPECT_EQ(form->status().unitsText(), QStringLiteral("Pixels"));
    form->setGridSize(8);
    // Destroying the form writes its settings, so the new grid size 8 is stored.
    form.reset();
    EXPECT_EQ(OpenFormSettings(QStringLiteral("TvlDesignerForm"))->value("GridSize").toInt(), 8);
}

// "GrayButtons" greys the buttons of all six toolbars (each takes its
// colours under the mouse); taking colours back in the options applies at
// once.
TEST_F(DesignerWindowTest, GreyButtonsGreyEveryToolbarUntilColoursAreChosen) {
    // Stored before open() so the toolbars are built greyed.
    OpenFormSettings(QStringLiteral("TvlDesignerForm"))->setValue("GrayButtons", true);
    addPage();
    open();
    const auto buttonsOf = [&](const QToolBar& bar) {
        QList<QToolButton*> buttons;
        for (QAction* action : bar.actions())
            if (auto* b = qobject_cast<QToolButton*>(bar.widgetForAction(action))) buttons << b;
        return buttons;
    };
    const auto bar = [&](const char* name) {
        return form->findChild<QToolBar*>(QString::fromLatin1(name));
    };
    for (const char* name :
         {"StandardBar", "TextBar", "RectangleBar", "ObjectsBar", "AlignmentBar"}) {
        ASSERT_NE(bar(name), nullptr) << name;
        const QList<QToolButton*> buttons = buttonsOf(*bar(name));
        ASSERT_FALSE(buttons.isEmpty()) << name;
        // ButtonGrey reports whether a button is drawn without its colours.
        for (const QToolButton* b : buttons)
            EXPECT_TRUE(ButtonGrey(*b)) << name;
    }
    TvlDesignerSettings colours = form->designerSettings();
    colours.grayButtons = false;
    // Applying the changed options at once restores the colours, as the check on the standard bar
    // shows.
    form->applySettings(colours);
    for (const QToolButton* b : buttonsOf(*bar("StandardBar")))
        EXPECT_FALSE(ButtonGrey(*b));
}

TEST_F(DesignerWindowTest, PositionPairsInEachUnit) {
    // Pixels are given as whole numbers joined by ";" with no space.
    EXPECT_EQ(PositionPair(36, -18, duPixels), QStringLiteral("36;-18"));
    // 36 pixels is 10.00 mm and 18 is 5.00, so one millimetre is 3.6 pixels; the second value
    // follows "; ".
    EXPECT_EQ(PositionPair(36, 18, duMillimetres), QStringLiteral("10.00; 5.00"));
    // An inch is 3.6 × 25.4 = 91.44 pixels: 36 gives 0.3937, shown as 0.39, and 18 gives 0.197,
    // shown as 0.20.
    EXPECT_EQ(PositionPair(36, 18, duInches), QStringLiteral("0.39; 0.20"));
    // four significant digits at most
    EXPECT_EQ(PositionPair(4000, 0, duMillimetres), QStringLiteral("1111.00; 0.00"));
}

TEST_F(DesignerWindowTest, ModalResultsAndTheCloseQuestion) {
    TvlPage& page = addPage();
    memo(page, "Text", 40, 40);
    open();
    // The single-shot timer fires once exec() runs its loop, so exit() ends the modal loop and
    // exec() returns its result.
    QTimer::singleShot(0, form.get(), [this] { form->exit(); });
    EXPECT_EQ(form->exec(), TvlDesignerForm::kExitResult);

    // Each open() replaces the window that was just closed.
    open();
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    EXPECT_EQ(form->exec(), TvlDesignerForm::kCloseResult);

    open();
    form->setModified(true);
    AnsweringUi* ui = &answer(kCancel);
    // Cancel keeps the window open and asks exactly once, naming the document.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(ui->questions.size(), 1u);
    EXPECT_EQ(ui->questions.front(), "Save changes to Untitled?");

    // Yes closes only when the template was saved: not into a folder that
    // does not exist, then into the document's file
    QTemporaryDir dir;
    ui = &answer(kYes);
    form->setDocumentName(dir.filePath(QStringLiteral("missing/Report.vlf")));
    // With Yes, the save into a folder that does not exist fails; the window stays open with no
    // result and a second message reports the failure.
    form->exit();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->modalResult(), 0);
    EXPECT_EQ(ui->questions.size(), 2u) << "the question and the failure";
    const QString saved = dir.filePath(QStringLiteral("Report.vlf"));
    form->setDocumentName(saved);
    // With the same Yes answer and a file in an existing folder, the save works and the window
    // closes with the exit result.
    form->exit();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->modalResult(), TvlDesignerForm::kExitResult);
    TvlReport reread;
    EXPECT_TRUE(reread.LoadFromFile(saved));
    EXPECT_EQ(reread.Pages()[0].Objects.size(), 1u);

    open();
    form->setModified(true);
    answer(kNo);
    // No discards the changes, and exit then ends with the close result rather than the exit
    // result.
    form->exit();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->modalResult(), TvlDesignerForm::kCloseResult);
}

// A program's designer: one per program, its options reach every window
// opened after they were set, and without it reports cannot be designed.
TEST_F(DesignerWindowTest, TheProgramsDesignerGivesItsOptionsAndSessionToItsWindows) {
    // what designing answers without a designer
    constexpr int kNoDesigner = 2;
    TvlPage& page = addPage();
    memo(page, "Text", 40, 40);
    EXPECT_EQ(report.DesignReport(), kNoDesigner);
    auto designer = std::make_unique<TvlDesigner>();
    // Only one TvlDesigner may exist; constructing a second throws VlError with this message.
    try {
        TvlDesigner second;
        ADD_FAILURE() << "a second designer was made";
    } catch (const VlError& error) {
        EXPECT_STREQ(error.what(), "You already have one TvlDesigner component");
    }
    EXPECT_EQ(TvlDesigner::Current(), designer.get());

    TvlDesignerOptions& options = designer->options();
    // CloseQuery off makes a modified window close without the save question. HideDisabledButtons
    // off keeps greyed buttons visible in page edit mode.
    options.CloseQuery = false;
    options.HideDisabledButtons = false;
    int shown = 0;
    // Adds 1 only when the shown window is this fixture's form, so other windows shown later are
    // not counted.
    options.OnShow = [&](QWidget& window) { shown += &window == form.get(); };
    std::string opened;
    // Setting done to false is what the handler tells the designer here; the test only checks that
    // the handler was called in place of the open dialog.
    options.OnLoadReport = [&](std::string&, bool& done) {
        opened = "asked";
        done = false;
    };

    open();
    EXPECT_EQ(shown, 1);
    form->actions().openEntry->trigger();
    EXPECT_EQ(opened, "asked") << "the program's loader replaces the open dialog";
    // a program that does not want the question closes without it
    form->setModified(true);
    AnsweringUi* ui = &answer(kCancel);
    form->exit();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(ui->questions.empty());
    EXPECT_EQ(form->modalResult(), TvlDesignerForm::kExitResult);

    // page editing greys the buttons it cannot use instead of hiding them
    open(true);
    for (QAction* button : form->actions().pageEditButtons()) {
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
    form.reset();

    // the engine opens the designer through it, modally, on the designer's
    // session: what one window copies, the next one pastes
    vl::test::ModalDialogs dialogs;
    // DesignReport opens the window modally on the designer's session, so the copy made here is
    // left in the designer's clipboard.
    dialogs.expect<TvlDesignerForm>([](TvlDesignerForm& window) {
        window.selectAll();
        window.copySelection();
        window.exit();
    });
    // The window's exit result passes through as DesignReport's return value.
    EXPECT_EQ(report.DesignReport(), TvlDesignerForm::kExitResult);
    EXPECT_EQ(designer->session().clipboard.size(), 1u);
    std::size_t pasted = 0;
    dialogs.expect<TvlDesignerForm>([&pasted](TvlDesignerForm& window) {
        window.pasteSelection();
        pasted = window.currentPage()->Objects.size();
        window.exit();
    });
    EXPECT_EQ(report.DesignReport(), TvlDesignerForm::kExitResult);
    // The page held one object, and the second window's paste of the first window's copy makes
    // two.
    EXPECT_EQ(pasted, 2u);
    EXPECT_EQ(dialogs.unanswered(), "");
    // a window opened on its own keeps a session of its own
    open();
    EXPECT_TRUE(form->session().clipboard.empty());
    EXPECT_NE(&form->session(), &designer->session());
    form.reset();

    // Destroying the designer clears Current, and designing then fails again with kNoDesigner.
    designer.reset();
    EXPECT_EQ(TvlDesigner::Current(), nullptr);
    EXPECT_EQ(report.DesignReport(), kNoDesigner);
}

// A prepared page edited in the designer replaces the built one only when
// it was changed and the user says so.
TEST_F(DesignerWindowTest, EditingAPreparedPageAsksWhetherToKeepTheChange) {
    TvlPage& page = addPage();
    memo(page, "Text", 40, 40);
    // Builds the report so that there is one prepared page to edit.
    ASSERT_TRUE(report.PrepareReport()) << report.LastBuildError();
    ASSERT_EQ(report.EMFPages().Count(), 1);
    // EditPreparedPage opens the designer, so a designer must exist for these calls.
    const TvlDesigner designer;
    vl::test::ModalDialogs dialogs;
    // Marks the window changed and exits, which makes the designer ask whether to keep the change.
    const auto change = [](TvlDesignerForm& window) {
        window.setModified(true);
        window.exit();
    };
    dialogs.expect<TvlDesignerForm>(change);
    AnsweringUi* ui = &answer(kNo);
    // No keeps the built page and returns false after asking the one question "Save changes?".
    EXPECT_FALSE(report.EditPreparedPage(0));
    EXPECT_EQ(ui->questions, std::vector<std::string>{"Save changes?"});
    dialogs.expect<TvlDesignerForm>(change);
    ui = &answer(kYes);
    EXPECT_TRUE(report.EditPreparedPage(0));
    EXPECT_EQ(ui->questions.size(), 1u);
    dialogs.expect<TvlDesignerForm>([](TvlDesignerForm& window) { window.exit(); });
    ui = &answer(kYes);
    // An unchanged window returns false without any question, even though Yes is ready.
    EXPECT_FALSE(report.EditPreparedPage(0));
    EXPECT_TRUE(ui->questions.empty()) << "nothing changed, nothing asked";
    EXPECT_EQ(dialogs.unanswered(), "");
}

TEST_F(DesignerWindowTest, DialogPagesOpenTheirOwnWindowThatWritesItsGeometryBack) {
    addPage();
    TvlPage& dialog = addPage();
    dialog.PageType = ptDialog;
    dialog.Dialog.Caption = "Ask";
    open();
    EXPECT_EQ(form->dialogPageWindow(), nullptr);
    // Page 1 is a dialog page, so selecting it creates its window, titled with the dialog's
    // caption, and moves the surface into it.
    form->selectPage(1);
    TvlDialogPageWindow* window = form->dialogPageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ask"));
    EXPECT_EQ(form->surface().parentWidget(), window);
    EXPECT_FALSE(form->actions().toolActions[1]->isVisible()) << "dialog controls instead";
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->resize(300, 222);
    // Lets the events from the resize be handled before the height is read back from the page.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.Dialog.Height, window->height());
    EXPECT_TRUE(form->modified());
    // The window refuses to close itself; it goes away when the designer switches to another page.
    EXPECT_FALSE(window->close()) << "only the designer closes it";

    // Going back to a normal page removes the dialog window, gives the surface a parent again and
    // shows the insert tool again.
    form->selectPage(0);
    EXPECT_EQ(form->dialogPageWindow(), nullptr);
    EXPECT_NE(form->surface().parentWidget(), nullptr);
    EXPECT_TRUE(form->actions().toolActions[1]->isVisible());
}

TEST_F(DesignerWindowTest, DialogWindowMapsTheClipboardKeys) {
    int key = Qt::Key_X;
    Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    // MapKey changes the key and modifiers in place: Ctrl+X becomes Shift+Delete and Ctrl+C
    // becomes Ctrl+Insert, the cut and copy keys of the surface.
    EXPECT_TRUE(TvlDialogPageWindow::MapKey(key, modifiers));
    EXPECT_EQ(key, Qt::Key_Delete);
    EXPECT_EQ(modifiers, Qt::ShiftModifier);
    key = Qt::Key_C;
    modifiers = Qt::ControlModifier;
    EXPECT_TRUE(TvlDialogPageWindow::MapKey(key, modifiers));
    EXPECT_EQ(key, Qt::Key_Insert);
    EXPECT_EQ(modifiers, Qt::ControlModifier);
    key = Qt::Key_C;
    modifiers = Qt::ShiftModifier;
    // Shift+C is not a clipboard key, so MapKey returns false.
    EXPECT_FALSE(TvlDialogPageWindow::MapKey(key, modifiers));
}

TEST_F(DesignerWindowTest, SelectByNameSelectsAnObjectOrSwitchesPage) {
    TvlPage& first = addPage();
    auto& text = memo(first, "Text", 40, 40);
    addPage();
    open();
    // The name matches regardless of case: "text" selects the object "Text", and only that object.
    form->selectByName("text");
    EXPECT_TRUE(form->session().selected.contains(text));
    EXPECT_EQ(form->selection().count, 1);
    form->selectByName("Page2");
    EXPECT_EQ(form->currentPageIndex(), 1);
    // An unknown page name leaves the current page as it was.
    form->selectByName("Page9");
    EXPECT_EQ(form->currentPageIndex(), 1);
}

TEST_F(DesignerWindowTest, MovingOneObjectAndSavingChangesOnlyThatObject) {
    TvlPage& page = addPage();
    // bands first, as the designer keeps them
    band(page, "Data", btMasterData, 200);
    memo(page, "Moved", 40, 40, "first");
    memo(page, "Still", 40, 120, "second");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RoundTrip.vlf"));
    // Saving and loading first puts every object in the form that a save produces, so only the
    // drag can make a difference later.
    report.SaveToFile(path);
    ASSERT_TRUE(report.LoadFromFile(path));
    report.FileName = FromQt(path);
    // Serialises one object to bytes so objects can be compared field for field.
    const auto record = [](TvlView& view) {
        MemoryStream stream;
        view.SaveToStream(stream);
        return stream.data();
    };

    open();
    // Lets the designer finish setting up, so the recorded bytes match what it will save.
    QCoreApplication::processEvents();
    // the objects as the designer shows them (bands span the page's width)
    std::vector<std::vector<std::uint8_t>> before;
    for (const auto& view : report.Pages()[0].Objects)
        before.push_back(record(*view));
    TvlView& moved = *report.Pages()[0].FindObject("Moved");
    const QPoint grab(moved.Left + 10, moved.Top + 5);
    // The first 8-pixel move starts the drag; the object then ends 16 pixels right and 8 down,
    // from (40, 40) to (56, 48).
    QTest::mousePress(&form->surface(), Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(&form->surface(), grab + QPoint(8, 0));
    QTest::mouseMove(&form->surface(), grab + QPoint(16, 8));
    QTest::mouseRelease(&form->surface(), Qt::LeftButton, Qt::NoModifier, grab + QPoint(16, 8));
    ASSERT_TRUE(form->modified());
    answer(kYes);
    form->exit();
    ASSERT_FALSE(form->isVisible());

    TvlReport reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path));
    ASSERT_EQ(reloaded.Pages().Count(), 1);
    auto& after = reloaded.Pages()[0].Objects;
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    // Objects are compared by position, which relies on save and load keeping their order; exactly
    // one record may differ, and it must be the moved object.
    for (std::size_t i = 0; i < after.size(); ++i)
        if (record(*after[i]) != before[i]) {
            ++changed;
            EXPECT_EQ(after[i]->Name, "Moved");
            EXPECT_EQ(after[i]->Left, 56);
            EXPECT_EQ(after[i]->Top, 48);
        }
    EXPECT_EQ(changed, 1);
}

// A drag on the surface is undone by Ctrl+Z; Preview builds the report and
// shows its pages in the preview window, and the designer comes back with
// the template as it was.
TEST_F(DesignerWindowTest, DragThenUndoAndPreviewFromTheDesigner) {
    TvlPage& page = addPage();
    memo(page, "Text", 40, 40);
    open();
    const TvlView& text = *page.FindObject("Text");
    const QPoint grab(text.Left + text.Width / 2, text.Top + text.Height / 2);
    const QPoint drop = grab + QPoint(48, 24);
    QTest::mousePress(&form->surface(), Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(&form->surface(), grab + QPoint(8, 4));
    QTest::mouseMove(&form->surface(), drop);
    QTest::mouseRelease(&form->surface(), Qt::LeftButton, Qt::NoModifier, drop);
    // The drop is 48 pixels right of the grab, so Left beyond 60 shows the object followed the
    // mouse.
    ASSERT_GT(page.FindObject("Text")->Left, 60) << "the drag moved the object";
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(form->session().undo.size(), 1u) << "the steps are the session's";
    // Undo takes the single step back to (40, 40) and moves it onto the redo list.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page.FindObject("Text")->Left, 40);
    EXPECT_EQ(page.FindObject("Text")->Top, 40);
    EXPECT_TRUE(form->session().undo.empty());
    EXPECT_EQ(form->session().redo.size(), 1u);

    vl::test::ModalDialogs dialogs;
    int shownPages = 0;
    dialogs.expect<TvlPreviewForm>([&shownPages](TvlPreviewForm& preview) {
        shownPages = preview.PageCount();
        preview.close();
    });
    // The preview is modal; its callback records the page count and closes it.
    form->actions().previewButton->trigger();
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_EQ(shownPages, 1);
    EXPECT_EQ(form->currentPage(), &report.Pages()[0]);
    ASSERT_EQ(report.Pages()[0].Objects.size(), 1u);
    // The object is back at Left 40 after the undo, and building the report did not move it.
    EXPECT_EQ(report.Pages()[0].Objects[0]->Left, 40) << "the build left the template alone";
    EXPECT_TRUE(form->actions().previewButton->isEnabled());
}

// The context menu of one text object: its dialogs, "Clear contents" and
// its flags; each change is an undo step and applies to every selected
// object that may be changed.
TEST_F(DesignerWindowTest, TheContextMenuOffersTheObjectsEntriesAsUndoableChanges) {
    TvlPage& page = addPage();
    memo(page, "Text", 40, 40).Script = {"script"};
    memo(page, "Locked", 40, 80).Restrictions = rsNoModify;
    open();
    // Lists the context menu's entries, writing separators as "-".
    const auto entries = [this] {
        QStringList texts;
        for (QAction* action : form->contextMenu().actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    const auto entry = [this](const QString& text) -> QAction* {
        for (QAction* action : form->contextMenu().actions())
            if (action->text() == text) return action;
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    };
    click(*page.FindObject("Text"));
    // Showing the menu builds its entries for the selection. The entries remain after the menu is
    // closed, so later code triggers them directly.
    form->showContextMenu(form->surface().mapToGlobal(QPoint(50, 50)));
    const QStringList texts = entries();
    // The object's own entries start at "Variable format...", and everything from there on is
    // compared.
    const qsizetype own = texts.indexOf(QStringLiteral("Variable format..."));
    ASSERT_GE(own, 0) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.mid(own),
              (QStringList{"Variable format...", "Font...", "Clear contents", "-", "Stretched",
                           "Word wrap", "Auto size", "Text only", "Suppress repeated values",
                           "Hide zeros", "Underlines"}));
    form->contextMenu().close();
    // Clearing the modified flag first shows that the entry itself marks the template changed.
    form->setModified(false);
    entry(QStringLiteral("Clear contents"))->trigger();
    EXPECT_TRUE(page.FindObject("Text")->Memo.empty());
    EXPECT_TRUE(page.FindObject("Text")->Script.empty());
    EXPECT_TRUE(form->modified());
    key(Qt::Key_Z, Qt::ControlModifier);
    // Undo puts back the memo's text in one step.
    EXPECT_EQ(page.FindObject("Text")->Memo, StringList{"text"}) << "undone";

    // a flag entry is a check entry, and leaves an object locked against
    // changes alone
    const auto toggleHideZeros = [&](const char* name) {
        // Each click selects only the named object, so the entry acts on that one alone.
        click(*page.FindObject(name));
        form->showContextMenu(form->surface().mapToGlobal(QPoint(50, 50)));
        form->contextMenu().close();
        QAction* hideZeros = entry(QStringLiteral("Hide zeros"));
        ASSERT_NE(hideZeros, nullptr);
        EXPECT_TRUE(hideZeros->isCheckable());
        EXPECT_FALSE(hideZeros->isChecked());
        hideZeros->trigger();
    };
    // "Locked" carries rsNoModify, so the entry does not set its flag, while it does set it on
    // "Text".
    toggleHideZeros("Locked");
    EXPECT_FALSE(page.FindObject("Locked")->Flags & TvlMemoView::mfHideZeros);
    toggleHideZeros("Text");
    EXPECT_TRUE(page.FindObject("Text")->Flags & TvlMemoView::mfHideZeros);
}

TEST_F(DesignerWindowTest, UndoFormattingInspectorAndFieldsWindowAreJoinedToTheWindow) {
    TvlPage& page = addPage();
    TvlMemoView& text = memo(page, "Text", 40, 40);
    open();
    // The formatting bars carry their own controls, found here by object name.
    ASSERT_NE(form->textBar().findChild<QWidget*>(QStringLiteral("C2")), nullptr);
    ASSERT_NE(form->alignmentBar().findChild<QWidget*>(QStringLiteral("Align1")), nullptr);
    EXPECT_FALSE(form->actions().undoButton->isEnabled());

    click(text);
    // Ctrl+Right moves the selection one pixel, from Left 40 to 41.
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(text.Left, 41);
    ASSERT_TRUE(form->actions().undoButton->isEnabled());
    form->actions().undoButton->trigger();
    // undo puts back a copy of the object as it was
    TvlView* restored = page.FindObject("Text");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Left, 40);
    EXPECT_TRUE(form->actions().redoEntry->isEnabled());
    // still selected: the next command acts on it without a click
    EXPECT_TRUE(form->session().selected.contains(*restored));
    // After undo, the selection points to the restored copy, not to the object it replaced.
    EXPECT_EQ(form->selection().object, restored);
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(static_cast<TvlMemoView*>(page.FindObject("Text"))->Font.style & 2, 2);

    // F11 shows the inspector on the selected object.
    key(Qt::Key_F11);
    ASSERT_NE(form->parts().inspector(), nullptr);
    EXPECT_TRUE(form->parts().inspector()->isVisible());
    EXPECT_EQ(form->parts().inspector()->ObjectName(), "Text");

    form->parts().showFieldsWindow(false);
    // With the fields window hidden, Insert brings it up again.
    key(Qt::Key_Insert);
    EXPECT_NE(form->parts().fieldsWindow(), nullptr);
}

} // namespace
} // namespace vltest
