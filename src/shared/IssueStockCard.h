#pragma once
#include "suite/StockCardLine.h"

#include <QList>
#include <QVariantList>

namespace tablora {

class EntryLines;
struct EntryLine;

// Whom and where a dispensed line is charged to.
struct IssuedTo {
    QString hospitalNumber;
    QString admissionNumber;
    QString roomNumber;
    QString doctorCode;
    QString targetLocation;
    QString locationId;
    qint16 shift;  // the working shift the user chose at "Shift Entry"
};

// The stock-card line of a drug issued to a patient: revenue and summary "PH",
// item type "D", in/out "I", posted; the look-ups of issued items find it by
// these. The caller adds what is its own (communication, memo, dispenser).
StockCardLine issueStockCardLine(const IssuedTo& to, const EntryLine& line, const QString& refNum, double amount);

// Sets a column on the document's stock-card lines of the items of the rows
// posted ("VerifyID = ?" with its values), in one statement for the whole document.
void setOnPostedLines(const QString& refNum, const EntryLines& lines, const QList<int>& postedRows,
                      const QString& assignment, const QVariantList& values = {});

}  // namespace tablora
