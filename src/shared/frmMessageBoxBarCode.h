#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace tablora {

// "CODE NOT ACCEPTED": a scanned code is not the requested line's. The answer
// goes to gBarcodeRetryScan / gBarcodeCancelRequest; neither set means the
// request changes to the scanned item.
class frmMessageBoxBarCode : public QDialog {
    Q_OBJECT
public:
    explicit frmMessageBoxBarCode(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdRetry = nullptr;

    void cmdChange_Click();
    void cmdCancel_Click();
    void cmdRetry_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

}  // namespace tablora
