#pragma once
#include "platform/Currency.h"
#include "platform/Refusal.h"

#include <QList>
#include <QString>

namespace tablora {

class EntryLines;

// What the posting of an employee entry reads of the window's header.
struct EmployeePostingHeader {
    QString hospitalNumber;
    QString visitNumber;  // "NEWOPD" for a patient without a visit
    QString patientKey;   // the OPD box, key of the per-patient slip counter
    QString accountNumber;
    QString locationId;
    QString approverId;      // the supervisor who gave the access code, or empty
    QString discountCode;    // revenue code of the billing discount line
    Currency discount;       // the entry's discount total
    bool outPrice = false;   // a zero gross is priced at the out-patient selling price
    bool zeroStays = false;  // RAQU and QVX post a zero gross as it is
    qint16 shift = 0;        // the working shift the lines are posted in
};

// Posts the savable lines of an employee entry under one charge slip number,
// then the entry's discount to billing as one credit line under the visit; a
// line that cannot be posted refuses the whole entry.
// Runs inside the caller's unit of work.
class EmployeePosting {
public:
    EmployeePosting(const EntryLines& lines, EmployeePostingHeader header);

    // Posts the lines; a number that cannot be given throws its Refusal.
    Refusal post();
    const QString& number() const { return m_number; }
    // The visit the lines stand under (a walk-in's new visit read back from the stock card).
    const QString& visitNumber() const { return m_visit; }
    const QList<int>& postedRows() const { return m_posted; }
    // Empties the owner's charge-print rows of the slip and fills them with
    // the posted lines and the discount line.
    void fillChargePrint(const QString& owner) const;

private:
    // Posts the line when it can be saved; a line whose drug is no longer
    // found at the location stops the whole posting.
    Refusal saveRow(int row);
    double lineAmount(int row) const;
    void postDiscount();
    const EntryLines& m_lines;
    EmployeePostingHeader m_header;
    QString m_number;
    QString m_visit;
    QList<int> m_posted;
    // The lines' own discounts add up to the one billing is sent: each line keeps its own.
    bool m_linesOwnDiscount = false;
};

}  // namespace tablora
