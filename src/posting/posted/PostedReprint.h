#pragma once
#include <QString>
#include <QStringList>

namespace tablora {

// What a reprint reads of the list window: the loaded patient, the current
// row and the header.
struct ReprintRequest {
    bool outPatient = false;
    QString patientId;
    QString reference;      // column 1 of the row
    QString postedDate;     // column 0 of the row
    QString roomPrefix;     // column 11 of the row (in-patient)
    QString headerStation;  // the header's station (in-patient)
    QString doctor, age, sex;
    QString remarks;
};

struct ReprintOutcome {
    bool printed = false;      // printed, or shown in the report window
    QStringList unknownItems;  // item codes no longer in the drug master, printed by code
};

// Prints a charge slip again from its stock-card lines.
ReprintOutcome ReprintChargeSlip(const ReprintRequest& request);
// Prints a credit memo (kind 1) or an adjustment slip (kind 2) again.
ReprintOutcome ReprintCreditMemo(const ReprintRequest& request, qint16 kind);

// The station printed on a reprinted slip; the fallback for an id not in the table.
QString ReprintStationText(const QString& stationId, const QString& fallback);

}  // namespace tablora
