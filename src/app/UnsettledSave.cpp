#include "app/UnsettledSave.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/Settings.h"
#include "platform/UserFolders.h"
#include "suite/ConnectionSettings.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace tablora {

QString SavedDocument::name() const {
    QString named = kind.isEmpty() ? QStringLiteral("a save") : kind;
    if (!party.isEmpty()) named += QStringLiteral(" for ") + party;
    if (!number.isEmpty()) named += QStringLiteral(", no. ") + number;
    return named;
}

QString SavedDocument::linesText() const {
    if (lines.isEmpty()) return {};
    return QStringLiteral("Its lines: ") + lines.join(QStringLiteral("; ")) + u'.' +
           (amount.isEmpty() ? QString() : QStringLiteral(" Total: ") + amount + u'.');
}

namespace {

class SaveDescriber : public QObject {
public:
    SaveDescriber(QWidget* window, std::function<SavedDocument()> describe)
        : QObject(window), m_describe(std::move(describe)) {}
    SavedDocument describe() const { return m_describe(); }

private:
    std::function<SavedDocument()> m_describe;
};

// The presses running, innermost last.
std::vector<PressedWork*> g_presses;

// A unit of work whose outcome stays unknown, and whose it is.
struct Unsettled {
    SaveMark mark;
    QString dataSource;
    bool persons = false;
    SavedDocument document;
    // This run's: the window whose Save was pressed, and how it offers its Save again.
    QPointer<QWidget> window;
    std::function<void()> keep;
    // The program's: its write, written again when found not stored.
    std::function<void()> again;
    ProgramCall call;
    QString location;
    QString notDone;
    bool earlierRun = false;
    // Found not stored already (its link was lost): written again once the server answers.
    bool notStored = false;
    // Its entry in the file, once kept there.
    QString keptId;
};

// The same unit of work: one written again has no mark of its own.
bool sameWork(const Unsettled& a, const Unsettled& b) {
    if (!a.keptId.isEmpty() || !b.keptId.isEmpty()) return a.keptId == b.keptId;
    return a.mark.key == b.mark.key && a.mark.number == b.mark.number;
}

std::vector<Unsettled> g_unsettled;

// Lives on a window whose save a lost COMMIT stored after all, until the
// window hides: meanwhile its entries are not saved again. The main window
// holds no entries: what it acts on is listed afresh.
class StoredEntries : public QObject {
public:
    explicit StoredEntries(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Hide) deleteLater();
        return false;
    }
};
QPointer<StoredEntries> g_stored;

const ClearedWithRun g_unsettledCleared([] {
    g_unsettled.clear();
    delete g_stored.data();
});

QString dataSourceOf(const Database& connection) {
    return ConnectionSettings::withoutPassword(connection.connectionString());
}

// --- the file: a person's save or the program's call left unsettled, until it is settled ---

QJsonObject toJson(const Unsettled& u) {
    QJsonObject o{{QStringLiteral("id"), u.keptId},
                  {QStringLiteral("markKey"), u.mark.key},
                  {QStringLiteral("saveNumber"), u.mark.number},
                  {QStringLiteral("dataSource"), u.dataSource}};
    if (!u.persons) {
        o.insert(QStringLiteral("procedure"), u.call.procedure);
        o.insert(QStringLiteral("params"), QJsonArray::fromVariantList(u.call.params));
        o.insert(QStringLiteral("location"), u.location);
        o.insert(QStringLiteral("notDone"), u.notDone);
        o.insert(QStringLiteral("notStored"), u.notStored);
        return o;
    }
    const SavedDocument& d = u.document;
    o.insert(QStringLiteral("kind"), d.kind);
    o.insert(QStringLiteral("party"), d.party);
    o.insert(QStringLiteral("number"), d.number);
    o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(d.lines));
    o.insert(QStringLiteral("amount"), d.amount);
    o.insert(QStringLiteral("time"), d.time.toString(Qt::ISODate));
    o.insert(QStringLiteral("user"), d.user);
    return o;
}

Unsettled fromJson(const QJsonObject& o) {
    Unsettled u;
    u.keptId = o.value(QStringLiteral("id")).toString();
    u.mark = {o.value(QStringLiteral("markKey")).toString(), o.value(QStringLiteral("saveNumber")).toInt()};
    u.dataSource = o.value(QStringLiteral("dataSource")).toString();
    u.earlierRun = true;
    u.persons = !o.contains(QStringLiteral("procedure"));
    if (!u.persons) {
        u.call = {o.value(QStringLiteral("procedure")).toString(),
                  o.value(QStringLiteral("params")).toArray().toVariantList()};
        u.location = o.value(QStringLiteral("location")).toString();
        u.notDone = o.value(QStringLiteral("notDone")).toString();
        u.notStored = o.value(QStringLiteral("notStored")).toBool();
        return u;
    }
    SavedDocument& d = u.document;
    d.kind = o.value(QStringLiteral("kind")).toString();
    d.party = o.value(QStringLiteral("party")).toString();
    d.number = o.value(QStringLiteral("number")).toString();
    for (const auto& line : o.value(QStringLiteral("lines")).toArray()) d.lines << line.toString();
    d.amount = o.value(QStringLiteral("amount")).toString();
    d.time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODate);
    d.user = o.value(QStringLiteral("user")).toString();
    return u;
}

QJsonArray readKept() {
    QFile file(unsettledSavesFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// The file's error when it could not be written; empty once written.
QString writeKept(const QJsonArray& saves) {
    const QString path = unsettledSavesFile();
    if (saves.isEmpty()) {
        QFile file(path);
        return file.exists() && !file.remove() ? file.errorString() : QString();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(saves).toJson()) < 0 || !file.commit())
        return file.errorString();
    makePrivateFile(path);
    return {};
}

// What is kept in the file: a person's save, and the program's write that is one call.
bool outlivesTheProgram(const Unsettled& u) { return u.persons || !u.call.isEmpty(); }

// Told when the file could not keep it: it is not settled at the next start.
QString notNotedWords(const Unsettled& u, const QString& error) {
    const QString where = QDir::toNativeSeparators(unsettledSavesFile()) + QStringLiteral(" (") + error + u')';
    const QString ifClosed = QStringLiteral(". If Tablora is closed before the server can be reached, ");
    if (u.persons)
        return QStringLiteral("The save (") + u.document.name() +
               QStringLiteral(") could not be noted for the next start in ") + where + ifClosed +
               QStringLiteral("check on the server whether it was stored.");
    return QStringLiteral(
               "A write of Tablora's own whose outcome is not known could not be noted for the next "
               "start in ") +
           where + ifClosed + QStringLiteral("it may stay undone: ") + u.notDone;
}

void keepInFile(Unsettled& u) {
    if (!outlivesTheProgram(u)) return;
    u.keptId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QJsonArray saves = readKept();
    saves.append(toJson(u));
    const QString error = writeKept(saves);
    if (!error.isEmpty()) Prompt::message(notNotedWords(u, error), kProgramTitle, Prompt::Icon::Exclamation);
}

// An entry that stays in the file would be settled and told again at the next start: the pharmacist is told
// it is this one, settled already.
void forgetInFile(const Unsettled& u) {
    if (!outlivesTheProgram(u)) return;
    QJsonArray saves;
    for (const auto& kept : readKept())
        if (!sameWork(fromJson(kept.toObject()), u)) saves.append(kept);
    const QString error = writeKept(saves);
    if (error.isEmpty()) return;
    const QString what = u.persons ? QStringLiteral("the save (") + u.document.name() + u')'
                                   : QStringLiteral("a write of its own");
    Prompt::message(QStringLiteral("Tablora could not take what it has just settled, ") + what +
                        QStringLiteral(", off its list in ") + QDir::toNativeSeparators(unsettledSavesFile()) +
                        QStringLiteral(" (") + error +
                        QStringLiteral("). If it tells of it again at the next start, it was settled already: do "
                                       "not enter it again, and ask IT to remove that file."),
                    kProgramTitle, Prompt::Icon::Exclamation);
}

// --- what is told ---

QString lostAsWords(const SavedDocument& d) {
    return QStringLiteral("The connection to the database server was lost as the save (") + d.name() +
           QStringLiteral(") was being stored");
}

QString earlierRunWords(const SavedDocument& d) {
    return QStringLiteral("When Tablora was last closed, it was not known whether this save was stored: ") + d.name() +
           QStringLiteral(", saved by ") + d.user + QStringLiteral(" at ") +
           d.time.toString(QStringLiteral("MM/dd/yyyy hh:mm")) + u'.';
}

void tellSaveSettled(const Unsettled& u, LostCommit outcome) {
    const SavedDocument& d = u.document;
    if (outcome == LostCommit::Stored) {
        if (u.window && !u.window->inherits("QMainWindow")) g_stored = new StoredEntries(u.window);
        const QString stored = u.earlierRun ? earlierRunWords(d) + QStringLiteral(" It was stored on the server.")
                                            : QStringLiteral("The save whose answer the connection lost (") + d.name() +
                                                  QStringLiteral(
                                                      ") was stored on the server; its entries are not "
                                                      "saved again.");
        Prompt::message(
            stored + QStringLiteral(" Nothing of it was printed: reprint its slip from its list if it needs "
                                    "one."),
            kProgramTitle, Prompt::Icon::Information);
        return;
    }
    if (u.earlierRun || !u.window) {
        const QString start = u.earlierRun ? earlierRunWords(d) + QStringLiteral(" It was not stored: enter it again.")
                                           : QStringLiteral("The save whose answer the connection lost (") + d.name() +
                                                 QStringLiteral(
                                                     ") was not stored, and its window has been closed: "
                                                     "enter it again.");
        const QString lines = d.linesText();
        Prompt::message(lines.isEmpty() ? start : start + u' ' + lines, kProgramTitle, Prompt::Icon::Exclamation);
        return;
    }
    Prompt::message(QStringLiteral("The save whose answer the connection lost (") + d.name() +
                        QStringLiteral(") was not stored. Its entries are kept on its window; press Save there "
                                       "again."),
                    kProgramTitle, Prompt::Icon::Exclamation);
    if (u.keep) u.keep();
}

// A person's save is told; the program's write found not stored is written again, once.
void actOnSettled(const Unsettled& u, LostCommit outcome) {
    if (u.persons)
        tellSaveSettled(u, outcome);
    else if (outcome == LostCommit::NotStored && !u.call.isEmpty())
        runProgramCall(u.location, u.notDone, u.call);
    else if (outcome == LostCommit::NotStored && u.again)
        runProgramWrite(u.location, u.notDone, u.again);
}

// Looks for each unit of work left unsettled on this connection's data source, and acts on those
// settled. While the server cannot be reached it stops at the first: each look would try to reach it.
void settleKnown() {
    if (!SessionLogin::activeDatabase()) return;
    Database& connection = *SessionLogin::activeDatabase();
    if (connection.transactionDepth() > 0) return;
    const QString source = dataSourceOf(connection);
    std::vector<std::pair<Unsettled, LostCommit>> settled;
    bool reached = true;
    for (auto it = g_unsettled.begin(); reached && it != g_unsettled.end();) {
        LostCommit outcome = LostCommit::Unknown;
        if (it->dataSource == source && it->notStored) {
            reached = !connection.linkLost();
            if (reached) outcome = LostCommit::NotStored;
        } else if (it->dataSource == source) {
            outcome = connection.settleSave(it->mark);
            reached = outcome != LostCommit::Unknown || connection.markStillHeld();
        }
        if (outcome == LostCommit::Unknown) {
            ++it;
            continue;
        }
        settled.emplace_back(std::move(*it), outcome);
        it = g_unsettled.erase(it);
    }
    // A lost COMMIT of nobody's press (a print buffer's after its save) is settled without a word.
    if (reached && connection.hasLostCommit()) connection.settleLostCommit();
    for (const auto& [u, outcome] : settled) {
        actOnSettled(u, outcome);
        forgetInFile(u);
    }
}

// The connection opened again: what it left unsettled is looked for once the statement that opened
// it has run.
void settleWhenReached() {
    const Database* connection = SessionLogin::activeDatabase();
    if (connection && (!g_unsettled.empty() || connection->hasLostCommit())) settleKnown();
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
    d.time = QDateTime::currentDateTime();
    d.user = (gUserCode.trimmed() + u' ' + gUserName.trimmed()).trimmed();
    return d;
}

// No unit of work of the press committed yet, but those of the presses it ran inside it.
bool firstOwnUnit(const PressedWork& press) {
    return UnitOfWork::committedCount() - press.committedAtStart - press.committedInside == 0;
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
    PressedWork* press = g_presses.empty() ? nullptr : g_presses.back();
    const bool own = press && firstOwnUnit(*press);
    const bool document = own && press->persons;
    const SavedDocument d = document ? describe(*press) : SavedDocument{};
    LostCommit outcome = connection.settleLostCommit();
    while (document && outcome == LostCommit::Unknown && askAgain(connection, d))
        outcome = connection.settleLostCommit();
    if (outcome != LostCommit::Unknown || !own) return outcome;
    Unsettled u;
    u.mark = *connection.lostCommit();
    u.dataSource = dataSourceOf(connection);
    u.persons = document;
    u.document = d;
    u.window = press->window;
    u.keep = press->keep;
    u.again = press->again;
    u.call = press->call;
    u.location = press->location;
    u.notDone = press->notDone;
    keepInFile(u);
    g_unsettled.push_back(std::move(u));
    press->unsettled = true;
    press->document = d;
    return outcome;
}

bool onStoredWindow() {
    if (!g_stored || g_stored->parent() != QApplication::activeWindow()) return false;
    Prompt::message(QStringLiteral("This window's save was stored when the connection was lost; it is not saved "
                                   "again. Close the window to go on."),
                    kProgramTitle, Prompt::Icon::Exclamation);
    return true;
}

// Why a press waits for this connection's unsettled unit of work, in the press's words.
QString waitingWords(const Database& connection, const PressedWork& press) {
    const bool held = connection.markStillHeld();
    const std::optional<SaveMark> lost = connection.lostCommit();
    const auto save = std::find_if(g_unsettled.cbegin(), g_unsettled.cend(), [&](const Unsettled& u) {
        return u.persons && lost && u.mark.key == lost->key && u.mark.number == lost->number;
    });
    const QString state = held ? QStringLiteral("The server is still finishing the work of the connection it lost")
                               : QStringLiteral("The server still cannot be reached");
    if (!press.persons) return press.notDone + u' ' + state + u'.';
    const QString earlier = save == g_unsettled.cend()
                                ? QString()
                                : (held ? QStringLiteral(", so it is not yet known whether the earlier save (")
                                        : QStringLiteral(", so it is not known whether the earlier save (")) +
                                      save->document.name() + QStringLiteral(") was stored");
    return state + earlier +
           (held ? QStringLiteral(". Nothing was sent; try again in a moment.")
                 : QStringLiteral(". Nothing was sent; try again once the server can be reached."));
}

}  // namespace

void describeSaves(QWidget* window, std::function<SavedDocument()> describe) {
    new SaveDescriber(window, std::move(describe));
}

void noteDocumentNumber(const QString& number) {
    if (!g_presses.empty()) g_presses.back()->numbers << number.trimmed();
}

OpenPress::OpenPress(PressedWork& press) {
    press.committedAtStart = UnitOfWork::committedCount();
    press.window = QApplication::activeWindow();
    g_presses.push_back(&press);
}

OpenPress::~OpenPress() {
    const PressedWork* ended = g_presses.back();
    g_presses.pop_back();
    if (!g_presses.empty()) g_presses.back()->committedInside += UnitOfWork::committedCount() - ended->committedAtStart;
}

void watchLostConnections() {
    static bool watching = false;
    if (std::exchange(watching, true)) return;
    UnitOfWork::setLostCommitResolver(settleAsking);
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

bool settledBeforeWork(const PressedWork& press) {
    const Database* connection = SessionLogin::activeDatabase();
    if (connection && (!g_unsettled.empty() || connection->hasLostCommit())) settleKnown();
    if (connection && connection->hasLostCommit()) {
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
    Unsettled u;
    u.dataSource = dataSourceOf(db());
    u.again = press.again;
    u.call = press.call;
    u.location = press.location;
    u.notDone = press.notDone;
    u.notStored = true;
    keepInFile(u);
    g_unsettled.push_back(std::move(u));
    press.unsettled = true;
    if (!db().linkLost()) settleKnown();
}

void settleEarlierRuns() {
    const QString source = dataSourceOf(db());
    for (const auto& kept : readKept()) {
        Unsettled u = fromJson(kept.toObject());
        const bool known = std::any_of(g_unsettled.cbegin(), g_unsettled.cend(),
                                       [&](const Unsettled& v) { return sameWork(v, u); });
        if (u.dataSource == source && !known) g_unsettled.push_back(std::move(u));
    }
    settleKnown();
    for (const Unsettled& u : g_unsettled)
        if (u.persons && u.earlierRun && u.dataSource == source)
            Prompt::message(earlierRunWords(u.document) +
                                (db().markStillHeld()
                                     ? QStringLiteral(" The server is still finishing the work of the connection "
                                                      "that was lost, so it is not known yet")
                                     : QStringLiteral(" The server cannot be reached now, so it is not known yet")) +
                                QStringLiteral("; Tablora tells you as soon as it is."),
                            kProgramTitle, Prompt::Icon::Exclamation);
}

QStringList unsettledDocuments() {
    QStringList named;
    for (const Unsettled& u : g_unsettled)
        if (u.persons) named << u.document.name();
    return named;
}

QString unsettledSavesFile() { return settingsFile(QStringLiteral("UnsettledSaves.json")); }

}  // namespace tablora
