/*
 * Drives the organizer's print preview window as a user would, on a scratch program folder holding
 * copies of the sample templates under Reports/TaskList and Reports/Contacts. The fixture installs
 * a Qt printer system that offers a PDF printer, copies the templates and clears the shared
 * preview state; each test then opens the window from start-up arguments. Modal windows are
 * answered by handlers queued in advance on dialogs, in the order they will appear, and a test
 * that passes with a window left unanswered fails in TearDown. Hooks in the engine's globals count
 * designer and print calls instead of opening or printing.
 */
#include "app/window/TFormPreview.h"
#include "app/window/ZoomMenu.h"
#include "engine/build/TvlEngine.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/output/preview/PreviewSearch.h"
#include "engine/output/preview/ReportPreview.h"
#include "engine/output/preview/TvlExportDialog.h"
#include "engine/output/preview/TvlHelpWindow.h"
#include "engine/output/preview/TvlPreview.h"
#include "engine/output/preview/TvlPreviewForm.h"
#include "engine/output/preview/TvlProgressForm.h"
#include "engine/output/printdialog/TvlPrintForm.h"
#include "engine/output/printing/QtPrinterSystem.h"
#include "engine/script/CodePage.h"
#include "engine/script/FormSettings.h"
#include "tests/support/ModalDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

// The text of a PDF file (pdftotext); empty when it cannot be read.
QString PdfText(const QString& pdf) {
    // With "-" as the output file pdftotext writes the text to standard output; a process that
    // cannot start or runs past 30 seconds gives empty text, which the callers' assertions catch
    // instead of hanging.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Shared previews start with the zoom of the last one; each test starts
// afresh before the window services install the print command.
struct FreshPreviewState {
    // Assigning a default-constructed value clears the preview's shared settings, the zoom among
    // them.
    FreshPreviewState() { vl::Globals().preview() = {}; }
};

class FormPreviewTest : public ::testing::Test {
protected:
    // The printer system goes in first, so the print form lists "Print to PDF file", and the
    // templates are copied before any test opens the window, which lists its folder on start.
    // Progress forms are left to run without a handler.
    FormPreviewTest() {
        auto printers = std::make_unique<vl::QtPrinterSystem>();
        printers->setPdfPrinterOffered(true);
        vl::Globals().startPrinter(std::move(printers));
        copyTemplates(QStringLiteral("TaskList"));
        copyTemplates(QStringLiteral("Contacts"));
        dialogs.leaveAlone<vl::TvlProgressForm>();
    }
    // The window is destroyed before the printer system is removed, so it never outlives the
    // printer it was opened with.
    ~FormPreviewTest() override {
        window.reset();
        vl::Globals().startPrinter(nullptr);
    }
    // A window no test asked for, in a test that did not look, still fails it.
    void TearDown() override {
        // Only a test without other failures checks this, so a failed step does not add a second
        // report about the windows it left open.
        if (!HasFailure()) EXPECT_EQ(dialogs.unanswered(), "");
    }

    // Copies only the .vlf files of one sample folder; to already ends with a slash, so file names
    // append directly.
    void copyTemplates(const QString& kind) {
        const QDir from(QStringLiteral(SAMPLE_REPORTS "/") + kind);
        const QString to = folder(kind);
        QDir().mkpath(to);
        for (const QString& file : from.entryList({QStringLiteral("*.vlf")}, QDir::Files))
            QFile::copy(from.filePath(file), to + file);
    }
    // Trailing slash included: callers append a template name and ".vlf".
    QString folder(const QString& kind) const {
        return program.path() + QStringLiteral("/Reports/") + kind + QLatin1Char('/');
    }
    // The names the list should show: file names without their four-character ".vlf" ending,
    // ordered case-insensitively.
    static QStringList sampleNames(const QString& kind) {
        QStringList names = QDir(QStringLiteral(SAMPLE_REPORTS "/") + kind)
                                .entryList({QStringLiteral("*.vlf")}, QDir::Files);
        for (QString& name : names)
            name.chop(4);
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        return names;
    }

    // The start-up options take the scratch folder as the program's path, so templates come from
    // its Reports folder; the default argument is the sample organizer data. processEvents lets
    // queued events run before the test looks at the window.
    TFormPreview& open(QStringList args = {QStringLiteral(SAMPLE_ORGANIZER)}) {
        const StartupOptions options = StartupOptions::fromArguments(program.path(), args);
        window = std::make_unique<TFormPreview>(options);
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // A missing child records a failure naming it, but null is still returned.
    template <typename T> T* find(const char* name) {
        T* widget = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QStringList listed() {
        QStringList names;
        auto* list = find<QListWidget>("lbReports");
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }
    int shownPages() { return window->preview().PageCount(); }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    // The next window is an input box, answered with text or cancelled.
    void answerInputBox(const QString& text, bool accept) {
        // The text and the choice are captured by value: the handler runs later, when the input
        // box opens inside the click that causes it.
        dialogs.expect<QInputDialog>([text, accept](QInputDialog& input) {
            input.setTextValue(text);
            accept ? input.accept() : input.reject();
        });
    }
    // The next window is a message box, recorded and closed with button.
    void recordNextMessage(QMessageBox::StandardButton button) {
        // A box without the asked button fails the test and is rejected, so its modal loop still
        // ends.
        dialogs.expect<QMessageBox>([this, button](QMessageBox& box) {
            messages.append(box.windowTitle() + QStringLiteral(": ") + box.text());
            if (QAbstractButton* b = box.button(button)) return b->click();
            ADD_FAILURE() << "the message box has not that button";
            box.reject();
        });
    }

    vl::test::ModalDialogs dialogs;
    // Members are built in the order declared, so fresh clears the preview state before services
    // is constructed.
    FreshPreviewState fresh;
    vl::WindowServices services;
    // Serves as the program folder; each template kind lives in its own Reports subfolder.
    QTemporaryDir program;
    // Each open assigns a new window, so the previous one is destroyed only after the new one is
    // built.
    std::unique_ptr<TFormPreview> window;
    QStringList messages;
};

} // namespace

TEST_F(FormPreviewTest, StartsOnTheTaskListAndBuildsItsFirstTemplate) {
    TFormPreview& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_TRUE(find<QRadioButton>("rbTaskList")->isChecked());
    EXPECT_EQ(listed(), sampleNames(QStringLiteral("TaskList")));
    EXPECT_EQ(find<QListWidget>("lbReports")->currentRow(), 0);
    // The first row is selected, and its template path is the folder plus the listed name plus
    // ".vlf".
    EXPECT_EQ(w.SelectedTemplatePath(),
              folder(QStringLiteral("TaskList")) + listed().front() + QStringLiteral(".vlf"));
    EXPECT_EQ(w.organizer().dataKind(), DataKind::Tasks);
    EXPECT_GT(shownPages(), 0);
    EXPECT_EQ(QApplication::focusWidget(), find<QListWidget>("lbReports"));
    // No designer hook is set in this test; without one Edit is disabled, as the list menu's Edit
    // is below.
    EXPECT_FALSE(find<QPushButton>("bEdit")->isEnabled());
}

TEST_F(FormPreviewTest, TheSecondArgumentContactsInAnyCaseStartsOnTheContacts) {
    TFormPreview& w = open({QStringLiteral(SAMPLE_ORGANIZER), QStringLiteral("Contacts")});
    EXPECT_TRUE(find<QRadioButton>("rbContacts")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("rbTaskList")->isChecked());
    EXPECT_EQ(listed(), sampleNames(QStringLiteral("Contacts")));
    EXPECT_EQ(w.organizer().dataKind(), DataKind::Contacts);
    EXPECT_TRUE(w.SelectedTemplatePath().startsWith(folder(QStringLiteral("Contacts"))));
    EXPECT_GT(shownPages(), 0);

    // A second argument other than "Contacts", here "contact", leaves the new window on the task
    // list.
    open({QStringLiteral(SAMPLE_ORGANIZER), QStringLiteral("contact")});
    EXPECT_TRUE(find<QRadioButton>("rbTaskList")->isChecked());
}

TEST_F(FormPreviewTest, WithoutThePhotoStoreNoDataSourceIsChosen) {
    // An empty folder as the data path: the start reports the missing photos.dat in one error box,
    // answered with OK, and leaves every source unchosen with no pages shown.
    QTemporaryDir data;
    recordNextMessage(QMessageBox::Ok);
    TFormPreview& w = open({data.path() + QLatin1Char('/')});
    EXPECT_EQ(dialogs.unanswered(), "");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error: "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("photos.dat")));
    EXPECT_FALSE(w.dataSource().has_value());
    EXPECT_FALSE(find<QRadioButton>("rbTaskList")->isChecked());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(shownPages(), 0);
    // the user can still choose one
    QTest::mouseClick(find<QRadioButton>("rbContacts"), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(listed(), sampleNames(QStringLiteral("Contacts")));
}

TEST_F(FormPreviewTest, DuplicateCopiesTheSelectedTemplateUnderTheAnsweredName) {
    open();
    const QString first = listed().front();
    // The answer is queued before the click, since the input box opens modally inside it.
    answerInputBox(QStringLiteral("My Copy"), true);
    click("bDublicate");
    EXPECT_EQ(dialogs.unanswered(), ""); // no message box either
    EXPECT_TRUE(listed().contains(QStringLiteral("My Copy")));
    QFile copy(folder(QStringLiteral("TaskList")) + QStringLiteral("My Copy.vlf"));
    QFile original(folder(QStringLiteral("TaskList")) + first + QStringLiteral(".vlf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    // The selection stays on the first row, not on the new copy.
    EXPECT_EQ(find<QListWidget>("lbReports")->currentRow(), 0);
}

TEST_F(FormPreviewTest, DuplicateAndCancelChangesNothing) {
    open();
    const QStringList before = listed();
    const QStringList files = QDir(folder(QStringLiteral("TaskList"))).entryList(QDir::Files);
    answerInputBox(QStringLiteral("Something else"), false);
    click("bDublicate");
    EXPECT_EQ(dialogs.unanswered(), ""); // no message box either
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(QDir(folder(QStringLiteral("TaskList"))).entryList(QDir::Files), files);
}

// A name that cannot be used is refused with a message, and the question
// comes back with that name, until a good name or Cancel.
TEST_F(FormPreviewTest, ARefusedNameIsSaidAndAskedAgain) {
    open();
    const QString first = listed().front();
    const QStringList files = QDir(folder(QStringLiteral("TaskList"))).entryList(QDir::Files);
    QStringList asked;
    // Each handler records the name the question offers before answering, so the sequence of
    // offers can be checked.
    const auto answer = [&](const QString& text, bool accept) {
        dialogs.expect<QInputDialog>([&asked, text, accept](QInputDialog& input) {
            asked << input.textValue();
            input.setTextValue(text);
            accept ? input.accept() : input.reject();
        });
    };
    const auto acknowledge = [&] {
        dialogs.expect<QMessageBox>([this](QMessageBox& box) {
            messages << box.windowTitle() + QStringLiteral(": ") + box.text();
            box.button(QMessageBox::Ok)->click();
        });
    };
    // Handlers are queued in the order the windows come: question, refusal, question, refusal,
    // question, refusal, and a cancelled fourth question that ends the loop.
    answer(first, true); // the name as offered: the template itself
    acknowledge();
    answer(first.toUpper(), true);
    acknowledge();
    answer(QStringLiteral("../Escaped"), true);
    acknowledge();
    answer(QStringLiteral("Kept"), false);
    click("bDublicate");
    EXPECT_EQ(dialogs.unanswered(), "");
    // The first question offers the selected template's name; each later one offers the name just
    // refused.
    EXPECT_EQ(asked, (QStringList{first, first, first.toUpper(), QStringLiteral("../Escaped")}));
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], QStringLiteral("Error: Already exists!"));
    // The upper-cased name is refused as existing too, so names clash regardless of case.
    EXPECT_EQ(messages[1], QStringLiteral("Error: Already exists!"));
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral("Error: A report name cannot")));
    EXPECT_EQ(QDir(folder(QStringLiteral("TaskList"))).entryList(QDir::Files), files);
    // The "../" name wrote nothing one folder up, beside the TaskList folder.
    EXPECT_FALSE(QFile::exists(program.path() + QStringLiteral("/Reports/Escaped.vlf")));
}

TEST_F(FormPreviewTest, HelpAndF1OpenTheUserGuide) {
    TFormPreview& w = open();
    // Searches the top-level widgets for a visible help window; null when none is shown.
    const auto shownHelp = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<vl::TvlHelpWindow*>(widget); h && h->isVisible()) return h;
        return static_cast<vl::TvlHelpWindow*>(nullptr);
    };
    click("bHelp");
    vl::TvlHelpWindow* help = shownHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Print Preview")));
    help->close();
    QApplication::processEvents();
    EXPECT_EQ(shownHelp(), nullptr);
    // The key click goes to the preview window, so it is activated and waited for first.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_NE(shownHelp(), nullptr);
    if (vl::TvlHelpWindow* again = shownHelp()) again->close();
}

// The list's right-click "Edit" opens the designer as "Edit report" does;
// a click on the template already shown builds it again.
TEST_F(FormPreviewTest, TheListsEditEntryDesignsAndAClickRebuilds) {
    int designed = 0;
    // Counts designer calls instead of opening a designer.
    vl::Globals().designer().designReport = [&](vl::TvlReport&) {
        ++designed;
        return 1;
    };
    TFormPreview& w = open();
    auto* menu = w.findChild<QMenu*>(QStringLiteral("pmReportList"));
    ASSERT_NE(menu, nullptr);
    auto* edit = menu->findChild<QAction*>(QStringLiteral("pmEdit"));
    ASSERT_NE(edit, nullptr);
    // Emitting aboutToShow lets the menu update the Edit entry's state without showing the menu.
    emit menu->aboutToShow();
    EXPECT_TRUE(edit->isEnabled());
    edit->trigger();
    EXPECT_EQ(designed, 1);
    vl::Globals().designer().designReport = nullptr;
    emit menu->aboutToShow();
    EXPECT_FALSE(edit->isEnabled()) << "no designer, no Edit";

    int builds = 0;
    // Counts builds through the report's begin-document event.
    w.organizer().report().Events.OnBeginDoc = [&] { ++builds; };
    auto* list = find<QListWidget>("lbReports");
    const QRect cell = list->visualItemRect(list->item(list->currentRow()));
    // A click on the row already selected rebuilds; once is how many begin events one build gives.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_GE(builds, 1);
    const int once = builds;
    const QRect other = list->visualItemRect(list->item(list->count() - 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, other.center());
    // Moving to the last row must build once more, not twice: if the selection change and the
    // click each built, builds would be three times once.
    EXPECT_EQ(builds, 2 * once) << "a click that moves the selection builds once";
    w.organizer().report().Events.OnBeginDoc = nullptr;
}

TEST_F(FormPreviewTest, DeleteAsksAndDeletesOnlyOnOk) {
    open();
    const QString first = listed().front();
    const QString path = folder(QStringLiteral("TaskList")) + first + QStringLiteral(".vlf");
    // Cancel in the confirm box keeps the file; the box's title and text are recorded for the
    // check.
    recordNextMessage(QMessageBox::Cancel);
    click("bDelete");
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Confirm: Delete report ") + first + QStringLiteral("?")});
    EXPECT_TRUE(QFile::exists(path));

    recordNextMessage(QMessageBox::Ok);
    click("bDelete");
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(listed().contains(first));
    // After a delete the list reselects its first row.
    EXPECT_EQ(find<QListWidget>("lbReports")->currentRow(), 0);
}

TEST_F(FormPreviewTest, AnEmptyTemplateFolderKeepsThePreview) {
    // Removed before the window opens, so the Contacts source finds no templates.
    QDir(folder(QStringLiteral("Contacts"))).removeRecursively();
    TFormPreview& w = open();
    const int pages = shownPages();
    ASSERT_GT(pages, 0);
    QTest::mouseClick(find<QRadioButton>("rbContacts"), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(w.dataSource(), DataSourceKind::Contacts);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(w.SelectedTemplatePath().isEmpty());
    // Choosing a source with no templates keeps the task pages already in the pane while the
    // selected path goes empty.
    EXPECT_EQ(shownPages(), pages);
    // nothing to duplicate or delete: neither asks anything
    click("bDublicate");
    click("bDelete");
    EXPECT_EQ(dialogs.unanswered(), "");
}

TEST_F(FormPreviewTest, ZoomCaptions) {
    TFormPreview& w = open();
    auto* zoom = find<QPushButton>("bZoom");
    // Zoom(3) is the menu entry for 100%, as the tags checked in ZoomMenuEntriesInOrder show.
    w.Zoom(3);
    EXPECT_EQ(zoom->text(), QStringLiteral("100%"));
    for (int i = 0; i < 3; ++i)
        click("Button7");
    // Button7 adds 25 per click: 100, 125, 150, 175; Button6 takes 25 off, giving 150.
    EXPECT_EQ(zoom->text(), QStringLiteral("175%"));
    EXPECT_DOUBLE_EQ(w.preview().ZoomPercent(), 175);
    click("Button6");
    EXPECT_EQ(zoom->text(), QStringLiteral("150%"));

    auto* menu = w.findChild<ZoomMenu*>(QStringLiteral("PopupMenu"));
    ASSERT_NE(menu, nullptr);
    menu->entry(ZoomMenu::kPageWidth)->trigger();
    EXPECT_EQ(zoom->text(), QStringLiteral("Page width"));
    // the fitted scale changes with the window, the caption does not
    w.resize(1200, 800);
    QApplication::processEvents();
    EXPECT_EQ(zoom->text(), QStringLiteral("Page width"));
    // "+" goes on from the fitted scale, in percent mode
    const double fitted = w.preview().ZoomPercent();
    click("Button7");
    EXPECT_DOUBLE_EQ(w.preview().ZoomPercent(), fitted + 25);
    // The caption drops the fraction: a fitted 83.4% plus 25 shows "108%".
    EXPECT_EQ(zoom->text(), QString::number(static_cast<int>(fitted + 25)) + QLatin1Char('%'));
    w.resize(900, 700);
    QApplication::processEvents();
    // Once in percent mode, a resize no longer refits the scale.
    EXPECT_DOUBLE_EQ(w.preview().ZoomPercent(), fitted + 25);

    menu->entry(ZoomMenu::kWholePage)->trigger();
    EXPECT_EQ(zoom->text(), QStringLiteral("Whole page"));
    menu->entry(ZoomMenu::kTwoPages)->trigger();
    EXPECT_EQ(zoom->text(), QStringLiteral("Two pages"));
    // Entry 7 is the last one, 10%.
    menu->entry(7)->trigger();
    EXPECT_EQ(zoom->text(), QStringLiteral("10%"));
    EXPECT_DOUBLE_EQ(w.preview().ZoomPercent(), 10);
    // below the smallest zoom the pane stops; the caption tells what it shows
    click("Button6");
    // From 10%, taking 25 off would go below zero; the pane keeps a positive scale, and its
    // percentCaption reads "1%".
    EXPECT_GT(w.preview().ZoomPercent(), 0);
    EXPECT_EQ(zoom->text(), ZoomMenu::percentCaption(w.preview().ZoomPercent()));
    EXPECT_EQ(zoom->text(), QStringLiteral("1%"));
}

TEST_F(FormPreviewTest, ZoomMenuEntriesInOrder) {
    open();
    auto* menu = window->findChild<ZoomMenu*>(QStringLiteral("PopupMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* a : menu->actions())
        captions.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    // Fit modes first, a separator, then percents largest first; the ampersands mark accelerator
    // letters, and the last two entries have none.
    EXPECT_EQ(captions, (QStringList{"&Page width", "&Whole page", "&Two pages", "-", "&200%",
                                     "&150%", "1&00%", "&75%", "&50%", "25%", "10%"}));
    // Tags count the entries without the separator, from 1 for 200% to 7 for 10%; 3 (100%) and 7
    // are checked in ZoomCaptions.
    const std::vector<std::pair<int, int>> percents = {
        {1, 200}, {2, 150}, {4, 75}, {5, 50}, {6, 25}};
    for (auto [tag, percent] : percents) {
        menu->entry(tag)->trigger();
        EXPECT_DOUBLE_EQ(window->preview().ZoomPercent(), percent) << tag;
    }
}

TEST_F(FormPreviewTest, PageButtonsMoveThroughThePages) {
    TFormPreview& w = open();
    // Needs two pages; with one the page buttons have nowhere to go.
    if (shownPages() < 2) GTEST_SKIP() << "the first sample template has one page";
    EXPECT_EQ(w.preview().CurrentPageNumber(), 1);
    // Button11 goes to the next page and Button2 back to the previous one.
    click("Button11");
    EXPECT_EQ(w.preview().CurrentPageNumber(), 2);
    click("Button2");
    EXPECT_EQ(w.preview().CurrentPageNumber(), 1);
}

TEST_F(FormPreviewTest, EnterPrintsAndCloseClosesTheWindow) {
    TFormPreview& w = open();
    int printed = -1;
    // The print hook records how many pages the built report holds instead of printing.
    vl::Globals().preview().print = [&](vl::TvlReport& report, int) {
        printed = report.EMFPages().Count();
    };
    QTest::keyClick(find<QListWidget>("lbReports"), Qt::Key_Return);
    // Return in the report list prints what the pane shows.
    EXPECT_EQ(printed, shownPages());
    EXPECT_GT(printed, 0);
    // Button3 closes the preview window.
    click("Button3");
    EXPECT_FALSE(w.isVisible());
}

// Start on the sample data, build every template of both sources, then
// print the first page of the last one into a PDF file.
TEST_F(FormPreviewTest, EveryTemplateBuildsAndPageOnePrintsToPdf) {
    TFormPreview& w = open();
    auto* list = find<QListWidget>("lbReports");
    for (const char* source : {"rbTaskList", "rbContacts"}) {
        QTest::mouseClick(find<QRadioButton>(source), Qt::LeftButton, {}, QPoint(6, 6));
        ASSERT_GT(list->count(), 0) << source;
        // Rows are clicked from last to first, so each click moves the selection: row 0 is
        // selected at the start and is reached last.
        for (int i = list->count() - 1; i >= 0; --i) {
            const QRect cell = list->visualItemRect(list->item(i));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            EXPECT_EQ(list->currentRow(), i);
            // The report the organizer loaded is the selected template's file.
            EXPECT_EQ(vl::ToQt(w.organizer().report().FileName), w.SelectedTemplatePath());
            EXPECT_GT(shownPages(), 0) << list->item(i)->text().toStdString();
        }
    }
    // The last template built is the first Contacts one; its first page's drawn texts supply words
    // the PDF must contain.
    const std::vector<vl::DrawnText> texts =
        vl::RecordPageTexts(*w.preview().Form().ShownPages(), 0);
    // Keeps words of four characters or more that start with a letter, which skips numbers and
    // short fragments.
    QStringList words;
    for (const vl::DrawnText& t : texts)
        for (const QString& word : t.text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (word.size() >= 4 && word.front().isLetter()) words.append(word);
    ASSERT_FALSE(words.isEmpty());

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("page1.pdf"));
    dialogs.expect<vl::TvlPrintForm>([pdf](vl::TvlPrintForm& form) {
        auto* printers = form.findChild<QComboBox*>(QStringLiteral("PrinterBox"));
        const int item = printers->findText(QStringLiteral("Print to PDF file"));
        if (item < 0) {
            ADD_FAILURE() << "no Print to PDF file";
            return form.reject();
        }
        printers->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, which only user choices emit, so the test emits
        // it to let the form react to the PDF printer.
        emit printers->activated(item);
        QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("PageRangeEdit")), "1");
        // The form's file-name hook returns the scratch path instead of asking.
        form.askPdfFileName = [pdf](QWidget*) { return pdf; };
        QTest::keyClick(&form, Qt::Key_Return);
    });
    // Button4 opens the print form, answered by the handler queued above.
    click("Button4");
    EXPECT_EQ(dialogs.unanswered(), "");
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    // pdftotext ends each page with a form feed, so one form feed means one page was printed.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1) << "one page";
    // Up to the first five words are looked for in the PDF's text.
    for (const QString& word : words.mid(0, 5))
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
    // the pages went back to the pane after printing
    EXPECT_GT(shownPages(), 0);
}

// "Export..." opens the export dialog on the pane's pages and writes them.
TEST_F(FormPreviewTest, ExportWritesThePanesPagesThroughTheExportDialog) {
    // Clears every saved setting of the export dialog, so choices kept from an earlier run do not
    // preset it.
    vl::OpenFormSettings(QStringLiteral("TvlExportDialog"))->remove(QString());
    TFormPreview& w = open();
    const int pages = shownPages();
    ASSERT_GT(pages, 0);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("tasks.pdf"));
    QString current;
    dialogs.expect<vl::TvlExportDialog>([&](vl::TvlExportDialog& dialog) {
        // The current-page option's caption, kept to check that it names the pane's page.
        current = dialog.findChild<QRadioButton*>(QStringLiteral("CurrentPageButton"))->text();
        auto* formats = dialog.findChild<QComboBox*>(QStringLiteral("FormatBox"));
        // The format is chosen by the PDF format's description, as the box lists it.
        formats->setCurrentIndex(formats->findText(vl::FindExportFormat("pdf")->description));
        dialog.findChild<QLineEdit*>(QStringLiteral("TargetEdit"))->setText(pdf);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    click("bExport");
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_TRUE(current.contains(QString::number(w.preview().CurrentPageNumber())))
        << current.toStdString();
    // The export holds every page the pane showed: one form feed per page.
    EXPECT_EQ(PdfText(pdf).count(QLatin1Char('\f')), pages);
    EXPECT_EQ(shownPages(), pages);
}

TEST_F(FormPreviewTest, EditReportDesignsTheLoadedTemplateAndShowsItAnew) {
    vl::TvlReport* designed = nullptr;
    int pagesWhileDesigning = -1;
    // The hook records which report it was given and how many pages the pane showed while
    // designing.
    vl::Globals().designer().designReport = [&](vl::TvlReport& report) {
        designed = &report;
        pagesWhileDesigning = shownPages();
        return 1;
    };
    TFormPreview& w = open();
    ASSERT_TRUE(find<QPushButton>("bEdit")->isEnabled());
    const int before = shownPages();
    ASSERT_GT(before, 0);
    int builds = 0;
    w.organizer().report().Events.OnBeginDoc = [&] { ++builds; };
    click("bEdit");
    // The hooks are removed right after the click, so later builds and edits are not counted.
    w.organizer().report().Events.OnBeginDoc = nullptr;
    vl::Globals().designer().designReport = nullptr;
    EXPECT_EQ(designed, &w.organizer().report());
    EXPECT_EQ(pagesWhileDesigning, before);
    // After designing, the template is built again exactly once into the pane.
    EXPECT_EQ(builds, 1) << "built anew into the pane";
    EXPECT_EQ(shownPages(), before);
}
