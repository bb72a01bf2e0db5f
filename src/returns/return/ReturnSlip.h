#pragma once
#include <QList>
#include <QPair>
#include <QString>

namespace tablora {

class EntryLines;

// Fills the owner's credit-memo print rows of a patient and number with the
// posted lines (their charge slip, description, quantity and amount), the
// discount they gave back to billing and the remarks.
void fillCreditMemoPrint(const QString& owner, const QString& patientId, const QString& number, const EntryLines& lines,
                         const QList<int>& rows, const QString& remarks);

// Prints one copy of a credit memo or adjustment slip with its parameters
// set by name. The entry has landed already: a slip that fails to print is
// reported and the program goes on.
void printReturnSlip(const QString& file, const QList<QPair<QString, QString>>& values, const QString& number);

}  // namespace tablora
