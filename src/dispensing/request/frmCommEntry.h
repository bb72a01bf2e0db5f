#pragma once
#include "app/LinePricing.h"
#include "dispensing/request/CommEntryFrame.h"
#include "dispensing/request/CommEntryVariant.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"

#include <QHash>
#include <QMap>

namespace tablora {

// "Communication File Entry ( IN-PATIENT )": the pending ward requests of one
// admitted patient from one station, priced into the line grid, where the
// pharmacist edits, substitutes, cancels or delays lines before posting them.
// The out-patient and emergency-room window is the same window built with the
// out-patient variant (frmCommEntryOP). The window is kept for the run; each
// opening loads it afresh.
class frmCommEntry : public CommEntryFrame {
    Q_OBJECT
public:
    explicit frmCommEntry(QWidget* parent = nullptr);
    frmCommEntry(const CommEntryVariant& variant, QWidget* parent);
    const CommEntryVariant& variant() const { return m_variant; }
    static frmCommEntry& instance();
    // The work queue's opener: loads the window for the patient and station,
    // shows it modally and answers CancelledForm.
    static bool open(const QMap<QString, QString>& properties);

    QString StationName;  // out-patients: the header's station
    // A patient was loaded whose bill is open: the lines may be posted.
    bool patientLoaded() const { return m_patientLoaded; }

    // Legends.
    QLabel* Label2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkOPPrice = nullptr;

    FlexGrid* const grdItemList;
    QPushButton* cmdDelay = nullptr;
    QPushButton* cmdPrintBarcode = nullptr;
    QPushButton* cmdDrugProfile = nullptr;
    // Out-patients: the blinking notice of out-patient prices.
    QLabel* lblPrice = nullptr;
    QTimer* TimerPrice = nullptr;

    // Handlers.
    void Form_Load();
    void Form_Activate() override;
    void cmdClose_Click() override;
    void grdItemList_DblClick();
    void commitQuantity(const QString& typed) override;
    void cmdCancel_Click() override;
    void cmdDelay_Click();
    void txtDiscount_DblClick();
    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;
    void cmdPosted_Click() override;
    void cmdPrintBarcode_Click();
    void cmdDrugProfile_Click();
    void TimerPrice_Timer();
    // Out-patients: the requesting doctor's prescription.
    void cmdPrintPrescription_Click() override;
    // The senior-citizen discount switch and the price change of the current line.
    void switchSeniorDiscount(int row);
    void changePrice(int row);

    // Inner procedures.
    bool IsMedicareItem(const QString& itemCode);
    void MarkAntiBiotic();
    // A line, the doctor or the editor was changed since the lines were loaded.
    bool hasUnsavedEdits() const;
    // The checks before a save; true when the request may be posted.
    bool Validate();
    void RecomputeItemStock();
    // The first line whose drug is inactive; 0 when none.
    int InactiveDrugs();
    using SaveOutcome = PostingResult;
    // Posts the lines in one unit of work with the audit line (none for an
    // empty prefix) and the charge-print buffer; chargeSlip is the number used.
    SaveOutcome Save(QString& chargeSlip, const QString& auditPrefix, bool fillChargePrint);
    // What the opening checks, declared once: the save checks it again under its lock.
    DocumentChecks loadChecks() const;
    // The bill is still as open as it was when the window loaded.
    Refusal stillChargeable() const;
    // Every line the save would post is still pending: another workstation may have processed it.
    Refusal stillPending() const;
    // Prints the slip of the buffer rows that stand under the owner.
    void PrintChargeSlip(const QString& chargeSlip, const QString& owner);
    // Whom the slip's buffer rows stand under: the workstation, or for out-patients the user.
    QString slipOwner() const;
    // The account is charged out-patient prices.
    bool isForOutPrice(const QString& accountNumber);
    void UpdateNurseRequestQuantity();
    // Writes the doctor's signature picture for the prescription; false when none is stored.
    bool LoadPatientPicture();
    void PrintPrescription(const QHash<QString, QString>& fields);
    void LoadListProfile(const QString& admissionNumber, const QString& itemCode, qint16 row) override;

private:
    void buildLegends();
    void buildPriceLegend();
    void buildCommandRow();
    void applyVariantLayout();
    void clearHeader();
    // Tells the first load check that refuses; the window then loads nothing.
    bool loadRefused() const;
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
    // A line is priced where it is stocked.
    LinePricing pricing(const EntryLine& line) const;
    bool searchDrug(const QString& code, const QString& locationId);
    void fillDrugColumns(EntryLine& line, bool descriptiveColumns) const;
    bool substituteDrug(EntryLine& line, double q);
    // The over-stock question for a quantity above the line's stock; false when
    // the quantity may not stand. typed: the quantity was just typed.
    bool resolveOverStock(EntryLine& line, double q, bool typed);
    LineStep lineStep();
    void writeAmount(EntryLine& line, Currency amount) const;
    void withdrawLine(const QString& question, LineMark mark, const QString& auditPrefix, bool revoke);
    // Withdraws (revoke) or holds the line's pending request inside the caller's unit of work;
    // refuses when another workstation processed it since the load.
    Refusal takeBackRequest(const EntryLine& line, bool revoke) const;
    // The drug found at the location goes on the row, which keeps that location.
    void takeFoundDrug(int row, bool descriptiveColumns, const QString& locationId);
    void lookupDrug(bool& accepted) override;
    // The scan check's change of a line to the scanned item.
    bool changeToScanned(int row, const QString& scanned, bool proceed, const QString& locationId);
    void lookupDosage(bool& accepted) override;

    void keepLoadedEntries();
    bool checkStocks();
    void saveCommand(bool print);
    void closeAfterSave();

    const CommEntryVariant& m_variant;
    // The out-patient visit's charge account and whether it takes out-patient prices.
    QString m_account;
    bool m_outPrice = false;
    // The lines and doctor as loaded, to tell the pharmacist's unsaved edits on exit.
    QVector<EntryLine> m_loadedLines;
    QString m_loadedDoctor;
    // The charge slip the header shows before the save: the number the save expects to take.
    QString m_forecastSlip;
};

}  // namespace tablora
