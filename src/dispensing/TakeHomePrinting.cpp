// frmCommEntryPres: Print/Save, the charge slips, the doctor's prescriptions and the posted list.
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/UserRights.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/frmCommEntryPres.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "posting/frmListPosted.h"
#include "reports/Report.h"
#include "reports/ReportService.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
QString handlerName(const char* name) { return QStringLiteral("prjTablora.frmCommEntryPres.") + QLatin1String(name); }
bool gBarcodeSlip = false;
}  // namespace

void frmCommEntryPres::cmdPrintSave_Click() {
    reportAndEnd(handlerName("cmdPrintSave_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (txtDocCode->text().isEmpty()) {
            Prompt::message(QStringLiteral("pls add requesting doctor.."), QStringLiteral("Message"),
                            Prompt::Icon::Information);
            txtDocCode->setFocus();
            return;
        }
        if (!zeroValueCheck()) return;
        s.line(102);
        cmdPrintSave->setEnabled(false);
        // A refused save leaves the window open with its lines, and prints nothing.
        if (Save(true) != SaveOutcome::Posted) return;
        s.line(104);
        if (PharmaSwitches().IsKeelmarHospital()) printPrescriptions();
        editor->hideEditors();
        done(QDialog::Accepted);
    });
}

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

void frmCommEntryPres::PrintChargeSlip(const QString& number) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntryPres.PrintChargeSlip"));
    try {
        scope.line(100);
        const QString nurse = lines->isLine(1) ? lines->line(1).nurse.trimmed() : QString();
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

void frmCommEntryPres::printPrescriptions() {
    UpdateNurseRequestQuantity();
    const bool signature = LoadPatientPicture();
    Recordset rs = db().call(QStringLiteral("Pharma_GetPrescription"), {admission(), txtDocCode->text(), QStringLiteral("1")});
    for (; !rs.eof(); rs.MoveNext()) {
        QVariantMap row;
        for (const char* field : {"ItemName", "ItemDesc", "Dosage", "Quantity", "PatientName", "Doctor", "PRC", "PTR", "TIN",
                                  "STwo", "isDocSign", "Remarks"})
            row.insert(QLatin1String(field), rs.text(QLatin1String(field)).trimmed());
        // Only the requesting doctor's own signature may print.
        if (!signature) row.insert(QStringLiteral("isDocSign"), QStringLiteral("0"));
        PrintPrescription(row);
    }
}

void frmCommEntryPres::UpdateNurseRequestQuantity() {
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        if (l.isCancelled() || l.itemCode.trimmed().isEmpty()) continue;
        // The ward asked for the requested item; a substitute's code names no request of theirs.
        const QString requested = l.requestedCode.trimmed().isEmpty() ? l.itemCode.trimmed() : l.requestedCode.trimmed();
        db().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Quantity = ? WHERE IDNum = ? AND "
                                    "ItemID = ? AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''"),
                     {l.issuedQuantity(), admission(), requested});
    }
}

QString frmCommEntryPres::signatureFile() const {
    QDir folder(reportsFolder());
    if (!gClientCode.isEmpty()) folder.setPath(folder.filePath(gClientCode));
    return folder.filePath(QStringLiteral("DocSign.bmp"));
}

bool frmCommEntryPres::LoadPatientPicture() {
    const QString file = signatureFile();
    try {
        Recordset rs = db().open(QStringLiteral("SELECT TOP 1 DbImage FROM BUILD_FILE..tbDbImage WHERE IDKey = ? AND "
                                                "FieldName = 'Doctor Sign'"),
                                 {txtDocCode->text().trimmed()});
        const QByteArray picture = rs.eof() ? QByteArray() : rs.value(QStringLiteral("DbImage")).toByteArray();
        if (picture.isEmpty()) {
            // The file of an earlier doctor must not sign this one's prescription.
            QFile::remove(file);
            return false;
        }
        QFile out(file);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(picture) == picture.size();
    } catch (...) {
        return false;
    }
}

void frmCommEntryPres::PrintPrescription(const QVariantMap& row) {
    QVariantMap values = row;
    values.insert(QStringLiteral("isDoctor"), row.value(QStringLiteral("isDocSign")));
    values.insert(QStringLiteral("S2"), row.value(QStringLiteral("STwo")));
    gCurrentReport = Report::open(ResolveReportPath(QStringLiteral("DocPrescription.rpt")));
    logOnTables(*gCurrentReport, QStringLiteral("INVENTORY"));
    // A site's own template may spell a field in another case or pad it with blanks.
    for (int i = 0; i < gCurrentReport->parameterCount(); ++i) {
        const QString name = gCurrentReport->parameter(i).name.trimmed();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (name.compare(it.key(), Qt::CaseInsensitive) == 0) gCurrentReport->setValue(i, it.value());
    }
    PrintCopies(*gCurrentReport, 1);
    CancelledForm = false;
}

void frmCommEntryPres::cmdPosted_Click() {
    reportAndEnd(handlerName("cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        frmListPosted::ShowFor(lblPatInfo[7]->text());
    });
}

}  // namespace tablora
