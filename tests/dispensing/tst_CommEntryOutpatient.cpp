/*
 * Drives the out-patient request window frmCommEntryOP against a fixture database and checks what
 * it shows, what it writes to the tables and what it prints. Tests that open the window first
 * insert pending requests through VisitFixture, because open() loads the lines from the database
 * and later inserts would not be in the grid. Lines are then changed through grid cells or
 * directly through w.lines, and a button or its handler is run. Answers to questions and handlers
 * for dialogs are queued before the action that raises them. Several tests also set process-wide
 * values such as gClientCode, gCheckBarcode and gInvSwitch106, which the window's behaviour
 * depends on.
 */
#include "RequestFixture.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntryOP.h"
#include "main/ProcessingWindows.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/posted/PostedListWindow.h"
#include "posting/posted/frmListPostedOP.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmMessageBoxBarCode.h"
#include "suite/OutpatientService.h"
#include "support/FailingPrintouts.h"
#include "support/PrintServer.h"
#include "support/RecordingPrinter.h"
#include "support/ShownWhole.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace tablora;

namespace {
// One number ties the visit row, the requests and the window's PatientID together; the window
// finds its lines through it.
const QString kVisit = QStringLiteral("2026000301B");

// An emergency-room visit of the request fixture's patient, charged to a company.
class VisitFixture : public test::RequestFixture {
public:
    // outPrice ends up as 1 or 0 in the company's OutPrice column. The visit points to that
    // company through AccountNum C7, so the flag decides whether the window shows the price
    // notice.
    explicit VisitFixture(bool outPrice = false) {
        // The service is connected to the fixture's own database, so it reads the rows inserted
        // below.
        gOutpatient = new OutpatientService;
        gOutpatient->InitConnection(db().connectionString());
        exec(
            "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class, OutPrice) VALUES ('C7', 'ACME CORP', "
            "'P', ?)",
            {outPrice ? 1 : 0});
        // The visit's doctor is D2 while the requests below carry D1. The difference lets a test
        // tell which of the two the window took.
        exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, DoctorID, ERNum) "
            "VALUES (?, 'H1', 'C7', 'D2', 1021)",
            {kVisit});
    }

    // Inserts one pending request line: the blank RecordStatus is what marks it as still open, and
    // a save later turns it into P when served or R when cancelled. With generic set to 1, item is
    // the number of a generic name and not of a stocked item. The number need not be unique; one
    // test puts two rows under the same one.
    void visitRequest(const QString& number, const QString& item, double quantity, int generic = 0) {
        exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, "
            "IsGeneric, Quantity, DosageID, Remarks, DoctorID, Amount, StationID, RoomID, UserID, RequestDate, "
            "RecordStatus) "
            "VALUES (?, ?, 'H1', 'O', 'PH', ?, ?, ?, 'TID', 'AFTER MEALS', 'D1', 0, 'ER', 'OP', '2002', "
            "'2026-12-12 07:00:00', '')",
            {number, kVisit, item, generic, quantity});
    }
};

// The station and patient fields are set before Form_Load, which uses them to fill the header and
// the grid. The window is really shown, since tests go on to check isVisible() and click its
// buttons.
void open(frmCommEntryOP& w) {
    w.StationName = QStringLiteral("EMERGENCY ROOM");
    w.RequestedStationID = QStringLiteral("ER");
    w.PatientID = kVisit;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Row 0 holds the column headings, so the first request line is row 1.
QString cell(frmCommEntryOP& w, int row, int c) { return w.grdItemList->TextMatrix(row, c); }

// Gives the log texts in the order they were written; an empty list means that nothing was logged.
QStringList auditLines(test::Fixture& f) {
    QStringList lines;
    Recordset rs = f.db().open("SELECT LogText FROM tbInvUserLog ORDER BY LogID");
    for (; !rs.eof(); rs.MoveNext()) lines << rs.text("LogText");
    return lines;
}

// A file that cannot be opened gives an empty array, so comparing it with a real bitmap fails
// instead of passing by accident.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects the text of each report sent to print for as long as it lives. The sink holds a pointer
// to this object, so the destructor has to take the sink away before the object is gone.
struct Printed {
    QStringList texts;
    Printed() {
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    ~Printed() { setPrintSink({}); }
};
}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. A failed check leaves its test at once, so the statements after it do not
// run.
class CommEntryOutpatient : public QObject {
    Q_OBJECT
private slots:
    // Uses one request for a stocked item and one by generic name, because the window numbers,
    // prices and names the two differently.
    void headerAndGrid() {
        VisitFixture f;
        f.visitRequest("Q1", "I01", 3);
        f.visitRequest("Q2", "7", 2, 1);  // requested by generic name
        frmCommEntryOP w;
        open(w);
        QCOMPARE(w.windowTitle(), QString("Communication File Entry ( OUT-PATIENT )"));
        QCOMPARE(w.lblPatInfo[7]->text(), kVisit);
        QCOMPARE(w.lblPatInfo[0]->text(), QString("H1"));
        QCOMPARE(w.lblPatInfo[1]->text(), QString("EMERGENCY ROOM"));
        QCOMPARE(w.lblPatInfo[2]->text(), QString("O'BRIEN, MARK T"));
        QCOMPARE(w.lblPatInfo[4]->text(), QString("ER (OP)"));
        QCOMPARE(w.lblPatInfo[8]->text(), QString("ACME CORP"));
        QCOMPARE(w.lblPatInfo[10]->text(), QString("M"));
        // The first pending line's doctor replaces the visit's.
        QCOMPARE(w.txtDocCode->text(), QString("D1"));
        QCOMPARE(w.lblPatInfo[3]->text(), QString(" DR. SANTOS, ANA"));
        QCOMPARE(w.lblPatInfo[5]->text(), QString("00000001"));
        // No site code is set here. The prescription button does appear in
        // prescriptionPrintsEachLine, which sets one before opening the window.
        QVERIFY(w.cmdPrintBarcode->isHidden());
        QVERIFY(w.cmdDrugProfile->isHidden());
        QVERIFY(w.cmdPrintPrescription->isHidden());

        QCOMPARE(w.grdItemList->Cols(), 31);
        QCOMPARE(cell(w, 0, opcol::UnitPrice), QString("Unit Price"));
        QCOMPARE(cell(w, 0, opcol::FixedCharge), QString("Fixed Charge"));
        QCOMPARE(cell(w, 0, opcol::Posted), QString("Posted Mark"));
        QCOMPARE(test::unheaded(*w.grdItemList), QList<int>());
        QVERIFY(!cell(w, 1, col::RequestDate).isEmpty());
        QCOMPARE(test::cutShort(*w.grdItemList, 1, col::RequestDate), QString());
        QCOMPARE(cell(w, 0, opcol::SellPriceIn), QString("SellPriceIn"));
        QCOMPARE(cell(w, 0, opcol::BarCode), QString("BarCode"));
        QVERIFY(!w.grdItemList->isColumnHidden(opcol::UnitPrice));
        QVERIFY(w.grdItemList->isColumnHidden(opcol::SellPriceIn));
        // A plain account pays the out-patient price; the in-patient one stands hidden beside it.
        QCOMPARE(cell(w, 1, col::Number), QString("1"));
        // The price is 9 and three are requested, so the amount is 27.00; the in-patient price of
        // 10 would have given 30.00.
        QCOMPARE(cell(w, 1, opcol::UnitPrice), QString("9"));
        QCOMPARE(cell(w, 1, col::Amount), QString("27.00"));
        QCOMPARE(cell(w, 1, opcol::SellPriceOut), QString("9"));
        QCOMPARE(cell(w, 1, opcol::SellPriceIn), QString("10"));
        // A generic line carries no number.
        QCOMPARE(cell(w, 2, col::Number), QString());
        QCOMPARE(cell(w, 2, col::Description), QString("G: PARACETAMOL"));
        QCOMPARE(cell(w, 2, col::Nurse), QString("2002"));
        // The total is the first line's 27.00 alone: the generic line adds nothing to it.
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 27"));
        QVERIFY(w.lblPrice->isHidden());
        QVERIFY(!w.TimerPrice->isActive());
        // The posted medicines are the visit's, in the out-patient list.
        QString shown, listed;
        // The handler is queued before the click that opens the list, and it copies what it needs
        // into strings while the dialog is up.
        Prompt::queueDialog([&](QDialog* d) {
            shown = d->objectName();
            listed = static_cast<PostedListWindow*>(d)->txtFind->text();
        });
        QTest::mouseClick(w.cmdPosted, Qt::LeftButton);
        QCOMPARE(shown, QString("frmListPostedOP"));
        QCOMPARE(listed, kVisit);
    }

    // With OutPrice set on the company, the timer turns the price notice on and off. The test
    // calls the tick handler itself, so it need not wait a second for each change: the first call
    // shows the label and the second hides it.
    void outPriceAccountBlinks() {
        VisitFixture f(true);
        f.visitRequest("Q1", "I01", 3);
        frmCommEntryOP w;
        open(w);
        QVERIFY(w.TimerPrice->isActive());
        QCOMPARE(w.TimerPrice->interval(), 1000);
        QVERIFY(w.lblPrice->isHidden());
        w.TimerPrice_Timer();
        QVERIFY(w.lblPrice->isVisible());
        QCOMPARE(w.lblPrice->text(), QString("OUT PATIENT PRICE"));
        w.TimerPrice_Timer();
        QVERIFY(w.lblPrice->isHidden());
    }

    // The Stock column is the visible sign of a senior citizen here: hidden for others, shown for
    // a senior. The flag has to come from the visit's own patient record and not from what
    // gPatient still holds.
    void seniorFlagOfTheVisit() {
        VisitFixture f;
        f.visitRequest("Q1", "I01", 3);
        // The last in-patient loaded elsewhere is a senior citizen; this visit's patient is not.
        gPatient->SeniorCitizen = true;
        frmCommEntryOP w;
        open(w);
        QVERIFY(w.cmdCancel->isEnabled());
        QVERIFY(w.grdItemList->isEnabled());
        QVERIFY(w.grdItemList->isColumnHidden(col::Stock));
        // The window is already open, so the changed record counts only once Form_Load reads it
        // again.
        f.exec("UPDATE PATIENT_DATA..tbMaster SET SeniorCitizenID = 'SC-1' WHERE HospNum = 'H1'");
        w.Form_Load();
        QVERIFY(!w.grdItemList->isColumnHidden(col::Stock));
        QVERIFY(w.grdItemList->isEnabled());
    }

    // Follows three requests through Print and Save: one served in part, one in full and one
    // cancelled. It checks the stock cards, the slip number, the ward's rows, the print table and
    // the printed slip.
    void printSavePostsTheVisitsLines() {
        VisitFixture f;
        test::useSourceReports();
        Printed printed;
        f.visitRequest("Q1", "I01", 3);
        f.visitRequest("Q2", "00077", 1);
        f.visitRequest("Q3", "I02", 5);
        frmCommEntryOP w;
        open(w);
        // The pharmacist issues two of three, and one of five before cancelling the third line.
        w.lines->edit(1, [](EntryLine& l) {
            l.issued = 2;
            l.amount = Currency::fromText("18.00");
        });
        // The issued quantity is changed on purpose before the cancel, so the test can show that a
        // cancelled line does not carry its 1 back to the ward's row.
        w.lines->edit(3, [](EntryLine& l) { l.issued = 1; });
        w.grdItemList->setCurrentCell(2, col::Code);
        // Cancelling asks for confirmation, so the answer must be waiting before the handler is
        // called.
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdCancel_Click();
        QVERIFY(w.cmdPrintSave->isEnabled());
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);

        // The same sentence is told to the user and written to the audit log, so a change of
        // wording has to keep both in step.
        const QString text = "Saved and Print Request Under Patient : O'BRIEN, MARK T |  ChargeSlip# : 00000001";
        QCOMPARE(Prompt::shownTexts().last(), text);
        QVERIFY(auditLines(f).contains(text));
        // A successful save closes the window, and CancelledForm stays false so that this can be
        // told from leaving without saving.
        QVERIFY(!w.isVisible());
        QVERIFY(!w.CancelledForm);

        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard ORDER BY StockCardID");
        QCOMPARE(rs.RecordCount(), 2);
        // Item, quantity, amount and request number of each posted line. I01 has 2 at 9, which is
        // 18, and 00077 has 1 at 90.45. Q3 was cancelled and must have no stock card, hence two
        // rows.
        const QStringList expected[] = {{"I01", "2", "18", "Q1"}, {"00077", "1", "90.45", "Q2"}};
        for (const QStringList& e : expected) {
            QCOMPARE(rs.text("ItemID"), e[0]);
            QCOMPARE(rs.value("Quantity").toDouble(), e[1].toDouble());
            QCOMPARE(rs.value("Amount").toDouble(), e[2].toDouble());
            QCOMPARE(rs.text("RequestNumber"), e[3]);
            QCOMPARE(rs.text("RefNum"), QString("00000001"));
            QCOMPARE(rs.text("IdNum"), kVisit);
            QCOMPARE(rs.text("HospNum"), QString("H1"));
            QCOMPARE(rs.text("RoomID"), QString("OP"));
            QCOMPARE(rs.text("InOut"), QString("O"));
            QCOMPARE(rs.text("RevenueID"), QString("PH"));
            QCOMPARE(rs.text("SummaryCode"), QString("PH"));
            QCOMPARE(rs.text("ItemType"), QString("D"));
            QCOMPARE(rs.text("CreditMemoNum"), QString("0"));
            QCOMPARE(rs.value("DispenserCode").toInt(), 0);
            QCOMPARE(rs.text("RequestByID"), QString("D1"));
            QCOMPARE(rs.text("LocationID"), QString("20"));
            QCOMPARE(rs.value("Communication").toInt(), 1);
            rs.MoveNext();
        }
        // Both lines went out under 00000001, and the save moved the counter on by one.
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000002"));
        // Served and cancelled requests leave the queue; the ward row keeps what was issued.
        QCOMPARE(f.status("Q1"), QString("P"));
        QCOMPARE(f.status("Q2"), QString("P"));
        QCOMPARE(f.status("Q3"), QString("R"));
        QCOMPARE(
            f.scalar("SELECT Quantity FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = 'Q1'").toDouble(),
            2.0);
        // Q3 was asked for 5 and had 1 entered as issued before it was cancelled; the ward's row
        // still says 5.
        QCOMPARE(
            f.scalar("SELECT Quantity FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = 'Q3'").toDouble(),
            5.0);
        // The slip's lines stand under the user, and the out-patient slip lists them.
        QCOMPARE(f.count("tbPharmaChargePrint", "UserID = '1001' AND RefNum = '00000001' AND IdNum = ?", {kVisit}), 2);
        QCOMPARE(printed.texts.size(), 1);
        const QString slip = printed.texts.first();
        QVERIFY(slip.contains("OUT-PATIENT CHARGE SLIP"));
        QVERIFY(slip.contains("O'BRIEN, MARK T"));
        QVERIFY(slip.contains("CF"));
        QVERIFY(slip.contains("ER (OP)"));
        QVERIFY(slip.contains("00000001"));
        // This check must come before the loop, which would pass with nothing tested if no line
        // named the drug. The pattern in the loop matches 0.00 standing alone, but not the end of
        // 10.00, since there is no word boundary between the 1 and the 0.
        QVERIFY(slip.contains("CEFUROXIME"));
        // The request's lines carry no unit price: none is printed, never a zero.
        for (const QString& line : slip.split(u'\n'))
            if (line.contains("CEFUROXIME"))
                QVERIFY2(!line.contains(QRegularExpression("\\b0\\.00\\b")), qPrintable(line));
    }

    // The expected name depends on the site code. In general the generic name leads and the brand
    // follows in brackets; for QVX it is the brand and its description. The second item reads the
    // same in both rows.
    void theSlipNamesEachDrugTheOutPatientWay_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("withGeneric");
        QTest::addColumn<QString>("withoutGeneric");
        QTest::newRow("any site") << ""
                                  << "AMOXICILLIN 500MG CAP (AMOXIL)"
                                  << "PARACETAMOL 500 MG";
        QTest::newRow("QVX") << "QVX"
                             << "AMOXIL 500MG CAP"
                             << "PARACETAMOL 500 MG";
    }
    // Prints one item linked to a generic name and one that serves as the plain case, then
    // compares the descriptions stored for the slip.
    void theSlipNamesEachDrugTheOutPatientWay() {
        QFETCH(QString, site);
        VisitFixture f;
        test::useSourceReports();
        Printed printed;
        gClientCode = site;
        // QVX numbers each user's slips.
        f.exec("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES (?, 41)", {gUserCode});
        f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('8', 'AMOXICILLIN')");
        f.item("A5", "AMOXIL", "500MG CAP", 12, 40, "480005");
        // This link is what gives A5 a generic name; its value must match the GenericID inserted
        // just above.
        f.exec("UPDATE tbInvMaster SET GenericID = '8' WHERE ItemID = 'A5'");
        f.visitRequest("Q1", "A5", 2);
        f.visitRequest("Q2", "I01", 1);
        frmCommEntryOP w;
        open(w);
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        // ISNULL turns missing values into blanks, so the checks below accept a null as well as an
        // empty text. Ordering by ChargePrintID gives the lines as they were written, A5 first.
        Recordset rs = f.db().open(
            "SELECT Description, UnitPrice, ISNULL(Dosage, '') AS Dosage, ISNULL(Nurse, '') AS Nurse, "
            "ISNULL(DiscountType, '') AS DiscountType FROM tbPharmaChargePrint ORDER BY ChargePrintID");
        QCOMPARE(rs.RecordCount(), 2);
        QTEST(rs.text("Description"), "withGeneric");
        // The print table stores a zero price for these lines, and printSavePostsTheVisitsLines
        // checks that the slip does not show it.
        QCOMPARE(rs.value("UnitPrice").toDouble(), 0.0);
        QCOMPARE(rs.text("DiscountType"), QString());
        QCOMPARE(rs.text("Dosage"), QString());
        QCOMPARE(rs.text("Nurse"), QString());
        rs.MoveNext();
        QTEST(rs.text("Description"), "withoutGeneric");
        QCOMPARE(printed.texts.size(), 1);
        QVERIFY(printed.texts.first().contains(rs.text("Description")));
    }

    // A drug typed in and a drug changed by a scan take the same out-patient price.
    void substitutesArePricedAlike() {
        VisitFixture f;
        f.visitRequest("Q1", "I01", 3);
        f.visitRequest("Q2", "I02", 3);
        {
            frmCommEntryOP w;
            open(w);
            test::commitCell(w, 1, col::Code, "00077");
            QCOMPARE(cell(w, 1, col::Code), QString("00077"));
            QCOMPARE(cell(w, 1, opcol::UnitPrice), QString("90.45"));
            QCOMPARE(cell(w, 1, opcol::SellPriceIn), QString("100.5"));
            QCOMPARE(cell(w, 1, col::Amount), QString("271.35"));
        }
        // From here a code entered in the grid is treated as a scan, and one that differs from the
        // requested drug raises the question answered below.
        gCheckBarcode = true;
        frmCommEntryOP w;
        open(w);
        // The scanned bar code 480077 belongs to item 00077, and choosing Change puts that item's
        // code into the line.
        Prompt::queueDialog([](QDialog* d) { static_cast<frmMessageBoxBarCode*>(d)->cmdChange->click(); });
        test::commitCell(w, 1, col::Code, "480077");
        QCOMPARE(cell(w, 1, col::Code), QString("00077"));
        QCOMPARE(cell(w, 1, opcol::UnitPrice), QString("90.45"));
        QCOMPARE(cell(w, 1, col::Amount), QString("271.35"));
        QCOMPARE(cell(w, 1, opcol::BarcodeVerified), QString("1"));
        // A line cancelled from the scan question is marked wrong, and counts as checked.
        Prompt::queueDialog([](QDialog* d) { static_cast<frmMessageBoxBarCode*>(d)->cmdCancel->click(); });
        // The scan question's Cancel asks for confirmation too, so the dialog's handler and this
        // answer are both needed for one commit.
        Prompt::queueAnswer(Prompt::Answer::Yes);
        test::commitCell(w, 2, col::Code, "489999");
        QCOMPARE(cell(w, 2, col::Dosage), QString("CANCELLED"));
        QCOMPARE(cellPicture(*w.grdItemList, 2, col::Number), CellPicture::Wrong);
        QCOMPARE(cell(w, 2, opcol::BarcodeVerified), QString("1"));
        // The flag is shared by the whole process; it is turned off so that later tests can enter
        // codes without the scan question.
        gCheckBarcode = false;
    }

    // The setup column picks what is spoiled in the test. The duplicates row needs no step of its
    // own, since both requests already name the same item.
    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("incomplete") << "incomplete"
                                    << "Entries has incomplete information.  Please check.";
        QTest::newRow("no doctor") << "no doctor"
                                   << "pls add requesting doctor..";
        QTest::newRow("duplicates") << "duplicates"
                                    << "There are duplicate items. Please review the list";
    }

    // All three rows start with I01 on two lines. A missing dosage or doctor must therefore be the
    // last thing told even though the duplicate is there as well.
    void refusalsWriteNothing() {
        QFETCH(QString, setup);
        VisitFixture f;
        f.visitRequest("Q1", "I01", 3);
        f.visitRequest("Q2", "I01", 1);
        frmCommEntryOP w;
        open(w);
        if (setup == "incomplete") w.lines->edit(2, [](EntryLine& l) { l.dosage.clear(); });
        if (setup == "no doctor") w.txtDocCode->clear();
        // A refused save leaves no trace: no stock card, no changed request, no slip number used
        // up and no audit line.
        w.cmdSave_Click();
        QTEST(Prompt::shownTexts().last(), "message");
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.status("Q1"), QString());
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000001"));
        QVERIFY(auditLines(f).isEmpty());
    }

    // The same two I01 lines that are refused in refusalsWriteNothing can be saved once one is
    // cancelled, because a cancelled line is left out of the duplicate check. Q1 gets the only
    // stock card and Q2 is marked R.
    void aCancelledDuplicateDoesNotBlock() {
        VisitFixture f;
        f.visitRequest("Q1", "I01", 3);
        f.visitRequest("Q2", "I01", 1);
        frmCommEntryOP w;
        open(w);
        // Row 1 counted from 0 is the second line, Q2.
        w.grdItemList->setCurrentCell(1, col::Code);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdCancel_Click();
        w.cmdSave_Click();
        QVERIFY(Prompt::shownTexts().last().startsWith("Saved Request Under Patient : O'BRIEN, MARK T"));
        QCOMPARE(f.count("tbInvStockCard"), 1);
        QCOMPARE(f.status("Q2"), QString("R"));
    }

    // With its only line cancelled, the request has nothing to post. The user is told so, nothing
    // goes to the print table, and the slip number stays free for the next save.
    void allCancelledSavesNothing() {
        VisitFixture f;
        f.visitRequest("Q1", "I01", 3);
        frmCommEntryOP w;
        open(w);
        w.grdItemList->setCurrentCell(0, col::Code);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdCancel_Click();
        w.cmdPrintSave_Click();
        QVERIFY(Prompt::shownTexts().last().startsWith("No line of the request was posted"));
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000001"));
    }

    // No print server and no room for the prescription's PDF: it is told, the request stays open with its
    // lines, and the program runs on.
    void aPrescriptionThatCannotBePrintedIsTold_data() {
        // The rows differ only in why the PDF cannot be saved; the message and the state left
        // behind must be the same.
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << true;
        QTest::newRow("printouts folder unwritable") << false;
    }
    void aPrescriptionThatCannotBePrintedIsTold() {
        QFETCH(bool, fullDisk);
        VisitFixture f;
        f.visitRequest("Q1", "I01", 3);
        frmCommEntryOP w;
        open(w);
        test::commitCell(w, 1, col::Issued, "2");
        {
            // Passing true makes the folder unwritable, so each row has just one cause of failure:
            // either this or the full disk.
            test::PrintoutsFolder folder(!fullDisk);
            std::optional<test::FullDisk> disk;
            // The optional lets the full disk exist for one row only and end right after the
            // click, before the folder is read.
            if (fullDisk) disk.emplace();
            QTest::mouseClick(w.cmdPrintPrescription, Qt::LeftButton);
            disk.reset();
            QCOMPARE(folder.pdfFiles(), QStringList());
        }
        // A failed print must not end the program.
        QVERIFY(!programEndRequested());
        const QString told = Prompt::shownTexts().last();
        QVERIFY2(told.startsWith("The prescription could not be printed: The print server cannot be reached, and "
                                 "the printout could not be saved in "),
                 qPrintable(told));
        QVERIFY(w.isVisible());
        // The quantity entered before the failed print is still in the line, so the user can go on
        // from there.
        QCOMPARE(w.lines->line(1).text(EntryField::Issued), QString("2"));
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.status("Q1"), QString());
    }

    // A request's prescriptions that do not print are told together: with the print server silent each is
    // kept as a PDF of its own the message names, the server waited for once; a printer that refuses the
    // second tells that the first reached it and the second was not printed.
    void prescriptionsThatDoNotPrintAreToldTogether_data() {
        // Silent means a server that accepts no answerable work; the other row uses a printer that
        // fails on its second job.
        QTest::addColumn<bool>("silent");
        QTest::newRow("print server silent") << true;
        QTest::newRow("second refused") << false;
    }
    // Two lines make two prescriptions in one click, and in either row exactly one message may
    // come of it.
    void prescriptionsThatDoNotPrintAreToldTogether() {
        QFETCH(bool, silent);
        VisitFixture f;
        f.visitRequest("Q1", "I01", 3);
        f.visitRequest("Q2", "00077", 1);
        const test::PrintoutsFolder folder(false);
        const test::ShortPrintServerWaits waits;
        std::optional<test::PrintServer> server;
        std::optional<test::RecordingPrinter> printer;
        if (silent) {
            // The server has a queue but is frozen, so the program can find it and yet gets no
            // answer.
            server.emplace(QList<test::PrintServer::Queue>{{"Clinic_Laser", true}});
            server->freeze();
        } else {
            // The first job succeeds and the second is refused, which leaves the request half
            // printed.
            printer.emplace();
            printer->refuseJob(2, "Out of paper");
        }
        frmCommEntryOP w;
        open(w);
        test::commitCell(w, 1, col::Issued, "2");
        // Set up just before the click, so that the check on fired further down tells whether it
        // ran while the print was waiting.
        const test::WindowTimer timer;
        QTest::mouseClick(w.cmdPrintPrescription, Qt::LeftButton);
        const QStringList told = test::shownMessages();
        QCOMPARE(told.size(), 1);
        if (!silent) {
            QCOMPARE(told.first(), QString("The prescription could not be printed: Out of paper, after the first of "
                                           "the 2 prescriptions had reached the printer; printing the prescriptions "
                                           "again repeats it. The other prescription was not printed."));
            // The printer took one job, and no PDF was kept in its place for the refused one.
            QCOMPARE(printer->jobs.size(), 1);
            QCOMPARE(folder.pdfFiles(), QStringList());
            return;
        }
        QVERIFY(timer.fired);
        // Two prescriptions but one waiting notice: after the first silence the server is not
        // waited for again.
        QCOMPARE(Prompt::shownTexts().count("Waiting for the print server..."), 1);
        const QStringList kept = folder.pdfFiles();
        QCOMPARE(kept.size(), 2);
        QVERIFY2(told.first().startsWith("The prescription could not be printed: The print server does not answer; "
                                         "the 2 prescriptions were kept as the PDF files "),
                 qPrintable(told.first()));
        // The files come in no order that matters here, so each is turned into the code of the
        // item it names and the codes are sorted. A file naming neither item gives a blank, which
        // makes the comparison fail.
        QStringList items;
        for (const QString& file : kept) {
            QVERIFY2(told.first().contains(QDir::toNativeSeparators(file)), qPrintable(file));
            const QString text = test::pdfText(file);
            items << (text.contains("PARACETAMOL 500 MG") ? "I01" : text.contains("CEFUROXIME 750 MG") ? "00077" : "");
        }
        items.sort();
        QCOMPARE(items, QStringList({"00077", "I01"}));
        // Once the server runs again it must hold no jobs; otherwise the prescriptions kept as PDF
        // files would be printed as well.
        server->thaw();
        QCOMPARE(server->jobs().size(), 0);
    }

    // Each request takes back the quantity of its own line; a delayed line's request keeps what was asked.
    void prescriptionWritesEachRequestItsOwnQuantity() {
        VisitFixture f;
        QTemporaryDir folder;
        setReportFolders(folder.path(), test::reportsFolder());
        test::PrintedDocuments printed;
        f.visitRequest("Q1", "I01", 5);
        f.visitRequest("Q2", "I01", 5);
        frmCommEntryOP w;
        open(w);
        test::commitCell(w, 1, col::Issued, "2");
        test::commitCell(w, 2, col::Issued, "4");
        // Counted from 0, this is the second line, the one to delay.
        w.grdItemList->setCurrentCell(1, col::Description);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdDelay, Qt::LeftButton);
        QTest::mouseClick(w.cmdPrintPrescription, Qt::LeftButton);
        const QString quantity = "SELECT Quantity FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = ?";
        QCOMPARE(f.scalar(quantity, {"Q1"}).toDouble(), 2.0);
        QCOMPARE(f.scalar(quantity, {"Q2"}).toDouble(), 5.0);
        // The report folders are a process-wide setting and still point at the temporary
        // directory, which is deleted when the test ends.
        test::useSourceReports();
    }

    // Two rows under one request number: the save writes back and marks only the row its line served.
    void aSecondRowOfTheRequestNumberStaysAsItIs() {
        // The items differ while the number is the same, so an update by request number alone
        // would also give I02 a quantity of 2 and mark it P.
        VisitFixture f;
        f.visitRequest("Q1", "I01", 3);
        f.visitRequest("Q1", "I02", 5);
        frmCommEntryOP w;
        open(w);
        test::commitCell(w, 1, col::Issued, "2");
        w.grdItemList->setCurrentCell(1, col::Description);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdDelay, Qt::LeftButton);
        w.cmdSave_Click();
        QVERIFY(Prompt::shownTexts().last().startsWith("Saved Request Under Patient"));
        // The column expression takes the place of %1 and the item is bound as a parameter, so one
        // query text serves all four checks.
        const QString row =
            "SELECT %1 FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = 'Q1' AND ItemID = ?";
        QCOMPARE(f.scalar(row.arg("Quantity"), {"I01"}).toDouble(), 2.0);
        QCOMPARE(f.scalar(row.arg("ISNULL(RecordStatus, '')"), {"I01"}).toString(), QString("P"));
        QCOMPARE(f.scalar(row.arg("Quantity"), {"I02"}).toDouble(), 5.0);
        QCOMPARE(f.scalar(row.arg("ISNULL(RecordStatus, '')"), {"I02"}).toString(), QString());
        QCOMPARE(f.count("tbInvStockCard"), 1);
    }

    // Prints the same two prescriptions twice, first with no signature stored for the doctor and
    // then with one. The signature file is checked on disk as well as on the page.
    void prescriptionPrintsEachLine() {
        VisitFixture f;
        QTemporaryDir folder;
        setReportFolders(folder.path(), test::reportsFolder());
        test::PrintedDocuments printed;
        // The site code is set before the window opens, since that is when the prescription button
        // is shown or hidden.
        gClientCode = "ZIRE";
        f.visitRequest("Q1", "I01", 3);
        f.visitRequest("Q2", "00077", 1);
        // The file name holds the site but not the doctor, so one doctor's signature can be found
        // there when another's prescription is printed.
        const QString signature = folder.filePath("ZIRE/DocSign.bmp");
        QDir().mkpath(folder.filePath("ZIRE"));
        // Black stands for the other doctor's signature and dark blue, further down, for this
        // one's, so a single pixel can tell them apart.
        const QByteArray earlier = test::signatureBitmap(Qt::black);
        {
            QFile file(signature);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        }
        frmCommEntryOP w;
        open(w);
        QVERIFY(w.cmdPrintPrescription->isVisible());
        test::commitCell(w, 1, col::Issued, "2");
        QTest::mouseClick(w.cmdPrintPrescription, Qt::LeftButton);
        // Cleared straight after the click and before the checks, so that a failing check cannot
        // leave the site code set for later tests.
        gClientCode.clear();
        // The ward's request first takes the quantity dispensed.
        QCOMPARE(
            f.scalar("SELECT Quantity FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = 'Q1'").toDouble(),
            2.0);
        // One document for each line, in the order of the grid.
        QCOMPARE(printed.documents.size(), 2);
        QVERIFY(printed.documents[0].text().contains("PARACETAMOL 500 MG"));
        QVERIFY(printed.documents[1].text().contains("CEFUROXIME 750 MG"));
        QVERIFY(printed.documents[0].text().contains("DR. ANA SANTOS"));
        // No signature of this doctor is stored: another doctor's file stays, and is not drawn.
        QCOMPARE(fileBytes(signature), earlier);
        for (const ReportDocument& rx : printed.documents) QVERIFY(test::picturesOn(rx.pages.first()).isEmpty());
        QVERIFY(!w.CancelledForm);
        // Printing posts nothing and leaves the requests pending.
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.status("Q1"), QString());

        // His own signature is written over it and drawn on each prescription.
        const QByteArray bytes = test::signatureBitmap(Qt::darkBlue);
        // The image is looked up for doctor D1, the one carried by the requests, and not for the
        // visit's D2.
        f.exec("INSERT INTO BUILD_FILE..tbDbImage (IDKey, FieldName, DbImage) VALUES ('D1', 'Doctor Sign', ?)",
               {bytes});
        // Emptied so that the count of 2 below covers the second printing alone.
        printed.documents.clear();
        gClientCode = "ZIRE";
        QTest::mouseClick(w.cmdPrintPrescription, Qt::LeftButton);
        gClientCode.clear();
        QCOMPARE(fileBytes(signature), bytes);
        QCOMPARE(printed.documents.size(), 2);
        for (const ReportDocument& rx : printed.documents) {
            const QVector<PagePicture> pictures = test::picturesOn(rx.pages.first());
            QCOMPARE(pictures.size(), 1);
            // Finding a picture is not enough, as it could be the old one; the colour at its
            // centre shows that the new signature was drawn.
            QCOMPARE(test::renderedPage(rx, 0).pixelColor(pictures.first().rect.center().toPoint()),
                     QColor(Qt::darkBlue));
        }
        test::useSourceReports();
    }

    // The window is kept for the run: a new opening never shows the last patient's cell in the editor.
    void reopenedEditorShowsNothingOfTheLastVisit() {
        // Two visits are loaded one after the other into the same window object. Their quantities
        // 10, 4 and 30 all differ, so a value left over from the first visit would be recognised.
        VisitFixture f;
        f.visitRequest("Q1", "I01", 10);
        f.visitRequest("Q2", "00077", 4);
        f.exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, DoctorID) VALUES ('OTHER', 'H1', "
            "'H1', 'D1')");
        f.exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, "
            "Quantity, DosageID, DoctorID, StationID, RecordStatus) VALUES ('Z1', 'OTHER', 'H1', 'O', 'PH', 'I02', 30, "
            "'OD', "
            "'D1', 'ER', '')");
        frmCommEntryOP w;
        open(w);
        test::commitCell(w, 2, col::Dosage, "OD");
        QCOMPARE(w.txtEntry->text(), QString("4"));
        w.cmdSave_Click();
        QVERIFY(!w.isVisible());
        w.PatientID = "OTHER";
        // The save only hid the window; loading again must clear the editor as well as refill the
        // grid.
        w.Form_Load();
        QVERIFY(w.txtEntry->isHidden());
        QVERIFY(w.txtEntry->text().isEmpty());
        QCOMPARE(cell(w, 1, col::Issued), QString("30"));
    }

    // At a site whose prices carry the VAT, the visit is charged a VAT-exempt item without it, as the
    // manual out-patient posting charges it: what the window shows is what it saves.
    void aVatExemptItemIsChargedWithoutTheVat() {
        // The out-patient price of 3.60 includes the VAT. For 4 that is 14.40, and divided by 1.12
        // it gives 12.86; for 10 it is 36.00, giving 32.14. The division is made on the line's
        // total: rounding the unit price to 3.21 first would give 12.84.
        VisitFixture f;
        gInvSwitch106 = true;
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemStatus, isVATExempt) VALUES ('V01', 'ZINC', "
            "'20 MG', 0, 1)");
        f.exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES ('V01', '20', "
            "50, 4, 3.60)");
        f.visitRequest("Q1", "V01", 4);
        frmCommEntryOP w;
        open(w);
        QCOMPARE(cell(w, 1, col::Amount), QString("12.86"));
        test::commitCell(w, 1, col::Issued, "10");
        // The unit price still shows the listed price with the VAT; only the amount is reduced.
        QCOMPARE(cell(w, 1, opcol::UnitPrice), QString("3.6"));
        QCOMPARE(cell(w, 1, col::Amount), QString("32.14"));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(Prompt::shownTexts().last().startsWith("Saved Request Under Patient"));
        // The stock card must hold the very amount that was on screen, not one worked out again
        // from 3.60 times 10.
        QCOMPARE(f.scalar("SELECT Amount FROM tbInvStockCard WHERE ItemID = 'V01'").toDouble(), 32.14);
    }

    // The window is looked up by its name as text, so a missing or renamed entry shows up here and
    // not when compiling.
    void workQueueOpensIt() { QVERIFY(processingWindow("frmCommEntryOP")); }
};

// The test class and its Q_OBJECT stand in a source file, so the generated moc code has to be
// included after the class, as is done below.
TABLORA_TEST(CommEntryOutpatient)
#include "tst_CommEntryOutpatient.moc"
