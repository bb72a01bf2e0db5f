#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "suite/SessionLogin.h"

#include <QRegularExpression>
#include <optional>

namespace tablora {

namespace {
const QString kConnectionLost = QStringLiteral("The connection to the database server was lost.");

// The error's own words, without the "in ... at line N" lines the scopes add.
QString firstCause(const QString& description) {
    const qsizetype where = description.indexOf(QStringLiteral("\r\nin "));
    return (where < 0 ? description : description.left(where)).trimmed();
}

QString plainCause(QString cause) {
    // The driver's marks before the server's own words: "[FreeTDS][SQL Server]".
    static const QRegularExpression driver(QStringLiteral("^(\\[[^\\]]*\\])+"));
    cause.remove(driver);
    const auto has = [&](const char* words) { return cause.contains(QLatin1String(words), Qt::CaseInsensitive); };
    if (has("database or disk is full") || has("filegroup is full") || has("transaction log for database"))
        return QStringLiteral("The database's disk is full.");
    // The embedded files take a save's journal beside them: a folder that cannot be written refuses it.
    if (has("readonly") || has("read-only") || has("unable to open database file"))
        return QStringLiteral("The database cannot be written to.");
    if (has("Communication link failure") || has("General network error") || has("connection is busy") ||
        has("not connected") || has("Read from the server failed") || has("Write to the server failed") ||
        has("Unexpected EOF from the server") || has("timeout expired"))
        return kConnectionLost;
    return cause.isEmpty() ? QStringLiteral("Unknown error") : cause;
}
}  // namespace

QString failedSaveText(const RolledBackWork& work, const QString& description) {
    if (work.busy) return QStringLiteral("Another workstation is saving. Nothing was saved; press Save again.");
    // The server ended the lost session's transaction (or its mark shows it did not store it).
    if (work.linkLost) return kConnectionLost + QStringLiteral(" Nothing was saved; press Save again.");
    // Only a lock wait passes on a second try; any other failure comes back the same.
    return QStringLiteral("The save failed: ") +
           plainCause(work.cause.isEmpty() ? firstCause(description) : work.cause) +
           QStringLiteral("\r\nNothing was saved. Your entries are kept on this window; call IT support.");
}

namespace {
using FailureText = std::function<QString(const RolledBackWork&, const QString& description)>;

// Where the press stood when it began: what it counts to know what failed it.
struct SaveStart {
    int unitsFailed = UnitOfWork::failedCount();
    int unitsCommitted = UnitOfWork::committedCount();
    qint64 statementsFailed = 0;
};

// What failed the save: its unit of work rolled back, or, before any of its
// units of work committed, a statement of it gave up waiting for another
// workstation's lock or lost its answer with the link (nothing was written
// then); none for any other error.
std::optional<RolledBackWork> failedSave(const SaveStart& start) {
    if (UnitOfWork::failedCount() != start.unitsFailed) return UnitOfWork::lastFailed();
    const Database* connection = SessionLogin::activeDatabase();
    if (!connection || connection->failedStatements() == start.statementsFailed ||
        UnitOfWork::committedCount() != start.unitsCommitted)
        return std::nullopt;
    const std::optional<StatementFailure>& statement = connection->lastFailure();
    if (statement && (statement->busy || statement->answerLost))
        return RolledBackWork{statement->text, statement->busy, statement->answerLost};
    return std::nullopt;
}

// Its own unit of work stayed unsettled: a person's save is told so; the program's write is written
// again once found not stored, and work that has nothing to write again tells what was not done.
void tellUnsettled(const PressedWork& press, const FailureText& told) {
    if (press.persons) {
        tellSaveUnsettled(press);
        return;
    }
    if (press.again) return;
    const Database* connection = SessionLogin::activeDatabase();
    const QString cause = connection && connection->lastFailure() ? connection->lastFailure()->text : QString();
    Prompt::message(told(RolledBackWork{cause, false, true}, describeCurrentException()), QStringLiteral("Tablora"),
                    Prompt::Icon::Exclamation);
}

void keepOnFailure(PressedWork& press, const std::function<void()>& save, const FailureText& told) {
    watchLostConnections();
    if (!settledBeforeWork(press)) return;
    const OpenPress open(press);
    SaveStart start;
    if (const Database* connection = SessionLogin::activeDatabase())
        start.statementsFailed = connection->failedStatements();
    try {
        save();
    } catch (const ProgramEnded&) {
        throw;
    } catch (const Refusal& refusal) {
        refusal.tell();
        if (press.keep) press.keep();
    } catch (...) {
        // Whatever the error became on its way here, work the server may have kept is never told as failed.
        if (press.unsettled) {
            tellUnsettled(press, told);
            return;
        }
        const std::optional<RolledBackWork> failed = failedSave(start);
        if (!failed) throw;
        // Nothing of the program's write was stored: no person enters it again, the program does.
        if (failed->linkLost && press.again) {
            writeAgainWhenReached(press);
            return;
        }
        Prompt::message(told(*failed, describeCurrentException()), QStringLiteral("Tablora"),
                        Prompt::Icon::Exclamation);
        if (press.keep) press.keep();
    }
}

QString notDoneText(const RolledBackWork& work, const QString& description, const QString& notDone) {
    if (work.busy) return QStringLiteral("Another workstation is saving. ") + notDone;
    return notDone + u' ' + plainCause(work.cause.isEmpty() ? firstCause(description) : work.cause);
}

FailureText notDoneTold(const QString& notDone) {
    return [notDone](const RolledBackWork& work, const QString& description) {
        return notDoneText(work, description, notDone);
    };
}

// A person's press.
PressedWork savePress(const std::function<void()>& keep) {
    PressedWork press;
    press.keep = keep;
    return press;
}

// The program's own work: `again` writes it again when found not stored.
PressedWork programPress(const QString& location, const QString& notDone, const std::function<void()>& again) {
    PressedWork press;
    press.persons = false;
    press.again = again;
    press.location = location;
    press.notDone = notDone;
    return press;
}

bool runUnitOfWork(const QString& location, PressedWork press, const std::function<void()>& write,
                   const FailureText& told) {
    bool landed = false;
    reportAndEnd(location, [&](ErrorScope&) {
        keepOnFailure(
            press,
            [&] {
                UnitOfWork work(db());
                write();
                work.commit();
                landed = true;
            },
            told);
    });
    return landed || (press.unsettled && press.again);
}
}  // namespace

void keepWorkOnFailure(const std::function<void()>& save, const std::function<void()>& keep) {
    PressedWork press = savePress(keep);
    keepOnFailure(press, save, failedSaveText);
}

void runSave(const QString& location, const std::function<void(ErrorScope&)>& body, const std::function<void()>& keep) {
    reportAndEnd(location, [&](ErrorScope& scope) { keepWorkOnFailure([&] { body(scope); }, keep); });
}

bool runWrite(const QString& location, const std::function<void()>& write, const std::function<void()>& keep) {
    return runUnitOfWork(location, savePress(keep), write, failedSaveText);
}

bool runOwnWrite(const QString& location, const QString& notDone, const std::function<void()>& write) {
    return runUnitOfWork(location, savePress({}), write, notDoneTold(notDone));
}

bool runProgramWrite(const QString& location, const QString& notDone, const std::function<void()>& write) {
    return runUnitOfWork(location, programPress(location, notDone, write), write, notDoneTold(notDone));
}

void writeAuditLine(const AuditLine& line) {
    const QString procedure = QStringLiteral("sp_Inv_SaveUserLog");
    const QString module = QStringLiteral("Pharmacy");
    if (!line.time.isValid()) {
        db().call(procedure, {line.user, module, line.text});
        return;
    }
    // The procedure stamps the server's time of the write; the act's own is written as it was.
    db().execute(QStringLiteral("INSERT INTO tbInvUserLog (UserID, Module, LogText, LogDate) VALUES (?, ?, ?, ?)"),
                 {line.user.left(parameterWidth(procedure, QStringLiteral("@UserID"))), module,
                  line.text.left(parameterWidth(procedure, QStringLiteral("@Remarks"))), line.time});
}

namespace {
// Writes `written`; kept as `kept` to be written again if its answer is lost.
bool writeLineKeeping(const QString& notDone, const AuditLine& kept, const AuditLine& written) {
    const QString location = QStringLiteral("prjTablora.mdlMain.SaveUserLog");
    PressedWork press = programPress(location, notDone, [kept] { writeAuditLine(kept); });
    press.line = kept;
    return runUnitOfWork(
        location, press, [written] { writeAuditLine(written); }, notDoneTold(notDone));
}
}  // namespace

bool runAuditLine(const QString& notDone, const AuditLine& line) {
    // Written again, it keeps the time of the act: the server's, read again if its read at sign-in failed.
    readServerClockAgain();
    AuditLine kept = line;
    if (!kept.time.isValid()) kept.time = serverTimeOfAct();
    return writeLineKeeping(notDone, kept, line);
}

bool runAuditLineAgain(const QString& notDone, const AuditLine& line, const AuditLine& undated) {
    return writeLineKeeping(notDone, line, line.time.isValid() ? line : undated);
}

bool keepOwnWorkOnFailure(const QString& notDone, const std::function<void()>& work) {
    bool done = false;
    PressedWork press = programPress({}, notDone, {});
    keepOnFailure(
        press,
        [&] {
            work();
            done = true;
        },
        notDoneTold(notDone));
    return done;
}

}  // namespace tablora
