#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tablora {

// "Surcharge": a percentage of a typed items price, assessed for the cashier
// under an "SU" number and printed on the surcharge slip.
class frmSurcharge : public QDialog {
    Q_OBJECT
public:
    explicit frmSurcharge(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    QPushButton* cmdNew = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QWidget* frameSurcharge = nullptr;
    QLineEdit* txtChargeSlip = nullptr;
    QLineEdit* txtAmount = nullptr;
    QComboBox* cbPercent = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdNew_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdRevoke_Click();
    void mnuBrowse_Click();

private:
    void ResetEntry(const QString& chargeSlip, bool entry);
    void ComputeSurcharge();
};

}  // namespace tablora
