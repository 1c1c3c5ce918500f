/*
 * Runs the "vellum design" command line end to end with the real designer window. ModalDialogs
 * answers the designer when it opens: the callback inspects and drives the window and must call
 * exit() so that RunCommandLine returns. Results are copied into locals inside the callback and
 * checked afterwards, and an empty unanswered() shows that the designer did appear. One test
 * checks a new report file and the organizer's field lists; the other checks a JSON data source
 * and dropping a field onto the page.
 */
#include "designer/dictionary/TvlInsFieldsForm.h"
#include "designer/window/DesignerActions.h"
#include "designer/window/DesignerParts.h"
#include "designer/window/TvlDesignerForm.h"
#include "designer/workspace/TvlDesignerPage.h"
#include "engine/build/TvlReport.h"
#include "engine/model/TvlBandView.h"
#include "engine/script/BandType.h"
#include "tests/support/ListTexts.h"
#include "tests/support/ModalDialogs.h"
#include "tools/vellum/Commands.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// "vellum design" opens the real designer: on a file that does not exist
// yet it starts a blank report that saves there, and with --organizer its
// field lists hold the organizer's fields.
TEST(DesignCommandTest, ANewFileStartsBlankWithTheOrganizersFieldsAndSavesThere) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("New.vlf"));
    ModalDialogs dialogs;
    QStringList sets, fields;
    int pages = 0, objects = -1;
    // The designer has to be inspected before exit(), so the counts and lists are copied out here.
    dialogs.expect<TvlDesignerForm>([&](TvlDesignerForm& designer) {
        pages = designer.report().Pages().Count();
        objects = static_cast<int>(designer.report().Pages()[0].Objects.size());
        designer.parts().showFieldsWindow(true);
        if (TvlInsFieldsForm* window = designer.parts().fieldsWindow()) {
            auto* list = window->findChild<QListWidget*>(QStringLiteral("DatasetsLB"));
            sets = ListTexts(list);
            const auto tasks = list->findItems(QStringLiteral("Tasks"), Qt::MatchExactly);
            // Choosing Tasks fills FieldsLB with that table's fields, which are read on the next
            // line.
            if (!tasks.isEmpty()) list->setCurrentItem(tasks.front());
            fields = ListTexts(window->findChild<QListWidget*>(QStringLiteral("FieldsLB")));
        }
        // a band, saved into the new file
        auto band = std::make_unique<TvlBandView>();
        band->Name = "Title";
        band->FrameTyp = static_cast<std::uint16_t>(btReportTitle);
        band->SetBounds(0, 20, 400, 30);
        designer.report().Pages()[0].AddObject(std::move(band));
        // Marking the report modified makes the save action write the new file.
        designer.setModified(true);
        designer.actions().saveEntry->trigger();
        designer.exit();
    });
    const int status =
        vellum_cli::RunCommandLine({QStringLiteral("design"), path, QStringLiteral("--organizer"),
                                    QStringLiteral(SAMPLE_ORGANIZER)});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(objects, 0);
    EXPECT_TRUE(sets.contains(QStringLiteral("Tasks"))) << sets.join(',').toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("DueDate")));
    ASSERT_TRUE(QFile::exists(path));
    TvlReport saved;
    ASSERT_TRUE(saved.LoadFromFile(path));
    EXPECT_NE(saved.FindObject("Title"), nullptr);
}

// Designing on a JSON file from scratch: its table and the detail table of
// its nested arrays are in the fields window with their fields, and a field
// dragged from it onto the page becomes a text object that reads it.
TEST(DesignCommandTest, AJsonFilesTablesAreInTheFieldsWindowAndFieldsDropOntoThePage) {
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("sales.json"));
    {
        QFile file(json);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"sales": [{"month": "2026-11-01", "region": "North", "total": 1200.5,
                                  "items": [{"product": "Pen", "units": 40}]}]})");
    }
    const QString path = dir.filePath(QStringLiteral("Sales.vlf"));
    ModalDialogs dialogs;
    QStringList sets, fields, itemFields;
    std::string dropped;
    dialogs.expect<TvlDesignerForm>([&](TvlDesignerForm& designer) {
        designer.parts().showFieldsWindow(true);
        TvlInsFieldsForm* window = designer.parts().fieldsWindow();
        // Leaving at once still lets the command return; the empty lists then fail the checks
        // below instead of the test hanging.
        if (!window) return designer.exit();
        auto* list = window->findChild<QListWidget*>(QStringLiteral("DatasetsLB"));
        auto* fieldList = window->findChild<QListWidget*>(QStringLiteral("FieldsLB"));
        sets = ListTexts(list);
        // "Sales" comes last, so after the loop FieldsLB shows the Sales fields, among them
        // "total".
        for (const QString& name : {QStringLiteral("Sales.items"), QStringLiteral("Sales")}) {
            const auto found = list->findItems(name, Qt::MatchExactly);
            if (found.isEmpty()) continue;
            list->setCurrentItem(found.front());
            (name == QLatin1String("Sales") ? fields : itemFields) = ListTexts(fieldList);
        }
        const auto total = fieldList->findItems(QStringLiteral("total"), Qt::MatchExactly);
        if (!total.isEmpty()) fieldList->setCurrentItem(total.front());
        // StartFieldDrag packs the chosen field into drag data; a drag-enter and then a drop event
        // on the designer surface stand in for the mouse.
        const std::unique_ptr<QMimeData> mime = window->StartFieldDrag();
        if (mime) {
            QWidget& surface = designer.surface();
            QDragEnterEvent enter(QPoint(120, 120), Qt::CopyAction, mime.get(), Qt::LeftButton,
                                  {});
            QApplication::sendEvent(&surface, &enter);
            QDropEvent drop(QPointF(120, 120), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
            QApplication::sendEvent(&surface, &drop);
            for (const auto& view : designer.report().Pages()[0].Objects)
                if (!view->Memo.empty()) dropped = view->Memo.front();
        }
        designer.setModified(false); // closes without asking to save
        designer.exit();
    });
    const int status = vellum_cli::RunCommandLine({QStringLiteral("design"), path,
                                                   QStringLiteral("--data"),
                                                   QStringLiteral("Sales=") + json +
                                                       QStringLiteral(":sales")});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dialogs.unanswered(), "");
    EXPECT_EQ(sets, (QStringList{QStringLiteral("Sales"), QStringLiteral("Sales.items")}));
    EXPECT_EQ(fields, (QStringList{QStringLiteral("month"), QStringLiteral("region"),
                                   QStringLiteral("total")}));
    EXPECT_EQ(itemFields, (QStringList{QStringLiteral("product"), QStringLiteral("units")}));
    // The field name is quoted inside the table reference.
    EXPECT_EQ(dropped, "[Sales.\"total\"]");
}

} // namespace
} // namespace vl::test
