#pragma once
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tablora {

class ListGrid;

// The audit-trail lines of one user over a period, listed and printed.
class frmAuditTrail : public QDialog {
    Q_OBJECT
public:
    explicit frmAuditTrail(QWidget* parent = nullptr);

    QLineEdit* txtUserID = nullptr;
    QDateEdit* txtStartDate = nullptr;
    QDateEdit* txtEndDate = nullptr;
    QPushButton* cmdShow = nullptr;
    ListGrid* grdList = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;

    void cmdShow_Click();
    void cmdPrint_Click();
};

}  // namespace tablora
