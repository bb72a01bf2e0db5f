#pragma once
#include "database/Recordset.h"

#include <QHash>
#include <QString>
#include <functional>

namespace tablora {

class EntryLines;

// The requesting doctor's prescription ("DocPrescription.rpt"), printed by the
// out-patient request window and the take-home window alike.

// Writes each line's issued quantity into the visit's open request rows of the
// item the ward asked for, so the prescription prints what was dispensed. Lines
// loaded from the ward's requests (byRequest) write their own request only,
// and a withdrawn one writes nothing.
void writeIssuedQuantitiesToRequest(const EntryLines& lines, const QString& visitNumber, bool byRequest);

// The signature picture the template draws: DocSign.bmp in the site's folder under Reports.
QString doctorSignatureFile();
// Writes the doctor's stored signature picture to that file. A doctor without
// one leaves the file as it was (the template then draws none) and gives false;
// a file that cannot be written raises an error.
bool writeDoctorSignature(const QString& doctorCode);

// The template's fields of the current row of Pharma_GetPrescription, each trimmed:
// "isDoctor" from its isDocSign ("0" without a signature picture: only the
// requesting doctor's own signature may print), "S2" from its STwo, the others
// by their own names.
QHash<QString, QString> prescriptionFields(const Recordset& row, bool signature);
// Opens the template under the hospital's name and address, gives
// every field whose trimmed name is one of the given names (case aside) its value,
// and prints one copy. Errors pass on.
void printPrescription(const QHash<QString, QString>& fields);
// Prints the prescription of each row of Pharma_GetPrescription through the
// window's own print, as one run: a failure passes on as one error that
// tells what became of each prescription.
void printPrescriptionRun(Recordset& rows, bool signature,
                          const std::function<void(const QHash<QString, QString>&)>& print);

}  // namespace tablora
