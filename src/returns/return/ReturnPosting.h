#pragma once
#include <QList>
#include <QString>

namespace tablora {

class EntryLines;
struct ReturnTwin;

// The patient and document a return posts under, as the look-up found them.
struct ReturnHeader {
    bool correction = false;  // an adjustment slip instead of a credit memo
    QString patientId;
    QString hospitalNumber;
    QString roomNumber;  // "OPD" for an out-patient
    QString doctorCode;
    QString locationId;  // the window's; a line may name its own
    QString remarks;     // as typed
    QString verifierId;  // the supervisor of this look-up or save, or empty
    qint16 shift = 0;    // the working shift the window saves in
};

// Posts the savable lines of a return or correction under one number, inside
// the caller's unit of work, whose re-checks locked the issued lines
// (`lockIssuedLines`): a stock-card line each, the account closed again for
// late charges, the supervisor and the remarks on the new lines. Each line's
// amount is valued again there (`SlipLine::takeBack`), and the line shows what posted.
class ReturnPosting {
public:
    ReturnPosting(EntryLines& lines, const ReturnTwin& twin, ReturnHeader header);

    enum class Outcome { Posted, NothingPosted, Refused };
    // Refused: a line asks back more than is left on its slip (overLimitRow),
    // or no number could be given (the user has been told); the caller rolls back.
    Outcome post();
    // The save's number, taken before the issued lines are held (the order of
    // tables every save keeps); post() takes it itself when it was not.
    void takeNumber();
    // The admission's row, the number, then the issued lines: the save's lock, in every save's order.
    void holdInOrder();
    QString number() const { return m_number; }
    const QList<int>& postedRows() const { return m_posted; }
    // Lines whose item is not kept at their location; they are not posted.
    const QList<int>& missingRows() const { return m_missing; }
    int overLimitRow() const { return m_overLimitRow; }
    // Fills the owner's credit-memo print rows with the posted lines.
    void fillCreditMemoPrint(const QString& owner) const;

private:
    bool postRow(int row);
    void closeLateCharges() const;
    EntryLines& m_lines;
    const ReturnTwin& m_twin;
    ReturnHeader m_header;
    QString m_number;
    QList<int> m_posted;
    QList<int> m_missing;
    int m_overLimitRow = 0;
};

}  // namespace tablora
