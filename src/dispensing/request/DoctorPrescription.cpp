/*
 * Carries dispensed quantities back to the ward's requests and prints the doctor's prescriptions.
 * The signature travels by way of a picture file that the report reads, so it has to be written
 * before the print. For a run, each row of the recordset is turned into named fields, and these go
 * to a print callback supplied by the caller; printPrescription is what matches such fields to the
 * template's parameters. Nothing is kept between calls except that file on disk.
 */
#include "dispensing/request/DoctorPrescription.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/PrivateFile.h"
#include "reports/engine/PrintRun.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"

#include <QDir>
#include <QFileInfo>

namespace tablora {

void writeIssuedQuantitiesToRequest(const EntryLines& lines, const QString& visitNumber, bool byRequest) {
    QString sql = QStringLiteral(
        "UPDATE STATION..tbNurseCommunicationFile SET Quantity = ? WHERE IDNum = CAST(? AS VARCHAR(100)) AND ItemID = "
        "CAST(? AS VARCHAR(100)) AND "
        "ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''");
    // This adds a fourth placeholder, so the request number has to be appended as the last value
    // below under the same condition.
    if (byRequest) sql += QStringLiteral(" AND RequestNumber = CAST(? AS VARCHAR(100))");
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        // Lines loaded from requests are skipped when withdrawn or without a request number;
        // otherwise only cancelled lines are skipped.
        const bool skipped = byRequest ? l.isWithdrawn() || l.requestNumber.trimmed().isEmpty() : l.isCancelled();
        if (skipped || l.itemCode.trimmed().isEmpty()) continue;
        // A substitute's code names no request of the ward's.
        const QString requested = l.requestedCode.trimmed().isEmpty() ? l.itemCode.trimmed()
                                                                      : l.requestedCode.trimmed();
        // The values stand in the order of the placeholders: quantity, visit, item. If the ward
        // asked for item A and B was issued in its place, the row of A gets the quantity.
        QVariantList values{l.issuedQuantity(), visitNumber, requested};
        if (byRequest) values << l.requestNumber.trimmed();
        db().execute(sql, values);
    }
}

QString doctorSignatureFile() {
    QDir folder(reportsFolder());
    // With a client code of ABC the file is ABC/DocSign.bmp under the reports folder; without a
    // code it lies directly in that folder.
    if (!gClientCode.isEmpty()) folder.setPath(folder.filePath(gClientCode));
    return folder.filePath(QStringLiteral("DocSign.bmp"));
}

bool writeDoctorSignature(const QString& doctorCode) {
    Recordset rs = db().open(QStringLiteral("SELECT TOP 1 DbImage FROM BUILD_FILE..tbDbImage WHERE IDKey = %1 AND "
                                            "FieldName = 'Doctor Sign'")
                                 .arg(textKey()),
                             {doctorCode.trimmed()});
    // This leaves before the file is touched, so another doctor's picture may still be in it. The
    // false result is what tells a caller to print without a signature.
    if (rs.eof() || rs.value(QStringLiteral("DbImage")).isNull()) return false;
    const QByteArray picture = rs.value(QStringLiteral("DbImage")).toByteArray();
    const QString path = doctorSignatureFile();
    // A site's folder may not exist yet, and the file cannot be created without it.
    QDir().mkpath(QFileInfo(path).path());
    // The report reads it back: a link in its place is refused, never written through.
    if (!writePrivateFile(path, picture).isEmpty())
        throw AppError(kPassedOnErrorCode, QStringLiteral("Tablora"),
                       isSymbolicLink(path) ? linkRefusedWords(path) : QStringLiteral("Cannot write ") + path);
    return true;
}

QHash<QString, QString> prescriptionFields(const Recordset& row, bool signature) {
    QHash<QString, QString> fields;
    for (const char* column :
         {"ItemName", "ItemDesc", "Dosage", "Quantity", "PatientName", "Doctor", "PRC", "PTR", "TIN", "Remarks"})
        fields.insert(QLatin1String(column), row.text(QLatin1String(column)).trimmed());
    fields.insert(QStringLiteral("isDoctor"),
                  signature ? row.text(QStringLiteral("isDocSign")).trimmed() : QStringLiteral("0"));
    fields.insert(QStringLiteral("S2"), row.text(QStringLiteral("STwo")).trimmed());
    return fields;
}

void printPrescription(const QHash<QString, QString>& fields) {
    const ReportPtr prescription = openUnderHospital(ResolveReportPath(QStringLiteral("DocPrescription.rpt")));
    logOnTables(*prescription, QStringLiteral("INVENTORY"));
    // A site's own template may spell a field in another case or pad it with blanks.
    for (int i = 0; i < prescription->parameterCount(); ++i) {
        // Every parameter is compared with every field, so " itemname " still receives ItemName. A
        // parameter that matches none is left as the template has it.
        const QString name = prescription->parameter(i).name.trimmed();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            if (name.compare(it.key(), Qt::CaseInsensitive) == 0) prescription->setValue(i, it.value());
    }
    PrintOut(*prescription);
}

void printPrescriptionRun(Recordset& rows, bool signature,
                          const std::function<void(const QHash<QString, QString>&)>& print) {
    // The run is told the number of rows before the loop starts moving through them.
    PrintRun run(QStringLiteral("prescription"), rows.RecordCount());
    // The fields are read inside the callback, so an error while reading a row belongs to that
    // row's prescription just as a print error does. The loop starts at the recordset's current
    // row.
    for (; !rows.eof(); rows.MoveNext()) run.print([&] { print(prescriptionFields(rows, signature)); });
    run.finish();
}

}  // namespace tablora
