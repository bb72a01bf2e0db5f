// frmCommEntry, out-patients: the requesting doctor's prescription.
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/request/DoctorPrescription.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "reports/engine/PrintOutcome.h"
#include "shared/entry/EntrySave.h"

#include <QLineEdit>

namespace tablora {

// A failure is raised again rather than swallowed, so that runWrite in the click handler learns of
// it and no prescription prints.
void frmCommEntry::UpdateNurseRequestQuantity() {
    ErrorScope scope(where("UpdateNurseRequestQuantity"));
    try {
        scope.line(100);
        writeIssuedQuantitiesToRequest(*lines, admission(), true);
    } catch (...) {
        scope.raise();
    }
}

// Works from the doctor's code in the header, not from the patient; the result tells the print run
// whether there is a signature to show.
bool frmCommEntry::LoadPatientPicture() {
    ErrorScope scope(where("LoadPatientPicture"));
    try {
        scope.line(100);
        return writeDoctorSignature(txtDocCode->text());
    } catch (...) {
        scope.raise();
    }
}

// Handed to printPrescriptionRun as its callback. CancelledForm is cleared only after the print
// call returns, so a print that throws leaves it as it was.
void frmCommEntry::PrintPrescription(const QHash<QString, QString>& fields) {
    ErrorScope scope(where("PrintPrescription"));
    try {
        scope.line(100);
        printPrescription(fields);
        CancelledForm = false;
    } catch (...) {
        scope.raise();
    }
}

// The write has finished before printing starts, so nothing here takes the quantities back when
// the print fails.
void frmCommEntry::cmdPrintPrescription_Click() {
    runLineCommand(*editor, where("cmdPrintPrescription_Click"), [this](ErrorScope& s) {
        s.line(100);
        // The ward's rows take the issued quantities first; the prescription prints only when they did.
        if (!runWrite(where("cmdPrintPrescription_Click"), [this] { UpdateNurseRequestQuantity(); })) return;
        s.line(102);
        // A prescription that cannot be printed is told; the request stays open as it was.
        printOrTell(QStringLiteral("prescription"), [this] {
            // Comes before the run because printPrescriptionRun takes the result as an argument.
            const bool signature = LoadPatientPicture();
            Recordset rs = db().call(QStringLiteral("Pharma_GetPrescription"),
                                     {admission(), txtDocCode->text(), QStringLiteral("0")});
            printPrescriptionRun(rs, signature,
                                 [this](const QHash<QString, QString>& fields) { PrintPrescription(fields); });
        });
    });
}

}  // namespace tablora
