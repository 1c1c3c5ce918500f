#pragma once

#include "engine/output/export/PageExporter.h"

#include <QDialog>
#include <string>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vl {

class ExportOptionsPanel;

// What the export dialog chose: the format's name, the file or folder to
// write and the options (the title is left to the caller).
struct ExportChoice {
    std::string format;
    QString target;
    ExportOptions options;
};

// The export dialog: the format, the file or folder to write (typed, or
// chosen with Browse), the pages (all, the current one or a typed list)
// and the options of the chosen format. What is wrong with the target or
// the page list is said under it, and OK waits until nothing is. The
// format, its options and the folder are remembered for the next time.
class TvlExportDialog : public QDialog {
    Q_OBJECT

public:
    // For a report of pageCount pages showing currentPage (from 1); the
    // target proposed is documentName in the folder used last.
    TvlExportDialog(int pageCount, int currentPage, const QString& documentName,
                    QWidget* parent = nullptr);
    ~TvlExportDialog() override;

    const ExportFormat& format() const;
    // Only meaningful when OK is enabled.
    ExportChoice choice() const;

    void done(int result) override;

private:
    void createControls();
    void layOut();
    QWidget* createTargetRows();
    QWidget* createPagesBox();
    void connectControls();
    void formatChosen();
    void browse();
    QString askFolder();
    QString askFile();
    void check();
    QString pagesProblem() const;
    void loadSettings(const QString& documentName);
    void saveSettings() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int pageCount_;
    int currentPage_;
    QComboBox* FormatBox = nullptr;
    QLineEdit* TargetEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QLabel* TargetNote = nullptr;
    QRadioButton* AllPagesButton = nullptr;
    QRadioButton* CurrentPageButton = nullptr;
    QRadioButton* PageListButton = nullptr;
    QLineEdit* PageListEdit = nullptr;
    QLabel* PagesNote = nullptr;
    ExportOptionsPanel* Options = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

} // namespace vl
