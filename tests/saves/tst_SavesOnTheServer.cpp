// Every kind of save on a stand-in for the hospital's server, failing at each
// of the statements its press sends in turn: as the deadlock victim (1205),
// on a lock time-out (1222) and, where the statement inserts, on a duplicate
// key (2627). After each, all of the save is stored or none of it; a save not
// stored leaves the window with the pharmacist's lines, tells another
// workstation's lock as such and a duplicate in its own words, and the next
// press stores it once, as a save that never failed does, with its lock wait.
#include "saves/SaveScenes.h"

#include "app/SaveFailure.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "support/Guards.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

const QString kBusy = QStringLiteral("Another workstation is saving. Nothing was saved; press Save again.");

struct SaveKind {
    const char* name;
    std::function<Scene()> open;
    // Statements after the save's own commit are failed too (a print's, an audit line's).
    bool afterTheSave = true;
    // What a write no Save retries tells was not done ("The request was not cancelled."); empty for a save.
    QString notDone = {};
    // False for a save that tells nothing itself: what it shows says whether it stored.
    bool tells = true;
};

// What the window tells of the failure: another workstation's lock, or a duplicate in its own words.
QString toldOf(const SaveKind& kind, const ServerError& error) {
    const bool duplicate = error.number == 2627;
    if (kind.notDone.isEmpty()) return duplicate ? QStringLiteral("The save failed: ") + error.text : kBusy;
    return duplicate ? kind.notDone + u' ' + error.text
                     : QStringLiteral("Another workstation is saving. ") + kind.notDone;
}

// Every row of every table of the files, as text, sorted.
QStringList contents(Database& db) {
    const Database::EmbeddedOnly testSql(db);
    QStringList rows;
    for (const QString& database : databaseNames()) {
        const QString schema = database == QLatin1String("INVENTORY") ? QStringLiteral("main") : database;
        for (Recordset tables = db.open("SELECT name FROM " + schema +
                                        ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
             !tables.eof(); tables.MoveNext()) {
            const QString table = schema + u'.' + tables.text("name");
            const Recordset all = db.open("SELECT * FROM " + table);
            for (const QVariantList& row : all.rows()) {
                QStringList values{table};
                for (const QVariant& v : row) values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
                rows << values.join(u'|');
            }
        }
    }
    rows.sort();
    return rows;
}

// The save pressed once on a scene that nothing failed: what it sends, the
// files before and after, and the lock wait its unit of work runs with.
struct CleanSave {
    QList<Received> sent;
    QList<QStringList> commits;
    QStringList before;
    QStringList after;
    int lockWait = -1;
    int saveCommitted = 0;  // the statement that committed the save's own unit of work
};

CleanSave saveOnce(const SaveKind& kind) {
    CleanSave clean;
    Scene s = kind.open();
    Database& db = s.fixture->db();
    clean.before = contents(db);
    {
        TestServer server(db);
        Prompt::reset();
        s.save();
        clean.sent = server.received();
        clean.commits = server.commits();
    }
    clean.after = contents(db);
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

// What went wrong when the n-th statement failed with the error; empty when nothing did.
QStringList faultsOfFailure(const SaveKind& kind, const CleanSave& clean, int n, const ServerError& error) {
    QStringList faults;
    Scene s = kind.open();
    Database& db = s.fixture->db();
    const QStringList entry = s.shown();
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
    // A look-up before the save that answered for itself (told its error, read a switch as off) let it go on.
    if (commits == clean.commits && contents(db) == clean.after) return faults;
    if (!commits.isEmpty()) return faults << QStringLiteral("stored: ") + server.committed().join(u',');
    if (contents(db) != clean.before) faults << QStringLiteral("the files changed");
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
    if (server.commits() != clean.commits || contents(db) != clean.after)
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

}  // namespace

Q_DECLARE_METATYPE(SaveKind)

class SavesOnTheServer : public QObject {
    Q_OBJECT
private slots:
    void eachStatementFailing_data() {
        QTest::addColumn<SaveKind>("kind");
        const QList<SaveKind> kinds{
            {"ward request, in-patient", [] { return wardRequest(false); }},
            {"ward request, in-patient, save and print", [] { return wardRequest(true); }},
            {"ward request, out-patient", visitRequest},
            {"take-home", takeHome},
            {"take-home prescription printed", takeHomePrescription},
            {"unit dose", unitDose},
            {"manual posting, in-patient", manualInpatient},
            {"manual posting, out-patient", manualOutpatient},
            {"employee medicines", employee},
            {"company medicines, in-patient", companyInpatient},
            {"company medicines, out-patient", companyOutpatient},
            {"return, in-patient", [] { return patientReturn(true, 1); }},
            {"correction, out-patient", [] { return patientReturn(false, 2); }},
            {"station return", stationReturn},
            // The list shown again after it is a look-up whose failure ends the program (the handlers' convention).
            {"station return confirmed", stationReturnConfirmation, false},
            {"station return cancelled whole", stationReturnCancelled, true,
             QStringLiteral("The request was not cancelled.")},
            {"discharge clearance", dischargeClearance},
            {"cash assessment, save", [] { return assessment(false, false); }},
            {"cash assessment, save and print", [] { return assessment(true, false); }},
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
        };
        for (const SaveKind& kind : kinds) QTest::newRow(kind.name) << kind;
    }
    void eachStatementFailing() {
        QFETCH(SaveKind, kind);
        const CleanSave clean = saveOnce(kind);
        QVERIFY(clean.after != clean.before);
        QVERIFY(clean.lockWait > 0);
        QStringList faults;
        const int last = kind.afterTheSave ? int(clean.sent.size()) : clean.saveCommitted;
        for (int n = 1; n <= last; ++n) {
            const Received& statement = clean.sent[n - 1];
            if (statement.controlsTransaction()) continue;
            QList<ServerError> errors{ServerError::deadlock(), ServerError::lockTimeout()};
            if (const QString table = insertedTable(statement); !table.isEmpty()) {
                ServerError duplicate = ServerError::duplicateKey();
                duplicate.text = duplicate.text.arg(table);
                errors << duplicate;
            }
            for (const ServerError& error : errors)
                for (const QString& fault : faultsOfFailure(kind, clean, n, error))
                    faults << QStringLiteral("statement %1 (%2) failing with %3: %4")
                                  .arg(n)
                                  .arg(statement.sql.simplified().left(100))
                                  .arg(error.number)
                                  .arg(fault);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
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
        // The read is the first statement sent, or the sixth: after the begin's batch (two statements),
        // the insert and the commit's batch (two more).
        server.failStatement(before ? 1 : 6, ServerError::lockTimeout());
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
        QVERIFY(server.received()[before ? 0 : 5].error == 1222);
    }
};

TABLORA_TEST(SavesOnTheServer)
#include "tst_SavesOnTheServer.moc"
