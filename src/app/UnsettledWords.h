#pragma once
#include "app/UnsettledList.h"
#include "platform/Prompt.h"

#include <QList>
#include <QString>

namespace tablora {

// What Tablora tells of the saves whose outcome was not known: each sentence
// in one place, for the list, its locks, and the settling.

// One thing told, with the icon of its own box.
struct Told {
    QString text;
    Prompt::Icon icon = Prompt::Icon::Exclamation;
};
// Tells them: one in a box of its own, several (or one longer than a
// screenful) in one window listing them.
void tellAll(const QList<Told>& told);

QString shownPath(const QString& path);
// At most a screenful of what could be read of a file set aside; the rest is in the file.
QString cutToScreen(const QString& text);

// --- the list ---
extern const QString kCheckOnServer;
QString listUnreadWords(const QString& error);
QString setAsideWords(const QString& path, const QString& why, const QString& aside, const QString& read);
QString overBoundWords(const QString& path, qint64 size, const QString& aside);
QString unfinishedWriteWords(const QString& temporary, const QString& aside, const QString& read);
QString listBusyWords();
// A thing in the place of a running copy's lock: its entries are settled here.
QString notACopyLockWords(const QString& why);
// The list could not take this sign-in's claim: nothing of it is settled now.
QString notClaimedWords(const QString& error, const QStringList& names);
// Told when the file could not keep it: it is not settled at the next start.
QString notNotedWords(const NotedWork& work, const QString& error);
QString notForgottenWords(const QStringList& names, const QString& error);

// --- a save ---
QString lostAsWords(const SavedDocument& d);
QString earlierRunWords(const SavedDocument& d);
QString withLines(const QString& start, const SavedDocument& d);
// Nothing on the server says whether it was stored (its mark's row was removed): what to check.
QString cannotBeKnownWords(const SavedDocument& d);
// The server's mark does not stand for the document the note names: what it found, and what to check.
QString unconfirmedWords(const SavedDocument& d, const QString& found);
QString storedAsWords(const MarkRow& row);
QString heldElsewhereWords(const SavedDocument& d);
QString otherSourceWords(const NotedWork& work);
QString notKnownYetWords(const SavedDocument& d, bool stillHeld);

// --- an audit line ---
// The line written at a later start from this workstation's note: the server stamps it.
QString laterAuditText(const AuditLine& line);
// A line of this run whose act's time was never known, written once the server answers: it says so.
QString undatedAuditText(const AuditLine& line);
QString auditLineWrittenWords(const AuditLine& line);
QString auditLineRefusedWords(const AuditLine& line, const QString& why);

}  // namespace tablora
