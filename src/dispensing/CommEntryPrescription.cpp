// frmCommEntry, out-patients: the requesting doctor's prescription.
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/frmCommEntry.h"
#include "platform/AppError.h"
#include "reports/Report.h"
#include "reports/ReportService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace tablora {

namespace {
// The template's fields, in the order of a prescription line's values.
const char* const kPrescriptionFields[] = {"ItemName", "ItemDesc", "Dosage", "Quantity", "PatientName", "Doctor",
                                           "PRC",      "PTR",      "TIN",    "S2",       "isDoctor",    "Remarks"};
// Runs parallel to the template's fields and is matched by position, so both lists must change
// together. The names differ in two places: STwo feeds S2 and isDocSign feeds isDoctor.
const char* const kPrescriptionColumns[] = {"ItemName", "ItemDesc", "Dosage", "Quantity", "PatientName", "Doctor",
                                            "PRC",      "PTR",      "TIN",    "STwo",     "isDocSign",   "Remarks"};

// One fixed file per client code, so each doctor's signature takes the place of the one before.
QString signatureFile() {
    return QDir(reportsFolder()).filePath(gClientCode + QStringLiteral("/DocSign.bmp"));
}
}  // namespace

// Stores the doctor's signature as the file at signatureFile(). False means that the doctor has no
// image; the old file is gone by then, so no signature is left on disk.
bool frmCommEntry::LoadPatientPicture() {
    ErrorScope scope(where("LoadPatientPicture"));
    try {
        scope.line(100);
        const QString path = signatureFile();
        // Another doctor's signature left from an earlier print must never stand under this prescription.
        if (QFile::exists(path) && !QFile::remove(path))
            throw AppError(kPassedOnErrorCode, scope.location(), QStringLiteral("Cannot replace ") + path);
        scope.line(102);
        Recordset rs = db().open(QStringLiteral("SELECT TOP 1 DbImage FROM BUILD_FILE..tbDbImage WHERE IDKey = ? "
                                                "AND FieldName = 'Doctor Sign'"),
                                 {txtDocCode->text().trimmed()});
        if (rs.eof() || rs.value(QStringLiteral("DbImage")).isNull()) return false;
        scope.line(104);
        // The client's folder may not exist yet, and opening the file for writing would not create
        // it.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(rs.value(QStringLiteral("DbImage")).toByteArray()) < 0)
            throw AppError(kPassedOnErrorCode, scope.location(), QStringLiteral("Cannot write ") + path);
        return true;
    } catch (...) {
        scope.raise();
    }
}

// Values are matched by their index in kPrescriptionFields, so "fields" must not be longer than
// that list; a shorter one leaves the later parameters unset.
void frmCommEntry::PrintPrescription(const QStringList& fields) {
    ErrorScope scope(where("PrintPrescription"));
    try {
        scope.line(100);
        // Replaces the current report for every prescription line, so no values remain from the
        // line before.
        gCurrentReport = Report::open(ResolveReportPath(QStringLiteral("DocPrescription.rpt")));
        logOnTables(*gCurrentReport, QStringLiteral("INVENTORY"));
        scope.line(102);
        // A site's own template may spell a field in another case or pad it with blanks.
        for (int i = 0; i < gCurrentReport->parameterCount(); ++i) {
            const QString name = gCurrentReport->parameter(i).name.trimmed();
            // A parameter named " itemname" is trimmed, matches "ItemName" and receives fields[0].
            // Parameters that match no name are left alone.
            for (int k = 0; k < fields.size(); ++k)
                if (name.compare(QLatin1String(kPrescriptionFields[k]), Qt::CaseInsensitive) == 0)
                    gCurrentReport->setValue(i, fields[k]);
        }
        scope.line(104);
        PrintCopies(*gCurrentReport, 1);
        CancelledForm = false;
    } catch (...) {
        scope.raise();
    }
}

void frmCommEntry::cmdPrintPrescription_Click() {
    reportAndEnd(where("cmdPrintPrescription_Click"), [this](ErrorScope& s) {
        s.line(100);
        // Runs once before the loop, as all lines belong to the same doctor. Its result is not
        // needed: without a signature the prescription is printed all the same.
        LoadPatientPicture();
        s.line(102);
        Recordset rs = db().call(QStringLiteral("Pharma_GetPrescription"),
                                 {admission(), txtDocCode->text(), QStringLiteral("0")});
        // Every record is printed as a report of its own, and without records nothing is printed.
        for (; !rs.eof(); rs.MoveNext()) {
            s.line(104);
            QStringList fields;
            for (const char* column : kPrescriptionColumns) fields << rs.text(QLatin1String(column)).trimmed();
            PrintPrescription(fields);
        }
    });
}

}  // namespace tablora
