#pragma once
#include "platform/Refusal.h"
#include "posting/company/CompanyMarkupVariant.h"

#include <QList>
#include <QString>

namespace tablora {

class EntryLines;
struct EntryLine;

// The patient and slip values a company-medicine posting writes beside each line.
struct CompanyPostingHeader {
    QString hospitalNumber;
    QString patientId;   // admission or visit number; "NEWOPD" for a patient without a visit
    QString patientKey;  // the per-patient charge-slip counter's key
    QString roomNumber;
    QString doctorCode;  // trimmed
    QString accountNumber;
    QString approverId;  // the supervisor who approved this find, or empty
    const MarkupVariant* variant = &MarkupVariant::inpatient();
    qint16 shift = 0;  // the working shift the lines are posted in
};

// Posts the complete lines of a company-medicine slip under one charge-slip
// number: a stock-card line, a company-medicine record, the supervisor stamp
// and the over-stock note for each; a line whose item the location no longer
// keeps refuses the whole slip. Runs inside the caller's unit of work, which
// reserves the number at the first posted line.
class CompanyPosting {
public:
    CompanyPosting(const EntryLines& lines, CompanyPostingHeader header);

    // Posts the lines; a number that cannot be given throws its Refusal.
    Refusal post();
    const QString& number() const { return m_number; }
    // The patient id the stock card gave the lines (a walk-in's new id).
    const QString& postedPatientId() const { return m_patientId; }
    const QList<int>& postedRows() const { return m_posted; }
    // Empties the owner's charge-print rows of the slip and fills them with the posted lines.
    void fillChargePrint(const QString& owner) const;

private:
    Refusal postRow(int row);
    void writeRecords(const EntryLine& line);
    const EntryLines& m_lines;
    CompanyPostingHeader m_header;
    QString m_number;
    QString m_patientId;
    QList<int> m_posted;
};

}  // namespace tablora
