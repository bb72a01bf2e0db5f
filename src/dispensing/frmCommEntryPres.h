#pragma once
#include "app/LinePricing.h"
#include "database/Recordset.h"
#include "shared/entry/EntryLine.h"

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tablora {

class EntryGrid;
class EntryLines;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// "Communication File Entry": the take-home prescriptions of one patient,
// priced into the line grid, where the pharmacist verifies, changes and
// cancels lines before posting them under one charge slip per pass and
// printing the slips and the doctor's prescriptions. Kept for the run; each
// opening loads it afresh.
class frmCommEntryPres : public QDialog {
    Q_OBJECT
public:
    explicit frmCommEntryPres(QWidget* parent = nullptr);
    static frmCommEntryPres& instance();
    // The work queue's opener: loads the window, shows it modally and answers CancelledForm.
    static bool open(const QMap<QString, QString>& properties);

    QString PatientID;
    QString RequestedStationID;
    bool isHomeMed = false;
    bool CancelledForm = false;
    QString LocationID() const { return m_locationID; }

    // Header and badges.
    QLabel* lblExecPackage = nullptr;
    QLabel* lblVIP = nullptr;
    QLabel* lblVarnelo = nullptr;
    QPushButton* cmdPosted = nullptr;
    QGroupBox* fraPatInfo = nullptr;
    QVector<QLabel*> lblPatInfo;  // 0 to 10
    QLineEdit* txtDocCode = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QLabel* lblTargetLocationCaption = nullptr;
    QLabel* lblTargetLocationID = nullptr;
    QLabel* lblRoomClass = nullptr;
    QLabel* lblMarkUp = nullptr;
    QCheckBox* chkSenior = nullptr;
    QLineEdit* txtDiscount = nullptr;
    QGroupBox* Frame4 = nullptr;
    QVector<QLabel*> lblColorCoding;  // beside "PINK", "BLUE", "GREEN", "ORANGE"

    // Lines.
    QGroupBox* Frame1 = nullptr;
    FlexGrid* flexMSEntry = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;
    QGroupBox* fraPrevious = nullptr;
    FlexGrid* flexMSHPrevious = nullptr;

    // Commands.
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrintPrescription = nullptr;
    QPushButton* cmdPinrtPresSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPrintSave = nullptr;     // hidden "&Print"
    QPushButton* cmdPrintBarCode = nullptr;  // shown by pharmacy switch 18
    QTimer* timerB = nullptr;

    // Handlers.
    void Form_Load();
    void Form_Activate();
    void cmdClose_Click();
    void timerB_Timer();
    void flexMSEntry_DblClick();
    void commitQuantity(const QString& typed);
    void cmdEntry_Click();
    void cmdDocCode_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    // "Print/Save" and "&Print".
    void cmdPrintSave_Click();
    void cmdPrintPrescription_Click();
    void cmdPrintBarCode_Click();
    void cmdPosted_Click();
    void switchSeniorDiscount(int row);
    void changePrice(int row);

    // Members.
    bool IsMedicareItem(const QString& itemCode);
    void Mark_FixedPrice();
    void MarkAntiBiotic();
    void LoadListProfile(const QString& admissionNumber, const QString& itemCode, qint16 row);
    QString TotalCharges() const;
    bool canSave() const;
    int InactiveDrugs();
    // A line not cancelled, with an item, still waits for its posting.
    bool checkUnPrinted() const;
    // Prints the charge slip of one pass; errors pass on.
    void PrintChargeSlip(const QString& number);
    // One prescription with the template's fields of a row of the prescription query.
    void PrintPrescription(const QHash<QString, QString>& fields);
    void UpdateNurseRequestQuantity();
    // Writes the doctor's signature picture for the prescription; false when he has none.
    bool LoadPatientPicture();
    void refreshSaveButtons();
    // The disabled save buttons' tool tips name the first line that keeps them so.
    void explainSaveButtons();

protected:
    void reject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildHeader();
    QWidget* buildBadges();
    void connectSignals();
    void clearHeader();
    bool loadPatientHeader();
    void loadPendingLines();
    LinePricing pricing() const;
    QString admission() const;
    // Fills a line from the drug found last: description, stock, prices, fixed charge, barcode.
    void takeDrug(EntryLine& line) const;
    void writeAmount(EntryLine& line) const;
    enum class StockAnswer { Proceed, Rejected, Ended };
    StockAnswer resolveStock(EntryLine& line, double q);
    void lookupDrug(bool& accepted);
    bool substituteFromEditor(int row);
    void lookupDosage(bool& accepted);
    bool cancelCurrentLine();
    bool closeGuard();

    bool checksBeforeSave();
    enum class SaveOutcome { Refused, Posted };
    SaveOutcome Save(bool print);
    void printSlips(const QStringList& numbers);
    void printPrescriptions();

    QString m_locationID;
    QString m_approverId;
    Recordset m_previous;
    bool m_patientLoaded = false;
    bool m_senior = false;
    bool m_saved = false;
    bool m_closing = false;
    int m_mouseCol = -1;
};

}  // namespace tablora
