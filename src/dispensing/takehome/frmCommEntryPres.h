#pragma once
#include "app/LinePricing.h"
#include "dispensing/request/CommEntryFrame.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/WhatIsLeft.h"

#include <QHash>
#include <QMap>

namespace tablora {

// "Communication File Entry": the take-home prescriptions of one patient,
// priced into the line grid, where the pharmacist verifies, changes and
// cancels lines before posting them under one charge slip per pass and
// printing the slips and the doctor's prescriptions. Kept for the run; each
// opening loads it afresh.
class frmCommEntryPres : public CommEntryFrame {
    Q_OBJECT
public:
    explicit frmCommEntryPres(QWidget* parent = nullptr);
    static frmCommEntryPres& instance();
    // The work queue's opener: loads the window, shows it modally and answers CancelledForm.
    static bool open(const QMap<QString, QString>& properties);

    bool isHomeMed = false;

    FlexGrid* const flexMSEntry;
    QPushButton* cmdPinrtPresSave = nullptr;
    // cmdPrintSave is the hidden "&Print".
    QPushButton* cmdPrintBarCode = nullptr;  // shown by pharmacy switch 18

    // Handlers.
    void Form_Load();
    void Form_Activate() override;
    void cmdClose_Click() override;
    void flexMSEntry_DblClick();
    void commitQuantity(const QString& typed) override;
    void cmdCancel_Click() override;
    void cmdSave_Click() override;
    // "Print/Save" and "&Print".
    void cmdPrintSave_Click() override;
    void cmdPrintPrescription_Click() override;
    void cmdPrintBarCode_Click();
    void cmdPosted_Click() override;
    void switchSeniorDiscount(int row);
    void changePrice(int row);

    // Members.
    bool IsMedicareItem(const QString& itemCode);
    void MarkAntiBiotic();
    void LoadListProfile(const QString& admissionNumber, const QString& itemCode, qint16 row) override;
    QString TotalCharges() const;
    bool canSave() const;
    int InactiveDrugs();
    // A line not cancelled, with an item, still waits for its posting.
    bool checkUnPrinted() const;
    // What the opening checks, declared once: every line to post still has its
    // quantity left of its home-medicine row, as the lines were just read. The
    // save checks it again under its lock (TakeHomePosting::whatIsLeftCovers).
    DocumentChecks loadChecks() const;
    // Prints the charge slip of one pass (with its barcode when asked); errors pass on.
    void PrintChargeSlip(const QString& number, bool barcode = false);
    // One prescription with the template's fields of a row of the prescription query.
    void PrintPrescription(const QHash<QString, QString>& fields);
    void UpdateNurseRequestQuantity();
    // Writes the doctor's signature picture for the prescription; false when he has none.
    bool LoadPatientPicture();

private:
    void buildCommandRow();
    void clearHeader();
    void loadPatientHeader();
    void loadPendingLines();
    LinePricing pricing() const;
    // Fills a line from the drug found last: description, stock, prices, fixed charge, barcode.
    void takeDrug(EntryLine& line) const;
    void writeAmount(EntryLine& line) const;
    LineStep lineStep();
    void lookupDrug(bool& accepted) override;
    // The drug typed or chosen in the box, found at the location, goes on the row.
    bool substituteFromEditor(int row, const QString& locationId);
    void lookupDosage(bool& accepted) override;
    bool cancelCurrentLine();
    bool closeGuard();

    bool checksBeforeSave();
    enum class SaveOutcome { Refused, Posted };
    SaveOutcome Save(bool print);
    void printSlips(const QStringList& numbers);
    void printPrescriptions();

    bool m_saved = false;
    // The charge slip the last save took, which the barcode button prints.
    QString m_lastSlip;
    // What was left of each pending home-medicine row as the lines were loaded.
    QHash<qint64, EarlierRow> m_homeMedsAtLoad;
    bool m_closing = false;
};

}  // namespace tablora
