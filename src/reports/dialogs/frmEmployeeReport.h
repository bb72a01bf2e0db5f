#pragma once
#include <QDialog>
#include <QMap>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

class BoxCheck;

// The employee-medicines summary: a period, one company account (or none) or
// one business class, and the patient type.
class frmEmployeeReport : public QDialog {
    Q_OBJECT
public:
    explicit frmEmployeeReport(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    QDateEdit* dtpBeginningDate = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QCheckBox* chkBC = nullptr;
    QLineEdit* txtAccount[4] = {};  // company code, company name, class name, class code
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdBC = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optInPatient = nullptr;
    QRadioButton* optOutPatient = nullptr;
    QPushButton* optOptions[2] = {};  // OK, Cancel

    // Leaving the company box: false keeps the focus there.
    bool companyValidate();
    void businessClassValidate();
    void chkBC_Click();
    // The eight values the report files take, in their order.
    QVariantList reportValues();
    void optOptions_Click(int index);

private:
    void buildLayout();
    // The company and business-class boxes, checked again by OK run from within them.
    std::vector<BoxCheck*> m_boxChecks;
};

}  // namespace tablora
