#pragma once
#include "cash/assessment/AssessmentSave.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashEntryPresenter.h"
#include "cash/assessment/CashEntryView.h"
#include "shared/entry/PostingSequence.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFocusEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace tablora {

class EntryGrid;
class EntryLines;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// "Assessment Entry": the items a cash customer (walk-in, out-patient or
// in-patient paying cash) takes, priced, discounted and saved as one
// assessment that the cashier collects. One instance for the run.
class frmCashEntry : public QDialog, public CashEntryView {
    Q_OBJECT
public:
    explicit frmCashEntry(QWidget* parent = nullptr);
    // A window closed while still shown (the program ends with it open) hides after this destructor: the focus
    // then leaving a box must not reach the presenter, which has gone.
    ~frmCashEntry() override;
    static frmCashEntry& instance();
    // The main window's opener: shows the window modally; always "saved"
    // so the assessment lists are reloaded.
    static bool open(const QMap<QString, QString>& properties);

    bool isTransNote = false;

    // 1. Transaction Information.
    QGroupBox* Frame4 = nullptr;
    QLabel* lblCaption = nullptr;
    QCheckBox* chkInPatient = nullptr;
    QCheckBox* chkOutPatient = nullptr;
    QCheckBox* chkDialysis = nullptr;
    QCheckBox* chkVarnelo = nullptr;
    QGroupBox* fraMasterInfo = nullptr;
    QLineEdit* txtIdNumber = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLabel* lblHospitalPlan = nullptr;
    QLabel* lblMarkUp = nullptr;
    QLineEdit* txtPatName = nullptr;
    QLabel* lblAge = nullptr;
    QLabel* lblRefNum = nullptr;
    QLineEdit* txtRefNum = nullptr;
    QLineEdit* txtDoctorID = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLabel* lblS2Number = nullptr;
    QLineEdit* txtS2Number = nullptr;
    QLineEdit* txtSCNumber = nullptr;
    QLineEdit* txtGSISNumber = nullptr;
    QLabel* lblSCPWDID = nullptr;
    // CARD INFO: shown with card validation, its inputs never enabled here.
    QGroupBox* Frame5 = nullptr;
    QLineEdit* txtTovanCard = nullptr;
    QPushButton* cmdSearchCard = nullptr;
    QLineEdit* txtCardHolder = nullptr;
    QPushButton* cmdCard = nullptr;
    QLabel* lblCardType = nullptr;
    QLabel* lblCardTypeID = nullptr;
    QLineEdit* txtSCPWDID = nullptr;
    // "Employee Discount Type": never shown; with the hospital's employee
    // discount its choice names each line's discount.
    QGroupBox* fraClass = nullptr;
    QComboBox* cboClassEmployee = nullptr;

    // 2. Drug List.
    QGroupBox* Frame1 = nullptr;
    FlexGrid* grdItemList = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;
    QLabel* lblLegend = nullptr;
    QLabel* lblRegular = nullptr;
    QLabel* lblFixed = nullptr;
    QLabel* lblMDRP = nullptr;
    QLabel* lblVATExempt = nullptr;

    // 3. Amount.
    QLineEdit* txtDiscount = nullptr;
    QLineEdit* txtTotal = nullptr;
    QLabel* lblRefund = nullptr;
    QLineEdit* txtRefund = nullptr;
    QLabel* lblNetOfRefund = nullptr;
    QLineEdit* txtAmountNetRefund = nullptr;

    // 4. Discounts, class layout.
    QCheckBox* chkTypeA = nullptr;
    QGroupBox* TypeA = nullptr;
    QComboBox* cboClass = nullptr;
    QComboBox* cmbA = nullptr;
    QPushButton* cmdApplyA = nullptr;
    // Discount types, option layout.
    QGroupBox* TypeB = nullptr;
    QRadioButton* optNone = nullptr;
    QRadioButton* optSeniorCitizen = nullptr;
    QRadioButton* optManual = nullptr;
    QGroupBox* fraOthers = nullptr;
    QComboBox* cboOthers = nullptr;
    QLineEdit* txtDscRate = nullptr;
    QPushButton* cmdComputeDisc = nullptr;

    // Checker.
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtCheckerID = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtCheckerName = nullptr;

    QPushButton* cmdClearRow = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QPushButton* cmdPrintPreview = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    // "Menu" > "Edit Sequence Numbers" (F1).
    QAction* mnuEditSequenceNumbers = nullptr;
    // "Change SI Sequence Number": shown in stand-alone cash mode only.
    QAction* mnuChangeSISequenceNum = nullptr;

    // The customer, the discount, the prices and the totals of the lines.
    std::unique_ptr<CashAssessment> assessment;
    // The decisions on the customer, the discounts and the lines.
    std::unique_ptr<CashEntryPresenter> presenter;

    // State kept between openings.
    QString mRefNum;

    // Frame and clearing.
    void Form_Load();
    void SetGenericNameColWidth();
    void ClearAll(bool clearTotals);
    void cmdClose_Click();
    void cmdClearAll_Click();

    // Save, print, preview.
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdPrintPreview_Click();
    bool Validated();
    // What the save writes of the boxes: what a person typed is refused unless the server keeps it whole; a
    // registered name it cannot keep is told. False after a refusal.
    bool acceptTypedBoxes() const;
    // The supervisor's approval; the user becomes the approver, else the signed-in user.
    bool approved(const QString& refusalTitle);
    // The audit line (prefix, name and number) is written with the lines.
    bool SaveAssessment(bool print, bool preview, const QString& auditPrefix);
    bool SaveAssessmentPreNum(bool print, const QString& auditPrefix);
    // The audit line of a saved assessment; none without a prefix (a preview, the slip command at TRUV).
    void auditAssessment(const QString& auditPrefix) const;
    // The walk-in and out-patient slip, or the in-patient's; then the window is cleared.
    // True when the slip printed; a failure is told after the save.
    bool PrintAssessSlip(bool inPatient);
    void mnuEditSequenceNumbers_Click();

    // CashEntryView.
    QWidget* asWidget() override { return this; }
    CustomerBoxes customerBoxes() const override;
    void tick(Box box, bool ticked) override;
    void showVarneloBox(bool shown) override;
    void showCaption(const QString& caption) override;
    void ClearInfo() override;
    void showIdNumber(const QString& idNumber) override;
    void showPatient(const ShownPatient& patient) override;
    void clearPatient() override;
    void focusIdNumber() override;
    void showMarkUp(const QString& markUp) override;
    void clearMarkUp() override;
    void showHospitalPlan(const QString& plan, bool shown) override;
    QString checkerCode() const override;
    void showCheckerCode(const QString& code) override;
    void showCheckerName(const QString& name) override;
    QString doctorCode() const override;
    void showDoctor(const QString& code, const QString& name) override;
    void focusDoctorCode() override;
    void setGrid() override;
    int currentRow() const override;
    int currentColumn() const override;
    void focusLines() override;
    void goToCode(int row) override;
    void allowClearRow(bool allowed) override;
    QString typedEntry() const override;
    void showTyped(const QString& text) override;
    void keepTyping() override;
    void acceptTyped() override;
    void closeTyping() override;
    DiscountChoice discountControls() const override;
    void showDiscountLists(const DiscountLists& lists) override;
    void showTotals(const QString& total, const QString& discount) override;
    void clearTotal() override;
    QString totalText() const override;
    void showVatColumns(bool shown) override;
    void chooseNoDiscount() override;
    void tickClassDiscount(bool ticked) override;
    void allowClassDiscount(bool allowed) override;
    void enableClassDiscount(bool enabled) override;
    void clearClassDiscount() override;
    void chooseClass(const QString& entry) override;
    void showClassPercent(const QString& percent) override;
    void showOthers(bool shown) override;
    void allowSeniorNumber(bool allowed) override;
    void showSeniorId(bool shown) override;
    void showDiscountRate(const QString& rate) override;
    void focusDiscountType() override;
    void focusPercent() override;
    QString refundText() const override;
    void showRefund(const QString& refund) override;
    void focusRefund() override;
    void showNetOfRefund(const QString& net) override;
    // Stand-alone cash mode: the number of the next sale, without "SI", shown in the caption.
    void setSISequenceNumber(const QString& number) override;
    const QString& siSequenceNumber() const override { return m_siSequenceNumber; }
    QString payee() const override;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void holdWidths();
    QWidget* buildCustomer();
    QWidget* buildCard();
    QWidget* buildLines();
    QWidget* buildAmounts();
    QWidget* buildDiscounts();
    void connectHandlers();
    // The customer and discount controls as the cashier sets them: the model follows each change
    // before the control's own handler runs.
    void connectModel();
    // The locked box over the amount shows the amount.
    void showAmountInBox();
    AssessmentHeader header(const QString& userId) const;
    // The customer's name as the save writes it: a registered name the server cannot keep whole is written as
    // the server keeps it, and the cashier is told which record to correct.
    QString nameAsKept() const;
    void tellNameAsKept() const;
    // Where the site forbids stock below zero, the lines' stock read again under the save's lock:
    // another workstation may have sold it since the quantities were entered.
    SavedStock savedStock() const;
    bool entryChecks(bool printing);
    bool mayClose();
    // The slip's name: the customer's, with the plan.
    QString slipName(const QString& plan) const;
    QString m_user;  // who the last validation fixed as the saving user
    // The counter sells from the main pharmacy's stock; the program's location stays.
    const QString m_locationID = QStringLiteral("20");
    bool leavesTheBox(const QFocusEvent* event) const;
    bool mLoading = false;
    bool mLookingUp = false;
    QMenuBar* mMenus = nullptr;
    QString m_siSequenceNumber;
};

}  // namespace tablora
