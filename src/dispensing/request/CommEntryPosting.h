#pragma once
#include "dispensing/request/CommEntryVariant.h"
#include "platform/Refusal.h"

#include <QList>
#include <QString>

namespace tablora {

class EntryLines;
struct EntryLine;
struct StockCardLine;

// What the posting of a ward request reads of the window's header.
struct CommEntryPostingHeader {
    QString hospitalNumber;
    QString admissionNumber;
    QString roomNumber;
    QString doctorCode;      // trimmed requesting doctor
    QString targetLocation;  // trimmed; empty outside the QVX site
    QString locationId;      // the window's location; a line may name its own
    QString forecast;        // the number the header showed
    QString approverId;      // the supervisor who gave the access code, or empty
    const CommEntryVariant* variant = &CommEntryVariant::inpatient();
    qint16 shift = 0;  // the working shift the lines are posted in
};

// Posts the savable lines of a request under one charge slip number: issued
// lines become stock-card lines, cancelled lines are revoked, delayed and
// already posted lines are passed over. Runs inside the caller's unit of
// work; the lines' posted marks are put back when the caller rolls back.
class CommEntryPosting {
public:
    CommEntryPosting(EntryLines& lines, CommEntryPostingHeader header, bool checkBarcode);

    // Why the posting cannot land (a request taken elsewhere since the load);
    // empty when it may. A number that cannot be given throws its Refusal.
    Refusal post();
    // The slip's number when a line is to be issued, taken before a request
    // row is touched (the order of tables every save keeps); post() takes it
    // itself when it was not. A save that only revokes takes none.
    void takeNumber();
    // The number of the posted lines; the forecast when none was posted.
    QString number() const { return m_number.isEmpty() ? m_header.forecast : m_number; }
    const QList<int>& postedRows() const { return m_posted; }
    // Empties the owner's charge-print rows of the slip and fills them with
    // the posted lines.
    void fillChargePrint(const QString& owner) const;
    // Takes back the posted marks of a save that did not commit.
    void undoMarks() const;

private:
    void saveRow(int row);
    double lineAmount(int row) const;
    // The posted lines' ward requests leave the work queue; refused when
    // another workstation took one since the load.
    Refusal markServed() const;
    // The first posted line whose ward request this posting could not mark
    // because it was no longer pending; 0 when there is none.
    int rowServedElsewhere() const;
    StockCardLine stockCardLine(const EntryLine& line, double amount) const;
    // The line's stock-card line; the ward's request row (its own key) takes the quantity where the window writes it
    // back.
    void writeStockCard(const StockCardLine& card, qint64 requestRow) const;
    EntryLines& m_lines;
    CommEntryPostingHeader m_header;
    bool m_checkBarcode;
    QString m_number;
    QList<int> m_posted;
};

// The line becomes a stock-card line when its request is saved: issued,
// neither cancelled, delayed nor posted already.
bool postsLine(const EntryLine& line, bool checkBarcode);
// Withdraws the line's pending ward request, its own row by its key; false
// when it was no longer pending.
bool revokeRequest(const EntryLine& line, const QString& userCode);
// Why the line's ward request may no longer be posted or withdrawn: another
// workstation processed it since the load.
Refusal takenElsewhere(const EntryLine& line);

// Refreshes the stock of every line from the drug component, where the line is stocked.
void RecomputeItemStock(EntryLines& lines, const QString& locationId, const QString& admissionNumber);
// The first line (not cancelled, savable) whose drug is inactive; 0 when none.
int InactiveDrugLine(const EntryLines& lines, const QString& locationId, const QString& admissionNumber,
                     bool checkBarcode);

// Dispensers are stored by their employee number; 0 for none.
qint16 dispenserCode(const QString& userCode);

}  // namespace tablora
