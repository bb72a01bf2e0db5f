#pragma once
#include "app/AdmissionRules.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/SaveChecks.h"

#include <QString>
#include <QVector>

namespace tablora {

// Where each header value stands in a return window's label array; -1: not shown.
struct ReturnLabels {
    int hospitalNumber, station, name, doctor, room, number, total, age, sex, count;
};

// What differs between the in-patient return window and its out-patient twin.
struct ReturnTwin {
    QString windowName;
    bool inPatient;
    QString returnCaption, adjustCaption;
    QString frameCaption, idCaption, totalCaption;
    ReturnLabels labels;
    QVector<int> columnWidths;  // twips, the 14 columns; the brand name's is brandNameWidth
    int brandNameWidth;         // at the Keelmar site; hidden elsewhere
    GridCellEditor::Typing chargeSlipTyping;
    int codeMaxLength;
    // Billing's rules on taking back from the patient found.
    const AdmissionRules* admissionRules;
    // The remarks are asked before the doctor; and waived at the KEJ site.
    bool remarksFirst, remarksWaivedAtKej;
    // A line without quantity and amount is refused on its own.
    bool checksInvalidRow;
    // Choosing an item presets the quantity and its amount.
    bool presetsQuantity;
    // The find button stays enabled after a look-up.
    bool findStaysEnabled;
    // Stock-card values.
    QString inOut;
    // Slips: credit memo, adjustment slip; whether the slip names the room.
    QString creditMemoSlip, adjustmentSlip;
    bool roomOnSlip;
    SaveChecks saveChecks;

    static const ReturnTwin& inPatientWindow();
    static const ReturnTwin& outPatientWindow();
};

}  // namespace tablora
