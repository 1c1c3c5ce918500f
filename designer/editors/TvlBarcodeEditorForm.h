#pragma once

#include "designer/editors/TvlObjEditorForm.h"
#include "engine/model/TvlBarcodeView.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace vl {

class TvlEditorHost;

// "Barcode": the kind of symbol, its data (with the expression builder),
// its options, and a picture of the result that follows every change.
// The object changes only on OK.
class TvlBarcodeEditorForm : public TvlObjEditorForm {
    Q_OBJECT
public:
    explicit TvlBarcodeEditorForm(TvlEditorHost& host, QWidget* parent = nullptr);

    int ShowEditor(TvlView& view) override;

    // Shows the settings of a barcode (ShowEditor does so first).
    void load(const TvlBarcodeView& barcode);
    // The settings as the dialog shows them, applied to a barcode.
    void applyTo(TvlBarcodeView& barcode) const;
    // The picture shown: the object with the dialog's settings.
    QImage picture() const;

private:
    void insertExpression();
    void update();

    TvlEditorHost& host_;
    TvlBarcodeView shown_; // a copy the picture is drawn from
    QComboBox* symbology_;
    QLineEdit* data_;
    QCheckBox* checkDigit_;
    QCheckBox* showText_;
    QCheckBox* quietZones_;
    QComboBox* rotation_;
    QDoubleSpinBox* moduleWidth_;
    QComboBox* errorLevel_;
    QLabel* picture_;
};

} // namespace vl
