#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace tablora {

class EntryLines;

// What the posting of a take-home prescription reads of the window's header.
struct TakeHomeHeader {
    QString hospitalNumber;
    QString admissionNumber;  // trimmed
    QString roomNumber;
    QString doctorCode;      // trimmed
    QString targetLocation;  // trimmed; empty outside the QVX site
    QString locationId;
    QString approverId;     // the supervisor who gave the access code, or empty
    int linesPerSlip = 20;  // MaximumReceiptEntry
};

// One charge slip of a save: its number and the grid rows posted under it.
struct TakeHomePass {
    QString number;
    QList<int> rows;
};

// Posts the issuable lines of a take-home prescription in passes of at most
// linesPerSlip lines, each under one charge slip number, inside the caller's
// unit of work. A pass reuses a number only when the home-medicine rows of
// its own lines already carry it (and no earlier pass of the save used it);
// otherwise it takes a fresh one. Cancelled lines are revoked; a line whose
// drug is not found at the location is left for the user, never retried.
class TakeHomePosting {
public:
    TakeHomePosting(EntryLines& lines, TakeHomeHeader header, bool checkBarcode);

    // False when nothing may be posted (the user has been told why).
    bool post();
    const QList<TakeHomePass>& passes() const { return m_passes; }
    // Rows left unposted because their drug was not found.
    const QList<int>& notFound() const { return m_notFound; }
    // The number shown after the save: the last pass's.
    QString lastNumber() const { return m_passes.isEmpty() ? QString() : m_passes.last().number; }
    // Empties the owner's charge-print rows of each pass and fills them with its lines.
    void fillChargePrint(const QString& owner) const;
    // Re-checks the stock-card balance of every posted line under its own number.
    void repairBalances() const;
    // Takes back the posted marks of a save that did not commit.
    void undoMarks() const;

private:
    // Takes the next lines of a pass off the waiting list.
    QList<int> planPass(QList<int>& waiting);
    QString passNumber(const QList<int>& rows);
    // False when the line's drug is no longer found (it joins notFound).
    bool writeLine(int row, const QString& number);
    void revokeCancelled();
    EntryLines& m_lines;
    TakeHomeHeader m_header;
    bool m_checkBarcode;
    QList<TakeHomePass> m_passes;
    QList<int> m_notFound;
};

}  // namespace tablora
