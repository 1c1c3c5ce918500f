/*
 * Drives the preview window's export dialog as a user would: a recorded UI service collects
 * message boxes, ModalDialogs answers each dialog as it opens, and controls are found by their
 * object names. The fixture builds a 100-person list report of at least three pages, gives its
 * pages to the preview, and erases the dialog's remembered settings so that every test starts from
 * the defaults. Each test opens the dialog through the preview's export action and then checks the
 * controls, what was written to a temporary folder, the preview's status label and that no pages
 * or wait cursor are left behind. Several tests depend on choices that an accepted dialog stores
 * for the next opening.
 */
#include "engine/output/preview/TvlExportDialog.h"
#include "engine/output/preview/TvlPreviewForm.h"
#include "engine/script/FormSettings.h"
#include "tests/engine/output/export/ExportReport.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/RecordingUiService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>

namespace vltest {
namespace {

using Dialog = vl::TvlExportDialog;

// Extracts a PDF's text with the external pdftotext tool, giving an empty string if it does not
// finish within 30 seconds.
QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    return process.waitForFinished(30000) ? QString::fromUtf8(process.readAllStandardOutput())
                                          : QString();
}

// Gives an empty array when the file cannot be opened.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks up a control by object name and records a test failure when none is found.
template <typename Control> Control* in(Dialog& dialog, const char* name) {
    auto* control = dialog.findChild<Control*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A control that is missing counts as hidden.
bool visible(Dialog& dialog, const char* name) {
    auto* control = dialog.findChild<QWidget*>(QLatin1String(name));
    return control && control->isVisible();
}

// Picks the format whose description matches the format with this short name.
void chooseFormat(Dialog& dialog, std::string_view name) {
    auto* box = in<QComboBox>(dialog, "FormatBox");
    box->setCurrentIndex(box->findText(vl::FindExportFormat(name)->description));
}

// Picks the entry whose item data, not its shown text, equals data.
void choose(Dialog& dialog, const char* box, const QString& data) {
    auto* combo = in<QComboBox>(dialog, box);
    combo->setCurrentIndex(combo->findData(data));
}

void setTarget(Dialog& dialog, const QString& target) {
    in<QLineEdit>(dialog, "TargetEdit")->setText(target);
}

std::string targetOf(Dialog& dialog) {
    return in<QLineEdit>(dialog, "TargetEdit")->text().toStdString();
}

bool okEnabled(Dialog& dialog) {
    return in<QDialogButtonBox>(dialog, "Buttons")->button(QDialogButtonBox::Ok)->isEnabled();
}

// Typed as a user does: the choice moves to "Pages".
void typePages(Dialog& dialog, const QString& list) {
    auto* edit = in<QLineEdit>(dialog, "PageListEdit");
    edit->clear();
    QTest::keyClicks(edit, list);
}

// A list of people over several pages in the preview window; the export
// dialog starts without a remembered choice.
class ExportDialogTest : public ExportReport {
protected:
    ExportDialogTest() {
        // A raw pointer is kept so the messages can be read after ownership moves to Globals; the
        // destructor puts a HeadlessUiService back.
        auto recording = std::make_unique<RecordingUiService>();
        ui = recording.get();
        Globals().setUiService(std::move(recording));
        // Removing the stored group makes the dialog open as if it were used for the first time.
        vl::OpenFormSettings(QStringLiteral("TvlExportDialog"))->remove(QString());
        makeList(people(100));
        EXPECT_TRUE(build());
        pages = pageCount();
        EXPECT_GE(pages, 3);
        preview.resize(900, 700);
        preview.TakePages(report);
        preview.ApplyReportSettings();
        preview.show();
        QApplication::processEvents();
        // The preview has to be shown and its events processed before the view is reset.
        preview.ResetView(true);
    }
    ~ExportDialogTest() override { Globals().setUiService(std::make_unique<HeadlessUiService>()); }
    void TearDown() override {
        // The unanswered check is skipped after a failure so that one fault is not reported twice.
        if (!HasFailure()) EXPECT_EQ(dialogs.unanswered(), "");
    }

    // The page menu's export; answer works in the dialog and closes it.
    void exportWith(std::function<void(Dialog&)> answer) {
        // The answer has to be registered before trigger(), which opens the dialog modally and
        // returns only once it closes.
        dialogs.expect<Dialog>(std::move(answer));
        preview.ExportItem->trigger();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList written() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    RecordingUiService* ui = nullptr;
    vl::TvlPreviewForm preview;
    int pages = 0; // of the report, which the window took
    vl::test::ModalDialogs dialogs;
    QTemporaryDir dir;
};

TEST_F(ExportDialogTest, ShowsTheChosenFormatsOptionsOnlyAndTheSuffixFollows) {
    exportWith([this](Dialog& d) {
        setTarget(d, path(QStringLiteral("week.pdf")));
        // Changing the format replaces a known suffix in the target, so week.pdf becomes week.csv.
        chooseFormat(d, "csv");
        for (const char* csv : {"SeparatorBox", "EncodingBox", "NumbersAsShownCheck"})
            EXPECT_TRUE(visible(d, csv)) << csv;
        for (const char* other : {"ResolutionBox", "HtmlFlowCheck", "LayoutButton",
                                  "SheetPerPageCheck", "NoOptionsLabel"})
            EXPECT_FALSE(visible(d, other)) << other;
        EXPECT_EQ(targetOf(d), path(QStringLiteral("week.csv")).toStdString());
        chooseFormat(d, "png");
        EXPECT_TRUE(visible(d, "ResolutionBox"));
        EXPECT_FALSE(visible(d, "SeparatorBox"));
        // PNG writes into a folder, so the target loses its suffix.
        EXPECT_EQ(targetOf(d), path(QStringLiteral("week")).toStdString()) << "a folder";
        chooseFormat(d, "xlsx");
        EXPECT_TRUE(visible(d, "LayoutButton") && visible(d, "SheetPerPageCheck"));
        in<QRadioButton>(d, "DataButton")->setChecked(true);
        EXPECT_FALSE(in<QCheckBox>(d, "SheetPerPageCheck")->isEnabled())
            << "data rows have no pages";
        // a suffix of no export format belongs to the name
        setTarget(d, path(QStringLiteral("week.draft")));
        chooseFormat(d, "pdf");
        EXPECT_TRUE(visible(d, "NoOptionsLabel"));
        // An unknown suffix is kept as part of the name and the format's suffix is appended.
        EXPECT_EQ(targetOf(d), path(QStringLiteral("week.draft.pdf")).toStdString());
        d.reject();
    });
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(ExportDialogTest, OkWaitsForATargetAndPagesThatCanBeWritten) {
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    QFile file(path(QStringLiteral("file.svg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    exportWith([this](Dialog& d) {
        auto* note = in<QLabel>(d, "PagesNote");
        setTarget(d, path(QStringLiteral("out.pdf")));
        ASSERT_TRUE(okEnabled(d));
        // Typing switches the choice to PageListButton; "x" is no page number, so OK stays
        // disabled and the note mentions numbers.
        typePages(d, QStringLiteral("2,x"));
        EXPECT_TRUE(in<QRadioButton>(d, "PageListButton")->isChecked());
        EXPECT_FALSE(okEnabled(d));
        EXPECT_TRUE(note->text().contains(QStringLiteral("numbers"))) << note->text().toStdString();
        // Pages past the end are refused, and the note names the report's page count.
        typePages(d, QStringLiteral("70-90"));
        EXPECT_FALSE(okEnabled(d));
        EXPECT_TRUE(note->text().contains(QString::number(pages))) << note->text().toStdString();
        // A reversed range and an empty list are refused as well.
        for (const QString& none : {QStringLiteral("3-1"), QString()}) {
            typePages(d, none);
            EXPECT_FALSE(okEnabled(d)) << none.toStdString();
        }
        QTest::keyClick(in<QLineEdit>(d, "PageListEdit"), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "Enter waits for OK too";
        // Spaces are allowed, and "3-" is an open range to the last page.
        typePages(d, QStringLiteral(" 1, 3-"));
        EXPECT_TRUE(okEnabled(d)) << note->text().toStdString();
        typePages(d, QStringLiteral("x"));
        in<QRadioButton>(d, "AllPagesButton")->setChecked(true);
        EXPECT_TRUE(okEnabled(d)) << "a list not chosen does not count";

        const std::pair<QString, const char*> unusable[] = {
            {QString(), "empty"},
            {QStringLiteral("relative.pdf"), "not a full path"},
            {path(QStringLiteral("folder")), "a folder for a file"},
            {path(QStringLiteral("missing/out.pdf")), "in a folder that is not there"}};
        for (const auto& [target, why] : unusable) {
            setTarget(d, target);
            EXPECT_FALSE(okEnabled(d)) << why;
            EXPECT_TRUE(visible(d, "TargetNote")) << why;
        }
        chooseFormat(d, "svg");
        setTarget(d, path(QStringLiteral("file.svg")));
        // SVG needs a folder, so an existing file is refused while the existing folder is
        // accepted.
        EXPECT_FALSE(okEnabled(d)) << "a file for a folder";
        setTarget(d, path(QStringLiteral("folder")));
        EXPECT_TRUE(okEnabled(d));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_TRUE(QDir(path(QStringLiteral("folder"))).isEmpty());
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(ExportDialogTest, OpensWithTheLastFormatOptionsAndFolderOrElseTheDefaults) {
    QDir(dir.path()).mkdir(QStringLiteral("exports"));
    exportWith([this](Dialog& d) {
        // Accepting the dialog stores the format, its options and the target folder.
        chooseFormat(d, "csv");
        choose(d, "SeparatorBox", QStringLiteral(";"));
        in<QCheckBox>(d, "NumbersAsShownCheck")->setChecked(true);
        setTarget(d, path(QStringLiteral("exports/list.csv")));
        d.accept();
    });
    exportWith([this](Dialog& d) {
        EXPECT_EQ(in<QComboBox>(d, "FormatBox")->currentText(),
                  vl::FindExportFormat("csv")->description);
        EXPECT_EQ(in<QComboBox>(d, "SeparatorBox")->currentData(), QStringLiteral(";"));
        EXPECT_TRUE(in<QCheckBox>(d, "NumbersAsShownCheck")->isChecked());
        const QString target = QString::fromStdString(targetOf(d));
        EXPECT_TRUE(target.startsWith(path(QStringLiteral("exports/")))) << targetOf(d);
        EXPECT_TRUE(target.endsWith(QStringLiteral(".csv"))) << targetOf(d);
        chooseFormat(d, "svg");
        // Only accept stores choices, so the SVG choice here is forgotten and the next opening
        // shows CSV again.
        d.reject(); // Cancel keeps the last choice
    });
    exportWith([](Dialog& d) {
        EXPECT_TRUE(visible(d, "SeparatorBox"));
        d.reject();
    });

    {
        const auto settings = vl::OpenFormSettings(QStringLiteral("TvlExportDialog"));
        // Stored values that are invalid or point to a missing folder are replaced by the first
        // format, the home folder, the default resolution and the comma separator.
        settings->setValue(QStringLiteral("Format"), QStringLiteral("nonsense"));
        settings->setValue(QStringLiteral("Folder"), path(QStringLiteral("gone")));
        settings->setValue(QStringLiteral("DotsPerInch"), QStringLiteral("lots"));
        settings->setValue(QStringLiteral("CsvSeparator"), QStringLiteral("#"));
    }
    exportWith([](Dialog& d) {
        EXPECT_EQ(in<QComboBox>(d, "FormatBox")->currentIndex(), 0);
        EXPECT_EQ(targetOf(d).rfind(QDir::homePath().toStdString(), 0), 0u) << targetOf(d);
        EXPECT_EQ(in<QSpinBox>(d, "ResolutionBox")->value(), vl::ExportOptions().dotsPerInch);
        EXPECT_EQ(in<QComboBox>(d, "SeparatorBox")->currentData(), QStringLiteral(","));
        d.reject();
    });
}

// Each format writes the pages and options chosen, leaves no page loaded
// and no wait cursor, and the status line says where it wrote.
TEST_F(ExportDialogTest, WritesThePagesAndOptionsChosen) {
    exportWith([this](Dialog& d) {
        chooseFormat(d, "pdf");
        // The PDF suffix is appended to the bare name, giving chosen.pdf.
        setTarget(d, path(QStringLiteral("chosen")));
        typePages(d, QStringLiteral("2-3"));
        // Return accepts the dialog once the page list is valid.
        QTest::keyClick(in<QLineEdit>(d, "PageListEdit"), Qt::Key_Return);
    });
    const QString pdf = path(QStringLiteral("chosen.pdf"));
    const QString text = pdfText(pdf);
    // pdftotext ends each page with a form feed, so two form feeds mean pages 2 and 3 only.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2\n")) &&
                text.contains(QStringLiteral("Page 3\n")));
    // The preview's status label carries the written path in its tooltip.
    EXPECT_TRUE(preview.Label2->toolTip().contains(pdf));

    exportWith([this](Dialog& d) {
        chooseFormat(d, "csv");
        choose(d, "SeparatorBox", QStringLiteral(";"));
        choose(d, "EncodingBox", QStringLiteral("utf-8-bom"));
        setTarget(d, path(QStringLiteral("people.csv")));
        d.accept();
    });
    const QByteArray csv = bytesOf(path(QStringLiteral("people.csv")));
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBFName;Amount;Since\r\n")) << csv.left(40).data();
    // Numbers are written in plain form with a dot unless NumbersAsShownCheck asks for the shown
    // form.
    EXPECT_TRUE(csv.contains("Person 1;1000.25;")) << "numbers as 1234.5 unless asked";
    // One header line and 100 people give 101 CRLF line ends.
    EXPECT_EQ(csv.count("\r\n"), 101);

    preview.GoToPage(2);
    exportWith([this](Dialog& d) {
        chooseFormat(d, "svg");
        setTarget(d, path(QStringLiteral("pictures")));
        in<QRadioButton>(d, "CurrentPageButton")->setChecked(true);
        d.accept();
    });
    EXPECT_EQ(QDir(path(QStringLiteral("pictures"))).entryList(QDir::Files),
              QStringList{QStringLiteral("page-2.svg")});
    EXPECT_TRUE(bytesOf(path(QStringLiteral("pictures/page-2.svg"))).contains("<svg"));

    // Exporting loads pages only for the time it needs them and leaves the preview's page count
    // unchanged.
    EXPECT_EQ(preview.ShownPages()->LivePageCount(), 0);
    EXPECT_EQ(preview.PageCount(), pages);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(ExportDialogTest, AnUnwritableTargetIsSaidAndNothingIsWritten) {
    // no file system takes a name that long, whoever runs the test
    const QString tooLong = path(QString(300, QLatin1Char('x')));
    for (const std::string_view format : {"pdf", "csv", "svg"}) {
        ui->messages.clear();
        exportWith([&](Dialog& d) {
            chooseFormat(d, format);
            setTarget(d, tooLong);
            d.accept();
        });
        // Each failed export shows exactly one message with the error flag 0x10 set, writes
        // nothing and leaves the "Exported" status out.
        ASSERT_EQ(ui->messages.size(), 1u) << format;
        EXPECT_EQ(ui->lastFlags & 0x10, 0x10) << "an error";
        EXPECT_TRUE(written().isEmpty()) << written().join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(preview.Label2->text().contains(QStringLiteral("Exported")));
    }
    EXPECT_EQ(preview.ShownPages()->LivePageCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Mnemonics do not clash, and Tab goes through the controls from the top
// down and, on a line, from left to right.
TEST_F(ExportDialogTest, TheKeyboardReachesTheControlsInTheirVisualOrder) {
    exportWith([](Dialog& d) {
        chooseFormat(d, "csv");
        QStringList keys;
        // Collects the letter after & in every label and button caption; the set comparison below
        // fails if any letter repeats.
        for (QWidget* w : d.findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(w);
            const auto* button = qobject_cast<QAbstractButton*>(w);
            const QString caption = label ? label->text() : button ? button->text() : QString();
            const qsizetype at = caption.indexOf(QLatin1Char('&'));
            if (at >= 0) keys << caption.mid(at + 1, 1).toLower();
        }
        EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size())
            << keys.join(QLatin1Char(' ')).toStdString();

        QWidget* first = in<QComboBox>(d, "FormatBox");
        QPoint last(-1, -1);
        int stops = 0;
        // Walks the focus chain once around from FormatBox, skipping hidden widgets, widgets that
        // Tab does not stop on and widgets of other windows, with 40 stops as a guard against a
        // chain that never comes back.
        for (QWidget* w = first; stops == 0 || w != first; w = w->nextInFocusChain()) {
            if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->window() != &d)
                continue;
            // Each stop's left-middle point, in dialog coordinates, has to lie more than 2 pixels
            // lower than the previous one, or on the same line within 2 pixels and further right.
            const QPoint at = w->mapTo(&d, QPoint(0, w->height() / 2));
            EXPECT_TRUE(at.y() > last.y() + 2 ||
                        (std::abs(at.y() - last.y()) <= 2 && at.x() > last.x()))
                << w->objectName().toStdString();
            last = at;
            if (++stops > 40) break;
        }
        // Twelve stops or more show that the walk went through the CSV options and did not end
        // early.
        EXPECT_GE(stops, 12);
        d.reject();
    });
}

} // namespace
} // namespace vltest
