/*
 * Checks that a write started from a window is refused when another workstation commits a
 * conflicting change after the window has read its data. The writes() table holds, for each
 * scenario, the rows to set up, the rival change, the user's steps and a query for the stored
 * value; one data-driven test looks an entry up by name and runs those parts in that order. The
 * rival change is handed to test::AtTheLock, which has to be built after the window has read and
 * before the save starts. A second test uses the same timing to take away the user's sign-in or
 * right instead of changing the row being saved.
 */
#include "returns/ReturnFixture.h"

#include "app/ActingRights.h"
#include "cash/invoices/frmChangeInvoiceNumber.h"
#include "main/dialogs/frmClearPatient.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "returns/station/frmListPharmaCommunication.h"
#include "returns/station/frmPostReturn.h"
#include "support/Guards.h"
#include "support/TestRegistry.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {

const QString kPatient = QString::fromLatin1(test::ReturnFixture::kInPatient);

// A write a user starts outside the posting windows, acting on what its window read.
struct RecheckedWrite {
    // Rows the window has to find; run before the window exists and before the prompts are reset.
    std::function<void(test::Fixture&)> setUp;
    // What another workstation commits meanwhile.
    std::function<void(test::Fixture&)> meanwhile;
    // Opens the window and starts the write, the other workstation's change landing as its unit of
    // work begins; answers what the window shows after.
    std::function<QString(test::Fixture&, const std::function<void()>&)> act;
    // What the write would change.
    QString stored;
};

// Leaves return NCM1 against slip CS0001 open: isPosted is 0, RecordStatus is empty and ProcessBy
// is not given. Both return scenarios and the rights test start from this state, so changing it
// changes what they expect.
void stationReturn(test::Fixture& f) {
    f.exec(
        "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, qtyr, "
        "Amount, userid, Remarks, isPosted, RecordStatus, StationID, TransDate) VALUES ('NCM1', 'CS0001', 'I01', "
        "'H1', ?, 'PC', 5, 3, 99, 'N01', 'NOT GIVEN', 0, '', 'NS1', '2026-12-12 06:40:00')",
        {kPatient});
    // The slip line the station sends back from.
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, "
        "Amount, UserID, LocationID, PostOrReturn) VALUES ('PH', 'H1', ?, 'I01', '2026-12-10 09:00:00', 'PH', "
        "'CS0001', 5, 50, '1001', '20', 1)",
        {kPatient});
}

// Built once, on the first call. The keys must match the "write" column of the test data exactly:
// value() answers a default RecheckedWrite for an unknown name, and calling its empty functions
// throws std::bad_function_call.
const QMap<QString, RecheckedWrite>& writes() {
    static const QMap<QString, RecheckedWrite> all{
        {"discharge clearance",
         {[](test::Fixture& f) {
              f.exec(
                  "INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID, NoticeDate, DischargeNurse) "
                  "VALUES (?, 'PH', '2026-12-12 06:30:00', 'BERNARDO, JOY P.')",
                  {kPatient});
          },
          [](test::Fixture& f) {
              f.exec(
                  "UPDATE STATION..tbNurseDischargeNotice SET UserID = '2002', ClearDate = '2026-12-12 09:00:00', "
                  "ClearRemarks = 'SIGNED AT THE WARD'");
          },
          [](test::Fixture& f, const std::function<void()>& meanwhile) {
              // Declared before the window, so it is destroyed after it and outlives any use the
              // window makes of it.
              const NoticeAnnouncer none;
              frmClearPatient w(none);
              w.IDNum = kPatient;
              w.show();
              // Differs on purpose from the other workstation's remark, so the text read back at
              // the end tells whose remark the window holds.
              QTest::keyClicks(w.txtClearRemarks, "SECOND TRY");
              // Built last before the click: an earlier change could already be in what the window
              // reads, and the save would then have nothing stale to detect. It stays in scope
              // until the window's state has been read.
              const test::AtTheLock other(f, meanwhile);
              QTest::mouseClick(w.cmdSave, Qt::LeftButton);
              // Gives for example "1|2002|SIGNED AT THE WARD": still open, cleared by 2002, and
              // the typed SECOND TRY replaced by the remark that was committed first.
              return QStringList{QString::number(w.isVisible()), w.txtClearedBy->text(),
                                 w.txtClearRemarks->toPlainText()}
                  .join(u'|');
          },
          "SELECT UserID || '|' || ClearRemarks FROM STATION..tbNurseDischargeNotice"}},
        {"station return confirmation",
         {stationReturn,
          [](test::Fixture& f) { f.exec("UPDATE tbPharmaCommunication SET RecordStatus = 'C', ProcessBy = '2002'"); },
          [](test::Fixture& f, const std::function<void()>& meanwhile) {
              frmListPharmaCommunication w;
              w.show();
              w.gdList->setCurrentCell(0, 0);
              // The answer must be waiting before the click, because cmdConfirm_Click() asks its
              // question within the call.
              Prompt::queueAnswer(Prompt::Answer::Yes);
              const test::AtTheLock other(f, meanwhile);
              w.cmdConfirm_Click();
              // The list shows the credit memos still to confirm.
              return w.gdList->TextMatrix(1, 3);
          },
          "SELECT RecordStatus || '|' || ProcessBy FROM tbPharmaCommunication"}},
        {"station return cancelled whole",
         {stationReturn, [](test::Fixture& f) { f.exec("UPDATE tbPharmaCommunication SET isPosted = 1"); },
          [](test::Fixture& f, const std::function<void()>& meanwhile) {
              frmPostReturn w;
              w.IDNum = kPatient;
              w.HospNum = "H1";
              w.CMSlip = "NCM1";
              w.PatientName = "O'BRIEN, MARK";
              // Called by hand, after the fields that say which request to open are filled.
              w.Form_Load();
              w.show();
              Prompt::queueAnswer(Prompt::Answer::Ok);
              const test::AtTheLock other(f, meanwhile);
              w.cmdClearRow_Click();
              // A refused cancel leaves the window open, so "1" is expected; the message asks the
              // user to close it.
              return QString::number(w.isVisible());
          },
          "SELECT count(*) FROM tbPharmaCommunication"}},
        {"cash slip number",
         {[](test::Fixture& f) {
              // The counter stands at 5, matching the PH00000005 the window opens with. The
              // refusal must leave it at 5.
              f.exec(
                  "INSERT INTO BILLING..tbAssessmentNum (assessmentnum, PreNumberAssessment, CMAdviseNum, CMNumber) "
                  "VALUES (0, 5, 0, 0)");
          },
          [](test::Fixture& f) {
              // Takes the very number the user is about to ask for: typing 9 stands for
              // PH00000009.
              f.exec(
                  "INSERT INTO BILLING..tbCashAssessment (RefNum, ItemID, RevenueID) VALUES ('PH00000009', 'X', "
                  "'PH')");
          },
          [](test::Fixture& f, const std::function<void()>& meanwhile) {
              frmChangeInvoiceNumber w(QStringLiteral("PH00000005"));
              w.show();
              // Emptied first, since key clicks add to the text already in the box.
              w.txtCashNumber->clear();
              QTest::keyClicks(w.txtCashNumber, "9");
              const test::AtTheLock other(f, meanwhile);
              QTest::mouseClick(w.cmdOK, Qt::LeftButton);
              // number() is read along with the visibility to show that the refused 9 was not
              // taken over: the expected value is "1|PH00000005".
              return QString::number(w.isVisible()) + u'|' + w.number();
          },
          "SELECT PreNumberAssessment FROM BILLING..tbAssessmentNum"}},
    };
    return all;
}

}  // namespace

// Writes a user starts outside the posting windows check again, under their unit of work,
// what their window read, and a guarded update's row count decides: what another
// workstation did since refuses the write, told after the rollback.
class WritesRechecked : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each data row as well as before each plain test, so no row
    // depends on an earlier one for scripted prompts.
    void init() { Prompt::setScripted(true); }

    // The "write" column is the key into writes(). "shown" lists the prompts in the order they
    // appear, so a write that asks first has its question ahead of the refusal, while the
    // clearance and the cash slip number have the refusal alone.
    void anotherWorkstationFirstRefusesTheWrite_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("stored");
        QTest::newRow("discharge clearance")
            << "discharge clearance"
            << QStringList{"This patient has already been cleared for discharge at another workstation. Your "
                           "clearance was not saved."}
            << "1|2002|SIGNED AT THE WARD"
            << "2002|SIGNED AT THE WARD";
        // The window column is empty because the memo confirmed elsewhere has left the list. The
        // stored value keeps 2002, the first to confirm, and not the user of this window.
        QTest::newRow("station return confirmation")
            << "station return confirmation"
            << QStringList{"Are you sure you want to confirm this transaction?",
                           "(NCM1) I01-PARACETAMOL 500 MG \r\nis already confirmed."}
            << ""
            << "C|2002";
        // The first "1" is the window still being open, the second the number of request rows: the
        // line is still there, so nothing was deleted.
        QTest::newRow("station return cancelled whole")
            << "station return cancelled whole"
            << QStringList{"Cancel whole request?",
                           "The request was already posted or cancelled at another workstation. Nothing was "
                           "cancelled; please close the window and open the request again."}
            << "1"
            << "1";
        QTest::newRow("cash slip number")
            << "cash slip number" << QStringList{"Cash slip number already exists! Please check your series number."}
            << "1|PH00000005"
            << "5";
    }
    void anotherWorkstationFirstRefusesTheWrite() {
        QFETCH(QString, write);
        const RecheckedWrite w = writes().value(write);
        test::ReturnFixture f;
        w.setUp(f);
        // Comes after setUp and before act, so the prompts compared below are those of the write
        // itself.
        Prompt::reset();
        // The lambda holds references to w and f; that is enough because act finishes, and drops
        // its AtTheLock, before either goes out of scope.
        const QString window = w.act(f, [&] { w.meanwhile(f); });
        QVERIFY(!programEndRequested());
        QTEST(test::shownTexts(), "shown");
        QTEST(window, "window");
        QTEST(f.scalar(w.stored).toString(), "stored");
        // A refusal must also end its unit of work; a depth above 0 would mean the transaction was
        // left open behind the message.
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    // 1001 may post returns and confirms a station's return; another workstation takes the
    // sign-in or the right away as the confirmation begins.
    void aUserWhoLostTheirStandingElsewhereConfirmsNothing_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("stored");
        // The control row: with no rival change the same steps must confirm the return. Without
        // it, the refusals below could pass merely because the setup never allowed a confirmation.
        QTest::newRow("nothing changed") << ""
                                         << "C|1001";
        // Expects "|", an empty RecordStatus and an empty ProcessBy joined, which is the return as
        // stationReturn() left it.
        QTest::newRow("set inactive") << "UPDATE PASSWORD..tbPasswordMain SET Status = 'I' WHERE EmployeeId = '1001'"
                                      << "|";
        QTest::newRow("sign-in removed") << "DELETE FROM PASSWORD..tbPasswordMain WHERE EmployeeId = '1001'"
                                         << "|";
        QTest::newRow("right taken away") << "UPDATE tbPharmaUserSettings SET canReturned = 0 WHERE EmployeeID = '1001'"
                                          << "|";
    }
    void aUserWhoLostTheirStandingElsewhereConfirmsNothing() {
        QFETCH(QString, meanwhile);
        test::ReturnFixture f;
        stationReturn(f);
        // The sign-in row and the right have to exist first, so that each rival statement has
        // something to change and the control row can succeed.
        f.exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID) VALUES ('1001', '5B', '15')");
        f.exec("INSERT INTO tbPharmaUserSettings (EmployeeID, canReturned) VALUES ('1001', 1)");
        // Names the right the confirmation needs and stays in scope until the end of the test, so
        // it covers the click.
        const ActingRights command({QStringLiteral("canReturned")});
        frmListPharmaCommunication w;
        w.show();
        w.gdList->setCurrentCell(0, 0);
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Yes);
        // The control row carries no SQL, so nothing is executed for it.
        const test::AtTheLock other(f, [&] {
            if (!meanwhile.isEmpty()) f.exec(meanwhile);
        });
        w.cmdConfirm_Click();
        // Looks for the refusal among the prompts instead of comparing the whole list, because the
        // confirmation question is shown as well.
        const bool refused = test::shownTexts().contains(
            "The signed-in user has no right to this save. Nothing was saved.");
        QCOMPARE(refused, !meanwhile.isEmpty());
        // Joining NULL with || gives NULL in SQL, so without ifnull an untouched ProcessBy would
        // turn the whole result into NULL instead of "|".
        QTEST(f.scalar("SELECT ifnull(RecordStatus, '') || '|' || ifnull(ProcessBy, '') FROM tbPharmaCommunication")
                  .toString(),
              "stored");
        QCOMPARE(f.db().transactionDepth(), 0);
    }
};

TABLORA_TEST(WritesRechecked)
#include "tst_WritesRechecked.moc"
