// Every kind of save on a stand-in for the hospital's server, failing at each
// of the statements its press sends in turn: as the deadlock victim (1205),
// on a lock time-out (1222), with the link lost as its answer came back, and,
// where the statement inserts, on a duplicate key (2627); a procedure's call
// also with a deadlock or a lock time-out in a later result and with 266 (it
// rolled back), a statement of the unit of work with 3998 and 245. After
// each, all of the save is stored or none of it; a save not stored leaves the
// window with the pharmacist's lines, tells another workstation's lock, the
// link lost and a duplicate each in its own words, and the next press stores
// it once, as a save that never failed does, with its lock wait. A save whose
// COMMIT lost its answer is never told as not saved, and is stored once
// whatever is pressed next.
#include "saves/SaveScenes.h"

#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "shared/entry/EntryLines.h"
#include "support/Fixture.h"
#include "support/Guards.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>

using namespace tablora;
using namespace tablora::test;

namespace {

const QString kBusy = QStringLiteral("Another workstation is saving. Nothing was saved; press Save again.");
const QString kLinkLost = QStringLiteral("The connection to the database server was lost.");

struct SaveKind {
    const char* name;
    std::function<Scene()> open;
    // Statements after the save's own commit are failed too (a print's, an audit line's).
    bool afterTheSave = true;
    // What a write no Save retries tells was not done ("The request was not cancelled."); empty for a save.
    QString notDone = {};
    // False for a save that tells nothing itself: what it shows says whether it stored.
    bool tells = true;
    // What the window itself says of a failure other than a lock's or the link's; empty: the save's handler.
    QString failedWords = {};
    // The COMMITs its press sends: the save's own first, then the program's (a print buffer, an audit line).
    int commits = 1;
    // The program's own work, no person's save (a reprint's buffer, a report's tables): what it did not do is
    // told in its words, and nobody enters it again.
    bool programsOwn = false;
};

SaveKind committingAlso(SaveKind kind, int commits) {
    kind.commits = commits;
    return kind;
}

SaveKind programsOwn(SaveKind kind) {
    kind.programsOwn = true;
    return kind;
}

// What the window tells of the failure: another workstation's lock, the link lost, or the server's own words.
QString toldOf(const SaveKind& kind, const ServerError& error) {
    if (error.linkLost)
        return kind.notDone.isEmpty() ? kLinkLost + QStringLiteral(" Nothing was saved; press Save again.")
                                      : kind.notDone + u' ' + kLinkLost;
    if (error.number == 1205 || error.number == 1222)
        return kind.notDone.isEmpty() ? kBusy : QStringLiteral("Another workstation is saving. ") + kind.notDone;
    if (!kind.failedWords.isEmpty()) return kind.failedWords;
    return kind.notDone.isEmpty() ? QStringLiteral("The save failed: ") + error.text : kind.notDone + u' ' + error.text;
}

// A value as compared: a time stamp of these minutes (an audit line's, a posting's) reads as "now",
// so that two presses a second apart store alike.
QString comparedValue(const QVariant& v, const QDateTime& now) {
    if (v.isNull()) return QStringLiteral("NULL");
    QString text = v.toString();
    // Parsing is slow and most values are no time: one without its separators is not parsed.
    const QString head = text.left(19);
    if (head.count(u'-') < 2 || head.count(u':') < 2) return text;
    const QDateTime stamp = QDateTime::fromString(head, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (stamp.isValid() && std::abs(stamp.secsTo(now)) < 600) return QStringLiteral("now");
    return text;
}

// Every row of every table of the files, as text, sorted.
QStringList contents(Database& db) {
    const Database::EmbeddedOnly testSql(db);
    const QDateTime now = db.serverNow();
    QStringList rows;
    for (const QString& database : databaseNames()) {
        const QString schema = database == QLatin1String("INVENTORY") ? QStringLiteral("main") : database;
        for (Recordset tables = db.open("SELECT name FROM " + schema +
                                        ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
             !tables.eof(); tables.MoveNext()) {
            const QString table = schema + u'.' + tables.text("name");
            // Each connection marks its saves under a key of its own: what a save stores is the rest.
            if (table == QLatin1String("main.tbPharmaSaveMark")) continue;
            const Recordset all = db.open("SELECT * FROM " + table);
            for (const QVariantList& row : all.rows()) {
                QStringList values{table};
                // So are its lines of a report's work table.
                for (const QVariant& v : row)
                    values << (v.toString() == db.workKey() ? QStringLiteral("(its key)") : comparedValue(v, now));
                rows << values.join(u'|');
            }
        }
    }
    rows.sort();
    return rows;
}

// What a press changed in the files: the rows it added, then those it took away. Compared as changes,
// since each scene opens on rows of its own.
QStringList changesBetween(const QStringList& before, const QStringList& after) {
    const QSet<QString> had(before.cbegin(), before.cend());
    const QSet<QString> has(after.cbegin(), after.cend());
    QStringList changes;
    for (const QString& row : after)
        if (!had.contains(row)) changes << u'+' + row;
    for (const QString& row : before)
        if (!has.contains(row)) changes << u'-' + row;
    return changes;
}

// How many rows of each table changes add, and take away.
QMap<QString, int> rowsPerTable(const QStringList& changes) {
    QMap<QString, int> rows;
    for (const QString& change : changes) ++rows[change.section(u'|', 0, 0)];
    return rows;
}

// The save pressed once on a scene that nothing failed: what it sends, what
// it changed in the files, and the lock wait its unit of work runs with.
struct CleanSave {
    QList<Received> sent;
    QList<QStringList> commits;
    QStringList changes;
    int lockWait = -1;
    int saveCommitted = 0;  // the statement that committed the save's own unit of work
    bool windowOpen = false;
    // The statements that committed the program's units of work after the save's own.
    QList<int> laterCommits() const {
        QList<int> later;
        for (int n = saveCommitted + 1; n <= sent.size(); ++n)
            if (sent[n - 1].sql.startsWith(QLatin1String("COMMIT"))) later << n;
        return later;
    }
};

CleanSave saveOnce(const SaveKind& kind) {
    CleanSave clean;
    Scene s = kind.open();
    Database& db = s.fixture->db();
    const QStringList before = contents(db);
    {
        TestServer server(db);
        Prompt::reset();
        s.save();
        clean.sent = server.received();
        clean.commits = server.commits();
        clean.windowOpen = s.window && s.window->isVisible();
    }
    clean.changes = changesBetween(before, contents(db));
    for (const Received& r : clean.sent)
        if (r.inWork && !r.controlsTransaction()) {
            clean.lockWait = r.lockTimeout;
            break;
        }
    const auto commit = std::find_if(clean.sent.cbegin(), clean.sent.cend(),
                                     [](const Received& r) { return r.sql.startsWith(QLatin1String("COMMIT")); });
    clean.saveCommitted = int(commit - clean.sent.cbegin()) + 1;
    return clean;
}

// The table the statement inserted into ("tbInvStockCard"); empty when it inserted nothing.
QString insertedTable(const Received& statement) {
    for (const QString& change : statement.changes)
        if (change.startsWith(QLatin1String("INSERT "))) return change.section(u' ', 1, 1).section(u'.', -1);
    return {};
}

// The errors a statement is failed with: a lock's and a lost link's everywhere, a duplicate where it
// inserts, a lock's in a later result where it calls a procedure inside the unit of work; the errors
// that end the transaction otherwise at the first such call (266) and the first write (3998, 245); a
// COMMIT's request lost too. A batch that begins or ends a transaction fails only as its link is lost.
QList<ServerError> errorsOf(const Received& statement, bool firstCallInWork, bool firstWriteInWork) {
    if (statement.controlsTransaction()) {
        if (!statement.sql.startsWith(QLatin1String("COMMIT"))) return {ServerError::answerLost()};
        return {ServerError::answerLost(), ServerError::requestLost()};
    }
    QList<ServerError> errors{ServerError::deadlock(), ServerError::lockTimeout(), ServerError::answerLost()};
    if (const QString table = insertedTable(statement); !table.isEmpty()) {
        ServerError duplicate = ServerError::duplicateKey();
        duplicate.text = duplicate.text.arg(table);
        errors << duplicate;
    }
    if (statement.inWork && statement.sql.startsWith(QLatin1String("EXEC")))
        errors << ServerError::later(ServerError::deadlock()) << ServerError::later(ServerError::lockTimeout());
    if (firstCallInWork) errors << ServerError::procedureRolledBack();
    if (firstWriteInWork) errors << ServerError::uncommittable() << ServerError::conversionFailed();
    return errors;
}

// What went wrong when the n-th statement failed with the error; empty when nothing did.
QStringList faultsOfFailure(const SaveKind& kind, const CleanSave& clean, int n, const ServerError& error) {
    QStringList faults;
    Scene s = kind.open();
    Database& db = s.fixture->db();
    const QStringList entry = s.shown();
    const QStringList before = contents(db);
    TestServer server(db);
    server.failStatement(n, error);
    Prompt::reset();
    s.save();
    const QStringList shown = test::shownTexts();
    if (programEndRequested()) faults << QStringLiteral("the program ended");
    if (db.transactionDepth() != 0 || server.transactionCount() != 0)
        faults << QStringLiteral("a transaction stays open");
    for (const Received& r : server.received())
        if (r.inWork && !r.inTransaction && !r.controlsTransaction())
            faults << QStringLiteral("sent after its transaction ended: ") + r.sql.left(120);
    // Failing after the save's own unit of work committed (a print's read, its audit line), the save stands.
    const QList<QStringList> commits = server.commits();
    if (n > clean.saveCommitted) {
        if (commits.value(0) != clean.commits.value(0)) faults << QStringLiteral("the save was not stored");
        return faults;
    }
    // A look-up before the save that answered for itself (told its error, read a switch as off) let it go on;
    // a COMMIT whose answer the link lost landed.
    if (commits == clean.commits && changesBetween(before, contents(db)) == clean.changes) {
        if (std::any_of(shown.cbegin(), shown.cend(), [](const QString& t) { return t.contains("Nothing was saved"); }))
            faults << QStringLiteral("stored, but told: ") + shown.join(QStringLiteral(" | "));
        return faults;
    }
    if (!commits.isEmpty()) return faults << QStringLiteral("stored: ") + server.committed().join(u',');
    if (contents(db) != before) faults << QStringLiteral("the files changed");
    if (s.window && !s.window->isVisible()) faults << QStringLiteral("the window closed");
    if (s.shown() != entry) faults << QStringLiteral("the lines changed: ") + s.shown().join(u',');
    const QString told = toldOf(kind, error);
    if (kind.tells && !std::any_of(shown.cbegin(), shown.cend(), [&](const QString& t) { return t.startsWith(told); }))
        faults << QStringLiteral("told: ") + shown.join(QStringLiteral(" | "));

    // Pressed again, it stores what a save that never failed stores, with the save's lock wait.
    const qsizetype mark = server.mark();
    Prompt::reset();
    s.save();
    if (programEndRequested()) faults << QStringLiteral("the program ended at the second press");
    if (server.commits() != clean.commits || changesBetween(before, contents(db)) != clean.changes)
        faults << QStringLiteral("the second press stored otherwise: ") +
                      test::shownTexts().join(QStringLiteral(" | "));
    for (const Received& r : server.statementsSince(mark))
        if (r.inWork && !r.controlsTransaction() && r.lockTimeout != clean.lockWait) {
            faults << QStringLiteral("the second press waits %1 ms for locks, not %2")
                          .arg(r.lockTimeout)
                          .arg(clean.lockWait);
            break;
        }
    return faults;
}

bool anyHolds(const QStringList& shown, const QString& words) {
    return std::any_of(shown.cbegin(), shown.cend(), [&](const QString& t) { return t.contains(words); });
}

// What is never said of a document that was stored.
const QStringList kNeverOfAStoredDocument{"may have kept",     "was not stored",    "enter it again",
                                          "press Save",        "Nothing was saved", "not saved again",
                                          "connection lost (", "not known whether"};

// The rows the unit of work that the n-th statement committed changed.
QStringList changedBy(const CleanSave& clean, int n) {
    QStringList changes;
    for (int i = n - 1; i >= 1 && !clean.sent[i - 1].sql.startsWith(QLatin1String("BEGIN")); --i)
        changes << clean.sent[i - 1].changes;
    return changes;
}

// Rows of the table that the press added.
int added(const QStringList& changes, const QString& table) {
    return int(std::count_if(changes.cbegin(), changes.cend(),
                             [&](const QString& c) { return c.startsWith(u'+' + table + u'|'); }));
}

// What went wrong when the n-th statement, the COMMIT of a unit of work after the save's own (the
// program's: a print buffer, an audit line), lost its answer with the server out of reach, and the
// server came back later; landed, the COMMIT ran before the link dropped. Empty when nothing did.
QStringList faultsOfALaterCommitLost(const SaveKind& kind, const CleanSave& clean, int n, bool landed) {
    QStringList faults;
    Scene s = kind.open();
    Database& db = s.fixture->db();
    const QStringList before = contents(db);
    TestServer server(db);
    server.failStatement(n, landed ? ServerError::answerLost() : ServerError::requestLost());
    server.setReachable(false);
    Prompt::reset();
    s.save();
    QStringList told = test::shownTexts();
    if (programEndRequested()) faults << QStringLiteral("the program ended");
    if (db.transactionDepth() != 0) faults << QStringLiteral("a transaction stays open");
    if (server.commits().value(0) != clean.commits.value(0)) faults << QStringLiteral("the save was not stored");
    if ((s.window && s.window->isVisible()) != clean.windowOpen)
        faults << QStringLiteral("the window is left otherwise than after a save");
    told << reachedAgain(server, db);
    if (programEndRequested()) faults << QStringLiteral("the program ended as the server came back");
    for (const QString& words : kNeverOfAStoredDocument)
        for (const QString& t : told)
            if (t.contains(words)) faults << QStringLiteral("told: ") + t;
    // Nothing is stored twice, nor otherwise than the press stores it; an audit line found not stored is
    // written again by the program.
    const QStringList changes = changesBetween(before, contents(db));
    for (const QString& change : changes)
        if (!clean.changes.contains(change)) faults << QStringLiteral("stored: ") + change;
    const QString log = QStringLiteral("main.tbInvUserLog");
    if (changedBy(clean, n).join(u' ').contains(log) && added(changes, log) != added(clean.changes, log))
        faults << QStringLiteral("the audit lines: ") + QString::number(added(changes, log));
    return faults;
}

// What went wrong when the save's COMMIT lost its answer with the server out of reach (the pharmacist
// leaves it to be looked at later): landed, the COMMIT ran before the link dropped. Empty when nothing did.
// The program's own work says what it did not do, and is settled without a word.
QStringList faultsOfUnsettledSave(const SaveKind& kind, const CleanSave& clean, bool landed) {
    QStringList faults;
    Scene s = kind.open();
    Database& db = s.fixture->db();
    const QStringList entry = s.shown();
    const QStringList before = contents(db);
    TestServer server(db);
    server.failStatement(clean.saveCommitted, landed ? ServerError::answerLost() : ServerError::requestLost());
    server.setReachable(false);
    Prompt::reset();
    // Its question whether to look again is left to Enter: the program looks later.
    s.save();
    const auto told = [](const QString& words) { return anyHolds(test::shownTexts(), words); };
    const QList<QStringList> stored = landed ? clean.commits.mid(0, 1) : QList<QStringList>{};
    if (programEndRequested()) faults << QStringLiteral("the program ended");
    if (db.transactionDepth() != 0) faults << QStringLiteral("a transaction stays open");
    if (told("Nothing was saved")) faults << QStringLiteral("told nothing was saved");
    if (!told(kind.programsOwn ? kind.notDone + u' ' + kLinkLost : QStringLiteral("the server may have kept it")) ||
        (kind.programsOwn && told("may have kept")))
        faults << QStringLiteral("told: ") + test::shownTexts().join(" | ");
    if (s.window && !s.window->isVisible()) faults << QStringLiteral("the window closed");
    if (s.shown().isEmpty() != entry.isEmpty()) faults << QStringLiteral("the entries are gone");
    if (server.commits() != stored) faults << QStringLiteral("stored: ") + server.committed().join(u',');

    // Pressed again while the server is away: the save is not offered, or says why it waits.
    {
        const PressesMayMiss miss;
        Prompt::reset();
        s.save();
    }
    if (programEndRequested()) faults << QStringLiteral("the program ended at the second press");
    if (server.commits() != stored) faults << QStringLiteral("the second press stored");

    // The server is back: the next statement opens the connection again, and the program tells.
    const QStringList reached = reachedAgain(server, db);
    if (kind.programsOwn ? anyHolds(reached, "stored")
                         : !anyHolds(reached, landed ? "was stored on the server; its entries are not saved again. "
                                                       "Nothing of it was printed"
                                                     : "was not stored"))
        faults << QStringLiteral("when reached, told: ") + reached.join(" | ");

    // Whatever is pressed now, the document is stored once. (What the main window acts on is listed
    // afresh: pressed there again after the save was found stored, it is a new action.) The program's
    // own work is done again as asked.
    const bool holdsEntries = !s.window || !s.window->inherits("QMainWindow");
    const bool pressed = !landed || holdsEntries || kind.programsOwn;
    if (pressed) {
        const PressesMayMiss miss;
        Prompt::reset();
        s.save();
    }
    if (programEndRequested()) faults << QStringLiteral("the program ended at the last press");
    if (kind.programsOwn) {
        // Done again, the program's work leaves what it leaves done once.
        const QStringList changes = changesBetween(before, contents(db));
        if (rowsPerTable(changes) != rowsPerTable(clean.changes))
            faults << QStringLiteral("in the end changed: ") + changes.join(u',');
        return faults;
    }
    const QList<QStringList> once = landed ? stored : clean.commits;
    if (server.commits() != once) faults << QStringLiteral("in the end stored: ") + server.committed().join(u',');
    return faults;
}

// Whether the file the program keeps unsettled saves in is the user's alone.
bool isPrivate(const QString& file) {
    const QFileDevice::Permissions mode = QFileInfo(file).permissions();
    return (mode &
            (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)) == 0;
}

QList<QStringList> withoutMark(QList<QStringList> commits) {
    for (QStringList& rows : commits)
        rows.removeIf([](const QString& row) { return row.contains("tbPharmaSaveMark"); });
    return commits;
}

QJsonArray keptSaves() {
    QFile file(unsettledSavesFile());
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array() : QJsonArray{};
}

// The item codes of the lines a window shows, when it has an entry grid.
QStringList itemsOf(const QWidget* window) {
    QStringList items;
    if (const auto* lines = window ? window->findChild<EntryLines*>() : nullptr)
        for (int row = 1; row < lines->Rows(); ++row)
            if (!lines->line(row).isBlank() && !lines->line(row).itemCode.trimmed().isEmpty())
                items << lines->line(row).itemCode.trimmed();
    return items;
}

// What went wrong when the save's COMMIT lost its answer with the server out of reach, the pharmacist
// left it to be looked at later, and Tablora was started again before the server came back: what settling
// needs stays in the user's own file, and at the sign-in the program looks for the save by its mark and
// tells what became of it, stored (the document) or not (to be entered again, with its lines); the
// server holds it once or not at all. Empty when nothing went wrong.
QStringList faultsOfSaveSettledAtTheNextStart(const SaveKind& kind, const CleanSave& clean, bool landed) {
    QStringList faults;
    const test::FixturesOnFiles onFiles;
    Scene s = kind.open();
    Database& db = s.fixture->db();
    // Signed in as the program is: the connection's mark stands before its first save.
    settleEarlierRuns();
    const QStringList before = contents(db);
    const QString caption = s.window && !s.window->inherits("QMainWindow") ? s.window->windowTitle() : QString();
    const QStringList items = itemsOf(s.window.get());
    {
        TestServer server(db);
        server.failStatement(clean.saveCommitted, landed ? ServerError::answerLost() : ServerError::requestLost());
        server.setReachable(false);
        Prompt::reset();
        s.save();
        // Signed in, the save's mark updates the row its sign-in wrote: the rest is as the clean save's.
        if (withoutMark(server.commits()) != (landed ? withoutMark(clean.commits.mid(0, 1)) : QList<QStringList>{}))
            faults << QStringLiteral("stored: ") + server.committed().join(u',');
    }
    const QJsonArray kept = keptSaves();
    if (kept.size() != (kind.programsOwn ? 0 : 1))
        faults << QStringLiteral("kept: ") + QString::fromUtf8(QJsonDocument(kept).toJson());
    else if (!kind.programsOwn && !isPrivate(unsettledSavesFile()))
        faults << QStringLiteral("the file is not the user's alone");
    const QString keptText = QString::fromUtf8(QJsonDocument(kept).toJson());
    for (const QString& item : kind.programsOwn ? QStringList{} : items)
        if (!keptText.contains(item)) faults << QStringLiteral("the file does not name ") + item;

    // Tablora is closed and started again on the same data; the server answers.
    s = Scene{s.fixture, {}, {}, {}};
    s.fixture->startAgain();
    Database& again = s.fixture->db();
    const TestServer server(again);
    const QStringList atStart = contents(again);
    if (changesBetween(before, atStart).isEmpty() == landed)
        faults << QStringLiteral("stored otherwise: ") + changesBetween(before, atStart).join(u',');
    Prompt::reset();
    settleEarlierRuns();
    const QStringList told = test::shownTexts();
    if (programEndRequested()) faults << QStringLiteral("the program ended at the start");
    if (kind.programsOwn) {
        if (!told.isEmpty()) faults << QStringLiteral("told at the start: ") + told.join(" | ");
    } else {
        const QString words = landed ? QStringLiteral("It was stored on the server: ")
                                     : QStringLiteral("It was not stored: enter it again.");
        const auto about = std::find_if(told.cbegin(), told.cend(),
                                        [&](const QString& t) { return t.contains(words); });
        if (told.size() != 1 || about == told.cend() || !about->contains(caption))
            faults << QStringLiteral("told at the start: ") + told.join(" | ");
        for (const QString& item : landed ? QStringList{} : items)
            if (about != told.cend() && !about->contains(item)) faults << QStringLiteral("not told of ") + item;
    }
    if (QFile::exists(unsettledSavesFile())) faults << QStringLiteral("the file stays");
    if (contents(again) != atStart) faults << QStringLiteral("the start changed the files");
    return faults;
}

// An audit line written at a later start from this workstation's note, read as the line it was noted for.
QStringList asNoted(QStringList changes) {
    static const QRegularExpression later(
        QStringLiteral("\\|Noted on this workstation by user \\S+ at [^|]*?, written at a later start: "));
    for (QString& change : changes) change.replace(later, QStringLiteral("|"));
    return changes;
}

// What went wrong when a later COMMIT of the press (a print buffer's, the audit line after the print)
// lost its answer with the server out of reach, and Tablora was started again before it was back: at
// the sign-in the program settles its own write, writing an audit line found not stored again from its
// note, saying so in the line and to the person signing in; nothing stands twice. Empty when nothing
// went wrong.
QStringList faultsOfALaterCommitSettledAtTheNextStart(const SaveKind& kind, const CleanSave& clean, int n,
                                                      bool landed) {
    QStringList faults;
    const test::FixturesOnFiles onFiles;
    Scene s = kind.open();
    settleEarlierRuns();
    const QStringList before = contents(s.fixture->db());
    {
        TestServer server(s.fixture->db());
        server.failStatement(n, landed ? ServerError::answerLost() : ServerError::requestLost());
        server.setReachable(false);
        Prompt::reset();
        s.save();
    }
    s = Scene{s.fixture, {}, {}, {}};
    s.fixture->startAgain();
    Database& again = s.fixture->db();
    const TestServer server(again);
    Prompt::reset();
    settleEarlierRuns();
    if (programEndRequested()) faults << QStringLiteral("the program ended at the start");
    const QStringList changes = changesBetween(before, contents(again));
    const int rewritten = int(changes.filter(QStringLiteral("written at a later start: ")).size());
    const QStringList told = test::shownTexts();
    if (told.size() != rewritten ||
        told.filter(QStringLiteral("From this workstation's note, Tablora wrote to the audit log the line")).size() !=
            rewritten)
        faults << QStringLiteral("told at the start: ") + told.join(" | ");
    if (landed && rewritten > 0) faults << QStringLiteral("a stored line written again");
    for (const QString& change : asNoted(changes))
        if (!clean.changes.contains(change)) faults << QStringLiteral("stored: ") + change;
    const QString log = QStringLiteral("main.tbInvUserLog");
    if (changedBy(clean, n).join(u' ').contains(log) && added(changes, log) != added(clean.changes, log))
        faults << QStringLiteral("the audit lines: ") + QString::number(added(changes, log));
    if (QFile::exists(unsettledSavesFile())) faults << QStringLiteral("the file stays");
    return faults;
}

// Every save, mark and setting a user writes.
QList<SaveKind> saveKinds() {
    return {
        {"ward request, in-patient", [] { return wardRequest(false); }},
        committingAlso({"ward request, in-patient, save and print", [] { return wardRequest(true); }}, 2),
        {"ward request, out-patient", visitRequest},
        {"take-home", takeHome},
        {"out-patient prescription printed", visitPrescription},
        {"take-home prescription printed", takeHomePrescription},
        {"unit dose", unitDose},
        {"manual posting, in-patient", manualInpatient},
        committingAlso({"manual posting, in-patient, save and print", manualInpatientPrinted}, 2),
        {"manual posting, out-patient", manualOutpatient},
        committingAlso({"manual posting, out-patient, save and print", manualOutpatientPrinted}, 2),
        {"employee medicines", employee},
        committingAlso({"employee medicines, save and print", employeePrinted}, 2),
        {"company medicines, in-patient", companyInpatient},
        {"company medicines, out-patient", companyOutpatient},
        {"return, in-patient", [] { return patientReturn(true, 1); }},
        {"correction, out-patient", [] { return patientReturn(false, 2); }},
        {"station return", stationReturn},
        // The list shown again after it is a look-up whose failure ends the program (the handlers' convention).
        {"station return confirmed", stationReturnConfirmation, false, {}, true, QStringLiteral("Can't save.")},
        {"station return cancelled whole", stationReturnCancelled, true,
         QStringLiteral("The request was not cancelled.")},
        {"discharge clearance", dischargeClearance},
        {"cash assessment, save", [] { return assessment(false, false); }},
        committingAlso({"cash assessment, save and print", [] { return assessment(true, false); }}, 2),
        {"stand-alone sale", [] { return assessment(false, true); }},
        {"stand-alone sale cancelled", invoiceCancellation},
        {"cash sale of a note", noteSale},
        {"replacement", cashReplacement},
        {"credit advice", creditAdvice},
        {"surcharge", surcharge},
        {"options", options},
        {"ward request line cancelled", [] { return requestWithdrawn(true); }, true,
         QStringLiteral("The request was not cancelled.")},
        {"ward request line delayed", [] { return requestWithdrawn(false); }, true,
         QStringLiteral("The request was not delayed.")},
        {"employee visit registered", employeeVisit},
        {"senior card", seniorCard},
        {"senior mark", [] { return postedListWrite([](frmListPosted& w) { click(w.chkSenior); }); }},
        {"patients med", [] { return postedListWrite([](frmListPosted& w) { click(w.chkPatientsMed); }); }},
        // The list and the rates shown again after them are look-ups, as the confirmed station return's list.
        {"surcharge revoked", surchargeRevoked, false},
        {"discount rates", discountRates, false},
        {"Rx mark", rxMark},
        // The list shown again after it is a look-up.
        {"assessment revoked", assessmentRevoked, false},
        {"cash slip number", cashSlipNumber},
        {"user rights", userRights},
        {"card type", cardType, true, {}, false},
        programsOwn({"charge slip reprinted", [] { return postedReprint(false); }, true,
                     QStringLiteral("The charge slip was not reprinted.")}),
        programsOwn({"credit memo reprinted", [] { return postedReprint(true); }, true,
                     QStringLiteral("The credit memo was not reprinted.")}),
        programsOwn(
            {"assessment reprinted", assessmentReprinted, true, QStringLiteral("The assessment was not reprinted.")}),
        // The report shown after its tables are made reads them: its failure ends the program, as any look-up's.
        programsOwn({"cash report", cashReport, false, QStringLiteral("The cash report was not made.")}),
        programsOwn({"income summary", incomeSummary, false, QStringLiteral("The report was not made.")}),
    };
}

}  // namespace

Q_DECLARE_METATYPE(SaveKind)

class SavesOnTheServer : public QObject {
    Q_OBJECT
private slots:
    void eachStatementFailing_data() {
        QTest::addColumn<SaveKind>("kind");
        for (const SaveKind& kind : saveKinds()) QTest::newRow(kind.name) << kind;
    }
    void eachStatementFailing() {
        QFETCH(SaveKind, kind);
        const CleanSave clean = saveOnce(kind);
        QVERIFY(!clean.changes.isEmpty());
        QVERIFY(clean.lockWait > 0);
        QCOMPARE(clean.laterCommits().size() + 1, kind.commits);
        QStringList faults;
        const int last = kind.afterTheSave ? int(clean.sent.size()) : clean.saveCommitted;
        bool called = false, wrote = false;
        for (int n = 1; n <= last; ++n) {
            const Received& statement = clean.sent[n - 1];
            const bool inWork = statement.inWork && !statement.controlsTransaction();
            const bool firstCall = inWork && statement.sql.startsWith(QLatin1String("EXEC")) &&
                                   !std::exchange(called, true);
            const bool firstWrite = inWork && !statement.changes.isEmpty() && !std::exchange(wrote, true);
            for (const ServerError& error : errorsOf(statement, firstCall, firstWrite))
                for (const QString& fault : faultsOfFailure(kind, clean, n, error))
                    faults << QStringLiteral("statement %1 (%2) failing with %3: %4")
                                  .arg(n)
                                  .arg(statement.sql.simplified().left(100))
                                  .arg(error.linkLost ? error.text : QString::number(error.number))
                                  .arg(fault);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The save's COMMIT loses its answer and the server cannot be reached:
    // whether the COMMIT ran or not, the window never says nothing was saved,
    // keeps the entries and offers nothing twice; once the server is reached
    // the program tells what became of the save, and the document is stored
    // exactly once whatever is pressed. (The card type is saved by no window
    // and asks nobody.)
    void aSaveTheServerMayHaveKeptIsStoredOnce_data() {
        QTest::addColumn<SaveKind>("kind");
        QTest::addColumn<bool>("landed");
        for (const SaveKind& kind : saveKinds()) {
            if (!kind.tells) continue;
            QTest::addRow("%s, the COMMIT ran", kind.name) << kind << true;
            QTest::addRow("%s, the COMMIT never came", kind.name) << kind << false;
        }
    }
    void aSaveTheServerMayHaveKeptIsStoredOnce() {
        QFETCH(SaveKind, kind);
        QFETCH(bool, landed);
        const CleanSave clean = saveOnce(kind);
        const QStringList faults = faultsOfUnsettledSave(kind, clean, landed);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Each COMMIT of the press after the save's own (a print buffer's, the audit line after the print)
    // loses its answer while the server cannot be reached, whether it ran or not: the document that
    // committed is never told as unsettled, not stored or to be entered again, the window ends as after
    // a save, and once the server is back the program settles its own write, writing an audit line
    // found not stored again; nothing is stored twice.
    void aLaterCommitsLostAnswerIsNotTheSaves_data() {
        QTest::addColumn<SaveKind>("kind");
        QTest::addColumn<bool>("landed");
        for (const SaveKind& kind : saveKinds()) {
            if (kind.commits == 1) continue;
            QTest::addRow("%s, the COMMIT ran", kind.name) << kind << true;
            QTest::addRow("%s, the COMMIT never came", kind.name) << kind << false;
        }
    }
    void aLaterCommitsLostAnswerIsNotTheSaves() {
        QFETCH(SaveKind, kind);
        QFETCH(bool, landed);
        const CleanSave clean = saveOnce(kind);
        QVERIFY(!clean.laterCommits().isEmpty());
        QStringList faults;
        for (const int n : clean.laterCommits())
            for (const QString& fault : faultsOfALaterCommitLost(kind, clean, n, landed))
                faults << QStringLiteral("statement %1: %2").arg(n).arg(fault);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Each later COMMIT of the press loses its answer with the server out of reach, and Tablora is
    // started again before it is back: the program's own write is settled at the next sign-in.
    void aLaterCommitLeftUnsettledIsSettledAtTheNextStart_data() { aLaterCommitsLostAnswerIsNotTheSaves_data(); }
    void aLaterCommitLeftUnsettledIsSettledAtTheNextStart() {
        QFETCH(SaveKind, kind);
        QFETCH(bool, landed);
        const CleanSave clean = saveOnce(kind);
        QStringList faults;
        for (const int n : clean.laterCommits())
            for (const QString& fault : faultsOfALaterCommitSettledAtTheNextStart(kind, clean, n, landed))
                faults << QStringLiteral("statement %1: %2").arg(n).arg(fault);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The save's COMMIT loses its answer with the server out of reach, and Tablora is started again
    // before it is back: at the next sign-in the program tells what became of the save, stored or not,
    // and the server holds it once or not at all.
    void aSaveLeftUnsettledIsSettledAtTheNextStart_data() { aSaveTheServerMayHaveKeptIsStoredOnce_data(); }
    void aSaveLeftUnsettledIsSettledAtTheNextStart() {
        QFETCH(SaveKind, kind);
        QFETCH(bool, landed);
        const CleanSave clean = saveOnce(kind);
        const QStringList faults = faultsOfSaveSettledAtTheNextStart(kind, clean, landed);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The save's COMMIT loses its answer and the session that lost it still holds the save's mark on the
    // server (its read gives up waiting for the lock): the question and the refusal of the next press say
    // that the server is still finishing that connection's work, not that it cannot be reached; once it
    // has, the save is told as stored, once.
    void aMarkStillHeldIsToldAsTheServerFinishing() {
        const QList<SaveKind> kinds = saveKinds();
        const SaveKind kind = *std::find_if(kinds.cbegin(), kinds.cend(),
                                            [](const SaveKind& k) { return k.name == QLatin1String("senior card"); });
        const CleanSave clean = saveOnce(kind);
        Scene s = kind.open();
        TestServer server(s.fixture->db());
        server.failStatement(clean.saveCommitted, ServerError::answerLost());
        server.failEach(QStringLiteral("SELECT SaveNumber"), ServerError::lockTimeout());
        Prompt::reset();
        s.save();
        QStringList told = test::shownTexts();
        QVERIFY2(told.value(0).contains("the server is still finishing the work of that connection, so it is not yet "
                                        "known whether it kept the save. Retry looks again") &&
                     anyHolds(told, "the server may have kept it") && !anyHolds(told, "cannot be reached"),
                 qPrintable(told.join(" | ")));
        const PressesMayMiss miss;
        Prompt::reset();
        s.save();
        told = test::shownTexts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("The server is still finishing the work of the connection it lost, so it is "
                                         "not yet known whether the earlier save (") &&
                     told.first().endsWith("was stored. Nothing was sent; try again in a moment."),
                 qPrintable(told.first()));
        server.failEach({}, {});
        Prompt::reset();
        s.save();
        QVERIFY2(anyHolds(test::shownTexts(), "was stored on the server; its entries are not saved again"),
                 qPrintable(test::shownTexts().join(" | ")));
        QCOMPARE(server.commits(), clean.commits.mid(0, 1));
    }

    // The sign-in's audit line loses its COMMIT's answer with the server out of reach: no save is told
    // of, and once the server is back the program settles the line as its own and it stands once.
    void theSignInLinesLostAnswerIsTheProgramsOwn_data() {
        QTest::addColumn<bool>("landed");
        QTest::newRow("the COMMIT ran") << true;
        QTest::newRow("the COMMIT never came") << false;
    }
    void theSignInLinesLostAnswerIsTheProgramsOwn() {
        QFETCH(bool, landed);
        qsizetype commit = 0;
        {
            test::Fixture f;
            const TestServer server(f.db());
            SaveLoginLog();
            const QList<Received>& sent = server.received();
            commit = std::find_if(sent.cbegin(), sent.cend(),
                                  [](const Received& r) { return r.sql.startsWith(QLatin1String("COMMIT")); }) -
                     sent.cbegin() + 1;
        }
        test::Fixture f;
        TestServer server(f.db());
        server.failStatement(int(commit), landed ? ServerError::answerLost() : ServerError::requestLost());
        server.setReachable(false);
        SaveLoginLog();
        QCOMPARE(test::shownTexts(), QStringList{});
        QCOMPARE(reachedAgain(server, f.db()),
                 QStringList{"The connection to the database server was lost; Tablora opened it again."});
        QVERIFY(!programEndRequested());
        QCOMPARE(f.auditLines(), QStringList{"Login User : DELA CRUZ, JUAN"});
    }

    // The main window is closed while a save of it stays unsettled: the question names the save and says
    // that it is settled at the next start; when it could not be noted for the next start (a link stands
    // in the list's place), that it will not be told, and what to check.
    void theCloseQuestionNamesAnUnsettledSave_data() {
        QTest::addColumn<bool>("noted");
        QTest::newRow("noted for the next start") << true;
        QTest::newRow("not noted") << false;
    }
    void theCloseQuestionNamesAnUnsettledSave() {
        QFETCH(bool, noted);
        const QList<SaveKind> kinds = saveKinds();
        const SaveKind kind = *std::find_if(kinds.cbegin(), kinds.cend(),
                                            [](const SaveKind& k) { return k.name == QLatin1String("Rx mark"); });
        const CleanSave clean = saveOnce(kind);
        Scene s = kind.open();
        if (!noted) QVERIFY(QFile::link(unsettledSavesFile() + QStringLiteral(".elsewhere"), unsettledSavesFile()));
        TestServer server(s.fixture->db());
        server.failStatement(clean.saveCommitted, ServerError::requestLost());
        server.setReachable(false);
        Prompt::reset();
        s.save();
        QCOMPARE(anyHolds(test::shownTexts(), "could not be noted for the next start"), !noted);
        const QString row = firstRow(*qobject_cast<frmPharma*>(s.window.get())).value(1).trimmed();
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::No);
        s.window->close();
        QVERIFY(s.window->isVisible());
        const QString question = Prompt::shown().value(0).text;
        const QString said = noted ? QStringLiteral(". Tablora finds out at the next start and tells you then.")
                                   : QStringLiteral(
                                         ", and Tablora could not note it for the next start: it will not tell you. "
                                         "Check on the server whether it was stored before entering it again.");
        QVERIFY2(question.startsWith("It is not yet known whether the server stored ") && question.contains(row) &&
                     question.endsWith(said + QStringLiteral("\r\nAre you sure to close this program?")),
                 qPrintable(question));
        QVERIFY(!QFile::exists(unsettledSavesFile() + QStringLiteral(".elsewhere")));
        QFile::remove(unsettledSavesFile());
    }

    // The window is closed while its save stays unsettled: found not stored, the save is told so and nothing
    // acts on the closed window (its box is not put back).
    void anUnsettledSaveOfAClosedWindowIsToldWithoutIt() {
        const QList<SaveKind> kinds = saveKinds();
        const SaveKind kind = *std::find_if(kinds.cbegin(), kinds.cend(),
                                            [](const SaveKind& k) { return k.name == QLatin1String("senior mark"); });
        const CleanSave clean = saveOnce(kind);
        Scene s = kind.open();
        Database& db = s.fixture->db();
        TestServer server(db);
        server.failStatement(clean.saveCommitted, ServerError::requestLost());
        server.setReachable(false);
        s.save();
        QVERIFY(test::shownTexts().join(u' ').contains(QLatin1String("the server may have kept it")));
        QPointer<QWidget> window = s.window.get();
        s = Scene{s.fixture, {}, {}, {}};
        QVERIFY(window.isNull());

        server.setReachable(true);
        Prompt::reset();
        {
            const Database::EmbeddedOnly testSql(db);
            db.scalar("SELECT 1");
        }
        QCoreApplication::processEvents();
        const QStringList told = test::shownTexts().filter(QStringLiteral("whose answer the connection lost"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("The save whose answer the connection lost (") &&
                     told.first().contains(QLatin1String(test::kPostedListPatient)) &&
                     told.first().endsWith(") was not stored, and its window has been closed: enter it again."),
                 qPrintable(told.first()));
        QCOMPARE(server.commits(), QList<QStringList>{});
    }

    // The server out of reach: an action's look-up that cannot reopen the connection is told as such and
    // the program runs on; the next action reopens it, once, and says so.
    void anActionWhileTheServerIsAwayIsToldAndTheProgramRunsOn() {
        test::Fixture f;
        Database& db = f.db();
        watchLostConnections();
        TestServer server(db);
        const auto lookUp = [&] {
            reportAndEnd(QStringLiteral("prjTablora.frmTest.cmdFind_Click"),
                         [&](ErrorScope&) { db.open("SELECT CardTypeID FROM tbPharmaCardType"); });
        };
        server.failStatement(1, ServerError::requestLost());
        server.setReachable(false);
        lookUp();
        lookUp();
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts().size(), 2);
        for (const QString& told : Prompt::shownTexts())
            QVERIFY2(told.startsWith("The connection to the database server was lost, and it cannot be opened again "
                                     "now: this was not done."),
                     qPrintable(told));
        server.setReachable(true);
        Prompt::reset();
        lookUp();
        QCoreApplication::processEvents();
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"The connection to the database server was lost; Tablora opened it again."});
        QVERIFY(server.received().last().ran());
    }

    // A save's statement beside its unit of work gives up waiting for another workstation's lock:
    // before the unit of work, nothing was written and the pharmacist is told to save again; once
    // it committed, the save stands and no box says otherwise (the error goes on to the handler).
    void aLockWaitBesideTheUnitOfWorkIsToldOnlyBeforeItCommits_data() {
        QTest::addColumn<bool>("before");
        QTest::newRow("a check before the unit of work") << true;
        QTest::newRow("a read after it committed") << false;
    }
    void aLockWaitBesideTheUnitOfWorkIsToldOnlyBeforeItCommits() {
        QFETCH(bool, before);
        test::Fixture f;
        Database& db = f.db();
        const auto read = [&] { db.open("SELECT CardTypeID FROM tbPharmaCardType"); };
        const auto write = [&] {
            UnitOfWork work(db);
            db.execute("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName) VALUES (1, 'SENIOR')");
            work.commit();
        };
        read();
        TestServer server(db);
        // The read is the first statement sent, or the seventh: after the begin's batch (two statements),
        // the insert, the save's mark and the commit's batch (two more).
        server.failStatement(before ? 1 : 7, ServerError::lockTimeout());
        bool passedOn = false;
        try {
            keepWorkOnFailure([&] {
                if (before) read();
                write();
                if (!before) read();
            });
        } catch (const AppError&) {
            passedOn = true;
        }
        QCOMPARE(passedOn, !before);
        QCOMPARE(Prompt::shownTexts(), before ? QStringList{kBusy} : QStringList{});
        QCOMPARE(f.count("tbPharmaCardType"), before ? 0 : 1);
        QVERIFY(server.received()[before ? 0 : 6].error == 1222);
    }
};

TABLORA_TEST(SavesOnTheServer)
#include "tst_SavesOnTheServer.moc"
