// frmCommEntryPres: Print/Save, the charge slips, the doctor's prescriptions and the posted list.
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/SaveFailure.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/request/DoctorPrescription.h"
#include "dispensing/takehome/TakeHomeGrid.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "posting/posted/frmListPosted.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

// Checks the doctor and the zero values before the button is disabled; Save goes through both
// again in checksBeforeSave, because the plain save button reaches it without them.
void frmCommEntryPres::cmdPrintSave_Click() {
    runEntrySave(
        *editor, where("cmdPrintSave_Click"),
        [this](ErrorScope& s) {
            s.line(100);
            if (!doctorGiven() || !checkZeroValues(*lines, kTakeHomeSaveChecks)) return;
            s.line(102);
            cmdPrintSave->setEnabled(false);
            {
                // The checks and the posting read each switch, drug and the time once.
                const ReadOnce reads(db());
                // A refused save leaves the window open with its lines, and prints nothing.
                if (Save(true) != SaveOutcome::Posted) return;
            }
            s.line(104);
            // Save(true) has already sent the charge slips by now. The prescription's outcome is
            // not looked at, so the window still closes as accepted when it could not be printed.
            if (PharmaSwitches().IsKeelmarHospital()) printPrescriptions();
            editor->hideEditors();
            done(QDialog::Accepted);
        },
        [this] { refreshSaveButtons(); });
}

// Takes one number per pass of the save: 45 postable lines at 20 per slip give three numbers, for
// 20, 20 and 5 lines. Each slip goes through printPostedSlip on its own.
void frmCommEntryPres::printSlips(const QStringList& numbers) {
    for (const QString& number : numbers) printPostedSlip(number, [&] { PrintChargeSlip(number); });
}

void frmCommEntryPres::PrintChargeSlip(const QString& number, bool barcode) {
    ErrorScope scope(where("PrintChargeSlip"));
    try {
        scope.line(100);
        // Save sets m_saved only once the posting was not refused; before that this returns
        // quietly, with no message.
        if (!m_saved) return;
        scope.line(102);
        // gHostID is also the owner under which Save(true) fills the charge-print rows, so the two
        // must stay the same value.
        const ChargeSlipFields fields = slipFields(number, gHostID);
        ReportPtr slip;
        SetChargeSlipReport(slip, barcode ? QStringLiteral("ChargeSlip_BarCode.rpt") : QStringLiteral("ChargeSlip.rpt"),
                            fields);
        scope.line(104);
        PrintCopies(*slip, GetChargeSlipCopies(false));
        // Reached only when the copies went through without an exception; a failed print leaves
        // the flag as it was.
        CancelledForm = false;
    } catch (...) {
        scope.raise();
    }
}

void frmCommEntryPres::cmdPrintBarCode_Click() {
    reportAndEnd(where("cmdPrintBarCode_Click"), [this](ErrorScope& s) {
        s.line(100);
        // Prints the last pass's slip alone, in the bar code layout; after a save of several
        // passes the earlier numbers are not printed from here.
        printOrTell(QStringLiteral("slip"), [this] { PrintChargeSlip(m_lastSlip, true); });
    });
}

void frmCommEntryPres::cmdPrintPrescription_Click() {
    runLineCommand(*editor, where("cmdPrintPrescription_Click"), [this](ErrorScope& s) {
        s.line(100);
        printPrescriptions();
    });
}

void frmCommEntryPres::printPrescriptions() {
    // The ward's rows take the issued quantities first; the prescription prints only when they did.
    if (!runWrite(where("cmdPrintPrescription_Click"), [this] { UpdateNurseRequestQuantity(); })) return;
    // A prescription that cannot be printed is told; the window and the save stand as they are.
    printOrTell(QStringLiteral("prescription"), [this] {
        // Fetched ahead of the run, which takes the result as a flag for all it prints.
        const bool signature = LoadPatientPicture();
        Recordset rs = db().call(QStringLiteral("Pharma_GetPrescription"),
                                 {admission(), txtDocCode->text(), QStringLiteral("1")});
        printPrescriptionRun(rs, signature,
                             [this](const QHash<QString, QString>& fields) { PrintPrescription(fields); });
    });
}

void frmCommEntryPres::UpdateNurseRequestQuantity() { writeIssuedQuantitiesToRequest(*lines, admission(), false); }

// Every exception ends here as false, so a signature that cannot be written does not by itself
// stop the prescription.
bool frmCommEntryPres::LoadPatientPicture() {
    try {
        return writeDoctorSignature(txtDocCode->text());
    } catch (...) {
        return false;
    }
}

void frmCommEntryPres::PrintPrescription(const QHash<QString, QString>& fields) {
    printPrescription(fields);
    CancelledForm = false;
}

void frmCommEntryPres::cmdPosted_Click() {
    reportAndEnd(where("cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        // Opens by admission and not by slip number, so it needs no save in this window first.
        frmListPosted::ShowFor(admission());
    });
}

}  // namespace tablora
