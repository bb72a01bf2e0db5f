#include "TakeHomeFixture.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntryOP.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "suite/OutpatientService.h"
#include "support/Guards.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace tablora;

namespace {

const QString kVisit = QStringLiteral("2026000301B");

// The fixture's patient with a ward request R1, an emergency-room visit with a
// request Q1 and a take-home line H1, each of one line of paracetamol.
class RequestsFixture : public test::TakeHomeFixture {
public:
    RequestsFixture() {
        gMaxReceiptEntry = 20;
        gOutpatient = new OutpatientService;
        connect({gOutpatient});
        exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, DoctorID, ERNum) "
            "VALUES (?, 'H1', 'H1', 'D2', 1021)",
            {kVisit});
        request("R1", "I01", 3);
        exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, "
            "IsGeneric, Quantity, DosageID, DoctorID, Amount, StationID, RoomID, UserID, RequestDate, RecordStatus) "
            "VALUES ('Q1', ?, 'H1', 'O', 'PH', 'I01', 0, 3, 'TID', 'D1', 0, 'ER', 'OP', '2002', "
            "'2026-12-12 07:00:00', '')",
            {kVisit});
        homeMed("H1", "I01", 3);
    }
};

// A request window shown on its request, as the work queue opens it.
struct RequestWindow {
    std::shared_ptr<CommEntryFrame> window;
    FlexGrid* grid = nullptr;
    QPushButton* delay = nullptr;  // none on the take-home window
    std::function<void()> save;
};

void show(QDialog& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

RequestWindow wardRequest() {
    auto w = std::make_shared<frmCommEntry>();
    test::openRequest(*w);
    return {w, w->grdItemList, w->cmdDelay, [w] { w->cmdSave_Click(); }};
}

RequestWindow visitRequest() {
    auto w = std::make_shared<frmCommEntryOP>();
    w->RequestedStationID = QStringLiteral("ER");
    w->PatientID = kVisit;
    w->Form_Load();
    show(*w);
    return {w, w->grdItemList, w->cmdDelay, [w] { w->cmdSave_Click(); }};
}

RequestWindow takeHome() {
    auto w = std::make_shared<frmCommEntryPres>();
    test::openTakeHome(*w);
    return {w, w->flexMSEntry, nullptr, [w] { w->cmdSave_Click(); }};
}

using Opener = std::function<RequestWindow()>;

// A second pending row of the request for its item, of 2, after the first.
void secondRow(test::RequestFixture& f, const QString& request) {
    f.exec(
        "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, "
        "IsGeneric, Quantity, DosageID, Remarks, DoctorID, Amount, StationID, RoomID, TargetLocationID, UserID, "
        "RequestDate, RecordStatus) "
        "SELECT RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, IsGeneric, 2, DosageID, Remarks, DoctorID, "
        "Amount, StationID, RoomID, TargetLocationID, UserID, RequestDate, RecordStatus "
        "FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = CAST(? AS VARCHAR(255))",
        {request});
}

// The request's rows' states, in the order the ward wrote them.
QStringList rowStatuses(test::RequestFixture& f, const QString& request) {
    QStringList statuses;
    Recordset rs = f.db().open(
        "SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseCommunicationFile "
        "WHERE RequestNumber = CAST(? AS VARCHAR(255)) ORDER BY CommunicationID",
        {request});
    for (; !rs.eof(); rs.MoveNext()) statuses << rs.value(0).toString();
    return statuses;
}

const QString kProcessed = QStringLiteral(
    "The request for PARACETAMOL 500 MG was already processed at another workstation. Nothing was saved; please "
    "close the window and open the request again.");
const QString kHomeProcessed = QStringLiteral("The take-home ") + kProcessed.mid(4);

}  // namespace

// A request line another workstation processed after this window loaded it,
// or before: the window neither withdraws nor posts it, and says so.
class RequestsProcessedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::reset(); }

    // Another window posted the line; this one cancels or delays it.
    void aLinePostedElsewhereIsNeitherCancelledNorDelayed_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("posted");  // the row the other window posted: "table request"
        QTest::addColumn<QString>("audit");   // the other window's audit line
        QTest::addColumn<QString>("refusal");
        const QString cancel = "Are you sure to cancel the request?";
        const QString delay = "Are you sure to delay this item?";
        const QString saved = "Saved Request Under Patient : O'BRIEN, MARK T |  ChargeSlip# : 00000001";
        QTest::newRow("in-patient, cancel")
            << Opener(wardRequest) << true << cancel << "ward R1" << saved << kProcessed;
        QTest::newRow("in-patient, delay") << Opener(wardRequest) << false << delay << "ward R1" << saved << kProcessed;
        QTest::newRow("emergency room, cancel")
            << Opener(visitRequest) << true << cancel << "ward Q1" << saved << kProcessed;
        QTest::newRow("emergency room, delay")
            << Opener(visitRequest) << false << delay << "ward Q1" << saved << kProcessed;
        QTest::newRow("take-home, cancel") << Opener(takeHome) << true << cancel << "home H1"
                                           << "" << kHomeProcessed;
    }

    void aLinePostedElsewhereIsNeitherCancelledNorDelayed() {
        QFETCH(Opener, open);
        QFETCH(bool, cancel);
        QFETCH(QString, question);
        QFETCH(QString, posted);
        QFETCH(QString, audit);
        QFETCH(QString, refusal);
        RequestsFixture f;
        const RequestWindow first = open();
        const RequestWindow second = open();
        first.save();
        QVERIFY(!first.window->isVisible());
        const auto statusOf = [&] {
            const QString request = posted.section(u' ', 1);
            return posted.startsWith("ward") ? f.status(request) : f.homeMedValue("RecordStatus", request);
        };
        QCOMPARE(statusOf(), QString("P"));
        const QStringList auditBefore = f.auditLines();
        QCOMPARE(auditBefore, audit.isEmpty() ? QStringList() : QStringList{audit});

        Prompt::reset();
        second.grid->setCurrentCell(0, 1);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(cancel ? second.window->cmdCancel : second.delay, Qt::LeftButton);
        QVERIFY(!programEndRequested());
        QCOMPARE(test::shownTexts(), (QStringList{question, refusal}));
        QCOMPARE(second.window->lines->line(1).mark, LineMark::None);
        QCOMPARE(f.auditLines(), auditBefore);
        QCOMPARE(statusOf(), QString("P"));
        // The ward's own request of the item stays pending: nothing was cancelled for the take-home line either.
        if (posted.startsWith("home")) QCOMPARE(f.status("R1"), QString());
        QCOMPARE(f.db().transactionDepth(), 0);
        QVERIFY(second.window->isVisible());
    }

    // Cancelled or delayed while pending, the line is withdrawn as before.
    void aPendingLineIsStillWithdrawn_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("audit");
        QTest::newRow("cancel") << true << "R"
                                << "Cancelled Request ItemID# : I01 | Under Patient : O'BRIEN, MARK T";
        QTest::newRow("delay") << false << ""
                               << "Delayed Request ItemID# : I01 | Under Patient : O'BRIEN, MARK T";
    }

    void aPendingLineIsStillWithdrawn() {
        QFETCH(bool, cancel);
        QFETCH(QString, status);
        QFETCH(QString, audit);
        RequestsFixture f;
        const RequestWindow w = wardRequest();
        w.grid->setCurrentCell(0, 1);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(cancel ? w.window->cmdCancel : w.delay, Qt::LeftButton);
        QCOMPARE(w.window->lines->line(1).mark, cancel ? LineMark::Cancelled : LineMark::Delayed);
        QCOMPARE(f.status("R1"), status);
        QCOMPARE(f.auditLines(), QStringList{audit});
        // A line cancelled here may still be delayed: its request is this window's own withdrawal.
        if (!cancel) return;
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.delay, Qt::LeftButton);
        QCOMPARE(w.window->lines->line(1).mark, LineMark::Delayed);
        QCOMPARE(f.auditLines().size(), 2);
    }

    // Two pending rows of one request and item are two lines: a line cancelled or delayed acts on its own row,
    // and the other line is posted with the save.
    void aLineActsOnItsOwnRowOfTheItem_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("in-patient, cancel") << Opener(wardRequest) << "R1" << true;
        QTest::newRow("in-patient, delay") << Opener(wardRequest) << "R1" << false;
        QTest::newRow("emergency room, cancel") << Opener(visitRequest) << "Q1" << true;
        QTest::newRow("emergency room, delay") << Opener(visitRequest) << "Q1" << false;
    }
    void aLineActsOnItsOwnRowOfTheItem() {
        QFETCH(Opener, open);
        QFETCH(QString, request);
        QFETCH(bool, cancel);
        RequestsFixture f;
        secondRow(f, request);
        const RequestWindow w = open();
        QCOMPARE(w.window->lines->line(2).requestNumber.trimmed(), request);
        w.grid->setCurrentCell(0, 1);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(cancel ? w.window->cmdCancel : w.delay, Qt::LeftButton);
        QCOMPARE(rowStatuses(f, request), (QStringList{cancel ? "R" : "", ""}));
        Prompt::reset();
        w.save();
        QVERIFY2(!test::shownTexts().contains(kProcessed), qPrintable(test::shownTexts().join('\n')));
        QCOMPARE(rowStatuses(f, request), (QStringList{cancel ? "R" : "", "P"}));
        QCOMPARE(f.count("tbInvStockCard"), 1);
        QCOMPARE(f.scalar("SELECT Quantity FROM tbInvStockCard").toDouble(), 2.0);
    }

    // Another workstation posted the first of the two rows: delaying its line is refused, though the
    // other row of the number and item is still pending.
    void aDelayHoldsItsOwnRow() {
        RequestsFixture f;
        secondRow(f, "R1");
        const RequestWindow w = wardRequest();
        f.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P' WHERE CommunicationID = ?",
               {w.window->lines->line(1).earlierRowKey});
        w.grid->setCurrentCell(0, 1);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.delay, Qt::LeftButton);
        QCOMPARE(test::shownTexts(), (QStringList{"Are you sure to delay this item?", kProcessed}));
        QCOMPARE(w.window->lines->line(1).mark, LineMark::None);
        QVERIFY(f.auditLines().isEmpty());
    }

    // The queue listed the request, but another workstation posted its lines before this window loaded: the
    // window opens empty, as on a request without a pending line, and its save says why nothing was posted.
    void aRequestProcessedBeforeTheLoadSaysSo_data() {
        QTest::addColumn<Opener>("open");
        QTest::newRow("in-patient") << Opener(wardRequest);
        QTest::newRow("emergency room") << Opener(visitRequest);
    }

    void aRequestProcessedBeforeTheLoadSaysSo() {
        QFETCH(Opener, open);
        RequestsFixture f;
        open().save();
        const QStringList auditBefore = f.auditLines();
        const QString counter = gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip();
        Prompt::reset();
        const RequestWindow late = open();
        QVERIFY(test::shownTexts().isEmpty());
        QVERIFY(late.window->lines->allBlank());
        late.save();
        QCOMPARE(test::shownTexts(),
                 QStringList{"No line of the request was posted: another workstation processed its lines before "
                             "this window opened. Nothing was saved and no charge slip was used."});
        QCOMPARE(f.count("tbInvStockCard"), 1);
        QCOMPARE(f.auditLines(), auditBefore);
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), counter);
    }
};

TABLORA_TEST(RequestsProcessedElsewhere)
#include "tst_RequestsProcessedElsewhere.moc"
