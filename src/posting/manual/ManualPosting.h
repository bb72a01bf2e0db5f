#pragma once
#include <QList>
#include <QString>
#include "platform/Refusal.h"

namespace tablora {

class EntryLines;

// What a manual posting reads of its window: the patient the window accepted,
// never whichever patient a component loaded last.
struct ManualPostingHeader {
    QString windowName;  // names the procedures in error reports
    QString hospitalNumber;
    QString patientId;        // admission or visit number; "NEWOPD" for a walk-in
    QString numberKey;        // the per-patient charge slip series ("NEW" for a walk-in)
    QString roomNumber;       // the admission's room; "OPD" for out-patients
    QString doctorCode;       // trimmed requesting doctor
    QString locationId;       // the window's location; a line may name its own
    QString inOut;            // "I" in-patient, "O" out-patient
    QString approverId;       // the supervisor who gave the access code, or empty
    bool markDirect = false;  // write the direct-transaction mark (NAZET)
    qint16 shift = 0;         // the working shift the lines are posted in
};

// Posts the complete, unposted lines of a manual posting under one charge
// slip number, each as one issue line of the stock card with its supervisor
// and over-stock choice. Runs inside the caller's unit of work; the posted
// marks are taken back when the caller rolls back.
class ManualPosting {
public:
    ManualPosting(EntryLines& lines, ManualPostingHeader header);

    // Why the save must stop (a drug gone from the location); empty when the lines were posted.
    Refusal post();
    // The number the lines were posted under; empty when none was.
    QString number() const { return m_number; }
    // The patient id the stock card holds: a walk-in's id is given at its first line.
    QString postedPatientId() const { return m_postedId; }
    const QList<int>& postedRows() const { return m_posted; }
    void undoMarks() const;

private:
    Refusal saveRow(int row);
    // Names the approver on the slip's posted lines (and marks them not direct
    // where asked), one statement for all their items.
    void markPostedLines() const;
    EntryLines& m_lines;
    ManualPostingHeader m_header;
    QString m_number;
    QString m_postedId;
    QList<int> m_posted;
};

}  // namespace tablora
