#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;

// "Employee List": employees found by name as the search text changes;
// "&Register" opens a new out-patient visit for the chosen employee on the
// employee's advances account (clsEmployeeReg::OPD_ID then holds it).
class frmEmployeeList : public QDialog {
    Q_OBJECT
public:
    explicit frmEmployeeList(QWidget* parent = nullptr);
    static frmEmployeeList& instance();

    QString Search;
    QString CompanyID;

    QLineEdit* txtSearch = nullptr;
    FlexGrid* flexMSHList = nullptr;
    QPushButton* cmdRegister = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void LoadEmployee(const QString& search);
    void cmdRegister_Click();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString cell(int column) const;
    // Presses of Up or Page Up on the first row; the second returns to the search box.
    qint16 m_upPresses = 0;
};

}  // namespace tablora
