// Settling what a lost COMMIT left unknown: the presses running, what this run holds unsettled, the look
// for each by its mark, and what is done and told once it is known.
#include "app/UnsettledSave.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/UnsettledLocks.h"
#include "app/UnsettledWords.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "suite/ConnectionSettings.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace tablora {

namespace {

class SaveDescriber : public QObject {
public:
    SaveDescriber(QWidget* window, std::function<SavedDocument()> describe)
        : QObject(window), m_describe(std::move(describe)) {}
    SavedDocument describe() const { return m_describe(); }

private:
    std::function<SavedDocument()> m_describe;
};

// A unit of work whose outcome stays unknown: what the list keeps of it, and what this run holds besides.
struct Unsettled : NotedWork {
    // This run's: the window whose Save was pressed, and how it offers its Save again.
    QPointer<QWidget> window;
    std::function<void()> keep;
    // The program's: its write, written again when found not stored.
    std::function<void()> again;
    QString location;
    // Taken from the list at sign-in: an earlier run's, whose note is checked against the server's mark.
    bool earlierRun = false;
    // It stands in the list.
    bool kept = false;
};

// Lives on a window whose save a lost COMMIT stored after all (or may have), until the window hides:
// meanwhile its entries are not saved again. Each window keeps its own. The main window holds no
// entries: what it acts on is listed afresh.
class StoredEntries : public QObject {
public:
    StoredEntries(QWidget* window, QString refused) : QObject(window), m_refused(std::move(refused)) {
        window->installEventFilter(this);
    }
    const QString& refused() const { return m_refused; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Hide) deleteLater();
        return false;
    }

private:
    QString m_refused;
};

// The server's clock as read, carried on by a steady timer: an act is dated by the server though it
// cannot be asked then. A read that failed is tried again before the next act.
class ServerClock {
public:
    void read(Database& connection) {
        m_known = false;
        m_failed = false;
        m_asked = true;
        try {
            const QDateTime now = connection.serverNow();
            if (!now.isValid()) throw AppError(kDatabaseErrorCode, QStringLiteral("Tablora"), {});
            m_read = now;
            m_since.start();
            m_known = true;
        } catch (const AppError&) {
            m_failed = true;
        }
    }
    void readAgainIfFailed(Database& connection) {
        if (m_failed && !connection.linkLost() && connection.transactionDepth() == 0) read(connection);
    }
    QDateTime now() const { return m_known ? m_read.addMSecs(m_since.elapsed()) : QDateTime(); }
    // Asked in this run (a sign-in asks it): an act then left undated was so because it could not be read.
    bool asked() const { return m_asked; }

private:
    bool m_known = false;
    bool m_failed = false;
    bool m_asked = false;
    QDateTime m_read;
    QElapsedTimer m_since;
};

// What this run holds of its saves in doubt: the presses running (innermost last), the units of work left
// unsettled, the windows refusing a stored save, the server's clock, and this copy's lock beside the list.
class SettlingRun {
public:
    SettlingRun() = default;
    ~SettlingRun() {
        for (const QPointer<StoredEntries>& stored : storedWindows) delete stored.data();
    }
    SettlingRun(const SettlingRun&) = delete;
    SettlingRun& operator=(const SettlingRun&) = delete;

    std::vector<PressedWork*> presses;
    std::vector<Unsettled> unsettled;
    std::vector<QPointer<StoredEntries>> storedWindows;
    ServerClock clock;
    RunningCopy copy;
    // Settled and told, still on the list (it could not be written): taken off as soon as it can be, this
    // copy holding them meanwhile.
    QSet<QString> toForget;
    // Settling runs: a write it makes does not start another.
    bool settling = false;
};

RunInstance<SettlingRun> g_run;

SettlingRun& run() { return g_run.get(); }

void refuseSavesOn(QWidget* window, const QString& refused) {
    if (window && !window->inherits("QMainWindow"))
        run().storedWindows.emplace_back(new StoredEntries(window, refused));
}

QString dataSourceOf(const Database& connection) {
    return ConnectionSettings::withoutPassword(connection.connectionString());
}

// What is kept in the file: a person's save, and the program's audit line.
bool outlivesTheProgram(const Unsettled& u) { return u.persons || !u.line.isEmpty(); }

void keepInFile(Unsettled& u) {
    if (!outlivesTheProgram(u)) return;
    QList<Told> told;
    const QString error = noteEntry(run().copy, u, told);
    u.kept = error.isEmpty();
    if (!u.kept) told << Told{notNotedWords(u, error)};
    tellAll(told);
}

// Taken off the list before it is told: a run that ends while its words are on the screen (killed, a power cut)
// leaves nothing to be told, or written, again at the next start.
// What could not be taken off before is tried again with them; told only of those just settled.
void forgetSettled(const std::vector<Unsettled>& settled, QList<Told>& told) {
    QSet<QString>& ids = run().toForget;
    QStringList names;
    bool settledNow = false;
    for (const Unsettled& u : settled)
        if (u.kept) {
            ids.insert(u.id);
            settledNow = true;
            if (u.persons) names << u.document.name();
        }
    const QString error = forgetEntries(ids, told);
    if (error.isEmpty())
        ids.clear();
    else if (settledNow)
        told << Told{notForgottenWords(names, error)};
}

// --- what the server's mark says of a unit of work ---

enum class Found { Stored, NotStored, MarkRemoved, Unconfirmed, Unknown };

struct Verdict {
    Found found = Found::Unknown;
    // Unconfirmed: what the server's mark showed instead.
    QString why;
    MarkRow row;
};

Verdict fromOutcome(LostCommit outcome) {
    switch (outcome) {
    case LostCommit::Stored: return {Found::Stored, {}, {}};
    case LostCommit::NotStored: return {Found::NotStored, {}, {}};
    case LostCommit::CannotBeKnown: return {Found::MarkRemoved, {}, {}};
    case LostCommit::Unknown: break;
    }
    return {};
}

// An earlier run's note, checked against its connection's mark as the server holds it: stored only where
// the mark stands for the very document the note names, not stored only where the mark stands for an
// earlier save of that connection; anything else is not the server's word for it.
Verdict judge(const Unsettled& u, const QHash<QString, MarkRow>& rows) {
    const auto row = rows.constFind(u.mark.key);
    if (row == rows.cend())
        return {Found::Unconfirmed,
                QStringLiteral("the server holds no mark of that save (none was written, or it was removed)"),
                {}};
    if (row->number < u.mark.number) return {Found::NotStored, {}, *row};
    if (row->number > u.mark.number)
        return {Found::Unconfirmed, QStringLiteral("the server's mark of that connection names a later save"), *row};
    if (!u.persons || row->document == u.document.marked()) return {Found::Stored, {}, *row};
    QStringList named;
    for (const QString& part : {row->document.kind, row->document.party, row->document.number, row->document.total})
        if (!part.isEmpty()) named << part;
    const QString other = named.isEmpty() ? QStringLiteral("no document") : named.join(QStringLiteral(", "));
    return {Found::Unconfirmed,
            QStringLiteral("the server's mark of that save stands for another document (%1)").arg(other), *row};
}

// --- what is done and told of a unit of work once its outcome is known ---

void tellSaveSettled(const Unsettled& u, const Verdict& v, QList<Told>& told) {
    const SavedDocument& d = u.document;
    const QString lost = QStringLiteral("The save whose answer the connection lost (") + d.name() + u')';
    switch (v.found) {
    case Found::Unconfirmed: told << Told{withLines(earlierRunWords(d) + unconfirmedWords(d, v.why), d)}; return;
    case Found::MarkRemoved:
        refuseSavesOn(u.window, QStringLiteral("It is not known whether this window's save was stored; it is not "
                                               "saved again. Check on the server, then close the window."));
        told << Told{withLines((u.earlierRun ? earlierRunWords(d) : lost + u'.') + cannotBeKnownWords(d), d)};
        return;
    case Found::Stored: {
        refuseSavesOn(u.window, QStringLiteral("This window's save was stored when the connection was lost; it is "
                                               "not saved again. Close the window to go on."));
        const QString stored = u.earlierRun
                                   ? earlierRunWords(d) + storedAsWords(v.row)
                                   : lost +
                                         QStringLiteral(" was stored on the server; its entries are not saved again.");
        // A save without lines (a mark, a setting, a card type) has no slip.
        told << Told{stored + (d.lines.isEmpty() ? QStringLiteral(" Nothing of it was printed.")
                                                 : QStringLiteral(" Nothing of it was printed: reprint its slip "
                                                                  "from its list if it needs one.")),
                     Prompt::Icon::Information};
        return;
    }
    case Found::NotStored:
    case Found::Unknown: break;
    }
    if (u.earlierRun || !u.window) {
        const QString start = u.earlierRun ? earlierRunWords(d) + QStringLiteral(" It was not stored: enter it again.")
                                           : lost + QStringLiteral(
                                                        " was not stored, and its window has been closed: "
                                                        "enter it again.");
        told << Told{withLines(start, d)};
        return;
    }
    told << Told{lost + QStringLiteral(" was not stored. Its entries are kept on its window; press Save there again.")};
    if (u.keep) u.keep();
}

QString signedInUser() {
    if (!gUserCode.trimmed().isEmpty()) return gUserCode;
    return gCurrentUser ? gCurrentUser->EmployeeCode : QString();
}

// A line's text as the server keeps it: its code page, and the log's column (a note's own text comes last).
QString asLogged(const QString& text) {
    const int width = std::min(columnWidth(QStringLiteral("tbInvUserLog"), QStringLiteral("LogText")),
                               parameterWidth(QStringLiteral("sp_Inv_SaveUserLog"), QStringLiteral("@Remarks")));
    return keptByServer(text, width);
}

// An earlier run's audit line found not stored: the signed-in user's line, stamped by the server, saying it
// was written from this workstation's note and when that was. False while it could not be written.
bool writeNotedLine(const Unsettled& u, const QDateTime& serverNow, QList<Told>& told) {
    if (u.line.time.isValid() && u.line.time > serverNow) {
        told << Told{auditLineRefusedWords(u.line, QStringLiteral("its time is after the server's time now"))};
        return true;
    }
    const AuditLine later{signedInUser(), asLogged(laterAuditText(u.line)), {}};
    const int committed = UnitOfWork::committedCount();
    // Its own answer lost in turn, it is noted as any audit line is, and written again as soon as the server
    // answers, at a later start too: not told as written.
    const bool written = runAuditLine(u.notDone, later);
    if (written)
        told << (UnitOfWork::committedCount() > committed
                     ? Told{auditLineWrittenWords(u.line), Prompt::Icon::Information}
                     : Told{auditLineRefusedWords(u.line, QStringLiteral("the server stopped answering as it was "
                                                                         "written; Tablora writes it as soon as the "
                                                                         "server answers again"))});
    return written;
}

// Acts on a unit of work found settled; false when it stays to be settled later.
bool actOnSettled(const Unsettled& u, const Verdict& v, const QDateTime& serverNow, QList<Told>& told) {
    if (u.persons) {
        tellSaveSettled(u, v, told);
        return true;
    }
    if (u.earlierRun) {
        if (v.found == Found::NotStored) return writeNotedLine(u, serverNow, told);
        if (v.found == Found::Unconfirmed)
            told << Told{auditLineRefusedWords(
                u.line, QStringLiteral("it cannot be confirmed from the server that it was not stored: ") + v.why)};
        return true;
    }
    // This run's own: written again, once, with the time of the act; one the clock could not date says so.
    if (v.found == Found::NotStored && !u.line.isEmpty())
        runAuditLineAgain(
            u.notDone, u.line,
            run().clock.asked() ? AuditLine{u.line.user, asLogged(undatedAuditText(u.line)), {}} : u.line);
    else if (v.found == Found::NotStored && u.again)
        runProgramWrite(u.location, u.notDone, u.again);
    return true;
}

// What became of a unit of work of this connection's data source; Unknown while it cannot be told. An
// earlier run's is judged by its mark as read (rows); this run's is looked for while the server is reached.
Verdict lookFor(const Unsettled& u, Database& connection, const std::optional<QHash<QString, MarkRow>>& rows,
                const QDateTime& now, bool& reached) {
    if (u.earlierRun) {
        // A line is dated against the server's time now: unknown, it waits.
        if (u.notStored)
            return {reached && !connection.linkLost() && now.isValid() ? Found::NotStored : Found::Unknown, {}, {}};
        if (!rows) return {};
        Verdict v = judge(u, *rows);
        if (!u.persons && v.found == Found::NotStored && !now.isValid()) v.found = Found::Unknown;
        return v;
    }
    if (!reached) return {};
    if (u.notStored) {
        // A write found not stored waits for this connection's own lost COMMIT: nothing commits before it.
        if (connection.hasLostCommit()) return {};
        reached = !connection.linkLost();
        return {reached ? Found::NotStored : Found::Unknown, {}, {}};
    }
    const LostCommit outcome = connection.settleSave(u.mark);
    reached = outcome != LostCommit::Unknown || connection.markStillHeld();
    return fromOutcome(outcome);
}

// Looks for each unit of work left unsettled on this connection's data source, acts on those settled and
// adds what is told of them; they are given back to be taken off the list once told. An earlier run's are
// read together, one statement for many; this run's one by one, stopping at the first that cannot be
// reached, as each look would try to reach the server.
std::vector<Unsettled> lookAndAct(Database& connection, QList<Told>& told) {
    SettlingRun& r = run();
    if (connection.transactionDepth() > 0 || r.settling) return {};
    r.settling = true;
    const auto settlingEnds = qScopeGuard([&r] { r.settling = false; });
    r.clock.readAgainIfFailed(connection);
    const QString source = dataSourceOf(connection);
    QStringList keys;
    QSet<QString> asked;
    for (const Unsettled& u : r.unsettled)
        if (u.earlierRun && !u.notStored && ConnectionSettings::sameDataSource(u.dataSource, source) &&
            !asked.contains(u.mark.key)) {
            asked.insert(u.mark.key);
            keys << u.mark.key;
        }
    std::optional<QHash<QString, MarkRow>> rows;
    if (!keys.isEmpty()) rows = connection.readMarks(keys);
    const QDateTime now = r.clock.now();
    std::vector<Unsettled> waiting;
    std::vector<std::pair<Unsettled, Verdict>> found;
    bool reached = keys.isEmpty() || rows || connection.markStillHeld();
    for (Unsettled& u : r.unsettled) {
        const Verdict v = ConnectionSettings::sameDataSource(u.dataSource, source)
                              ? lookFor(u, connection, rows, now, reached)
                              : Verdict{};
        if (v.found == Found::Unknown)
            waiting.push_back(std::move(u));
        else
            found.emplace_back(std::move(u), v);
    }
    r.unsettled = std::move(waiting);
    // A lost COMMIT of nobody's press (a print buffer's after its save) is settled without a word.
    if (reached && connection.hasLostCommit()) connection.settleLostCommit();
    std::vector<Unsettled> settled;
    for (auto& [u, v] : found) {
        if (actOnSettled(u, v, now, told))
            settled.push_back(std::move(u));
        else
            r.unsettled.push_back(std::move(u));
    }
    return settled;
}

void settleKnown() {
    Database* connection = SessionLogin::activeDatabase();
    if (!connection) return;
    QList<Told> told;
    forgetSettled(lookAndAct(*connection, told), told);
    tellAll(told);
}

// The connection opened again: what it left unsettled is looked for once the statement that opened
// it has run.
void settleWhenReached() {
    const Database* connection = SessionLogin::activeDatabase();
    if (connection && (!run().unsettled.empty() || connection->hasLostCommit())) settleKnown();
}

// Told once the action that opened it again has run: nobody reads a box in the middle of a statement.
void tellReopened() {
    QTimer::singleShot(0, qApp, [] {
        Prompt::message(QStringLiteral("The connection to the database server was lost; Tablora opened it again."),
                        kProgramTitle, Prompt::Icon::Information);
        ignoreErrors(settleWhenReached);
    });
}

// The window's own describer: a window parented to another is a window of its own, with its own.
const SaveDescriber* describerOf(const QWidget& window) {
    for (const QObject* child : window.findChildren<QObject*>()) {
        const auto* describer = dynamic_cast<const SaveDescriber*>(child);
        if (describer && static_cast<const QWidget*>(describer->parent())->window() == &window) return describer;
    }
    return nullptr;
}

SavedDocument describe(const PressedWork& press) {
    SavedDocument d;
    if (press.window)
        if (const SaveDescriber* describer = describerOf(*press.window)) d = describer->describe();
    if (d.kind.isEmpty() && press.window) d.kind = press.window->windowTitle().trimmed();
    if (d.number.isEmpty()) d.number = press.numbers.join(QStringLiteral(", "));
    d.time = serverTimeOfAct();
    d.user = (gUserCode.trimmed() + u' ' + gUserName.trimmed()).trimmed();
    return d;
}

// No unit of work of the press committed yet, but those of the presses it ran inside it.
bool firstOwnUnit(const PressedWork& press) {
    return UnitOfWork::committedCount() - press.committedAtStart - press.committedInside == 0;
}

// The mark of a person's save names its document, as the note of it will if its answer is lost.
MarkedDocument nameTheMark() {
    SettlingRun& r = run();
    PressedWork* press = r.presses.empty() ? nullptr : r.presses.back();
    if (!press || !press->persons || !firstOwnUnit(*press)) return {};
    press->document = describe(*press);
    press->described = true;
    return press->document.marked();
}

bool askAgain(const Database& connection, const SavedDocument& d) {
    const QString why = connection.markStillHeld()
                            ? QStringLiteral(
                                  "; the server is still finishing the work of that connection, so it is "
                                  "not yet known whether it kept the save.")
                            : QStringLiteral(", and the server cannot be reached now: it may have kept the save.");
    return Prompt::message(
               lostAsWords(d) + why + QStringLiteral(" Retry looks again; Cancel leaves it to be looked at later."),
               kProgramTitle, Prompt::Icon::Exclamation, Prompt::Buttons::RetryCancel, 2) == Prompt::Answer::Retry;
}

// As a COMMIT fails. The first unit of work of a person's press is its document: the pharmacist may
// look again as often as wanted, and Cancel leaves it to the program, which keeps what settling needs.
// The program's own write is looked for once. A later unit of work of a press (a print buffer after
// the save) is nobody's document: it is settled without a word.
LostCommit settleAsking(Database& connection) {
    SettlingRun& r = run();
    PressedWork* press = r.presses.empty() ? nullptr : r.presses.back();
    const bool own = press && firstOwnUnit(*press);
    const bool document = own && press->persons;
    const SavedDocument d = !document ? SavedDocument{} : press->described ? press->document : describe(*press);
    const SaveMark mark = connection.lostCommit().value_or(SaveMark{});
    LostCommit outcome = connection.settleLostCommit();
    while (document && outcome == LostCommit::Unknown && askAgain(connection, d))
        outcome = connection.settleLostCommit();
    // Never told as failed: kept as unknown, its mark answers so again when it is settled, and is told then.
    if (outcome == LostCommit::CannotBeKnown && own) outcome = LostCommit::Unknown;
    if (outcome != LostCommit::Unknown || !own) return outcome;
    Unsettled u;
    u.mark = mark;
    u.dataSource = dataSourceOf(connection);
    u.persons = document;
    u.document = d;
    u.window = press->window;
    u.keep = press->keep;
    u.again = press->again;
    u.line = press->line;
    u.location = press->location;
    u.notDone = press->notDone;
    keepInFile(u);
    r.unsettled.push_back(std::move(u));
    press->unsettled = true;
    press->document = d;
    return outcome;
}

// The active window's own refusal, when its save was stored or may have been.
bool onStoredWindow() {
    const QWidget* active = QApplication::activeWindow();
    for (const QObject* child : active ? active->children() : QObjectList{})
        if (const auto* stored = dynamic_cast<const StoredEntries*>(child)) {
            Prompt::message(stored->refused(), kProgramTitle, Prompt::Icon::Exclamation);
            return true;
        }
    return false;
}

// Why a press waits for this connection's unsettled unit of work, in the press's words.
QString waitingWords(const Database& connection, const PressedWork& press) {
    const bool held = connection.markStillHeld();
    const std::optional<SaveMark> lost = connection.lostCommit();
    const auto save = std::find_if(run().unsettled.cbegin(), run().unsettled.cend(), [&](const Unsettled& u) {
        return u.persons && lost && u.mark.key == lost->key && u.mark.number == lost->number;
    });
    const QString state = held ? QStringLiteral("The server is still finishing the work of the connection it lost")
                               : QStringLiteral("The server still cannot be reached");
    if (!press.persons) return press.notDone + u' ' + state + u'.';
    const QString earlier = save == run().unsettled.cend()
                                ? QString()
                                : (held ? QStringLiteral(", so it is not yet known whether the earlier save (")
                                        : QStringLiteral(", so it is not known whether the earlier save (")) +
                                      save->document.name() + QStringLiteral(") was stored");
    return state + earlier +
           (held ? QStringLiteral(". Nothing was sent; try again in a moment.")
                 : QStringLiteral(". Nothing was sent; try again once the server can be reached."));
}

// The program's write kept to be written once the server answers: noted for the next start too.
void keepToWriteAgain(PressedWork& press) {
    Unsettled u;
    u.dataSource = dataSourceOf(db());
    u.again = press.again;
    u.line = press.line;
    u.location = press.location;
    u.notDone = press.notDone;
    u.notStored = true;
    keepInFile(u);
    run().unsettled.push_back(std::move(u));
    press.unsettled = true;
}

}  // namespace

void describeSaves(QWidget* window, std::function<SavedDocument()> describe) {
    new SaveDescriber(window, std::move(describe));
}

void noteDocumentNumber(const QString& number) {
    if (!run().presses.empty()) run().presses.back()->numbers << number.trimmed();
}

OpenPress::OpenPress(PressedWork& press) {
    press.committedAtStart = UnitOfWork::committedCount();
    press.window = QApplication::activeWindow();
    run().presses.push_back(&press);
}

OpenPress::~OpenPress() {
    std::vector<PressedWork*>& presses = run().presses;
    const PressedWork* ended = presses.back();
    presses.pop_back();
    if (!presses.empty()) presses.back()->committedInside += UnitOfWork::committedCount() - ended->committedAtStart;
}

void watchLostConnections() {
    static bool watching = false;
    if (std::exchange(watching, true)) return;
    UnitOfWork::setLostCommitResolver(settleAsking);
    Database::setMarkNaming(nameTheMark);
    Database::setReopenNotice(tellReopened);
    // The server out of reach ends no action's handler, nor the program: the next action tries again.
    setStayingFailure([]() -> std::optional<QString> {
        const Database* connection = SessionLogin::activeDatabase();
        if (!connection || !connection->linkLost()) return std::nullopt;
        return QStringLiteral(
            "The connection to the database server was lost, and it cannot be opened again now: "
            "this was not done. Try again once the server can be reached.");
    });
}

bool settledBeforeWork(PressedWork& press) {
    if (!run().toForget.isEmpty()) {
        QList<Told> told;
        forgetSettled({}, told);
        tellAll(told);
    }
    Database* connection = SessionLogin::activeDatabase();
    if (connection) run().clock.readAgainIfFailed(*connection);
    if (connection && (!run().unsettled.empty() || connection->hasLostCommit())) settleKnown();
    if (connection && connection->hasLostCommit()) {
        // The audit line (the sign-out's too) is kept with its time and written once the earlier one is settled.
        if (!press.persons && !press.line.isEmpty())
            keepToWriteAgain(press);
        else
            Prompt::message(waitingWords(*connection, press), kProgramTitle, Prompt::Icon::Exclamation);
        return false;
    }
    return !press.persons || !onStoredWindow();
}

void tellSaveUnsettled(const PressedWork& press) {
    Prompt::message(lostAsWords(press.document) +
                        QStringLiteral(": the server may have kept it. Its entries stay on this window and are not "
                                       "saved again until Tablora has found out what became of it; it tells you "
                                       "as soon as the server can be reached, or at the next start."),
                    kProgramTitle, Prompt::Icon::Exclamation);
}

void writeAgainWhenReached(PressedWork& press) {
    keepToWriteAgain(press);
    if (!db().linkLost()) settleKnown();
}

void settleEarlierRuns() {
    SettlingRun& r = run();
    Database& connection = db();
    r.clock.read(connection);
    try {
        connection.standMark();
    } catch (const AppError&) {
        // Its row is written by the first save instead: only a note of that save would find none.
    }
    const QString source = dataSourceOf(connection);
    QSet<QString> known;
    for (const Unsettled& u : r.unsettled) known.insert(u.id);
    Claimed claimed = claimEntries(r.copy, source, known);
    QList<Told> told = claimed.told;
    for (const NotedWork& w : claimed.otherSource) told << Told{otherSourceWords(w)};
    for (const NotedWork& w : claimed.heldElsewhere)
        if (w.persons) told << Told{heldElsewhereWords(w.document)};
    for (NotedWork& w : claimed.mine) {
        Unsettled u;
        static_cast<NotedWork&>(u) = std::move(w);
        u.earlierRun = true;
        u.kept = true;
        r.unsettled.push_back(std::move(u));
    }
    forgetSettled(lookAndAct(connection, told), told);
    for (const Unsettled& u : r.unsettled)
        if (u.persons && u.earlierRun && ConnectionSettings::sameDataSource(u.dataSource, source))
            told << Told{notKnownYetWords(u.document, connection.markStillHeld())};
    tellAll(told);
}

QString unsettledAtClose() {
    QStringList noted;
    QStringList notNoted;
    for (const Unsettled& u : run().unsettled)
        if (u.persons) (u.kept ? noted : notNoted) << u.document.name();
    QString words;
    if (!noted.isEmpty())
        words += QStringLiteral("It is not yet known whether the server stored ") + noted.join(QStringLiteral("; ")) +
                 QStringLiteral(". Tablora finds out at the next start and tells you then.\r\n");
    if (!notNoted.isEmpty())
        words += QStringLiteral("It is not yet known whether the server stored ") +
                 notNoted.join(QStringLiteral("; ")) +
                 QStringLiteral(
                     ", and Tablora could not note it for the next start: it will not tell you. Check on "
                     "the server whether it was stored before entering it again.\r\n");
    return words;
}

QDateTime serverTimeOfAct() { return run().clock.now(); }

void readServerClockAgain() {
    if (Database* connection = SessionLogin::activeDatabase()) run().clock.readAgainIfFailed(*connection);
}

}  // namespace tablora
