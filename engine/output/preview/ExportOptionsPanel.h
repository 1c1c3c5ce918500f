#pragma once

#include <QStackedWidget>
#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSettings;
class QSpinBox;

namespace vl {

struct ExportOptions;

// The options of one export format at a time: the spreadsheet's
// arrangement (xlsx), the CSV file's separator, encoding and numbers, the
// HTML flow and the pictures' resolution (png). A format without options
// shows a line saying so. All formats' pages stay in the stack, so the
// dialog keeps its size while the format changes.
class ExportOptionsPanel : public QStackedWidget {
    Q_OBJECT

public:
    explicit ExportOptionsPanel(QWidget* parent = nullptr);

    // Shows the options of the format of that name.
    void showFormat(const std::string& name);
    // Copies the controls' choices into options.
    void apply(ExportOptions& options) const;
    // The choices of the last export; damaged or absent values leave the
    // defaults.
    void load(const QSettings& settings);
    void save(QSettings& settings) const;

private:
    QWidget* makeSpreadsheetPage();
    QWidget* makeCsvPage();
    QWidget* makeHtmlPage();
    QWidget* makePicturePage();
    void addFormatPage(const std::string& name, QWidget* page);

    std::map<std::string, int> pageOfFormat_;
    int noOptionsPage_ = 0;
    QRadioButton* LayoutButton = nullptr;
    QRadioButton* DataButton = nullptr;
    QCheckBox* SheetPerPageCheck = nullptr;
    QComboBox* SeparatorBox = nullptr;
    QComboBox* EncodingBox = nullptr;
    QCheckBox* NumbersAsShownCheck = nullptr;
    QCheckBox* HtmlFlowCheck = nullptr;
    QSpinBox* ResolutionBox = nullptr;
};

} // namespace vl
