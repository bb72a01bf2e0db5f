#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;

// "Employee List": employees found by name as the search text changes;
// "&Register" opens a new out-patient visit for the chosen employee on the
// employee's advances account.
class frmEmployeeList : public QDialog {
    Q_OBJECT
public:
    explicit frmEmployeeList(QWidget* parent = nullptr);
    static frmEmployeeList& instance();
    // Shows the kept list searched by the text given; the visit it registered, or empty.
    static QString registerVisit(const QString& search);

    QLineEdit* txtSearch = nullptr;
    // Says the list shows only its first rows, where the search found more.
    QLabel* lblCut = nullptr;
    FlexGrid* flexMSHList = nullptr;
    QPushButton* cmdRegister = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load(const QString& search);
    void LoadEmployee(const QString& search);
    void cmdRegister_Click();
    void cmdOK_Click();
    // The visit "&Register" opened since the list was loaded, or empty.
    const QString& registeredVisit() const { return m_registered; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString cell(int column) const;
    // Presses of Up or Page Up on the first row; the second returns to the search box.
    qint16 m_upPresses = 0;
    QString m_registered;
};

}  // namespace tablora
