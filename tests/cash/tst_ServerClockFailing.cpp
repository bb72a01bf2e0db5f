// The cash day, the cash report's today and a patient's age are the server's: when the server cannot give
// its time, the window that needed it says so and is not shown, the program runs on, and nothing is dated by
// the workstation's clock.
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "cash/cashreport/frmCashReport.h"
#include "cash/sales/frmEntryCash.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/StayingError.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/ScriptedOdbc.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QTest>
#include <functional>

using namespace tablora;

namespace {

using Open = std::function<void()>;

void openCashSale() { frmEntryCash::open({{"IDNum", "2026000900"}, {"RoomID", "301"}}); }

void openCashReport() {
    frmCashReport::ReportType = 1;
    frmCashReport::open({});
}

// The server's error 8645, as its driver hands it over.
const QString kMemoryWait = QStringLiteral(
    "A timeout occurred while waiting for memory resources to execute the query in resource pool 'default' (2). "
    "Rerun the query.");

}  // namespace

Q_DECLARE_METATYPE(Open)

class ServerClockFailing : public QObject {
    Q_OBJECT
private slots:
    void aWindowThatNeedsTheServersTimeTellsItsFailureAndSavesNothing_data() {
        QTest::addColumn<Open>("open");
        QTest::addColumn<bool>("cashDaySet");
        QTest::addColumn<bool>("born");
        QTest::newRow("the cash sale's day") << Open(openCashSale) << false << false;
        QTest::newRow("the patient's age at a cash sale") << Open(openCashSale) << true << true;
        QTest::newRow("the daily income report's today") << Open(openCashReport) << true << false;
    }
    void aWindowThatNeedsTheServersTimeTellsItsFailureAndSavesNothing() {
        QFETCH(Open, open);
        QFETCH(bool, cashDaySet);
        QFETCH(bool, born);
        test::Fixture f;
        gPatient = new PatientService;
        gPatient->InitConnection(f.db().connectionString());
        f.exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate) VALUES "
            "('H1', 'REYES', 'ANA', '', ?)",
            {born ? QVariant(QStringLiteral("1960-05-01 00:00:00")) : QVariant()});
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, DoctorID, RoomID) VALUES ('2026000900', 'H1', "
            "'D9', '301')");
        f.exec(
            "INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber, ReportDate) VALUES (123, 45, 7, "
            "?)",
            {cashDaySet ? QVariant(QStringLiteral("2026-12-11 00:00:00")) : QVariant()});
        // The workstation's clock reads a day the server never gave.
        f.db().setClock([] { return QDateTime(QDate(2031, 1, 1), QTime(9, 0)); });
        test::TestServer server(f.db());
        server.failEach(QStringLiteral("SELECT GETDATE()"), {8645, kMemoryWait});
        Prompt::reset();
        // As a menu command runs it.
        reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuCash_Click"), [&](ErrorScope&) { open(); });
        server.failEach({}, {});
        QVERIFY(!programEndRequested());
        QCOMPARE(test::shownMessages(),
                 QStringList{"The server's date and time could not be read ([FreeTDS][SQL Server]" + kMemoryWait +
                             "): this was not done. Try again once the server answers."});
        for (const Prompt::Shown& shown : Prompt::shown()) QVERIFY2(shown.kind != "dialog", qPrintable(shown.text));
        QCOMPARE(f.count("tbPharmaCashNumberGroup", "ReportDate IS NULL OR ReportDate NOT LIKE '2026-12-11%'"), 0);
        QCOMPARE(
            f.count("tbPharmaCashNumber", cashDaySet ? "ReportDate = '2026-12-11 00:00:00'" : "ReportDate IS NULL"), 1);
    }

    // The read of the server's clock that dates postings and slips is the server's answer or its failure, as
    // the connection's own read is: an error, an answer without a row or a NULL is raised in words, never a
    // date of none handed on.
    void aPostingsReadOfTheClockIsTheServersAnswerOrItsFailure_data() {
        QTest::addColumn<int>("error");  // 0: it answers; -1: a NULL; -2: no row
        QTest::addColumn<QString>("told");
        QTest::newRow("answered") << 0 << QString();
        QTest::newRow("a memory wait") << 8645 << "[FreeTDS][SQL Server]" + kMemoryWait;
        QTest::newRow("a NULL") << -1 << "The server gave no date and time.";
        QTest::newRow("no row") << -2 << "The server gave no date and time.";
    }
    void aPostingsReadOfTheClockIsTheServersAnswerOrItsFailure() {
        QFETCH(int, error);
        QFETCH(QString, told);
        const QDateTime serverTime(QDate(2026, 12, 16), QTime(23, 50));
        test::Fixture f;
        test::ScriptedOdbc server;
        gCurrentUser->useDatabase(Database::openOdbc(QStringLiteral("DSN=HOSPITAL;UID=pharmacy"),
                                                     QString::fromLatin1(test::ScriptedOdbc::kDriver)));
        QList<QVariantList> rows{{serverTime}};
        if (error == -1) rows = {{QVariant()}};
        if (error == -2) rows.clear();
        test::OdbcAnswer answer{{{{"CurrentDate"}, rows, -1, std::nullopt}}, std::nullopt};
        if (error > 0) answer = {{}, test::ScriptedOdbc::serverError(error, kMemoryWait)};
        server.answer("SELECT GETDATE()", answer);
        QDateTime now;
        QString failure;
        try {
            now = GetServerDate();
        } catch (const StayingError& e) {
            failure = e.description();
        }
        QVERIFY(server.sent().contains("SELECT GETDATE() AS CurrentDate"));
        if (told.isEmpty()) {
            QCOMPARE(now, serverTime);
            QCOMPARE(failure, QString());
            return;
        }
        QVERIFY(!now.isValid());
        QCOMPARE(failure, "The server's date and time could not be read (" + told +
                              "): this was not done. Try again once the server answers.");
    }
};

TABLORA_TEST(ServerClockFailing)
#include "tst_ServerClockFailing.moc"
