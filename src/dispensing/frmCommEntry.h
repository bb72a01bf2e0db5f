#pragma once
#include "app/LinePricing.h"
#include "database/Recordset.h"
#include "dispensing/RequestVariant.h"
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

// "Communication File Entry ( IN-PATIENT )": the pending ward requests of one
// admitted patient from one station, priced into the line grid, where the
// pharmacist edits, substitutes, cancels or delays lines before posting them.
// The out-patient and emergency-room window is the same window built with the
// out-patient variant (frmCommEntryOP). The window is kept for the run; each
// opening loads it afresh.
class frmCommEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmCommEntry(QWidget* parent = nullptr);
    frmCommEntry(const RequestVariant& variant, QWidget* parent);
    const RequestVariant& variant() const { return m_variant; }
    static frmCommEntry& instance();
    // The work queue's opener: loads the window for the patient and station,
    // shows it modally and answers CancelledForm.
    static bool open(const QMap<QString, QString>& properties);

    QString PatientID;
    QString RequestedStationID;
    QString StationName;  // out-patients: the header's station
    bool CancelledForm = false;
    // The location this window's lines are stocked and posted from; a
    // look-up may change it for this window only.
    QString LocationID() const { return m_locationID; }
    // A patient was loaded whose bill is open: the lines may be posted.
    bool patientLoaded() const { return m_patientLoaded; }

    // Header and legends.
    QLabel* Label2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QVector<QLabel*> lblColorCoding;  // beside "PINK", "BLUE", "GREEN", "ORANGE"
    QLabel* lblExecPackage = nullptr;
    QLabel* lblVIP = nullptr;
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
    QLabel* lblVarnelo = nullptr;
    QCheckBox* chkOPPrice = nullptr;

    // Lines.
    QGroupBox* Frame1 = nullptr;
    FlexGrid* grdItemList = nullptr;
    // The lines the grid shows; every rule reads and edits them here.
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;

    // Commands.
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDelay = nullptr;
    QPushButton* cmdPrintBarcode = nullptr;
    QPushButton* cmdDrugProfile = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    // Below the client area: the patient's earlier orders of the current line's drug.
    QGroupBox* fraPrevious = nullptr;
    FlexGrid* flexMSHPrevious = nullptr;
    QTimer* timerB = nullptr;
    // Out-patients: the blinking notice of out-patient prices and the doctor's prescription.
    QLabel* lblPrice = nullptr;
    QTimer* TimerPrice = nullptr;
    QPushButton* cmdPrintPrescription = nullptr;

    // Handlers.
    void Form_Load();
    void Form_Activate();
    void cmdClose_Click();
    void timerB_Timer();
    void grdItemList_DblClick();
    // Enter on the Issued column: the typed quantity, checked and priced.
    void commitQuantity(const QString& typed);
    void cmdEntry_Click();
    void cmdCancel_Click();
    void cmdDelay_Click();
    void cmdDocCode_Click();
    void txtDiscount_DblClick();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdPosted_Click();
    void cmdPrintBarcode_Click();
    void cmdDrugProfile_Click();
    void TimerPrice_Timer();
    void cmdPrintPrescription_Click();
    // The senior-citizen discount switch and the price change of the current line.
    void switchSeniorDiscount(int row);
    void changePrice(int row);

    // Inner procedures.
    bool IsMedicareItem(const QString& itemCode);
    void Mark_FixedPrice();
    void MarkAntiBiotic();
    void refreshSaveButtons();
    // The disabled save buttons' tool tips name the first line that keeps them so.
    void explainSaveButtons();
    // A line, the doctor or the editor was changed since the lines were loaded.
    bool hasUnsavedEdits() const;
    // The checks before a save; true when the request may be posted.
    bool Validate();
    void RecomputeItemStock();
    // The first line whose drug is inactive; 0 when none.
    int InactiveDrugs();
    enum class SaveOutcome { Refused, NothingPosted, Posted };
    // Posts the lines in one unit of work with the audit line (and the
    // charge-print buffer); chargeSlip is the number used.
    SaveOutcome Save(QString& chargeSlip, const QString& auditPrefix, bool fillChargePrint);
    // Prints the slip of the buffer rows that stand under the owner.
    void PrintChargeSlip(const QString& chargeSlip, const QString& owner);
    // Whom the slip's buffer rows stand under: the workstation, or for out-patients the user.
    QString slipOwner() const;
    // The account is charged out-patient prices.
    bool isForOutPrice(const QString& accountNumber);
    // Writes the doctor's signature picture for the prescription; false when none is stored.
    void UpdateNurseRequestQuantity();
    bool LoadPatientPicture();
    void PrintPrescription(const QHash<QString, QString>& fields);
    // Refreshes the previous orders for the line in that row.
    void LoadListProfile(const QString& admissionNumber, const QString& itemCode, qint16 row);

protected:
    void reject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString where(const char* procedure) const { return m_variant.where(procedure); }
    void buildLayout();
    void applyVariantLayout();
    QWidget* buildHeader();
    QWidget* buildLegends();
    void clearHeader();
    bool loadPatientHeader();
    bool loadVisitHeader();
    void showForecast(const QString& patientKey);
    void applySeniorFlag(bool senior);
    void loadPendingLines();
    EntryLine drugLine(const Recordset& rs) const;
    EntryLine genericLine(const Recordset& rs, const QString& genericName) const;
    void requestValues(EntryLine& line, const Recordset& rs) const;
    void applyPrice(EntryLine& line, const LinePrice& price) const;
    void colourNonMedicare();
    void setColumnWidths();
    void setReadOnly();
    LinePricing pricing() const;
    QString admission() const;
    bool searchDrug(const QString& code);
    void fillDrugColumns(EntryLine& line, bool descriptiveColumns) const;
    enum class Substitution { Cancelled, NotFound, Done };
    Substitution substituteDrug(EntryLine& line, double q);
    // The over-stock question for a quantity above the line's stock; false when
    // the quantity may not stand. typed: the quantity was just typed.
    bool resolveOverStock(EntryLine& line, double q, bool typed);
    void writeAmount(EntryLine& line, Currency amount) const;
    void withdrawLine(const QString& question, LineMark mark, const QString& auditPrefix, bool revoke);
    void takeFoundDrug(int row, bool descriptiveColumns);
    void lookupDrug(bool& accepted);
    // The scan check's change of a line to the scanned item.
    bool changeToScanned(int row, const QString& scanned, bool proceed);
    void lookupDosage(bool& accepted);

    void keepLoadedEntries();
    bool resolveDoctor();
    bool checkStocks();
    void saveCommand(bool print);
    void printAfterSave(const QString& number);
    void closeAfterSave();

    const RequestVariant& m_variant;
    QString m_locationID;
    // The out-patient visit's charge account and whether it takes out-patient prices.
    QString m_account;
    bool m_outPrice = false;
    // The supervisor who gave the access code at the last check.
    QString m_approverId;
    // The previous orders shown, kept until the next refresh.
    Recordset m_previous;
    bool m_patientLoaded = false;
    // The lines and doctor as loaded, to tell the pharmacist's unsaved edits on exit.
    QVector<EntryLine> m_loadedLines;
    QString m_loadedDoctor;
    bool m_senior = false;
    // The grid column under the mouse pointer.
    int m_mouseCol = -1;
};

}  // namespace tablora
