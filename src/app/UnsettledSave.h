#pragma once
#include "app/SaveFailure.h"
#include "app/UnsettledList.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace tablora {

// A unit of work whose COMMIT lost its answer (the link dropped, or its answer
// timed out) may have been stored: it is looked for by its mark, never written
// again blindly, and its outcome is its own. The first unit of work of a
// person's save is the document: as its COMMIT fails the program looks at once
// and the pharmacist may look again until the server answers; stored, the save
// goes on (prints, closes) as any save; not stored, it failed with nothing
// saved. Left unsettled, its window keeps its entries without offering them
// again, what settling needs is kept in a file of the user's until it is
// settled (across a restart: app/UnsettledList.h), and the program looks
// before the next save, as soon as the connection opens again, and at the next
// sign-in, and tells what became of it. The program's own writes (an audit
// line, a print buffer, a report's tables) are settled the same way without
// asking anybody: one found not stored is written again by the program, once
// (its audit line across a restart too); one that has nothing to write again
// (a reprint's buffer) tells what was not done.

// How a window names the document its Save stores (the patient or customer,
// the lines and their amount), asked as its save's mark is written; the
// program adds the window's caption where none is given, the numbers the save
// took, the time and the user.
void describeSaves(QWidget* window, std::function<SavedDocument()> describe);

// A document number the open save took (takeNumber): named with its document.
void noteDocumentNumber(const QString& number);

// One press of a command while it runs (keepOnFailure opens one around it):
// whose work it is, and what becomes of a unit of work of it whose outcome
// stays unknown.
struct PressedWork {
    // A person's save: Save offers it again (keep, later, while its window is
    // open); else the program's own write.
    bool persons = true;
    std::function<void()> keep;
    // The program's write, written again when found not stored: it captures
    // values, never the caller's locals. None: told as not done (notDone).
    std::function<void()> again;
    // The same write when it is the program's audit line: kept across a restart.
    AuditLine line;
    QString location;
    QString notDone;
    // Kept while it runs: the window whose Save was pressed (the save's own
    // dialogs come and go before it ends), the units of work committed before
    // it and by the presses inside it (its own first one is its document), the
    // numbers it took, and whether its own unit of work stayed unsettled, with
    // its document (described as its mark was written).
    QPointer<QWidget> window;
    int committedAtStart = 0;
    int committedInside = 0;
    QStringList numbers;
    bool unsettled = false;
    bool described = false;
    SavedDocument document;
};

// While one lives, its press is the innermost: a lost COMMIT is settled as its work.
class OpenPress {
public:
    explicit OpenPress(PressedWork& press);
    ~OpenPress();
    OpenPress(const OpenPress&) = delete;
    OpenPress& operator=(const OpenPress&) = delete;
};

// Every save command watches; the start-up watches from the first statement on.
// Once watched, an action that fails as the server cannot be reached is told
// so, and the program runs on; a save's mark names its document.
void watchLostConnections();

// Before a press: what was left unsettled is settled first and told (a
// program's write found not stored is written again). False when this press
// may not run (a unit of work of this connection is still unsettled, or the
// press is a save on a window whose entries were stored); it was told why,
// or, an audit line, it is kept to be written once that one is settled.
bool settledBeforeWork(PressedWork& press);

// A person's press whose own unit of work stayed unsettled: told so, naming its document.
void tellSaveUnsettled(const PressedWork& press);

// The program's write of the press was not stored as its link was lost: it
// is written again, once, as soon as the server answers (now, if it does).
void writeAgainWhenReached(PressedWork& press);

// At sign-in, once the server answers: the entries of the list on this data
// source that no running copy holds are taken by this one, looked for by their
// marks, and told, stored or not, in one window when there are several; an
// audit line found not stored is written as the signed-in user's, stamped by
// the server, its text naming the note it came from. An entry another running
// copy holds, or noted on another data source, is told and left; what cannot
// be read is set aside beside the list and told, never settled.
void settleEarlierRuns();

// What the question at close says first of the saves whose outcome is still
// unknown: those noted for the next start, and those that could not be, with
// what to check; empty when none.
QString unsettledAtClose();

// The server's time now, carried from its clock as read at sign-in (read
// again before an act once that read failed); invalid while not known.
QDateTime serverTimeOfAct();
// Reads the server's clock again when its read at sign-in failed and the
// server can be asked now (no unit of work open, the link standing).
void readServerClockAgain();

}  // namespace tablora
