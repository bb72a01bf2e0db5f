// The seam's path to the hospital's server, on a driver that answers as the
// server does through ODBC: the options every connection is set to, an error
// that comes in a later result of a statement, and a COMMIT whose answer the
// link lost, settled by the save's mark.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/StayingError.h"
#include "support/Fixture.h"
#include "support/ScriptedOdbc.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(tablora::LostCommit)

using namespace tablora;
using test::fails;
using test::OdbcAnswer;
using test::OdbcResult;
using test::ScriptedOdbc;

namespace {

std::unique_ptr<Database> openOnServer() {
    return Database::openOdbc(QStringLiteral("DSN=HOSPITAL;UID=pharmacy"), QString::fromLatin1(ScriptedOdbc::kDriver));
}

bool sentStarting(const ScriptedOdbc& server, const QString& start) {
    const QStringList& sent = server.sent();
    return std::any_of(sent.cbegin(), sent.cend(), [&](const QString& s) { return s.startsWith(start); });
}

const QString kUpdate = QStringLiteral("UPDATE tbPharmaCardType SET CardTypeName = ? WHERE CardTypeID = ?");

// A save of one statement.
void save(Database& db) {
    UnitOfWork work(db);
    db.execute(kUpdate, {QStringLiteral("SENIOR"), 1});
    work.commit();
}

// The first save's COMMIT loses its answer while the server cannot be reached: its outcome stays unknown.
void loseTheFirstSave(ScriptedOdbc& server, Database& db) {
    server.answer("COMMIT TRANSACTION", {{}, ScriptedOdbc::linkLost()}, 1);
    server.setReachable(false);
    QVERIFY(fails([&] { save(db); }));
    QVERIFY(db.hasLostCommit());
    server.setReachable(true);
}

// The mark's read answering the number, no row (null), or a lock time-out: the row held.
OdbcAnswer markRead(const QVariant& number, bool held = false) {
    if (held) return {{}, ScriptedOdbc::serverError(1222, QStringLiteral("Lock request time out period exceeded."))};
    return {
        {{{"SaveNumber"}, number.isNull() ? QList<QVariantList>{} : QList<QVariantList>{{number}}, -1, std::nullopt}},
        std::nullopt};
}

// The first statement sent from `from` on that holds the text (a batch may set options first); -1: none.
qsizetype firstHolding(const QStringList& sent, const QString& text, qsizetype from = 0) {
    for (qsizetype i = from; i < sent.size(); ++i)
        if (sent[i].contains(text)) return i;
    return -1;
}

}  // namespace

class ServerAnswers : public QObject {
    Q_OBJECT
private slots:
    void init() { UnitOfWork::setLostCommitResolver({}); }

    // A statement whose answer never came, as the driver reports it: the link
    // lost (ODBC's SQLSTATE, FreeTDS's own numbers and words) or the answer
    // timed out. The server's own errors came back: they are answers.
    void anAnswerLostIsKnownByTheDriversWords_data() {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lost");
        QTest::newRow("FreeTDS, read failed") << "20004"
                                              << "[FreeTDS][SQL Server]Read from the server failed" << true;
        QTest::newRow("FreeTDS, write failed") << "20006"
                                               << "[FreeTDS][SQL Server]Write to the server failed" << true;
        QTest::newRow("link failure, its state") << "08S01"
                                                 << "Communication link failure" << true;
        QTest::newRow("state in the words") << "0"
                                            << "[Microsoft][ODBC Driver 17]TCP Provider: Error, 08S01" << true;
        QTest::newRow("answer timed out") << "0"
                                          << "[FreeTDS][SQL Server]Query timeout expired, HYT00" << true;
        QTest::newRow("deadlock") << "1205"
                                  << "chosen as the deadlock victim" << false;
        QTest::newRow("lock time-out") << "1222"
                                       << "Lock request time out period exceeded." << false;
        QTest::newRow("text too wide") << "8152"
                                       << "String or binary data would be truncated." << false;
        QTest::newRow("duplicate") << "2627"
                                   << "Violation of PRIMARY KEY constraint" << false;
    }
    void anAnswerLostIsKnownByTheDriversWords() {
        QFETCH(QString, codes);
        QFETCH(QString, text);
        QFETCH(bool, lost);
        QCOMPARE(isAnswerLost(codes, text), lost);
    }

    // Whatever the DSN says, the connection's first batch sets the rules the
    // saves rely on: an error ends only its statement, a text too wide is
    // refused, no statement opens a transaction of its own, a write counts its rows.
    void theConnectionIsSetAsItOpens_data() {
        QTest::addColumn<QString>("option");
        for (const char* option : {"SET XACT_ABORT OFF", "SET IMPLICIT_TRANSACTIONS OFF", "SET ANSI_WARNINGS ON",
                                   "SET ANSI_NULLS ON", "SET NOCOUNT OFF"})
            QTest::newRow(option) << QString::fromLatin1(option);
    }
    void theConnectionIsSetAsItOpens() {
        QFETCH(QString, option);
        ScriptedOdbc server;
        auto db = openOnServer();
        QCOMPARE(server.sent().size(), 1);
        QVERIFY(server.sent().first().split("; ").contains(option));
    }

    // An error the server returns after the first result of a statement (a
    // procedure without NOCOUNT answers each of its writes with a count; a
    // trigger's statements likewise) is the statement's own: the save fails
    // and nothing of it is committed, whichever way it was sent.
    void anErrorInALaterResultFailsTheSave_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("readsRows");
        const QString proc = QStringLiteral("EXEC dbo.sp_Pharma_SaveSurcharge ?");
        QTest::newRow("procedure, deadlock after a count") << proc << 1205 << true;
        QTest::newRow("procedure, lock time-out after a count") << proc << 1222 << true;
        QTest::newRow("update, a trigger's lock time-out") << kUpdate << 1222 << false;
        QTest::newRow("update, a trigger's deadlock") << kUpdate << 1205 << false;
    }
    void anErrorInALaterResultFailsTheSave() {
        QFETCH(QString, statement);
        QFETCH(int, error);
        QFETCH(bool, readsRows);
        ScriptedOdbc server;
        auto db = openOnServer();
        const QSqlError later = ScriptedOdbc::serverError(error, QStringLiteral("Lock or deadlock."));
        server.answer(statement.left(20), {{OdbcResult::count(1), OdbcResult::failing(later)}, std::nullopt});
        QVERIFY(fails([&] {
            UnitOfWork work(*db);
            if (readsRows)
                db->open(statement, {QStringLiteral("X")});
            else
                db->execute(statement, {QStringLiteral("SENIOR"), 1});
            work.commit();
        }));
        QVERIFY(!sentStarting(server, "COMMIT"));
        QVERIFY(server.sent().last().startsWith("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
        QVERIFY(UnitOfWork::lastFailed().busy);
        QCOMPARE(db->transactionDepth(), 0);
    }

    // A select's rows come first; an error after them fails the read.
    void anErrorAfterASelectsRowsFailsTheRead() {
        ScriptedOdbc server;
        auto db = openOnServer();
        server.answer("SELECT CardTypeID",
                      {{{{"CardTypeID"}, {{1}, {2}}, -1, std::nullopt},
                        OdbcResult::failing(ScriptedOdbc::serverError(1222, "Lock request time out period exceeded."))},
                       std::nullopt});
        QVERIFY(fails([&] { db->open("SELECT CardTypeID FROM tbPharmaCardType"); }));
        QVERIFY(db->lastFailure()->busy);
        server.answer("SELECT CardTypeName", {{{{"CardTypeName"}, {{"SENIOR"}}, -1, std::nullopt}}, std::nullopt});
        QCOMPARE(db->scalar("SELECT CardTypeName FROM tbPharmaCardType").toString(), QString("SENIOR"));
    }

    // The COMMIT's answer is lost with the link: the connection is opened
    // again (set as at its start), the rollback of what may stand on it is
    // asked, and the save's mark, written in its transaction, tells whether
    // the server stored it: stored, the save goes on; not stored, it failed
    // with nothing saved; the server out of reach, its outcome is unknown.
    void aCommitWhoseAnswerIsLostIsSettledByItsMark_data() {
        QTest::addColumn<QVariant>("markRead");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<LostCommit>("outcome");
        QTest::newRow("stored") << QVariant(1) << true << LostCommit::Stored;
        QTest::newRow("not stored") << QVariant() << true << LostCommit::NotStored;
        QTest::newRow("out of reach") << QVariant() << false << LostCommit::Unknown;
    }
    void aCommitWhoseAnswerIsLostIsSettledByItsMark() {
        QFETCH(QVariant, markRead);
        QFETCH(bool, reachable);
        QFETCH(LostCommit, outcome);
        ScriptedOdbc server;
        auto db = openOnServer();
        server.answer("COMMIT TRANSACTION", {{}, ScriptedOdbc::linkLost()}, 1);
        server.answer("SELECT SaveNumber",
                      {{{{"SaveNumber"},
                         markRead.isNull() ? QList<QVariantList>{} : QList<QVariantList>{{markRead}},
                         -1,
                         std::nullopt}},
                       std::nullopt});
        const int committed = UnitOfWork::committedCount();
        const int unknown = UnitOfWork::unknownCount();
        bool lost = false;
        server.setReachable(reachable);
        const bool failed = fails([&] {
            try {
                UnitOfWork work(*db);
                db->execute(kUpdate, {QStringLiteral("SENIOR"), 1});
                work.commit();
            } catch (const CommitAnswerLost&) {
                lost = true;
                throw;
            }
        });
        QCOMPARE(failed, outcome != LostCommit::Stored);
        QCOMPARE(lost, outcome == LostCommit::Unknown);
        QCOMPARE(UnitOfWork::committedCount(), committed + (outcome == LostCommit::Stored ? 1 : 0));
        QCOMPARE(UnitOfWork::unknownCount(), unknown + (outcome == LostCommit::Unknown ? 1 : 0));
        QCOMPARE(db->hasLostCommit(), outcome == LostCommit::Unknown);
        QVERIFY(sentStarting(server, "INSERT INTO tbPharmaSaveMark"));
        if (outcome == LostCommit::NotStored) QVERIFY(UnitOfWork::lastFailed().linkLost);
        if (!reachable) {
            QCOMPARE(server.opened(), 1);
            server.setReachable(true);
            server.answer("SELECT SaveNumber", {{{{"SaveNumber"}, {{1}}, -1, std::nullopt}}, std::nullopt}, 1);
            QCOMPARE(db->settleLostCommit(), LostCommit::Stored);
            QVERIFY(!db->hasLostCommit());
        }
        // Opened again once, set as at its start, its rollback asked before the mark is read.
        QCOMPARE(server.opened(), 2);
        const QStringList sent = server.sent();
        const qsizetype reopened = sent.lastIndexOf(Database::connectionOptions());
        QVERIFY(reopened > 0);
        QVERIFY(sent.mid(reopened).join('\n').contains(QRegularExpression(
            "USE \\[INVENTORY\\]\n.*IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION[^\n]*\nSELECT SaveNumber",
            QRegularExpression::DotMatchesEverythingOption)));
    }

    // The save after a COMMIT whose answer was lost settles it first, and writes its mark as the settle
    // found the row: found, updated; not found, inserted; a row that stands all the same (the key
    // refuses the insert) is updated. The save never fails on its own mark.
    void theMarksNextWriteFollowsWhatTheSettleFound_data() {
        QTest::addColumn<QVariant>("found");
        QTest::addColumn<bool>("standsAllTheSame");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("found stored") << QVariant(1) << false << QStringList{"UPDATE"};
        QTest::newRow("found not stored") << QVariant() << false << QStringList{"INSERT"};
        QTest::newRow("not found, yet it stands") << QVariant() << true << QStringList{"INSERT", "UPDATE"};
    }
    void theMarksNextWriteFollowsWhatTheSettleFound() {
        QFETCH(QVariant, found);
        QFETCH(bool, standsAllTheSame);
        QFETCH(QStringList, written);
        ScriptedOdbc server;
        auto db = openOnServer();
        server.answer("UPDATE tbPharmaSaveMark", {{OdbcResult::count(1)}, std::nullopt});
        loseTheFirstSave(server, *db);
        server.answer("SELECT SaveNumber", markRead(found));
        if (standsAllTheSame)
            server.answer("INSERT INTO tbPharmaSaveMark",
                          {{},
                           ScriptedOdbc::serverError(2627,
                                                     "Violation of PRIMARY KEY constraint "
                                                     "'PK_tbPharmaSaveMark'.")},
                          1);
        const qsizetype second = server.sent().size();
        save(*db);
        QVERIFY(!db->hasLostCommit());
        const QStringList sent = server.sent().mid(second);
        const qsizetype read = firstHolding(sent, "SELECT SaveNumber");
        const qsizetype begin = firstHolding(sent, "BEGIN TRANSACTION");
        QVERIFY(read >= 0 && begin > read);
        QStringList marks;
        for (const QString& statement : sent)
            if (statement.contains("tbPharmaSaveMark") && !statement.startsWith("SELECT"))
                marks << statement.section(u' ', 0, 0);
        QCOMPARE(marks, written);
        QVERIFY(sent[firstHolding(sent, "COMMIT TRANSACTION") - 1].contains("tbPharmaSaveMark"));
    }

    // While a COMMIT whose answer was lost stays unknown (the server out of reach, or the lost session
    // still holding the mark's row: its read waits in vain), no later unit of work begins: its mark
    // would hide whether the first landed. Held, the program knows the server is still finishing.
    void noSaveBeginsWhileALostCommitIsUnknown_data() {
        QTest::addColumn<bool>("held");
        QTest::newRow("the server out of reach") << false;
        QTest::newRow("the mark's row still held") << true;
    }
    void noSaveBeginsWhileALostCommitIsUnknown() {
        QFETCH(bool, held);
        ScriptedOdbc server;
        auto db = openOnServer();
        loseTheFirstSave(server, *db);
        // Out of reach, or reached with the row still held.
        server.setReachable(held);
        server.answer("SELECT SaveNumber", markRead({}, true));
        const qsizetype second = server.sent().size();
        QVERIFY(fails([&] { save(*db); }));
        QVERIFY(firstHolding(server.sent(), "BEGIN TRANSACTION", second) < 0);
        QVERIFY(db->hasLostCommit());
        QCOMPARE(db->markStillHeld(), held);
        QCOMPARE(UnitOfWork::lastFailed().linkLost, !held);
        QCOMPARE(db->transactionDepth(), 0);
    }

    // A save an earlier run of the program left unsettled is read by its own mark, whatever this
    // connection's: stored when the row holds its number, not stored otherwise, unknown while the row
    // is held. Nothing of this session is rolled back for it.
    // A row that save found standing and is gone (a purge) answers nothing: its outcome cannot be known.
    void anEarlierRunsSaveIsReadByItsOwnMark_data() {
        QTest::addColumn<QVariant>("found");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("rowStood");
        QTest::addColumn<LostCommit>("outcome");
        QTest::newRow("its number") << QVariant(7) << false << true << LostCommit::Stored;
        QTest::newRow("the save before it") << QVariant(6) << false << true << LostCommit::NotStored;
        QTest::newRow("no row, that save wrote it") << QVariant() << false << false << LostCommit::NotStored;
        QTest::newRow("no row, though it stood") << QVariant() << false << true << LostCommit::CannotBeKnown;
        QTest::newRow("held") << QVariant() << true << true << LostCommit::Unknown;
    }
    void anEarlierRunsSaveIsReadByItsOwnMark() {
        QFETCH(QVariant, found);
        QFETCH(bool, held);
        QFETCH(bool, rowStood);
        QFETCH(LostCommit, outcome);
        ScriptedOdbc server;
        auto db = openOnServer();
        server.answer("SELECT SaveNumber", markRead(found, held));
        const qsizetype from = server.sent().size();
        QCOMPARE(db->settleSave({QStringLiteral("0F4E-EARLIER"), 7, rowStood}), outcome);
        QCOMPARE(db->markStillHeld(), held);
        const qsizetype read = firstHolding(server.sent(), "SELECT SaveNumber", from);
        QVERIFY(read >= 0);
        QCOMPARE(server.values()[read], QVariantList{QStringLiteral("0F4E-EARLIER")});
        QVERIFY(firstHolding(server.sent(), "IF @@TRANCOUNT", from) < 0);
    }

    // This connection's second save loses its COMMIT's answer; its mark's row, which the first save wrote,
    // is found gone: nothing says whether it landed, and the lost mark says the row stood.
    void aMarkRowGoneAfterItStoodCannotBeKnown() {
        ScriptedOdbc server;
        auto db = openOnServer();
        save(*db);
        server.answer("UPDATE tbPharmaSaveMark", {{OdbcResult::count(1)}, std::nullopt});
        loseTheFirstSave(server, *db);
        QVERIFY(db->lostCommit()->rowStood);
        server.answer("SELECT SaveNumber", markRead({}));
        QCOMPARE(db->settleLostCommit(), LostCommit::CannotBeKnown);
        QVERIFY(!db->hasLostCommit());
    }

    // A procedure's name is pasted after EXEC: a name the program does not declare (a statement after a
    // declared one, one of the server's own) is refused before anything is sent, not even the look-up of
    // its parameters; a declared one is sent as the program declares it.
    void onlyADeclaredProcedureIsSent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("declared");
        QTest::newRow("a statement after a declared name")
            << "sp_Inv_SaveUserLog; DELETE FROM tbInvStockCard; --" << false;
        QTest::newRow("a procedure of the server's own") << "xp_cmdshell" << false;
        QTest::newRow("a declared name, spelled otherwise") << " sp_inv_saveuserlog" << true;
    }
    void onlyADeclaredProcedureIsSent() {
        QFETCH(QString, name);
        QFETCH(bool, declared);
        ScriptedOdbc server;
        auto db = openOnServer();
        const qsizetype from = server.sent().size();
        QCOMPARE(fails([&] {
                     db->call(name, {QStringLiteral("1001"), QStringLiteral("Pharmacy"), QStringLiteral("x")});
                 }),
                 !declared);
        const QStringList sent = server.sent().mid(from);
        QCOMPARE(sent.isEmpty(), !declared);
        if (declared) QCOMPARE(sent.last(), QStringLiteral("EXEC sp_Inv_SaveUserLog ?, ?, ?"));
        QCOMPARE(fails([&] { execStatement(name, {}, 0); }), !declared);
    }

    // What a server lacks of the tables db/server/PharmacyTables.sql makes is named from its
    // catalogue: a table missing by its name, a column missing with its table.
    void aServerWithoutTabloraTablesIsNamed_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("every table") << QStringList{} << QStringList{};
        QTest::newRow("without the mark table")
            << QStringList{"tbPharmaSaveMark.MarkID",       "tbPharmaSaveMark.SaveNumber", "tbPharmaSaveMark.MarkedOn",
                           "tbPharmaSaveMark.DocumentKind", "tbPharmaSaveMark.DocumentNo", "tbPharmaSaveMark.PartyName",
                           "tbPharmaSaveMark.Total"}
            << QStringList{"tbPharmaSaveMark"};
        // An earlier version's mark table names no document: the script adds its columns.
        QTest::newRow("an earlier version's mark table")
            << QStringList{"tbPharmaSaveMark.DocumentKind", "tbPharmaSaveMark.DocumentNo", "tbPharmaSaveMark.PartyName",
                           "tbPharmaSaveMark.Total"}
            << QStringList{"tbPharmaSaveMark.DocumentKind", "tbPharmaSaveMark.DocumentNo", "tbPharmaSaveMark.PartyName",
                           "tbPharmaSaveMark.Total"};
        QTest::newRow("without a column")
            << QStringList{"tbPharmaRxMark.MarkDate"} << QStringList{"tbPharmaRxMark.MarkDate"};
    }
    void aServerWithoutTabloraTablesIsNamed() {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, missing);
        ScriptedOdbc server;
        auto db = openOnServer();
        server.answer("SELECT TABLE_NAME", ScriptedOdbc::inventoryColumns(dropped));
        QCOMPARE(missingPharmacyTables(*db), missing);
        QVERIFY(firstHolding(server.sent(), "SELECT TABLE_NAME") > 0);
    }

    // Each save writes the connection's mark in its own transaction, the
    // number raised: the first inserts its row, the next ones update it.
    void everySaveRaisesItsConnectionsMark() {
        ScriptedOdbc server;
        auto db = openOnServer();
        server.answer("UPDATE tbPharmaSaveMark", {{OdbcResult::count(1)}, std::nullopt});
        for (int save = 1; save <= 2; ++save) {
            UnitOfWork work(*db);
            db->execute(kUpdate, {QStringLiteral("SENIOR"), save});
            work.commit();
        }
        const QStringList sent = server.sent();
        const qsizetype insert = sent.indexOf(QRegularExpression("^INSERT INTO tbPharmaSaveMark.*"));
        const qsizetype update = sent.indexOf(QRegularExpression("^UPDATE tbPharmaSaveMark.*"));
        QVERIFY(insert > 0 && update > insert);
        QCOMPARE(server.values()[insert].value(1).toInt(), 1);
        QCOMPARE(server.values()[update].value(0).toInt(), 2);
        QCOMPARE(server.values()[update].last(), server.values()[insert].value(0));
        // A save that is nobody's document names none beside its number.
        QCOMPARE(server.values()[update].mid(1, 4), (QVariantList{"", "", "", ""}));
        QVERIFY(sent[insert + 1].startsWith("COMMIT TRANSACTION"));
        QVERIFY(sent[update + 1].startsWith("COMMIT TRANSACTION"));
    }

    // The server's time is the server's answer alone: an error (8645, a
    // memory wait), a link lost or an answer without a row fails as the
    // statement's failure, told in its words; no other clock stands in.
    void theServersTimeOrItsFailure_data() {
        QTest::addColumn<int>("error");  // 0: it answers; -1: the link lost; -2: no row
        QTest::addColumn<QString>("told");
        QTest::newRow("answered") << 0 << QString();
        QTest::newRow("a memory wait") << 8645
                                       << "[FreeTDS][SQL Server]A timeout occurred while waiting for memory resources";
        QTest::newRow("the link lost") << -1 << "[FreeTDS][SQL Server]Read from the server failed";
        QTest::newRow("no row") << -2 << "The server gave no date and time.";
    }
    void theServersTimeOrItsFailure() {
        QFETCH(int, error);
        QFETCH(QString, told);
        const QDateTime serverTime(QDate(2026, 12, 16), QTime(23, 50));
        ScriptedOdbc server;
        auto db = openOnServer();
        OdbcAnswer answer{{{{"Now"}, {{serverTime}}, -1, std::nullopt}}, std::nullopt};
        if (error > 0)
            answer = {{}, ScriptedOdbc::serverError(error, "A timeout occurred while waiting for memory resources")};
        if (error == -1) answer = {{}, ScriptedOdbc::linkLost()};
        if (error == -2) answer = {{{{"Now"}, {}, -1, std::nullopt}}, std::nullopt};
        server.answer("SELECT GETDATE()", answer);
        QDateTime now;
        QString failure;
        try {
            now = db->serverNow();
        } catch (const StayingError& e) {
            failure = e.description();
        }
        QVERIFY(sentStarting(server, "SELECT GETDATE()"));
        if (told.isEmpty()) {
            QCOMPARE(now, serverTime);
            QCOMPARE(failure, QString());
            return;
        }
        QVERIFY(!now.isValid());
        QVERIFY2(failure.startsWith("The server's date and time could not be read (" + told), qPrintable(failure));
        QVERIFY2(failure.endsWith("): this was not done. Try again once the server answers."), qPrintable(failure));
    }
};

TABLORA_TEST(ServerAnswers)
#include "tst_ServerAnswers.moc"
