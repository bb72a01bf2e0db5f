#pragma once
#include "shared/PostedListLogic.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;

namespace tablora {

class FlexGrid;

// "List of Posted Medicines ( OUT-PATIENT )" of the employee medicines: what
// was charged to employee accounts for one hospital number, with totals and
// the printed list.
class frmListPostedEM : public QDialog {
    Q_OBJECT
public:
    explicit frmListPostedEM(QWidget* parent = nullptr);

    // Set by the opener before showing the window.
    QString HospNum;
    QString PatientName;

    QVector<QLabel*> lblPatInfo;  // hospital number, name
    FlexGrid* flexMSHList = nullptr;
    QLabel* lblTotalPosted = nullptr;
    QLabel* lblTotalReturn = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblDiscount = nullptr;
    QPushButton* cmdPrintList = nullptr;
    QPushButton* cmdReprint = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void ClearGridList();
    void ClearAll();
    void ComputeTotals();
    void SCDiscounter(bool IsDiscount);
    void cmdPrintList_Click();

private:
    QVector<PostedLine> m_lines;
};

}  // namespace tablora
