#include "TakeHomeFixture.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/takehome/TakeHomePosting.h"
#include "platform/Prompt.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"
#include "support/SourcePaths.h"
#include "support/StartupFixture.h"
#include "support/TestRegistry.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace tablora;

namespace {
struct Printed {
    QStringList texts;
    Printed() {
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    ~Printed() { setPrintSink({}); }
};

struct LinesPerSlip {
    qint16 kept = gMaxReceiptEntry;
    explicit LinesPerSlip(qint16 n) { gMaxReceiptEntry = n; }
    ~LinesPerSlip() { gMaxReceiptEntry = kept; }
};

// A site with the take-home queue for the length of a test.
struct KeelmarSite {
    test::Fixture& f;
    explicit KeelmarSite(test::Fixture& fixture) : f(fixture) {
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Seafarer) VALUES ('TEST HOSPITAL', 1)");
        PharmaSwitches().Load(f.db(), QString());
    }
    ~KeelmarSite() {
        f.exec("DELETE FROM PATIENT_DATA..tbHospitalInfo");
        PharmaSwitches().Load(f.db(), QString());
    }
};

QStringList stockCard(test::Fixture& f) {
    QStringList rows;
    Recordset rs = f.db().open("SELECT RefNum, ItemID, Quantity, Amount FROM tbInvStockCard ORDER BY StockCardID");
    for (; !rs.eof(); rs.MoveNext())
        rows << rs.text("RefNum") + " " + rs.text("ItemID") + " " + rs.text("Quantity") + " " + rs.text("Amount");
    return rows;
}
// The home-medicine rows' states, in the order the ward wrote them.
QStringList homeMedStatuses(test::Fixture& f) {
    QStringList statuses;
    Recordset rs = f.db().open("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseHomeMeds ORDER BY HomeMedsID");
    for (; !rs.eof(); rs.MoveNext()) statuses << rs.value(0).toString();
    return statuses;
}

// One unit of the first line issued in a take-home window, and saved.
void issueOne() {
    frmCommEntryPres w;
    test::openTakeHome(w);
    test::typeInto(w, 1, thcol::Issued, "1");
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
}

// The in-patients under Take-Home-Meds > Current and Previous.
QStringList queued(test::Fixture& f) {
    QStringList patients;
    for (int option : {1, 2}) {
        Recordset rs = f.db().callNamed("Pharma_PrescriptionList", {{"@INTOPTION", option}, {"@ISHOMEMED", 1}});
        for (; !rs.eof(); rs.MoveNext()) patients << rs.text("Patient #");
    }
    return patients;
}
}  // namespace

// The take-home save: passes of one charge slip each, the home-medicine rows,
// the refusals, and the slips and prescriptions printed.
class TakeHomeSave : public QObject {
    Q_OBJECT
private slots:
    void aSavePostsInPassesOfOneSlipEach() {
        test::TakeHomeFixture f;
        LinesPerSlip two(2);
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 4);
        f.homeMed("H3", "00077", 2);
        frmCommEntryPres w;
        test::openTakeHome(w);
        test::typeInto(w, 2, thcol::Issued, "1");  // partly issued
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QVERIFY(!w.isVisible());
        QCOMPARE(stockCard(f), (QStringList{"00000001 I01 3 30", "00000001 I02 1 4", "00000002 00077 2 201"}));
        QCOMPARE(w.lblPatInfo[5]->text(), QString("00000002"));
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000003"));
        QCOMPARE(f.homeMedValue("RecordStatus", "H1"), QString("P"));
        QCOMPARE(f.homeMedValue("RecordStatus", "H2"), QString());  // waits for the rest
        QCOMPARE(f.homeMedValue("ReferenceNum", "H2"), QString("00000001"));
        QCOMPARE(f.homeMedValue("ReferenceNum", "H3"), QString("00000002"));
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'I01' AND LocationID = '20'").toDouble(), 47.0);
        QCOMPARE(f.scalar("SELECT Balance FROM tbInvStockCard WHERE ItemID = 'I01'").toDouble(), 47.0);
    }

    // A slip noted on a partly issued line is never passed on: each pass takes its own number.
    void aPassTakesItsOwnNumberOverOneStoredOnItsLines() {
        test::TakeHomeFixture f;
        LinesPerSlip one(1);
        f.homeMed("H0", "I02", 9, "FOREIGN");  // another line of the patient, not posted now
        f.homeMed("H1", "I01", 3, "00000900");
        f.homeMed("H2", "00077", 1, "00000900");
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.lines->edit(1, [](EntryLine& l) { l.mark = LineMark::Cancelled; });  // H0 stays as it is
        w.cmdSave_Click();
        QCOMPARE(stockCard(f), (QStringList{"00000001 I01 3 30", "00000002 00077 1 100.5"}));
        QCOMPARE(f.homeMedValue("ReferenceNum", "H0"), QString("FOREIGN"));
        QCOMPARE(f.homeMedValue("ReferenceNum", "H1"), QString("00000001"));
    }

    // The nursing stations number ward and take-home requests each their own way, so a ward request may
    // carry a take-home line's number: the take-home save marks, and takes back, only its own rows.
    void aWardRequestOfTheSameNumberStaysPending_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("line issued") << false;
        QTest::newRow("line cancelled") << true;
    }
    void aWardRequestOfTheSameNumberStaysPending() {
        QFETCH(bool, cancelled);
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 4);
        f.request("H1", "00077", 2);
        frmCommEntryPres w;
        test::openTakeHome(w);
        if (cancelled) {
            w.flexMSEntry->setCurrentCell(0, thcol::Code);
            Prompt::queueAnswer(Prompt::Answer::Yes);
            w.cmdCancel_Click();
        }
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(stockCard(f), (cancelled ? QStringList{"00000001 I02 4 16"}
                                          : QStringList{"00000001 I01 3 30", "00000001 I02 4 16"}));
        QCOMPARE(f.status("H1"), QString());
        QCOMPARE(f.scalar("SELECT ISNULL(RefNum, '') FROM STATION..tbNurseCommunicationFile").toString(), QString());
    }

    // A line issued in part is offered again as what is left of it; issuing that closes the request.
    void aLineIssuedInPartOffersWhatIsLeft() {
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.homeMed("H1", "I01", 4);
        issueOne();
        QCOMPARE(f.homeMedValue("RecordStatus", "H1"), QString());
        frmCommEntryPres again;
        test::openTakeHome(again);
        QCOMPARE(again.flexMSEntry->TextMatrix(1, thcol::Requested), QString("4"));
        QCOMPARE(again.flexMSEntry->TextMatrix(1, thcol::Issued), QString("3"));
        QCOMPARE(again.flexMSEntry->TextMatrix(1, thcol::Amount), QString("30.00"));
        QTest::mouseClick(again.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(stockCard(f), (QStringList{"00000001 I01 1 10", "00000002 I01 3 30"}));
        QCOMPARE(f.homeMedValue("RecordStatus", "H1"), QString("P"));
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'I01' AND LocationID = '20'").toDouble(), 46.0);
        frmCommEntryPres closed;
        test::openTakeHome(closed);
        QVERIFY(!closed.lines->isLine(1) || closed.lines->line(1).isBlank());
    }

    // Each row of a request counts on its own: another patient's row, and the patient's second row of the
    // same number and item, keep what they ask; a fraction is served to the last of it.
    void eachRowIsServedOnItsOwn() {
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.homeMed("H1", "I01", 2.5);
        f.homeMed("H1", "I01", 2);
        f.homeMed("H1", "I01", 4, {}, "2026000999");
        {
            frmCommEntryPres w;
            test::openTakeHome(w);
            QCOMPARE(w.lines->line(1).requested, std::optional<double>(2.5));
            QCOMPARE(w.lines->line(2).requested, std::optional<double>(2.0));
            test::typeInto(w, 1, thcol::Issued, "2");
            w.lines->edit(2, [](EntryLine& l) { l.mark = LineMark::Delayed; });
            w.cmdSave_Click();
        }
        frmCommEntryPres w;
        test::openTakeHome(w);
        QCOMPARE(w.lines->line(1).issued, std::optional<double>(0.5));
        QCOMPARE(w.lines->line(1).amountValue(), Currency::fromText("5.00"));
        QCOMPARE(w.lines->line(2).issued, std::optional<double>(2.0));
        w.cmdSave_Click();
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(f.scalar("SELECT SUM(Quantity) FROM tbInvStockCard").toDouble(), 4.5);
        QCOMPARE(f.scalar("SELECT SUM(Amount) FROM tbInvStockCard").toDouble(), 45.0);
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM STATION..tbNurseHomeMeds WHERE RecordStatus = 'P'").toInt(), 2);
        QCOMPARE(f.scalar("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseHomeMeds WHERE IdNum = '2026000999'")
                     .toString(),
                 QString());
    }

    // Two workstations issue parts of one line at once: the second takes what the first left, or is told
    // how much is left and saves nothing.
    void theSecondWorkstationTakesWhatIsLeft_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("issued");
        QTest::newRow("the rest") << "3" << QStringList() << "P" << 4.0;
        QTest::newRow("less than the rest") << "2" << QStringList() << "" << 3.0;
        QTest::newRow("beyond the rest")
            << "4"
            << QStringList{"Only 3 of PARACETAMOL 500 MG are left of the take-home request (4 requested, 1 issued). "
                           "Nothing was saved; please issue at most what is left."}
            << "" << 1.0;
    }
    void theSecondWorkstationTakesWhatIsLeft() {
        QFETCH(QString, second);
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.homeMed("H1", "I01", 4);
        frmCommEntryPres first;
        frmCommEntryPres other;
        test::openTakeHome(first);
        test::openTakeHome(other);
        test::typeInto(first, 1, thcol::Issued, "1");
        QTest::mouseClick(first.cmdSave, Qt::LeftButton);
        test::typeInto(other, 1, thcol::Issued, second);
        QTest::mouseClick(other.cmdSave, Qt::LeftButton);
        QTEST(Prompt::shownTexts(), "shown");
        QTEST(f.homeMedValue("RecordStatus", "H1"), "status");
        QTEST(f.scalar("SELECT SUM(Quantity) FROM tbInvStockCard").toDouble(), "issued");
    }

    // A cancelled line withdraws at the save the ward's pending request of the patient and item only.
    void aCancelledLineRevokesThePatientsOwnWardRequest() {
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        KeelmarSite site(f);
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 4);
        f.request("H1", "I01", 3);
        f.request("H1", "I01", 5, "D1", 0, "2026000999");
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.flexMSEntry->setCurrentCell(0, thcol::Code);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdCancel_Click();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(stockCard(f), QStringList{"00000001 I02 4 16"});
        QCOMPARE(f.scalar("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?",
                          {test::RequestFixture::kPatient})
                     .toString(),
                 QString("R"));
        QCOMPARE(f.scalar("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseCommunicationFile WHERE IDNum = "
                          "'2026000999'")
                     .toString(),
                 QString());
    }

    // Two rows of one item are two lines: cancelling one withdraws its own row, and the other is issued.
    void cancellingOneOfTwoRowsOfAnItemKeepsTheOther() {
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.homeMed("H1", "I01", 3);
        f.homeMed("H1", "I01", 2);
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.flexMSEntry->setCurrentCell(0, thcol::Code);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdCancel_Click();
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM STATION..tbNurseHomeMeds WHERE RecordStatus = 'X'").toInt(), 1);
        Prompt::reset();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(stockCard(f), QStringList{"00000001 I01 2 20"});
        QCOMPARE(homeMedStatuses(f), (QStringList{"X", "P"}));
    }

    // A patient whose lines were issued or cancelled waits for nothing more: the queue leaves him out.
    void aFinishedPatientLeavesTheQueue() {
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 4);
        QCOMPARE(queued(f), QStringList{QString::fromLatin1(test::RequestFixture::kPatient)});
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.flexMSEntry->setCurrentCell(1, thcol::Code);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdCancel_Click();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(homeMedStatuses(f), (QStringList{"P", "X"}));
        QCOMPARE(queued(f), QStringList());
    }

    // The ward lowers a line issued in part to exactly what was issued: nothing of it is left, so the queue
    // leaves it out and the window, offering nothing of it, closes it.
    void aLineLoweredToWhatWasIssuedIsClosed() {
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.homeMed("H1", "I01", 4);
        issueOne();
        QCOMPARE(queued(f), QStringList{QString::fromLatin1(test::RequestFixture::kPatient)});
        f.exec("UPDATE STATION..tbNurseHomeMeds SET Quantity = 1");
        QCOMPARE(queued(f), QStringList());
        frmCommEntryPres again;
        test::openTakeHome(again);
        QVERIFY(!again.lines->isLine(1) || again.lines->line(1).isBlank());
        QCOMPARE(homeMedStatuses(f), QStringList{"P"});
        QCOMPARE(stockCard(f), QStringList{"00000001 I01 1 10"});
    }

    // The stations pad a code with blanks: the row is still found by its own key, and what was issued of it
    // counts, so no more than it asks is issued in all.
    void aPaddedCodeCountsWhatWasIssued() {
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.homeMed("H1", "I01  ", 4);
        issueOne();
        frmCommEntryPres again;
        test::openTakeHome(again);
        QCOMPARE(again.flexMSEntry->TextMatrix(1, thcol::Issued), QString("3"));
        QTest::mouseClick(again.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(f.scalar("SELECT SUM(Quantity) FROM tbInvStockCard").toDouble(), 4.0);
        QCOMPARE(homeMedStatuses(f), QStringList{"P"});
    }

    // A senior's line issued in parts: each part's discount runs on from the units before, as its amount
    // does, so the parts charge what the whole charges.
    void aDiscountedLineInPartsChargesTheWhole_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<double>("whole");
        QTest::newRow("a third of a centavo") << 3.3333 << QStringList{"2.66", "2.68", "2.66"} << 8.0;
        QTest::newRow("two thirds of a centavo") << 1.6667 << QStringList{"1.34", "1.32", "1.34"} << 4.0;
    }
    void aDiscountedLineInPartsChargesTheWhole() {
        QFETCH(double, price);
        QFETCH(QStringList, parts);
        QFETCH(double, whole);
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.item("I09", "ASPIRIN", "80 MG", price, 50, "480009");
        f.homeMed("H1", "I09", 3);
        QStringList charged;
        for (int part = 0; part < 3; ++part) {
            frmCommEntryPres w;
            test::openTakeHome(w);
            w.txtDiscount->setText("20");
            w.switchSeniorDiscount(1);
            test::typeInto(w, 1, thcol::Issued, "1");
            charged << w.flexMSEntry->TextMatrix(1, thcol::Amount);
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        }
        QCOMPARE(charged, parts);
        QCOMPARE(f.scalar("SELECT SUM(Amount) FROM tbInvStockCard").toDouble(), whole);
        QCOMPARE(homeMedStatuses(f), QStringList{"P"});
    }

    // On the demo's stock card a take-home issue takes exactly what it issued off the shelf.
    void aTakeHomeOnTheDemoTakesWhatItIssued() {
        test::StartupFixture start;
        test::StartupFixture::queueSignIn("1002", "dispense");
        QVERIFY(!test::StartupFixture::runMain());
        const auto onHand = [](const char* item) {
            return db()
                .scalar("SELECT OnHand FROM tbInvent WHERE ItemID = CAST(? AS VARCHAR(255)) AND LocationID = '20'",
                        {item})
                .toDouble();
        };
        const double amlodipine = onHand("100009");
        QCOMPARE(onHand("100011"), 900.0);
        frmCommEntryPres w;
        w.PatientID = "2026000108";
        w.RequestedStationID = "NS3";
        w.isHomeMed = true;
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.txtDocCode->setText("D001");
        QCOMPARE(w.lines->line(2).itemCode, QString("100011"));
        QCOMPARE(w.lines->line(2).issued, std::optional<double>(14.0));
        const qsizetype shownBefore = Prompt::shownTexts().size();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().mid(shownBefore), QStringList());
        QCOMPARE(onHand("100011"), 886.0);
        QCOMPARE(onHand("100009"), amlodipine - 30);
        QCOMPARE(db().scalar("SELECT Balance FROM tbInvStockCard WHERE ItemID = '100011' AND IdNum = '2026000108'")
                     .toDouble(),
                 886.0);
    }

    // Each line of the demo's stock card carries the balance its item had at its location after it, as the
    // postings write it: the line before moved by the line's quantity, and the newest the on-hand.
    void theDemoCardCarriesItsRunningBalances() {
        test::StartupFixture start;
        test::StartupFixture::queueSignIn("1002", "dispense");
        QVERIFY(!test::StartupFixture::runMain());
        Recordset rs = db().open(
            "SELECT s.ItemID, s.LocationID, s.SummaryCode, s.Quantity, s.Balance, i.OnHand FROM tbInvStockCard s "
            "JOIN tbInvent i ON i.ItemID = s.ItemID AND i.LocationID = s.LocationID "
            "ORDER BY s.ItemID, s.LocationID, s.TransDate, s.SequenceNumber");
        QVERIFY(!rs.eof());
        QString group;
        double balance = 0, onHand = 0;
        for (; !rs.eof(); rs.MoveNext()) {
            const QString where = rs.text("ItemID") + " at " + rs.text("LocationID");
            const double quantity = rs.value("Quantity").toDouble();
            const QString code = rs.text("SummaryCode");
            const double in = code == "PH" || code == "TO" ? -quantity : quantity;
            if (where == group) QVERIFY2(rs.value("Balance").toDouble() == balance + in, qPrintable(where));
            if (where != group && !group.isEmpty()) QVERIFY2(balance == onHand, qPrintable(group));
            group = where;
            balance = rs.value("Balance").toDouble();
            onHand = rs.value("OnHand").toDouble();
        }
        QVERIFY2(balance == onHand, qPrintable(group));
    }

    void unfoundDrugsEndTheSaveAndAreNamed() {
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 2);
        frmCommEntryPres w;
        test::openTakeHome(w);
        f.exec("DELETE FROM tbInvent WHERE ItemID = 'I02'");
        w.cmdSave_Click();
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"Lines 2 were not posted: their drug is no longer found at this location."});
        QCOMPARE(stockCard(f), QStringList{"00000001 I01 3 30"});
        QCOMPARE(f.homeMedValue("RecordStatus", "H2"), QString());
    }

    void noLinesPerSlipRefusesTheSave() {
        test::TakeHomeFixture f;
        LinesPerSlip none(0);
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 2);
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.cmdSave_Click();
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"The number of lines per charge slip (MaximumReceiptEntry) is below 1. "
                             "Nothing was saved; lines 1 and 2 were not posted."});
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QVERIFY(w.isVisible());
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000001"));
    }

    void aQvxUserWithoutCounterIsRefused() {
        test::TakeHomeFixture f;
        LinesPerSlip twenty(20);
        gClientCode = "QVX";
        f.homeMed("H1", "I01", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.cmdSave_Click();
        gClientCode.clear();
        QVERIFY(Prompt::shownTexts().last().startsWith("No charge slip counter is set up for user 1001."));
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(w.lines->line(1).posted, false);
        QVERIFY(w.isVisible());
    }

    void aRefusedPrintSaveKeepsTheWindowAndPrintsNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no doctor") << "no doctor"
                                   << "pls add requesting doctor..";
        QTest::newRow("large amount, No") << "large"
                                          << "Please verify entered Medicines. Some entries exceeded (P)5000.00. "
                                             "Proceed with transaction?";
        QTest::newRow("inactive") << "inactive"
                                  << "Drug in line 1 was set to inactive.\r\nPlease refer to pharmacy "
                                     "warehouse staff or choose another drug.";
        QTest::newRow("zero value") << "zero"
                                    << "Please check the quantity or amount of the entered items. Some "
                                       "entries have zero value!";
    }

    void aRefusedPrintSaveKeepsTheWindowAndPrintsNothing() {
        QFETCH(QString, setup);
        test::TakeHomeFixture f;
        test::useSourceReports();
        Printed printed;
        f.homeMed("H1", "I01", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        if (setup == "no doctor") w.txtDocCode->clear();
        if (setup == "large") {
            w.lines->edit(1, [](EntryLine& l) { l.amount = Currency::fromText("5000.01"); });
            Prompt::queueAnswer(Prompt::Answer::No);
        }
        if (setup == "inactive") f.exec("UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemID = 'I01'");
        if (setup == "zero") w.lines->edit(1, [](EntryLine& l) { l.amount = Currency(); });
        QTest::mouseClick(w.cmdPinrtPresSave, Qt::LeftButton);
        QTEST(Prompt::shownTexts().join("|"), "message");
        QVERIFY(w.isVisible());
        QVERIFY(printed.texts.isEmpty());
        QCOMPARE(f.count("tbInvStockCard"), 0);
    }

    void printSavePrintsOneSlipPerPass() {
        test::TakeHomeFixture f;
        test::useSourceReports();
        Printed printed;
        LinesPerSlip two(2);
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 4);
        f.homeMed("H3", "00077", 2);
        frmCommEntryPres w;
        test::openTakeHome(w);
        QTest::mouseClick(w.cmdPinrtPresSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.CancelledForm);
        QCOMPARE(printed.texts.size(), 2);
        QVERIFY(printed.texts[0].contains("Charge Slip No.: 00000001"));
        QVERIFY(printed.texts[0].contains("CF"));
        QVERIFY(printed.texts[0].contains("PARACETAMOL 500 MG  3  10.00  30.00"));
        QVERIFY(printed.texts[0].contains("AMOXICILLIN 500 MG  4  4.00  16.00"));
        QVERIFY(!printed.texts[0].contains("CEFUROXIME"));
        QVERIFY(printed.texts[1].contains("Charge Slip No.: 00000002"));
        QVERIFY(printed.texts[1].contains("CEFUROXIME 750 MG  2  100.50  201.00"));
    }

    // A doctor without a stored signature: the file another doctor's print left stays, and is not drawn.
    void prescriptionsPrintWithoutAnEarlierDoctorsSignature() {
        test::TakeHomeFixture f;
        gHospitalName = "ST. JUDE HOSPITAL";
        QTemporaryDir site;
        setReportFolders(site.path(), test::reportsFolder());
        test::PrintedDocuments printed;
        f.exec("UPDATE BUILD_FILE..tbCoDoctor SET PRC = '0012345', PTR = 'P-77' WHERE doctorid = 'D1'");
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 4);
        f.request("R1", "I01", 9);
        f.request("R2", "I02", 9);
        const QByteArray another = test::signatureBitmap(Qt::black);
        QFile earlier(QDir(site.path()).filePath("DocSign.bmp"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(another);
        earlier.close();
        KeelmarSite site2(f);
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.txtDocCode->setText("D1");
        test::typeInto(w, 1, thcol::Issued, "2");
        w.flexMSEntry->setCurrentCell(1, thcol::Code);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdCancel_Click();
        QTest::mouseClick(w.cmdPrintPrescription, Qt::LeftButton);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), another);
        QCOMPARE(
            f.scalar("SELECT Quantity FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = 'R1'").toDouble(),
            2.0);
        QCOMPARE(
            f.scalar("SELECT Quantity FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = 'R2'").toDouble(),
            9.0);
        QCOMPARE(printed.documents.size(), 1);  // the cancelled line has no prescription
        const ReportDocument& rx = printed.documents.first();
        const QString text = rx.text();
        QVERIFY2(text.startsWith(gHospitalName + "\n"), qPrintable(text));
        QVERIFY(text.contains("Patient: O'BRIEN, MARK"));
        QVERIFY(text.contains("Date: " + test::counterNow().toString("MM/dd/yyyy")));
        QVERIFY(text.contains("PARACETAMOL 500 MG"));
        QVERIFY(text.contains("Quantity: 3"));
        QVERIFY(text.contains("DR. ANA SANTOS"));
        QVERIFY(text.contains("PRC No.: 0012345"));
        QVERIFY(text.contains("PTR No.: P-77"));
        QVERIFY(test::picturesOn(rx.pages.first()).isEmpty());
    }

    void theDoctorsOwnSignatureIsWrittenForHisPrescription() {
        test::TakeHomeFixture f;
        QTemporaryDir site;
        setReportFolders(site.path(), test::reportsFolder());
        test::PrintedDocuments printed;
        const QByteArray signature = test::signatureBitmap(Qt::black);
        f.exec("INSERT INTO BUILD_FILE..tbDbImage (IDKey, FieldName, DbImage) VALUES ('D1', 'Doctor Sign', ?)",
               {signature});
        f.homeMed("H1", "I01", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.txtDocCode->setText("D1");
        QTest::mouseClick(w.cmdPrintPrescription, Qt::LeftButton);
        QFile file(QDir(site.path()).filePath("DocSign.bmp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), signature);
        QCOMPARE(printed.documents.size(), 1);
        // Drawn above the doctor's name: black where the picture stands on the printed page.
        const ReportDocument& rx = printed.documents.first();
        const QVector<PagePicture> pictures = test::picturesOn(rx.pages.first());
        QCOMPARE(pictures.size(), 1);
        const QImage page = test::renderedPage(rx, 0);
        QCOMPARE(page.pixelColor(pictures.first().rect.center().toPoint()), QColor(Qt::black));
        QCOMPARE(page.pixelColor(pictures.first().rect.center().toPoint() - QPoint(0, 60)), QColor(Qt::white));
    }
};

TABLORA_TEST(TakeHomeSave)
#include "tst_TakeHomeSave.moc"
