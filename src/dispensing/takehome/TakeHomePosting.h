#pragma once
#include "database/Recordset.h"
#include "platform/Refusal.h"
#include "shared/entry/WhatIsLeft.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tablora {

class EntryLines;
struct EntryLine;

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
    qint16 shift = 0;       // the working shift the lines are posted in
};

// A pending home-medicine row of the admission, by its own key.
struct PendingHomeMed {
    qint64 key = 0;
    QString requestNumber, itemId;
};
// The admission's pending home-medicine rows, oldest first.
QList<PendingHomeMed> pendingHomeMeds(const QString& admissionNumber);
// What each pending home-medicine row of these keys asks and what was already
// issued of it, read and held for the caller's unit of work in the keys' order;
// a row no longer pending (or not the admission's) is not among them.
QHash<qint64, EarlierRow> homeMedsAsTheyStand(const QList<qint64>& keys, const QString& admissionNumber);

// The save posts the line: savable, with an item, neither withdrawn nor posted.
bool postsHomeMed(const EntryLine& line, bool checkBarcode);
// Every line the save posts still has its home-medicine row pending (among the
// rows as they stand), with at least the line's quantity left of it; else why
// not, naming the first that has not.
Refusal homeMedsCover(const EntryLines& lines, const QHash<qint64, EarlierRow>& homeMeds, bool checkBarcode);
// Withdraws the line's home-medicine row ('X', the pharmacy's cancel) by its
// key while it is still pending; refuses when another workstation closed or
// withdrew it since.
Refusal cancelHomeMed(const EntryLine& line);
// Closes, in a unit of work of its own, those of the rows that have nothing
// left (the ward lowered them to what was issued): they wait for nothing more.
void closeFinishedHomeMeds(const QList<qint64>& keys, const QString& admissionNumber);

// One charge slip of a save: its number and the grid rows posted under it.
struct TakeHomePass {
    QString number;
    QList<int> rows;
};

// Posts the issuable lines of a take-home prescription in passes of at most
// linesPerSlip lines, each under a charge slip number it takes inside the
// caller's unit of work. Each line's home-medicine row is marked first, by its
// own key while still pending, and closed when the line issues what was left
// of it; when another workstation closed or withdrew one since, the whole
// posting is refused. A cancelled line withdraws the ward's pending request of
// the patient and item; a line whose drug is not found at the location is left
// for the user, never retried.
class TakeHomePosting {
public:
    TakeHomePosting(EntryLines& lines, TakeHomeHeader header, bool checkBarcode);

    // Why nothing may be posted; empty when the lines were posted.
    Refusal post();
    // Holds the home-medicine rows the lines serve, then takes each slip's
    // number (the order of tables every save keeps); post() takes them itself
    // when this was not called.
    void takeNumbers();
    // Every line the save posts still has its home-medicine row pending, with at
    // least the line's quantity left of it (homeMedsCover), read once under the
    // save's lock and kept for the posting; else why not.
    Refusal whatIsLeftCovers();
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
    // Where the line was checked: its own pharmacy, else the window's location.
    QString locationOf(int row) const;
    // Takes the next lines of a pass off the waiting list.
    QList<int> planPass(QList<int>& waiting);
    // The line's stock-card line, with the drug just found at the location.
    void writeLine(int row, const QString& number);
    // Marks the home-medicine rows of the pass's lines posted under its number,
    // each closed when nothing is left of it, in one statement; refused when one
    // is no longer pending.
    Refusal markHomeMeds(const TakeHomePass& pass) const;
    // The ward's pending requests of the cancelled lines, each of the patient and item only.
    void revokeCancelled() const;
    void revokeWardRequest(const EntryLine& line) const;
    EntryLines& m_lines;
    TakeHomeHeader m_header;
    bool m_checkBarcode;
    QList<TakeHomePass> m_passes;
    // Each slip's number and the rows it is to carry, before they are posted.
    QList<TakeHomePass> m_planned;
    bool m_numbered = false;
    // The home-medicine rows takeNumbers() held, as read.
    std::optional<Recordset> m_heldHomeMeds;
    // What is left of each posted line's row, read under the save's lock.
    QHash<qint64, EarlierRow> m_homeMeds;
    bool m_homeMedsRead = false;
    QList<int> m_notFound;
};

}  // namespace tablora
