#include "dispensing/RequestFixture.h"
#include "dispensing/TakeHomeFixture.h"
#include "posting/EmployeeFixture.h"

#include "dispensing/request/RequestGrid.h"
#include "posting/employee/frmEmployeeList.h"
#include "support/TestRegistry.h"

#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {

const QString kBusy = QStringLiteral("Another workstation is saving. Nothing was saved; press Save again.");

QString failedText(const QString& cause) {
    return QStringLiteral("The save failed: ") + cause +
           QStringLiteral(
               "\r\nNothing was saved. Your entries are kept on this window; press Save again, and call IT support "
               "if this message comes back.");
}

}  // namespace

// Writes a user starts outside the save commands: a failure rolls back, is told
// in plain words and leaves the window as it was, and the program runs on.
class FailedWrites : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::setScripted(true); }

    void aFailedVisitRegistrationKeepsTheList() {
        test::EmployeeFixture f;
        f.exec("INSERT OR REPLACE INTO PATIENT_DATA..tbPatientIDCounter (Kind, LastNumber) VALUES ('OPD', 2026000048)");
        f.exec(
            "CREATE TRIGGER PATIENT_DATA.usedVisit BEFORE INSERT ON tbOutPatient "
            "BEGIN SELECT RAISE(ABORT, 'the visit number is used'); END");
        frmEmployeeList list;
        list.Form_Load(QStringLiteral("LU"));
        list.show();
        list.flexMSHList->setRow(2);
        const int visits = f.count("PATIENT_DATA..tbOutPatient");
        Prompt::reset();
        list.cmdRegister_Click();
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts(), QStringList{failedText("the visit number is used")});
        QVERIFY(list.isVisible());
        QCOMPARE(list.registeredVisit(), QString());
        QCOMPARE(f.count("PATIENT_DATA..tbOutPatient"), visits);
        QCOMPARE(f.scalar("SELECT LastNumber FROM PATIENT_DATA..tbPatientIDCounter WHERE Kind = 'OPD'").toLongLong(),
                 2026000048LL);
        QCOMPARE(f.db().transactionDepth(), 0);

        f.exec("DROP TRIGGER PATIENT_DATA.usedVisit");
        list.cmdRegister_Click();
        QCOMPARE(list.registeredVisit(), QStringLiteral("2026000049B"));
    }

    // Cancel takes the ward's request back and logs it; Delay logs it. Under another workstation's lock,
    // or when the log cannot be written, neither lands and the line stays open.
    void aFailedCancelOrDelayKeepsTheLine_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("locked");
        QTest::newRow("cancel, audit line refused") << true << false;
        QTest::newRow("cancel, another workstation's lock") << true << true;
        QTest::newRow("delay, audit line refused") << false << false;
        QTest::newRow("delay, another workstation's lock") << false << true;
    }
    void aFailedCancelOrDelayKeepsTheLine() {
        QFETCH(bool, cancel);
        QFETCH(bool, locked);
        const QString folder = test::tempFolder();
        test::RequestFixture f(false, folder);
        f.request("R1", "I01", 3);
        frmCommEntry w;
        test::openRequest(w);
        std::unique_ptr<Database> other;
        if (locked) {
            other = Database::openEmbedded(folder, false);
            Database::EmbeddedOnly writeLock(*other);
            other->execute("BEGIN IMMEDIATE");
            f.db().setBusyTimeout(100);
        } else {
            f.exec(
                "CREATE TRIGGER failAudit BEFORE INSERT ON tbInvUserLog "
                "BEGIN SELECT RAISE(ABORT, 'the log is full'); END");
        }
        const int audits = f.count("tbInvUserLog");
        w.grdItemList->setCurrentCell(0, col::Description);
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(cancel ? w.cmdCancel : w.cmdDelay, Qt::LeftButton);
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts().last(), locked ? kBusy : failedText("the log is full"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.lines->line(1).mark, LineMark::None);
        if (other) other->execute("ROLLBACK");
        QCOMPARE(f.status("R1"), QString());
        QCOMPARE(f.count("tbInvUserLog"), audits);
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    // The take-home window withdraws its lines the same way.
    void aFailedTakeHomeCancelKeepsTheLine() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 3);
        f.request("R1", "I01", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        f.exec(
            "CREATE TRIGGER STATION.failCancel BEFORE UPDATE ON tbNurseCommunicationFile "
            "BEGIN SELECT RAISE(ABORT, 'the request is locked'); END");
        w.flexMSEntry->setCurrentCell(0, 0);
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts().last(), failedText("the request is locked"));
        QCOMPARE(w.lines->line(1).mark, LineMark::None);
        QCOMPARE(f.status("R1"), QString());
        QCOMPARE(f.db().transactionDepth(), 0);
    }
};

TABLORA_TEST(FailedWrites)
#include "tst_FailedWrites.moc"
