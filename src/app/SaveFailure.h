#pragma once
#include "platform/AppError.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace tablora {

struct RolledBackWork;

// What a failed save tells: another workstation's lock, or what failed in
// plain words; nothing was saved and the entries are kept.
QString failedSaveText(const RolledBackWork& work, const QString& description);

// Runs a person's save. An error that rolled back its unit of work is told
// (failedSaveText), keep() puts the window back ready for Save again, and the
// program runs on; so is a Refusal thrown out of it. Any other error passes
// on to the handler around it. A save the server may have kept calls keep()
// later, once found not stored: it captures values and the window, never the
// caller's locals. Its first unit of work is its document (app/UnsettledSave.h).
void keepWorkOnFailure(const std::function<void()>& save, const std::function<void()>& keep = {});

// Work of a window that has no Save (a reprint's print buffer, a report's
// tables) running units of work, the program's own: a failure that rolled one
// back, or left its outcome unknown, tells what was not done (notDone, a
// sentence), after another workstation's lock or with the cause, and the
// program runs on. Any other error passes on. False when the work did not end.
bool keepOwnWorkOnFailure(const QString& notDone, const std::function<void()>& work);

// A save command's handler: reportAndEnd around keepWorkOnFailure.
void runSave(const QString& location, const std::function<void(ErrorScope&)>& body,
             const std::function<void()>& keep = {});

// A write a user starts outside the save commands (a mark, a setting, a log
// line): a handler whose body is one unit of work, and whose failure ends as
// a failed save's does. False when it did not land.
bool runWrite(const QString& location, const std::function<void()>& write, const std::function<void()>& keep = {});

// A person's command other than a save (a request's cancel or delay), which
// no Save retries: one unit of work whose failure tells what was not done
// (notDone, a sentence), after another workstation's lock or with the cause.
// An outcome left unknown is the person's, told and settled as a save's.
// False when it did not land.
bool runOwnWrite(const QString& location, const QString& notDone, const std::function<void()>& write);

// The program's own write, no person's (an audit line, the sign-in's, a number
// group, the workstation's location): one unit of work whose failure tells
// what was not done, as runOwnWrite's. An outcome left unknown is settled by
// the program without a word, and the write found not stored is written again,
// once: `write` runs later then, so it captures values, never the caller's
// locals. False when it did not land and will not be written again.
bool runProgramWrite(const QString& location, const QString& notDone, const std::function<void()>& write);

// The program's own audit line: its user, its text, and the server's time of
// the act (invalid when not known).
struct AuditLine {
    QString user;
    QString text;
    QDateTime time;
    bool isEmpty() const { return user.isEmpty() && text.isEmpty(); }
};

// Writes the line: as the act happens the server stamps it; written again
// later (time valid), it carries the time of the act.
void writeAuditLine(const AuditLine& line);

// runProgramWrite of an audit line, whose unknown outcome is also kept in the
// user's file with the saves: it is settled, and written again with its own
// time if not stored, at the next start when Tablora is closed first. Refused
// while an earlier save is unsettled, it is kept and written once that is.
bool runAuditLine(const QString& notDone, const AuditLine& line);
// The same line found not stored, written again in this run: with the time of
// its act; as `undated` (stamped by the server then, its text saying the act's
// time is not known) where that time was never known, and kept undated if its
// answer is lost again.
bool runAuditLineAgain(const QString& notDone, const AuditLine& line, const AuditLine& undated);

}  // namespace tablora
