// frmCommEntryPres: Print/Save, the charge slips, the doctor's prescriptions and the posted list.
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/SaveFailure.h"
#include "app/UserRights.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/DoctorPrescription.h"
#include "dispensing/TakeHomeGrid.h"
#include "dispensing/frmCommEntryPres.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "posting/frmListPosted.h"
#include "reports/Report.h"
#include "reports/ReportService.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
// Builds the full handler name under which an event is reported, so handlerName("cmdPosted_Click")
// gives prjTablora.frmCommEntryPres.cmdPosted_Click.
QString handlerName(const char* name) { return QStringLiteral("prjTablora.frmCommEntryPres.") + QLatin1String(name); }
// Selects the slip layout inside PrintChargeSlip, which takes no argument for it. Callers must set
// it before the call, because it keeps its value between prints.
bool gBarcodeSlip = false;
}  // namespace

// The doctor and zero-value checks return while the button is still enabled, so the user can
// correct the entry and press again. The second lambda gives runSave the means to work out the
// state of the save buttons again.
void frmCommEntryPres::cmdPrintSave_Click() {
    runSave(
        handlerName("cmdPrintSave_Click"),
        [this](ErrorScope& s) {
            s.line(100);
            if (txtDocCode->text().isEmpty()) {
                Prompt::message(QStringLiteral("pls add requesting doctor.."), QStringLiteral("Message"),
                                Prompt::Icon::Information);
                txtDocCode->setFocus();
                return;
            }
            if (!checkZeroValues(*lines, kTakeHomeSaveChecks)) return;
            s.line(102);
            // Disabled before Save starts, so a second click cannot begin another posting of the
            // same lines while this one runs.
            cmdPrintSave->setEnabled(false);
            // A refused save leaves the window open with its lines, and prints nothing.
            if (Save(true) != SaveOutcome::Posted) return;
            s.line(104);
            // Prescriptions come only after a successful posting, because printPrescriptions also
            // writes the issued quantities back to the request.
            if (PharmaSwitches().IsKeelmarHospital()) printPrescriptions();
            editor->hideEditors();
            done(QDialog::Accepted);
        },
        [this] { refreshSaveButtons(); });
}

// Each number has its own try block, so a slip that fails with an AppError is reported and the
// remaining slips are still printed. An exception of another type would leave the loop.
void frmCommEntryPres::printSlips(const QStringList& numbers) {
    for (const QString& number : numbers) {
        gBarcodeSlip = false;
        // The posting has landed: a printer fault must not end the program or hide the saved slip.
        try {
            PrintChargeSlip(number);
        } catch (const AppError& e) {
            Prompt::message(QStringLiteral("The prescription was saved under charge slip ") + number +
                                QStringLiteral(", but its slip could not be printed:\r\n") + e.description() +
                                QStringLiteral("\r\nReprint it from the list of posted medicines."),
                            QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
        }
    }
}

// Takes the slip's details from the header labels and the first line, so it must run while the
// window still shows the saved patient. Only the number comes from the caller.
void frmCommEntryPres::PrintChargeSlip(const QString& number) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntryPres.PrintChargeSlip"));
    try {
        scope.line(100);
        // The nurse of row 1 stands for the whole slip; with no line there, EmployeeName receives
        // an empty code.
        const QString nurse = lines->isLine(1) ? lines->line(1).nurse.trimmed() : QString();
        // Before a save this returns without printing or raising an error, so the caller cannot
        // tell it from a printed slip.
        if (!m_saved) return;
        scope.line(102);
        ChargeSlipFields fields;
        fields.name = lblPatInfo[2]->text().trimmed();
        fields.admNum = admission();
        fields.hospNum = lblPatInfo[0]->text().trimmed();
        fields.room = lblPatInfo[4]->text().trimmed();
        fields.encoder = gUserName;
        fields.issuedBy = EmployeeName(nurse);
        fields.transType = QStringLiteral("CF");
        fields.inputUserId = gHostID;
        fields.refNum = number.trimmed();
        fields.doctor = lblPatInfo[3]->text().trimmed();
        fields.company = SearchAccount(admission());
        fields.age = lblPatInfo[9]->text().trimmed();
        fields.sex = lblPatInfo[10]->text().trimmed();
        fields.dateRequest = formatDate(GetServerDate(), QStringLiteral("MM/dd/yyyy hh:mm AMPM"));
        fields.package = GetExecutivePackage(admission());
        fields.position = gUserPosition;
        // The report object is shared, so its layout and fields are set immediately before the
        // copies are printed from it.
        SetChargeSlipReport(gCurrentReport,
                            gBarcodeSlip ? QStringLiteral("ChargeSlip_BarCode.rpt") : QStringLiteral("ChargeSlip.rpt"),
                            fields);
        scope.line(104);
        PrintCopies(*gCurrentReport, GetChargeSlipCopies(false));
        CancelledForm = false;
    } catch (...) {
        scope.raise();
    }
}

// Prints the number shown in the header. The flag is raised only around this call, so that other
// slips use the plain layout.
void frmCommEntryPres::cmdPrintBarCode_Click() {
    reportAndEnd(handlerName("cmdPrintBarCode_Click"), [this](ErrorScope& s) {
        s.line(100);
        gBarcodeSlip = true;
        PrintChargeSlip(lblPatInfo[5]->text());
        gBarcodeSlip = false;
    });
}

void frmCommEntryPres::cmdPrintPrescription_Click() {
    reportAndEnd(handlerName("cmdPrintPrescription_Click"), [this](ErrorScope& s) {
        s.line(100);
        printPrescriptions();
    });
}

// Issued quantities are written to the request before the prescriptions are read. The signature is
// prepared once for the doctor in txtDocCode, then one prescription is printed for each record; an
// empty result prints nothing.
void frmCommEntryPres::printPrescriptions() {
    UpdateNurseRequestQuantity();
    const bool signature = LoadPatientPicture();
    Recordset rs = db().call(QStringLiteral("Pharma_GetPrescription"),
                             {admission(), txtDocCode->text(), QStringLiteral("1")});
    for (; !rs.eof(); rs.MoveNext()) {
        QHash<QString, QString> fields = prescriptionFields(rs);
        // Only the requesting doctor's own signature may print.
        if (!signature) fields.insert(QStringLiteral("isDoctor"), QStringLiteral("0"));
        PrintPrescription(fields);
    }
}

void frmCommEntryPres::UpdateNurseRequestQuantity() { writeIssuedQuantitiesToRequest(*lines, admission()); }

// Writes the requesting doctor's signature and says whether that worked. Every exception becomes
// false, so a signature problem does not stop the prescriptions: they print with isDoctor set to
// 0.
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
    reportAndEnd(handlerName("cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        frmListPosted::ShowFor(lblPatInfo[7]->text());
    });
}

}  // namespace tablora
