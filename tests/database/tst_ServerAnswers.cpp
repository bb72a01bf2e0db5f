// The seam's path to the hospital's server, on a driver that answers as the
// server does through ODBC: the options every connection is set to, an error
// that comes in a later result of a statement, and a COMMIT whose answer the
// link lost, settled by the save's mark.
#include "database/Database.h"
#include "platform/AppError.h"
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
        QCOMPARE(server.values()[update].value(1), server.values()[insert].value(0));
        QVERIFY(sent[insert + 1].startsWith("COMMIT TRANSACTION"));
        QVERIFY(sent[update + 1].startsWith("COMMIT TRANSACTION"));
    }
};

TABLORA_TEST(ServerAnswers)
#include "tst_ServerAnswers.moc"
