#pragma once
#include "app/SaveFailure.h"
#include "database/Database.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace tablora {

// A document as its window holds it, named wherever its save's outcome is
// told: what the window saves, for whom, its number once its save took one,
// its lines and their amount, and when and by whom it was saved.
struct SavedDocument {
    QString kind;
    QString party;
    QString number;
    QStringList lines;
    QString amount;
    QDateTime time;
    QString user;
    // "Employee Medicines for SANTOS, ANA (2026000301B), no. 0000012"
    QString name() const;
    // "Its lines: 100001 BIOGESIC 4 40.00; 00077 ALCOHOL 2 10.00. Total: 50.00." Empty without lines.
    QString linesText() const;
    // What its save's mark names of it, as the server keeps it.
    MarkedDocument marked() const;
};

// What settling a unit of work left unsettled needs, as the list beside the
// settings keeps it until it is settled (across a restart): a person's save
// or the program's audit line, the data source it was written on, the mark
// to look for, and the running copy that holds it. It is data, never a call.
struct NotedWork {
    bool persons = false;
    QString id;
    // The running copy that holds it (its lock beside the list); empty: an older list's.
    QString copy;
    QString dataSource;
    SaveMark mark;
    // An audit line found not stored already (its link was lost before it ran): no mark to look for.
    bool notStored = false;
    SavedDocument document;
    AuditLine line;
    QString notDone;
};

// The most of the list that is read, in megabytes and bytes: a larger file is set aside unread.
constexpr qint64 kListBoundMb = 16;
constexpr qint64 kListBound = kListBoundMb * 1024 * 1024;

QJsonObject toJson(const NotedWork& work);

// The list as read under its lock: its entries and each as written. What
// could not be read of it (a damaged list or entry, a list over the bound, a
// write a crash left unfinished) was set aside beside it: words to tell once
// the lock is let go. error: why it could not be read at all.
struct NotedList {
    std::vector<NotedWork> entries;
    QJsonArray kept;
    QStringList told;
    QString error;
};
NotedList readNotedList();
// Writes the list whole (none left: removes it); the reason when it could not be.
QString writeNotedList(const QJsonArray& kept);

// The file the unsettled saves are kept in, beside the settings; the lock
// held while it is read or written; and a running copy's lock, which stands
// while that copy runs.
QString unsettledSavesFile();
QString listLockFile();
QString copyLockFile(const QString& copy);

}  // namespace tablora
