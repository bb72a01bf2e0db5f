#pragma once
#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

class FlexGrid;

// "Package Request Status": the day's package requests with their lines; Process
// hands one request to the package procedure and previews its charge slip.
class frmRequestVantel : public QDialog {
    Q_OBJECT
public:
    explicit frmRequestVantel(QWidget* parent = nullptr);

    void Load_VantelRequest();
    void Load_VantelRequestDetails(const QString& chargeSlip);
    // The error of a failed processing is left in lastError.
    bool SavePackage(const QString& chargeSlip);
    void cmdProcess_Click();
    // "1" with "Pendings", "0" with "Show all".
    QString viewOption() const;
    QString lastError;

    QLineEdit* txtSearchPackage = nullptr;
    FlexGrid *grdList = nullptr, *grdDetails = nullptr;
    QRadioButton* optPending[2]{};
    QPushButton *cmdProcess = nullptr, *cmdExit = nullptr;
    QDate dtTransDate;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadBoth();
    QString currentChargeSlip() const;
};

}  // namespace tablora
