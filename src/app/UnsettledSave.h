#pragma once
#include "app/SaveFailure.h"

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
// settled (across a restart), and the program looks before the next save, as
// soon as the connection opens again, and at the next sign-in, and tells what
// became of it. The program's own writes (an audit line, a print buffer, a
// report's tables) are settled the same way without asking anybody: one found
// not stored is written again by the program, once (its audit line across a
// restart too, with the time of the act); one that has nothing to write again
// (a reprint's buffer) tells what was not done.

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
};

// How a window names the document its Save stores (the patient or customer,
// the lines and their amount), asked when a save's outcome stays unknown; the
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
    // its document.
    QPointer<QWidget> window;
    int committedAtStart = 0;
    int committedInside = 0;
    QStringList numbers;
    bool unsettled = false;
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
// so, and the program runs on.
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

// At sign-in, once the server answers: the saves an earlier run of the
// program left unsettled on this data source are looked for by their marks
// and told, stored or not; its audit lines are settled without a word. An
// entry another running copy holds (the same settings at another
// workstation) is told and left to it; what cannot be read is set aside
// beside the list and told, never settled.
void settleEarlierRuns();

// What the question at close says first of the saves whose outcome is still
// unknown: those noted for the next start, and those that could not be, with
// what to check; empty when none.
QString unsettledAtClose();

// The server's time now, carried from its clock as read at sign-in; invalid
// before it was read.
QDateTime serverTimeOfAct();

// The file the unsettled saves are kept in, beside the settings. An entry
// says what it is ("what": a save, or an audit line), which running copy
// holds it ("copy", whose lock file beside it, copyLockFile, stands while it
// runs), and what settling needs; it is data, never a call.
QString unsettledSavesFile();
QString copyLockFile(const QString& copy);

}  // namespace tablora
