#pragma once
#include "platform/Currency.h"
#include "posting/employee/EmployeePricing.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/WindowPatient.h"

#include <QDialog>
#include <QVector>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

class EntryGrid;
class EntryLines;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// "Employee Medicines": medicines charged to an employee or fringe-benefit
// account for an out-patient visit, priced for employees, discounted and
// posted under one charge slip.
class frmEmployee : public QDialog {
    Q_OBJECT
public:
    explicit frmEmployee(QWidget* parent = nullptr);
    static frmEmployee& instance();
    // The main window's opener.
    static bool openWindow();

    QString PatientID;

    // Header.
    QLineEdit* txtIDNum = nullptr;
    QPushButton* cmdHospNum = nullptr;
    QVector<QLabel*> lblPatInfo;  // name, hospital number, sex, age
    QVector<QLabel*> lblAccount;  // account name, date employed, charge slip
    QCheckBox* chkFringe = nullptr;
    QLineEdit* txtAcctNum = nullptr;
    QPushButton* cmdAcctNum = nullptr;
    QLabel* lblCreditLimit = nullptr;
    QLabel* lblCredit = nullptr;
    QLabel* lblCreditTotal = nullptr;
    QLabel* lblTotalCredit = nullptr;
    QPushButton* cmdPosted = nullptr;
    // The employee medicines of the patient on the window, over every visit.
    QPushButton* cmdPostedEM = nullptr;

    // Lines.
    FlexGrid* flexMSEntry = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;

    // Discounts, price basis and totals.
    QCheckBox* chkTypeA = nullptr;
    QGroupBox* TypeA = nullptr;
    QComboBox* cmbA = nullptr;
    QPushButton* cmdApplyA = nullptr;
    QLineEdit* txtDiscount = nullptr;
    QGroupBox* Frame5 = nullptr;
    QRadioButton* optUnitCost = nullptr;
    QRadioButton* optIN = nullptr;
    QLabel* lblGross = nullptr;
    QLabel* lblDiscount = nullptr;
    QLabel* lblNet = nullptr;

    // The antibiotic colour legend, shown with the antibiotic colour setting.
    QGroupBox* Frame4 = nullptr;
    QVector<QLabel*> lblColorCoding;  // lblRed, lblBlue, lblGreen, lblOrange

    // Commands.
    QPushButton* cmdClearRow = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void cmdHospNum_Click();
    void cmdAcctNum_Click();
    void chkFringe_Click();
    void cmdPosted_Click();
    void cmdPostedEM_Click();
    void cmdEntry_Click();
    void commitQuantity(const QString& typed);
    void commitRemarks(const QString& typed);
    void chkTypeA_Click();
    void cmdApplyA_Click();
    void optUnitCost_Click();
    void optIN_Click();
    void cmdClearRow_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();

    bool canSave() const;
    bool IsValidated();
    void ClearAll();
    // The figures the totals show, from the lines.
    EmployeeTotals totals() const;
    // The account's credit limit and year's charges, when the limit applies.
    std::optional<Currency> creditLimit() const { return m_creditLimit; }
    std::optional<Currency> yearCharges() const { return m_yearCharges; }
    EmployeeRules rules() const;

protected:
    void reject() override;

private:
    void buildLayout();
    QWidget* buildHeader();
    QWidget* buildTotals();
    QWidget* buildCommands();
    void takeVisit(const QString& opdNumber);
    // A patient of the master file without a visit: posted as a new visit.
    void takeMasterPatient(const QString& hospitalNumber);
    // Asks whether the entry is a fringe benefit and ticks the box by the answer.
    bool askFringe();
    // The class of account the fringe box asks for: "FB" or "Y".
    QString accountClass() const;
    // The account the company component found becomes the entry's.
    void takeAccount();
    void dropAccount();
    // The account box as it stands at the save, typed with or without Enter;
    // false after saying why it cannot be charged.
    bool accountResolved();
    // What the account's look-up checked, declared once: the save checks it
    // again under its lock.
    DocumentChecks loadChecks() const;
    Refusal accountRefusal() const;
    // The credit limit, read afresh, against the year's charges and this entry.
    Refusal creditRefusal() const;
    bool creditLimitApplies() const;
    void loadCredit(const QString& account);
    void showCredit();
    void lookupDrug(bool& accepted);
    void lookupDosage(bool& accepted);
    // Fills the line from the drug found at the location and prices it; false when it has no stock to give.
    bool takeDrug(int row, const QString& locationId);
    bool findDrug(const QString& code, const QString& locationId);
    // A quantity above the stock: proceed, cancel or take a substitute, whose
    // quantity is then entered afresh.
    bool fillDrug(EntryLine& line);
    bool takeSubstitute(int row, EntryLine& line);
    LineStep lineStep(int row);
    // Prices the line at its quantity; the Type A discount shown is taken again.
    void priceQuantity(EntryLine& line, const EmployeeRules& rules) const;
    void refreshTotals();
    void refreshButtons();
    void loadDiscountList();
    // The supervisor's refusal is told as a failed save; the posting tells its own refusals.
    enum class SaveOutcome { NotApproved, Refused, NothingPosted, Posted };
    SaveOutcome IsSaved(bool print);
    void saveCommand(bool print);
    // Prints the saved slip; a failure is told after the save. True when it printed.
    bool PrintSave();
    // The save's audit line, naming the print only where the slip printed.
    QString auditLine(bool printed, const QString& number) const;

    bool isNewOPD = false;
    bool m_patientTaken = false;
    QString m_slip;
    QString m_visit;
    QString m_locationID;  // the run's location at load; a line taken from another pharmacy keeps its own
    QString m_slipPatient;
    // The patient taken; the save, slip and audit line read it.
    WindowPatient m_patient;
    // The account taken, as filed; the save posts to it.
    QString m_account;
    std::optional<Currency> m_creditLimit;
    std::optional<Currency> m_yearCharges;
    // Programmatic changes of the fringe box run its handler once, like a click.
    bool m_settingFringe = false;
};

// Where the window's errors are logged from.
inline QString employeeWhere(const char* procedure) {
    return QStringLiteral("prjTablora.frmEmployee.") + QLatin1String(procedure);
}

}  // namespace tablora
