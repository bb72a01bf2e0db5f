#pragma once
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tablora {

class EntryGrid;
class EntryLines;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// The assessment window as its presenter sees it: the controls, by the names
// the cashier's tests know, and the few things the window does to itself.
class CashEntryView {
public:
    CashEntryView() = default;
    CashEntryView(const CashEntryView&) = delete;
    CashEntryView& operator=(const CashEntryView&) = delete;
    virtual ~CashEntryView() = default;

    // The window, as the parent of the pick-lists and questions it opens.
    virtual QWidget* asWidget() = 0;
    // Clears the customer's boxes for the customer type now ticked.
    virtual void ClearInfo() = 0;
    // An empty grid of lines.
    virtual void setGrid() = 0;
    // Stand-alone cash mode: the number of the next sale, without "SI", shown in the caption.
    virtual void setSISequenceNumber(const QString& number) = 0;
    virtual const QString& siSequenceNumber() const = 0;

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
};

}  // namespace tablora
