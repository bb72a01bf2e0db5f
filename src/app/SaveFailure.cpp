#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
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

// Where the save stood when it began: what it counts to know what failed it.
struct SaveStart {
    int unitsFailed = UnitOfWork::failedCount();
    int unitsCommitted = UnitOfWork::committedCount();
    int unitsUnknown = UnitOfWork::unknownCount();
    qint64 statementsFailed = 0;
    // The window whose Save was pressed: the save's own dialogs come and go before it ends.
    QPointer<QWidget> window = QApplication::activeWindow();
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

void keepOnFailure(const std::function<void()>& save, const std::function<void()>& keep, const FailureText& told) {
    watchLostConnections();
    if (!settledBeforeSave()) return;
    SaveStart start;
    if (const Database* connection = SessionLogin::activeDatabase())
        start.statementsFailed = connection->failedStatements();
    try {
        save();
    } catch (const ProgramEnded&) {
        throw;
    } catch (const Refusal& refusal) {
        refusal.tell();
        if (keep) keep();
    } catch (...) {
        // Whatever the error became on its way here, a save the server may have kept is never told as failed.
        if (UnitOfWork::unknownCount() != start.unitsUnknown) {
            keepUnsettled(start.window, keep);
            return;
        }
        const std::optional<RolledBackWork> failed = failedSave(start);
        if (!failed) throw;
        Prompt::message(told(*failed, describeCurrentException()), QStringLiteral("Tablora"),
                        Prompt::Icon::Exclamation);
        if (keep) keep();
    }
}

QString notDoneText(const RolledBackWork& work, const QString& description, const QString& notDone) {
    if (work.busy) return QStringLiteral("Another workstation is saving. ") + notDone;
    return notDone + u' ' + plainCause(work.cause.isEmpty() ? firstCause(description) : work.cause);
}

bool runUnitOfWork(const QString& location, const std::function<void()>& write, const std::function<void()>& keep,
                   const FailureText& told) {
    bool landed = false;
    reportAndEnd(location, [&](ErrorScope&) {
        keepOnFailure(
            [&] {
                UnitOfWork work(db());
                write();
                work.commit();
                landed = true;
            },
            keep, told);
    });
    return landed;
}

FailureText notDoneTold(const QString& notDone) {
    return [notDone](const RolledBackWork& work, const QString& description) {
        return notDoneText(work, description, notDone);
    };
}
}  // namespace

void keepWorkOnFailure(const std::function<void()>& save, const std::function<void()>& keep) {
    keepOnFailure(save, keep, failedSaveText);
}

void runSave(const QString& location, const std::function<void(ErrorScope&)>& body, const std::function<void()>& keep) {
    reportAndEnd(location, [&](ErrorScope& scope) { keepWorkOnFailure([&] { body(scope); }, keep); });
}

bool runWrite(const QString& location, const std::function<void()>& write, const std::function<void()>& keep) {
    return runUnitOfWork(location, write, keep, failedSaveText);
}

bool runOwnWrite(const QString& location, const QString& notDone, const std::function<void()>& write) {
    return runUnitOfWork(location, write, {}, notDoneTold(notDone));
}

bool keepOwnWorkOnFailure(const QString& notDone, const std::function<void()>& work) {
    bool done = false;
    keepOnFailure(
        [&] {
            work();
            done = true;
        },
        {}, notDoneTold(notDone));
    return done;
}

}  // namespace tablora
