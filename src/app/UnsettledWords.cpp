/*
 * Turns what became of saves and audit lines with an unknown outcome into the sentences a user
 * reads, and shows them. The word functions change nothing: they take a document, an audit line, a
 * mark's row or an error and return text, while tellAll alone opens a window. Long messages are
 * put together from pieces, so a piece that starts with a space follows a finished sentence, and
 * one without a closing full stop is left for the caller to continue. Optional parts such as time,
 * party or lines drop out with their own separators when they are empty or invalid.
 */
#include "app/UnsettledWords.h"
#include "suite/ConnectionSettings.h"

#include <QDir>

namespace tablora {

namespace {
// Counted in QString characters. It decides in tellAll between the box and the scrolling window,
// and in cutToScreen where a text is cut.
constexpr qsizetype kScreenful = 1500;
constexpr qsizetype kNamesTold = 10;

// An invalid time gives an empty string, so each caller tests isValid() first and chooses other
// words. Without an AM/PM marker hh runs from 00 to 23: four past three in the afternoon reads
// 15:04.
QString when(const QDateTime& time) { return time.toString(QStringLiteral("MM/dd/yyyy hh:mm")); }

// The server's time of the save, as its clock was read.
QString atTime(const SavedDocument& d) { return d.time.isValid() ? QStringLiteral(" at ") + when(d.time) : QString(); }

// The three strings go into one arg call, which replaces all markers in a single pass. Chained
// calls would take a "%2" inside the audit text for a marker and put the user's name there.
QString ofLine(const AuditLine& line) {
    return QStringLiteral("\"%1\" of user %2 (%3)")
        .arg(line.text, line.user, line.time.isValid() ? when(line.time) : QStringLiteral("at a time not known"));
}

// With 12 names the first ten are joined and "; and 2 more" follows; with exactly ten nothing is
// added. mid() accepts a list shorter than the limit, and an empty list gives an empty string.
QString namesTold(const QStringList& names) {
    QString told = names.mid(0, kNamesTold).join(QStringLiteral("; "));
    if (names.size() > kNamesTold) told += QStringLiteral("; and %1 more").arg(names.size() - kNamesTold);
    return told;
}
}  // namespace

void tellAll(const QList<Told>& told) {
    if (told.isEmpty()) return;
    // A message box grows with its text beyond the screen and its button: a longer text (a save of many lines) is
    // shown whole in the window that scrolls.
    if (told.size() == 1 && told.first().text.size() <= kScreenful) {
        Prompt::message(told.first().text, kProgramTitle, told.first().icon);
        return;
    }
    QStringList texts;
    // One window has one icon, so a single exclamation among the texts marks the whole list.
    Prompt::Icon icon = Prompt::Icon::Information;
    for (const Told& t : told) {
        texts << t.text;
        if (t.icon == Prompt::Icon::Exclamation) icon = t.icon;
    }
    // A single text longer than kScreenful comes here too, so the count shown can be 1.
    Prompt::list(QStringLiteral("What Tablora found of saves whose outcome was not known (%1):").arg(told.size()),
                 texts, kProgramTitle, icon);
}

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

// The note is added after the cut, so a cut text is longer than kScreenful, and tellAll would show
// it in the scrolling window.
QString cutToScreen(const QString& text) {
    if (text.size() <= kScreenful) return text;
    return text.left(kScreenful) + QStringLiteral(" [cut here; the rest is in the file]");
}

// Starts with a space because it is appended straight after a sentence that has already ended.
const QString kCheckOnServer = QStringLiteral(
    " Tablora settles nothing of it: check on the server whether it was stored before entering anything "
    "again, or ask IT to.");

// The error is followed directly by kCheckOnServer, so it has to bring its own full stop; in
// setAsideWords the template supplies it.
QString listUnreadWords(const QString& error) {
    return QStringLiteral("Tablora could not read its list of saves whose outcome was not known: ") + error +
           kCheckOnServer;
}

// The read argument completes the sentence after "and", so it is a clause with no full stop.
// kCheckOnServer is joined after the markers are replaced.
QString setAsideWords(const QString& path, const QString& why, const QString& aside, const QString& read) {
    return QStringLiteral(
               "Tablora could not read its list of saves whose outcome was not known, %1: %2. "
               "It was set aside as %3, and %4.")
               .arg(shownPath(path), why, shownPath(aside), read) +
           kCheckOnServer;
}

QString overBoundWords(const QString& path, qint64 size, const QString& aside) {
    return QStringLiteral(
               "Tablora could not read its list of saves whose outcome was not known, %1: it holds %2 MB, "
               "more than the %3 MB Tablora reads of it. It was set aside unread as %4.")
               .arg(shownPath(path))
               .arg(double(size) / (1024 * 1024), 0, 'f', 1)
               .arg(kListBoundMb)
               .arg(shownPath(aside)) +
           kCheckOnServer;
}

QString unfinishedWriteWords(const QString& temporary, const QString& aside, const QString& read) {
    return QStringLiteral(
               "Tablora found %1, a copy of its list of saves whose outcome was not known that it was "
               "still writing when it ended; it may hold what the list does not. It was set aside as "
               "%2, and %3.")
               .arg(shownPath(temporary), shownPath(aside), read) +
           kCheckOnServer;
}

QString listBusyWords() {
    return QStringLiteral("%1 is being written by another Tablora with these settings.")
        .arg(shownPath(unsettledSavesFile()));
}

// The reason comes first and must be a whole sentence, as a new one follows it.
QString notACopyLockWords(const QString& why) {
    return why + QStringLiteral(" No running Tablora holds the saves noted under it: they are settled here.");
}

QString notClaimedWords(const QString& error, const QStringList& names) {
    return QStringLiteral(
               "Tablora could not take the saves noted in its list to settle them (%1): it settles none "
               "of them now, and tells of them again at the next sign-in. Check on the server whether "
               "these were stored before entering them again: %2.")
        .arg(error, namesTold(names));
}

// A person's save is named by its document, so that the user can look for it on the server. The
// program's own write has no document to look up, so its notDone text tells what may be missing.
QString notNotedWords(const NotedWork& work, const QString& error) {
    const QString where = shownPath(unsettledSavesFile()) + QStringLiteral(" (") + error + u')';
    const QString ifClosed = QStringLiteral(". If Tablora is closed before the server can be reached, ");
    if (work.persons)
        return QStringLiteral("The save (") + work.document.name() +
               QStringLiteral(") could not be noted for the next start in ") + where + ifClosed +
               QStringLiteral("check on the server whether it was stored.");
    return QStringLiteral(
               "A write of Tablora's own whose outcome is not known could not be noted for the next "
               "start in ") +
           where + ifClosed + QStringLiteral("it may stay undone: ") + work.notDone;
}

// An empty list of names stands for the program's own write. One name is put in as it is, and
// several go through namesTold, which bounds the length.
QString notForgottenWords(const QStringList& names, const QString& error) {
    const QString what = names.isEmpty()     ? QStringLiteral("a write of its own")
                         : names.size() == 1 ? QStringLiteral("the save (") + names.first() + u')'
                                             : QStringLiteral("the saves (") + namesTold(names) + u')';
    return QStringLiteral("Tablora could not take what it has just settled, ") + what +
           QStringLiteral(", off its list in ") + shownPath(unsettledSavesFile()) + QStringLiteral(" (") + error +
           QStringLiteral(
               "). Tablora takes it off as soon as the list can be written; if it tells of it again at the next "
               "start, it was settled already: do not enter it again, and ask IT to remove that file.");
}

// Left without a full stop, so that the caller can go on with what was found.
QString lostAsWords(const SavedDocument& d) {
    return QStringLiteral("The connection to the database server was lost as the save (") + d.name() +
           QStringLiteral(") was being stored");
}

// A finished sentence: what is known now is appended with a leading space, as notKnownYetWords
// does.
QString earlierRunWords(const SavedDocument& d) {
    return QStringLiteral("When Tablora was last closed, it was not known whether this save was stored: ") + d.name() +
           QStringLiteral(", saved by ") + d.user + atTime(d) + u'.';
}

// A document without lines returns the start unchanged, with no trailing space.
QString withLines(const QString& start, const SavedDocument& d) {
    const QString lines = d.linesText();
    return lines.isEmpty() ? start : start + u' ' + lines;
}

QString cannotBeKnownWords(const SavedDocument& d) {
    return QStringLiteral(
               " Whether it was stored cannot be known: its mark on the server was removed. Check on the server "
               "whether ") +
           (d.party.isEmpty() ? QStringLiteral("it stands") : QStringLiteral("it stands for ") + d.party) +
           QStringLiteral(" before entering it again; it is not saved again from this window.");
}

// The found text stands between a colon and a full stop, so it is a clause without its own. The
// last words announce the local note, so whatever the caller appends must come from that note, not
// from the server.
QString unconfirmedWords(const SavedDocument& d, const QString& found) {
    return QStringLiteral(" Tablora cannot confirm from the server what became of it: ") + found +
           QStringLiteral(". Check on the server whether ") +
           (d.party.isEmpty() ? QStringLiteral("it stands") : QStringLiteral("it stands for ") + d.party) +
           QStringLiteral(" before entering it again: what follows is only this workstation's note of it.");
}

// Everything named here comes from the mark's row on the server, not from the local note. Empty
// fields are skipped: kind "Sale", no party, number 12 and no total give "Sale, no. 12", followed
// by the time if it is valid.
QString storedAsWords(const MarkRow& row) {
    const MarkedDocument& d = row.document;
    QString named = d.kind.isEmpty() ? QStringLiteral("a save") : d.kind;
    if (!d.party.isEmpty()) named += QStringLiteral(" for ") + d.party;
    if (!d.number.isEmpty()) named += QStringLiteral(", no. ") + d.number;
    if (!d.total.isEmpty()) named += QStringLiteral(", total ") + d.total;
    if (row.markedOn.isValid()) named += QStringLiteral(", at ") + when(row.markedOn);
    return QStringLiteral(" It was stored on the server: ") + named + u'.';
}

QString heldElsewhereWords(const SavedDocument& d) {
    return QStringLiteral(
               "Tablora, running elsewhere with these settings, has not yet found out whether "
               "this save was stored: ") +
           d.name() + QStringLiteral(", saved by ") + d.user + atTime(d) +
           QStringLiteral(". It is settled and told there; do not enter it again here.");
}

// A program's write is told through its audit line and a person's save through its document, so
// work.persons must be right for the words to have content.
QString otherSourceWords(const NotedWork& work) {
    const QString where = ConnectionSettings::serverAndDatabase(work.dataSource);
    if (!work.persons)
        return QStringLiteral(
                   "An audit line whose outcome was not known was noted on %1, which Tablora is not "
                   "signed in to now: %2. Tablora writes it when signed in there; it stays noted.")
            .arg(where, ofLine(work.line));
    const SavedDocument& d = work.document;
    // %3 and %4 touch because atTime brings its own leading space, or nothing when the time is
    // invalid. The lines are appended after the markers are replaced, so a percent sign in them
    // stays as it is.
    return withLines(QStringLiteral("A save whose outcome was not known was noted on %1, which Tablora is not signed "
                                    "in to now: %2, saved by %3%4. Tablora looks for it when signed in there; "
                                    "check on that server whether it was stored before entering it again. It "
                                    "stays noted.")
                         .arg(where, d.name(), d.user, atTime(d)),
                     d);
}

// Both reasons leave the outcome open. stillHeld means the server answers but has not finished the
// lost connection's work; otherwise it could not be asked.
QString notKnownYetWords(const SavedDocument& d, bool stillHeld) {
    return earlierRunWords(d) +
           (stillHeld ? QStringLiteral(" The server is still finishing the work of the connection that was lost, so "
                                       "it is not known yet")
                      : QStringLiteral(" The server cannot be reached now, so it is not known yet")) +
           QStringLiteral("; Tablora tells you as soon as it is.");
}

// The noted user and time go into the text itself, because the written line carries the signed-in
// user and the server's time instead.
QString laterAuditText(const AuditLine& line) {
    return QStringLiteral("Noted on this workstation by user %1 %2, written at a later start: %3")
        .arg(line.user,
             line.time.isValid() ? QStringLiteral("at ") + when(line.time) : QStringLiteral("at a time not known"),
             line.text);
}

// For a line with no known time that is written when the server answers again, not at a later
// start; line.time is not read.
QString undatedAuditText(const AuditLine& line) {
    return QStringLiteral(
               "Noted on this workstation by user %1 at a time not known, written once the server "
               "answered again: %2")
        .arg(line.user, line.text);
}

// The closing clause repeats what laterAuditText put into the line, so both must test line.time in
// the same way.
QString auditLineWrittenWords(const AuditLine& line) {
    return QStringLiteral(
               "From this workstation's note, Tablora wrote to the audit log the line %1, which the "
               "server had not stored. It is dated now, and its text says %2.")
        .arg(ofLine(line), line.time.isValid() ? QStringLiteral("when it was noted")
                                               : QStringLiteral("that the time it was noted is not known"));
}

// The reason is put before the full stop, so it is passed without one.
QString auditLineRefusedWords(const AuditLine& line, const QString& why) {
    return QStringLiteral("Tablora did not write to the audit log the line %1 from this workstation's note: %2.")
        .arg(ofLine(line), why);
}

}  // namespace tablora
