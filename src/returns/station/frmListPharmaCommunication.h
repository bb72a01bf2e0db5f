#pragma once
#include "database/Recordset.h"
#include "platform/Refusal.h"
#include "returns/return/ReturnRules.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

class FlexGrid;

// "List Credit Memo Communication": the return requests the stations filed on
// one day, unconfirmed, confirmed or all; the pharmacist confirms a credit
// memo's medicines as received and prints the day's list.
class frmListPharmaCommunication : public QDialog {
    Q_OBJECT
public:
    explicit frmListPharmaCommunication(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    // Read back by the printed list.
    QString ReportType;
    QString ReportTitle;

    QRadioButton* optUnRet = nullptr;
    QRadioButton* optRet = nullptr;
    QRadioButton* optAll = nullptr;
    QDateEdit* dtDate = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    FlexGrid* gdList = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdConfirm = nullptr;
    QPushButton* cmdExit = nullptr;

    void Form_Load();
    void cmdSearch_Click();
    Recordset ShowDetails(int listType, const QDate& day, const QString& search) const;
    void cmdConfirm_Click();
    bool isValid(const QString& creditMemo, const QString& itemCode, const QString& patientId) const;
    // The line no longer open, told as confirmed (here or at another workstation) or cancelled.
    Refusal closedRefusal(const QString& line, const QString& creditMemo, const QString& itemCode,
                          const QString& patientId) const;
    // What the credit memo's open rows of the patient ask back.
    QList<AskedBack> openRows(const QString& creditMemo, const QString& patientId) const;
    // Marks the credit memo's rows still open processed; false when none was left.
    bool Confirm_ReturnMeds(const QString& creditMemo, const QString& patientId);
    void cmdPrint_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int listType() const;
    void showList(const Recordset& rows);
};

}  // namespace tablora
