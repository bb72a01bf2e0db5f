/*
 * Makes writes outside the main save commands fail and checks that nothing is left half done, that
 * the message fits and that the program runs on. Two tables of cases feed the larger tests, one of
 * writes a user starts and one of writes the program makes by itself; their data rows refer to a
 * case by its index. A failure is staged by a second connection that holds the write lock on the
 * same files, or by a trigger that raises an error. Then the action runs, and the messages, the
 * stored data and the transaction depth are compared.
 */
#include "dispensing/RequestFixture.h"
#include "dispensing/TakeHomeFixture.h"
#include "posting/EmployeeFixture.h"
#include "posting/PostedListFixture.h"
#include "returns/ReturnFixture.h"

#include "app/frmLogOff.h"
#include "app/frmShift.h"
#include "cash/invoices/frmChangeInvoiceNumber.h"
#include "cash/sales/frmEntryCash.h"
#include "dispensing/request/CommEntryGrid.h"
#include "platform/PasswordCipher.h"
#include "posting/employee/frmEmployeeList.h"
#include "posting/posted/frmListPosted.h"
#include "returns/station/frmPostReturn.h"
#include "support/Guards.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {

// tst_FailedSaves.cpp holds the same sentence in a constant of its own, so a change of wording has
// to be made in both.
const QString kBusy = QStringLiteral("Another workstation is saving. Nothing was saved; press Save again.");

// Builds the whole message around a cause: "the row is refused" gives "The save failed: the row is
// refused", a line break, and the sentence that nothing was saved. The cause goes in as it stands,
// without a full stop added.
QString failedText(const QString& cause) {
    return QStringLiteral("The save failed: ") + cause +
           QStringLiteral("\r\nNothing was saved. Your entries are kept on this window; call IT support.");
}

// The trigger raises "database or disk is full", but the user is to read the program's own wording
// of it, so the expected text does not repeat the trigger's.
const QString kDiskFull = QStringLiteral(
    "The save failed: The database's disk is full.\r\nNothing was saved. Your entries are kept on this window; "
    "call IT support.");

// LockHeld needs a second connection. The other two are both triggers and differ in the text they
// raise: DiskFull uses SQLite's own words for a full disk, which the program is expected to
// recognise and reword.
enum class Failure { LockHeld, TriggerRefuses, DiskFull };

// A write a user starts outside the save commands: where it lands (the trigger's
// table), the value it would change, and the user's action, which answers what
// the window shows afterwards.
struct UserWrite {
    // Written with one dot, as in "BILLING.tbAssessmentNum", because the test splits it into
    // schema and table for the trigger.
    QString table;
    QString stored;  // a query of the value the write would change
    // The answer starts with 1 or 0 for whether the window is still visible, followed by what its
    // field or box shows. It is taken before the window goes out of scope.
    std::function<QString()> act;
};

// The patient, on files of a folder so that another connection can hold their lock.
void postedListPatient(test::Fixture& f, const QString& folder) {
    // The connection is changed before the seeding, so that the rows land in the folder's files,
    // where the second connection finds them.
    gCurrentUser->useDatabase(Database::openEmbedded(folder, false));
    f.atTheCounter();
    test::seedPostedListPatient(f);
}

// The posted list of the patient, its box clicked; answers the box's state after.
QString clickPostedListBox(QCheckBox* frmListPosted::*box) {
    // Takes the box as a pointer to member, so one function serves both check boxes on a window of
    // its own. A refused write must put the box back, which reads as "1 clear": window visible,
    // box not ticked.
    frmListPosted w;
    w.show();
    w.txtFind->setText("2026000101");
    w.cmdFind_Click();
    (w.*box)->click();
    return QString::number(w.isVisible()) + ((w.*box)->isChecked() ? " ticked" : " clear");
}

// The list is built once and handed out by reference. The order of its entries is part of the
// contract, because the data function finds the expected answer of a case at the same index of a
// second list.
const QList<std::pair<const char*, UserWrite>>& userWrites() {
    static const QList<std::pair<const char*, UserWrite>> writes{
        {"senior card",
         {"PATIENT_DATA.tbMaster", "SELECT SeniorCitizenID FROM PATIENT_DATA..tbMaster",
          [] {
              frmListPosted w;
              w.show();
              w.txtFind->setText("2026000101");
              w.cmdFind_Click();
              // Selecting the old text first makes the typed card number replace it instead of
              // adding to it.
              w.txtSCID->selectAll();
              QTest::keyClicks(w.txtSCID, "SC-99");
              w.cmdUpdateSC->click();
              return QString::number(w.isVisible()) + ' ' + w.txtSCID->text();
          }}},
        {"senior mark",
         {"PATIENT_DATA.tbPatient", "SELECT ifnull(PharmaSeniorDiscounted, 0) FROM PATIENT_DATA..tbPatient",
          [] { return clickPostedListBox(&frmListPosted::chkSenior); }}},
        {"patients med",
         {"PATIENT_DATA.tbPatient2", "SELECT PatientsMed FROM PATIENT_DATA..tbPatient2",
          [] { return clickPostedListBox(&frmListPosted::chkPatientsMed); }}},
        {"invoice number",
         {"BILLING.tbAssessmentNum", "SELECT PreNumberAssessment FROM BILLING..tbAssessmentNum",
          [] {
              // Opens with the number PH00000005 and types 9 over it. When the write is refused,
              // number() must still give the old one, so the answer is "1 PH00000005".
              frmChangeInvoiceNumber w(QStringLiteral("PH00000005"));
              w.show();
              w.txtCashNumber->clear();
              QTest::keyClicks(w.txtCashNumber, "9");
              QTest::mouseClick(w.cmdOK, Qt::LeftButton);
              return QString::number(w.isVisible()) + ' ' + w.number();
          }}},
    };
    return writes;
}

// Another workstation's connection to the folder, holding its write lock past the fixture's wait.
std::unique_ptr<Database> holdWriteLock(test::Fixture& f, const QString& folder) {
    // The transaction stays open when this function returns, and the lock with it. The caller
    // therefore has to keep the returned connection for as long as the lock is needed and roll it
    // back itself.
    auto other = Database::openEmbedded(folder, false);
    Database::EmbeddedOnly writeLock(*other);
    other->execute("BEGIN IMMEDIATE");
    f.db().setBusyTimeout(100);
    return other;
}

// A write the program makes on its own, which nobody saves again: the table it
// writes, its rows made before, and what starts it.
struct OwnWrite {
    // Serves twice, as the table the trigger refuses rows for and as the one whose row count must
    // not change.
    QString table;
    // The sentence that says what was left undone. The cause is put before it for a lock and after
    // it for a full disk.
    QString notDone;
    std::function<void(test::Fixture&)> prepare;
    // Returns nothing, which lets an action use QVERIFY and QCOMPARE. A check that fails there
    // leaves the action but not the test, which goes on and is still reported as failed.
    std::function<void()> act;
};

const QList<std::pair<const char*, OwnWrite>>& ownWrites() {
    static const QList<std::pair<const char*, OwnWrite>> writes{
        {"the sign-in's audit line at the lock screen",
         {"tbInvUserLog", "The sign-in was not written to the audit log.",
          [](test::Fixture& f) {
              // The sign-in itself has to succeed, so the employee is stored first. The password
              // is enciphered from capitals while the action types it in small letters, and
              // AllowEntry must accept it.
              f.exec(
                  "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, "
                  "Right_Code2) VALUES ('1002', ?, '15', 'U', 'U')",
                  {PasswordCipher("E", kPasswordKey, "DISPENSE")});
          },
          [] {
              frmLogOff w;
              w.txtEmplNo->setText("1002");
              w.txtPassword->setText("dispense");
              QVERIFY(w.AllowEntry());
          }}},
        {"the workstation's location as the shift window closes",
         {"tbPharmaComputerLocation", "This workstation's location was not recorded.", [](test::Fixture&) {},
          [] {
              frmShift w(nullptr, true);
              // Queued before the window is run, because Prompt::exec does not return until the
              // window is done; the queued step presses its OK button.
              Prompt::queueDialog([&](QDialog*) { QTest::mouseClick(w.cmdOk, Qt::LeftButton); });
              Prompt::exec(&w);
              QVERIFY(!w.isVisible());
              // The chosen location is in force for the session even though recording it failed.
              QCOMPARE(gLocationID, QString("20"));
          }}},
        {"the cash sale's number group as its window opens",
         {"tbPharmaCashNumberGroup", "The cash slip's number group was not registered.",
          [](test::Fixture& f) {
              gPatient = new PatientService;
              f.connect({gPatient});
              // The stored number 123 is what the window must show as " PH00000123", filled up to
              // eight digits, although registering its group fails.
              f.exec(
                  "INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber, ReportDate) "
                  "VALUES (123, 45, 7, '2026-12-11 00:00:00')");
          },
          [] {
              frmEntryCash w;
              w.Form_Load();
              QCOMPARE(w.lblCSSlip->text(), QString(" PH00000123"));
          }}},
        {"the audit line of a posted list printed",
         {"tbInvUserLog", "The print was not written to the audit log.", test::seedPostedListPatient,
          [] {
              frmListPosted w;
              w.show();
              w.txtFind->setText("2026000101");
              w.cmdFind_Click();
              // Printing opens a dialog, and this empty step lets it pass without doing anything
              // in it.
              Prompt::queueDialog([](QDialog*) {});
              QTest::mouseClick(w.cdmPrintPosted, Qt::LeftButton);
          }}},
    };
    return writes;
}

}  // namespace

// Failure travels in a data column and so needs a metatype. The two case types do not, since their
// rows carry an index.
Q_DECLARE_METATYPE(Failure)

// Writes a user starts outside the save commands: a failure rolls back, is told
// in plain words and leaves the window as it was, and the program runs on.
class FailedWrites : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again for each data row, so no row depends
    // on an earlier one having turned scripted prompts on.
    void init() { Prompt::setScripted(true); }

    void aFailedVisitRegistrationKeepsTheList() {
        test::EmployeeFixture f;
        // The last number given out is 2026000048, so the next visit is 2026000049. The refused
        // try must not use that number up, and the second try gets it, shown as 2026000049B.
        f.exec("INSERT OR REPLACE INTO PATIENT_DATA..tbPatientIDCounter (Kind, LastNumber) VALUES ('OPD', 2026000048)");
        f.exec(
            "CREATE TRIGGER PATIENT_DATA.usedVisit BEFORE INSERT ON tbOutPatient "
            "BEGIN SELECT RAISE(ABORT, 'the visit number is used'); END");
        frmEmployeeList list;
        list.Form_Load(QStringLiteral("LU"));
        list.show();
        // The row is chosen once. The second registration runs on the same list without choosing
        // again, which shows that the failure left the choice in place.
        list.flexMSHList->setRow(2);
        const int visits = f.count("PATIENT_DATA..tbOutPatient");
        Prompt::reset();
        list.cmdRegister_Click();
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts(), QStringList{failedText("the visit number is used")});
        QVERIFY(list.isVisible());
        QCOMPARE(list.registeredVisit(), QString());
        QCOMPARE(f.count("PATIENT_DATA..tbOutPatient"), visits);
        // The counter must be back at 2026000048: taking the number and adding the visit succeed
        // or fail together.
        QCOMPARE(f.scalar("SELECT LastNumber FROM PATIENT_DATA..tbPatientIDCounter WHERE Kind = 'OPD'").toLongLong(),
                 2026000048LL);
        QCOMPARE(f.db().transactionDepth(), 0);

        f.exec("DROP TRIGGER PATIENT_DATA.usedVisit");
        list.cmdRegister_Click();
        QCOMPARE(list.registeredVisit(), QStringLiteral("2026000049B"));
    }

    // Cancel takes the ward's request back and logs it; Delay logs it. Under another workstation's lock,
    // or when the log cannot be written, neither lands, the line stays open and the window says which
    // was not done: saving again would post the line.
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
        // In the locked rows no write can start at all. In the others the trigger refuses just the
        // audit line, so a change already made to the request has to be rolled back with it.
        if (locked) {
            other = holdWriteLock(f, folder);
        } else {
            f.exec(
                "CREATE TRIGGER failAudit BEFORE INSERT ON tbInvUserLog "
                "BEGIN SELECT RAISE(ABORT, 'the log is full'); END");
        }
        // Can be read while the other connection holds its lock, since that lock stops writers and
        // not readers.
        const int audits = f.count("tbInvUserLog");
        w.grdItemList->setCurrentCell(0, col::Description);
        Prompt::reset();
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(cancel ? w.cmdCancel : w.cmdDelay, Qt::LeftButton);
        QVERIFY(!programEndRequested());
        const QString notDone = cancel ? "The request was not cancelled." : "The request was not delayed.";
        // The two causes stand on different sides of the sentence: "Another workstation is saving.
        // The request was not cancelled." for the lock, "The request was not cancelled. the log is
        // full" for the trigger, whose text is added as it was raised.
        QCOMPARE(Prompt::shownTexts().last(),
                 locked ? "Another workstation is saving. " + notDone : notDone + " the log is full");
        QVERIFY(w.isVisible());
        QCOMPARE(w.lines->line(1).mark, LineMark::None);
        if (other) other->execute("ROLLBACK");
        // An empty status means the ward's request is still open; a saved one would read "P".
        QCOMPARE(f.status("R1"), QString());
        QCOMPARE(f.count("tbInvUserLog"), audits);
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    // The posted lists' senior card, senior mark and "Patients Med", the shift window's computer
    // location and the invoice number change: a write that fails leaves nothing half-written, says
    // why, keeps the window as it was, and the program runs on.
    void aMarkOrSettingThatCannotBeWrittenKeepsTheProgram_data() {
        QTest::addColumn<int>("write");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("shown");
        const QList<std::pair<Failure, const char*>> failures{{Failure::LockHeld, "another workstation's lock"},
                                                              {Failure::TriggerRefuses, "a trigger refuses"},
                                                              {Failure::DiskFull, "the disk is full"}};
        // One answer for each entry of userWrites, in the same order. A new entry there needs its
        // answer at the same place here. Four writes and three failures make 12 rows.
        const QStringList shown{"1 SC-99", "1 clear", "1 clear", "1 PH00000005"};
        for (int w = 0; w < userWrites().size(); ++w)
            for (const auto& [failure, name] : failures)
                QTest::newRow(qPrintable(QString("%1, %2").arg(userWrites()[w].first, name)))
                    << w << failure << shown[w];
    }
    void aMarkOrSettingThatCannotBeWrittenKeepsTheProgram() {
        QFETCH(int, write);
        QFETCH(Failure, failure);
        const UserWrite& w = userWrites()[write].second;
        const QString folder = test::tempFolder();
        test::Fixture f;
        postedListPatient(f, folder);
        const QString before = f.scalar(w.stored).toString();
        std::unique_ptr<Database> other;
        if (failure == Failure::LockHeld) {
            other = holdWriteLock(f, folder);
        } else {
            const QString words = failure == Failure::DiskFull ? "database or disk is full" : "the row is refused";
            // The write may add a row or change one, so both are refused. For the senior card the
            // triggers are PATIENT_DATA.refuseINSERT and PATIENT_DATA.refuseUPDATE, both on
            // tbMaster.
            for (const char* event : {"INSERT", "UPDATE"})
                f.exec(QString("CREATE TRIGGER %1refuse%2 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                           .arg(w.table.contains('.') ? w.table.section('.', 0, 0) + '.' : QString(), event,
                                w.table.section('.', -1), words));
        }
        Prompt::reset();
        // QTEST runs the action and compares its answer with this row's "shown" column.
        QTEST(w.act(), "shown");
        QVERIFY(!programEndRequested());
        const QString told = failure == Failure::LockHeld   ? kBusy
                             : failure == Failure::DiskFull ? kDiskFull
                                                            : failedText("the row is refused");
        // Gathers the messages of both kinds, so the one expected must be there once and the other
        // kind not at all. Messages that match neither text are not counted.
        QCOMPARE(test::shownTexts().filter("The save failed: ") + test::shownTexts().filter("Another workstation"),
                 QStringList{told});
        QCOMPARE(f.db().transactionDepth(), 0);
        if (other) other->execute("ROLLBACK");
        QCOMPARE(f.scalar(w.stored).toString(), before);
    }

    // What the program writes on its own (no Save asked for it) tells what was not done, after
    // another workstation's lock as after any other failure, and asks nobody to save again.
    void aWriteOfTheProgramsOwnSaysWhatWasNotDone_data() {
        QTest::addColumn<int>("write");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("told");
        for (int w = 0; w < ownWrites().size(); ++w) {
            // Four writes with two failures each make 8 rows. Both messages carry the same
            // sentence from notDone, so the test can pick them out by it.
            const auto& [name, write] = ownWrites()[w];
            QTest::newRow(qPrintable(QString("%1, another workstation's lock").arg(name)))
                << w << Failure::LockHeld << "Another workstation is saving. " + write.notDone;
            QTest::newRow(qPrintable(QString("%1, the disk is full").arg(name)))
                << w << Failure::DiskFull << write.notDone + " The database's disk is full.";
        }
    }
    void aWriteOfTheProgramsOwnSaysWhatWasNotDone() {
        QFETCH(int, write);
        QFETCH(Failure, failure);
        QFETCH(QString, told);
        const OwnWrite& w = ownWrites()[write].second;
        const QString folder = test::tempFolder();
        test::Fixture f;
        // The connection is changed before anything is seeded, so that the fixture, the program
        // and the locking connection work on the same files.
        gCurrentUser->useDatabase(Database::openEmbedded(folder, false));
        f.atTheCounter();
        w.prepare(f);
        // Counted after prepare, whose own rows must not be taken for the write under test.
        const int before = f.count(w.table);
        std::unique_ptr<Database> other;
        if (failure == Failure::LockHeld) {
            other = holdWriteLock(f, folder);
        } else {
            f.exec(QString("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'database or disk "
                           "is full'); END")
                       .arg(w.table));
        }
        Prompt::reset();
        w.act();
        QVERIFY(!programEndRequested());
        QCOMPARE(test::shownTexts().filter(w.notDone), QStringList{told});
        // There is no save to repeat here, so the advice to press Save again would mislead.
        QCOMPARE(test::shownTexts().filter("press Save again"), QStringList());
        QCOMPARE(f.db().transactionDepth(), 0);
        if (other) other->execute("ROLLBACK");
        QCOMPARE(f.count(w.table), before);
    }

    // The take-home window withdraws its lines the same way.
    void aFailedTakeHomeCancelKeepsTheLine() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 3);
        f.request("R1", "I01", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        // Refuses the change to the ward's request, not to the home medicine. The window must then
        // leave its line unmarked and the request's status empty.
        f.exec(
            "CREATE TRIGGER STATION.failCancel BEFORE UPDATE ON tbNurseCommunicationFile "
            "BEGIN SELECT RAISE(ABORT, 'the request is locked'); END");
        w.flexMSEntry->setCurrentCell(0, 0);
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts().last(), QString("The request was not cancelled. the request is locked"));
        QCOMPARE(w.lines->line(1).mark, LineMark::None);
        QCOMPARE(f.status("R1"), QString());
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    // A station's whole return request that cannot be cancelled stays as it was, and the window says
    // so: its Save would post the return instead.
    void aFailedWholeReturnCancelKeepsTheRequest() {
        const QString folder = test::tempFolder();
        test::ReturnFixture f(folder);
        f.exec(
            "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, "
            "qtyr, Amount, isPosted, RecordStatus) VALUES ('NCM1', 'CS0001', 'I01', 'H1', ?, 'PC', 5, 3, 99, 0, '')",
            {QString::fromLatin1(test::ReturnFixture::kInPatient)});
        frmPostReturn w;
        // The patient and the memo are set before Form_Load, which is to find the request stored
        // under them.
        w.IDNum = QString::fromLatin1(test::ReturnFixture::kInPatient);
        w.HospNum = "H1";
        w.CMSlip = "NCM1";
        w.Form_Load();
        w.show();
        // Locked after the window has loaded, so that the cancellation is the write that meets the
        // lock.
        const std::unique_ptr<Database> other = holdWriteLock(f, folder);
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdClearRow_Click();
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts().last(), QString("Another workstation is saving. The request was not cancelled."));
        QVERIFY(w.isVisible());
        other->execute("ROLLBACK");
        // The one request row is still there, so a later try can cancel it.
        QCOMPARE(f.count("tbPharmaCommunication"), 1);
        QCOMPARE(f.db().transactionDepth(), 0);
    }
};

// As the class is defined in a source file, its moc output is included below it.
TABLORA_TEST(FailedWrites)
#include "tst_FailedWrites.moc"
