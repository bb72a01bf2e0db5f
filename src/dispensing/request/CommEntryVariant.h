#pragma once
#include "shared/entry/EntryLines.h"
#include "shared/entry/SaveChecks.h"

#include <QString>
#include <QVector>

namespace tablora {

// Whose request a window processes: an admitted patient's or an out-patient
// (or emergency-room) visit's.
enum class RequestPatient { Inpatient, Outpatient };

// What the stock-card line of a posted request line carries besides the
// line's own values.
struct StockCardValues {
    QString inOut;           // "I" or "O"
    QString room;            // empty: the patient's room
    bool requestCodeAsMemo;  // the requested item code stands in the credit-memo column ("0" otherwise)
    bool userAsDispenser;    // the dispenser column holds the user's number (0 otherwise)
    bool throughProcedure;   // written by the stock-card procedure writer, not the drug component
};

// The differences between the in-patient request window and its out-patient
// and emergency-room variant; everything else is one implementation.
struct CommEntryVariant {
    QString window;  // the name in error locations: "frmCommEntry", "frmCommEntryOP"
    QString caption;
    RequestPatient patient;
    const EntryColumns* columns;
    QVector<int> exempt;         // columns the cell editor never opens on
    int lastFixedPriceColumn;    // a fixed-price line is painted red from column 1 to this one
    bool numberGenericLines;     // a generic line shows its number with a "+"
    QString nurseOfGenericLine;  // the request field naming the nurse of a generic line
    QString pendingInOut;        // the pending list asked for: "I" or "O"
    StockCardValues stockCard;
    bool writeBackQuantity;  // the issued quantity goes back to the ward's request row
    QString slipTemplate;
    bool slipOwnedByUser;   // the slip's buffer rows stand under the user, not the workstation
    bool slipShowsStation;  // else the C/O account stands in the posted-date field
    SaveChecks saveChecks;

    bool outpatient() const { return patient == RequestPatient::Outpatient; }
    QString where(const char* procedure) const {
        return QStringLiteral("prjTablora.") + window + u'.' + QLatin1String(procedure);
    }

    static const CommEntryVariant& inpatient();
    static const CommEntryVariant& outpatientVisit();
};

}  // namespace tablora
