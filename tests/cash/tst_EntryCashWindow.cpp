#include "CashFixture.h"
#include "app/frmShift.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/frmEntryCash.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "shared/frmOverStock.h"
#include "suite/PatientService.h"
#include "support/Guards.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

Q_DECLARE_METATYPE(tablora::OverStockChoice)

using namespace tablora;

namespace {

void seedNote(test::Fixture& f) {
    gPatient = new PatientService;
    gPatient->InitConnection(f.db().connectionString());
    f.exec(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H1', 'REYES', 'ANA', "
        "'')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, DoctorID, RoomID) VALUES ('2026000900', 'H1', 'D9', "
        "'301')");
    f.exec("INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D9', 'SANTOS', 'JOSE')");
    f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G01', 'PARACETAMOL'), ('G02', 'AMOXICILLIN')");
    f.exec("UPDATE tbInvMaster SET GenericID = 'G01' WHERE ItemID IN ('100001', '100003')");
    f.exec("UPDATE tbInvMaster SET GenericID = 'G02' WHERE ItemID = '100002'");
    f.exec(
        "INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, RoomID, RevenueID, ItemID, Quantity, DosageID) "
        "VALUES ('R1', '2026000900', '301', 'PH', 'G01', 10, 'TID'), ('R2', '2026000900', '301', 'PH', 'G02', 2, "
        "'BID')");
    f.exec("INSERT INTO tbInvPrescriptionOrders (IdNum, Orders) VALUES ('2026000900', 'REST')");
    f.exec(
        "INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber, ReportDate) "
        "VALUES (123, 45, 7, '2026-12-11 00:00:00')");
    f.exec("INSERT INTO tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (10, 1, 0), (10, 0, 1), (5, 0, 1)");
}

void openNote(frmEntryCash& w, const QString& idNum = "2026000900") {
    w.IDNum = idNum;
    w.RoomID = "301";
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

QString cell(const frmEntryCash& w, int row, int c) { return w.flexMSEntry->TextMatrix(row, c); }

void clickCell(frmEntryCash& w, int row, int c) {
    const QModelIndex index = w.flexMSEntry->model()->index(row - 1, c);
    w.flexMSEntry->scrollTo(index);
    QTest::mouseClick(w.flexMSEntry->viewport(), Qt::LeftButton, {}, w.flexMSEntry->visualRect(index).center());
}

// Types over what the cell editor shows and confirms it with Enter.
void typeAndEnter(frmEntryCash& w, const QString& text) {
    QVERIFY(w.txtEntry->isVisible());
    w.txtEntry->selectAll();
    QTest::keyClicks(w.txtEntry, text);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    test::reactivate(&w);
}

// Resolves a note line: Enter on its code picks the product, then the quantity.
void resolve(frmEntryCash& w, int row, const QString& item, const QString& quantity) {
    Prompt::queueDialog([item](QDialog* d) { test::pickItem(d, item); });
    clickCell(w, row, salecol::Code);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    test::reactivate(&w);
    QCOMPARE(w.flexMSEntry->Col(), int(salecol::Quantity));
    typeAndEnter(w, quantity);
}

void answerOverStock(OverStockChoice choice) {
    Prompt::queueDialog([choice](QDialog* d) { static_cast<frmOverStock*>(d)->answer(choice, true); });
}

}  // namespace

// "Pharmacy Cash Sales": a transcription note sold for cash from the window.
class EntryCashWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }
    void cleanup() { setPrintSink({}); }

    void sellingTheNoteWithADiscount() {
        test::CashFixture f;
        seedNote(f);
        gShift = 2;
        int receipts = 0;
        QString receipt;
        setPrintSink([&](Report& r) {
            ++receipts;
            receipt = r.document().text();
        });
        frmEntryCash w;
        openNote(w);
        QCOMPARE(w.windowTitle(), QString("Pharmacy Cash Sales (Second Shift)"));
        QCOMPARE(w.lblCSSlip->text(), QString(" PH00000123"));
        QCOMPARE(w.lblPatName->text(), QString("REYES, ANA"));
        QCOMPARE(w.lblDoctor->text(), QString("SANTOS, JOSE"));
        QCOMPARE(w.flexMSEntry->Rows(), 3);
        QCOMPARE(cell(w, 1, salecol::Description), QString("PARACETAMOL"));
        QCOMPARE(cell(w, 2, salecol::Mark), QString("*"));
        QCOMPARE(cell(w, 2, salecol::Quantity), QString("2"));
        QCOMPARE(f.count("tbPharmaCashNumberGroup",
                         "CashSlip = 'PH00000123' AND DrugNumber = 'PH45' AND ReportDate = '2026-12-11'"),
                 1);
        QVERIFY(!w.cmdPrintSave->isEnabled());

        resolve(w, 1, "100001", "10");
        resolve(w, 2, "100002", "2");
        QCOMPARE(cell(w, 1, salecol::Description), QString("PARACETAMOL 500 MG TABLET"));
        QCOMPARE(cell(w, 1, salecol::UnitPrice), QString("5.00"));
        QCOMPARE(cell(w, 1, salecol::Amount), QString("50.00"));
        QCOMPARE(cell(w, 1, salecol::Mark), QString());
        QCOMPARE(w.lblTotal->text(), QString("70.00"));
        QVERIFY(!w.lblDiscount->isVisible());
        w.chkTypeA->setChecked(true);
        w.cmdApplyA->click();
        QCOMPARE(w.lblTotal->text(), QString("63.00"));
        QCOMPARE(w.lblDiscount->text(), QString("7.00"));
        QVERIFY(w.lblDiscountTitle->isVisible());
        w.txtCash->setFocus();
        QTest::keyClicks(w.txtCash, "50");
        QTest::keyClick(w.txtCash, Qt::Key_Return);
        QVERIFY(Prompt::shownTexts().contains("Amount is greater than tendered cash."));
        QCOMPARE(w.lblChange->text(), QString());
        w.txtCash->selectAll();
        QTest::keyClicks(w.txtCash, "1000");
        QTest::keyClick(w.txtCash, Qt::Key_Return);
        QCOMPARE(w.lblChange->text(), QString("937.00"));
        QVERIFY(w.cmdPrintSave->hasFocus());
        QCOMPARE(w.txtCash->text(), QString("1,000.00"));

        QVERIFY(w.cmdPrintSave->isEnabled());
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::keyClick(w.cmdPrintSave, Qt::Key_Return);
        QVERIFY(
            Prompt::shownTexts().contains("Please make sure than the discount rate was applied to the entries.  "
                                          "You can do this by clicking the APPLY button.  Do you wish to save your "
                                          "entries now?"));
        QVERIFY(w.EntrySaved);
        QVERIFY(!w.isVisible());
        QCOMPARE(receipts, 1);
        // The receipt names the discount given, at its rate.
        QVERIFY2(receipt.contains("Discount Type A (10%)") && !receipt.contains("Senior"), qPrintable(receipt));
        QCOMPARE(f.count("tbInvStockCard",
                         "HospNum = 'CASH' AND CashName = 'REYES, ANA' AND DispenserCode = 1 AND "
                         "Shift = 2 AND RefNum = 'PH00000123' AND RequestNumber IN ('R1', 'R2')"),
                 2);
        QCOMPARE(f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE CashName = 'REYES, ANA'").toDouble(), 63.0);
        QCOMPARE(f.scalar("SELECT AcctNum FROM tbInvStockCard WHERE ItemID = '100001'").toString(), QString("5.00"));
        // The sale is dated by the report date the window read at its load.
        QCOMPARE(f.count("tbPharmaCashStockCard", "CISlip = 'PH00000123' AND ReportDate = '2026-12-11'"), 2);
    }

    // Half a vial at 205.50 with 10 % off: the discount is rounded once and the net is the gross less it, on
    // the window, the receipt's lines and the cash ledger.
    void aDiscountAndItsNetAddUpToTheGross() {
        test::CashFixture f;
        seedNote(f);
        f.exec("UPDATE tbInvent SET SellingPriceOut = 205.50 WHERE ItemID = '100002'");
        setPrintSink([](Report&) {});
        frmEntryCash w;
        openNote(w);
        resolve(w, 1, "100001", "10");
        resolve(w, 2, "100002", "0.5");
        QCOMPARE(cell(w, 2, salecol::Amount), QString("102.75"));
        w.chkTypeA->setChecked(true);
        w.cmdApplyA->click();
        QCOMPARE(cell(w, 2, salecol::Amount), QString("92.47"));
        QCOMPARE(w.lblDiscount->text(), QString("15.28"));
        QCOMPARE(w.lblTotal->text(), QString("137.47"));
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        QVERIFY(w.EntrySaved);
        QCOMPARE(f.scalar("SELECT printf('%.2f|%.2f|%.2f', Amount, Discount, NetAmount) FROM tbPharmaCashPrint "
                          "WHERE ItemID = '100002'")
                     .toString(),
                 QString("102.75|10.28|92.47"));
        QCOMPARE(f.scalar("SELECT printf('%.2f|%.2f', Amount, Discount) FROM tbPharmaCashStockCard "
                          "WHERE ItemID = '100002'")
                     .toString(),
                 QString("92.47|10.28"));
    }

    void aNoteIsSoldOnce_data() {
        QTest::addColumn<QString>("there");
        QTest::newRow("sold at another workstation") << "sell";
        QTest::newRow("revoked at another workstation") << "revoke";
    }
    void aNoteIsSoldOnce() {
        QFETCH(QString, there);
        test::CashFixture f;
        seedNote(f);
        setPrintSink([](Report&) {});
        frmEntryCash here;
        openNote(here);
        resolve(here, 1, "100001", "10");
        resolve(here, 2, "100002", "2");
        if (there == "sell") {
            frmEntryCash other;
            openNote(other);
            resolve(other, 1, "100001", "10");
            resolve(other, 2, "100002", "2");
            QTest::mouseClick(other.cmdPrintSave, Qt::LeftButton);
            QVERIFY(other.EntrySaved);
        } else {
            f.exec("UPDATE STATION..tbNurseTranscription SET RecordStatus = 'R' WHERE RequestNum = 'R2'");
        }
        const int cardLines = f.count("tbInvStockCard");
        const double onHand = f.scalar("SELECT SUM(OnHand) FROM tbInvent").toDouble();
        const QVariant cashNumber = f.scalar("SELECT CashNumber FROM tbPharmaCashNumber");

        Prompt::reset();
        QTest::mouseClick(here.cmdPrintSave, Qt::LeftButton);
        QCOMPARE(test::shownTexts(),
                 QStringList{"This transcription note was already sold or revoked at another workstation. Nothing "
                             "was saved; please close the window and open the note again."});
        QVERIFY(!here.EntrySaved);
        QVERIFY(here.isVisible());
        QCOMPARE(f.count("tbInvStockCard"), cardLines);
        QCOMPARE(f.scalar("SELECT SUM(OnHand) FROM tbInvent").toDouble(), onHand);
        QCOMPARE(f.scalar("SELECT CashNumber FROM tbPharmaCashNumber"), cashNumber);
        QCOMPARE(f.count("tbPharmaCashStockCard"), there == "sell" ? 2 : 0);
        QCOMPARE(f.count("STATION..tbNurseTranscription", "RecordStatus = 'P'"), there == "sell" ? 2 : 0);
    }

    // The sale marks the rows it sold by their own keys: a row the station wrote under the same request
    // number after the note was loaded stays open.
    void aRowAddedAfterTheLoadStaysOpen() {
        test::CashFixture f;
        seedNote(f);
        setPrintSink([](Report&) {});
        frmEntryCash w;
        openNote(w);
        resolve(w, 1, "100001", "10");
        resolve(w, 2, "100002", "2");
        f.exec(
            "INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, RoomID, RevenueID, ItemID, Quantity) "
            "VALUES ('R1', '2026000900', '301', 'PH', 'G02', 1)");
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        QVERIFY(w.EntrySaved);
        QCOMPARE(f.count("STATION..tbNurseTranscription", "RecordStatus = 'P'"), 2);
        QCOMPARE(f.count("STATION..tbNurseTranscription",
                         "RequestNum = 'R1' AND ItemID = 'G02' AND "
                         "IFNULL(RecordStatus, '') = ''"),
                 1);
        // The note then offers that row alone, and its patient stays listed.
        frmEntryCash next;
        openNote(next);
        QCOMPARE(next.flexMSEntry->Rows(), 2);
        QCOMPARE(cell(next, 1, 1), QString("G02"));
        QCOMPARE(cell(next, 1, 21), QString("R1"));
        QCOMPARE(f.db().call("Pharma_PatientTranscription", {"PH", 1}).RecordCount(), 1);
    }

    // A request number holds two rows of the note; another workstation sold the note's other request
    // meanwhile. The sale is refused: nothing is sold twice.
    void aRequestSoldMeanwhileBesideARequestOfTwoRowsIsRefused() {
        test::CashFixture f;
        seedNote(f);
        f.exec(
            "INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, RoomID, RevenueID, ItemID, Quantity) "
            "VALUES ('R1', '2026000900', '301', 'PH', 'G01', 1)");
        setPrintSink([](Report&) {});
        frmEntryCash here;
        openNote(here);
        QCOMPARE(here.flexMSEntry->Rows(), 4);
        resolve(here, 1, "100001", "10");
        resolve(here, 2, "100002", "2");
        resolve(here, 3, "100003", "1");
        f.exec("UPDATE STATION..tbNurseTranscription SET RecordStatus = 'P' WHERE RequestNum = 'R2'");
        const int cardLines = f.count("tbInvStockCard");
        Prompt::reset();
        QTest::mouseClick(here.cmdPrintSave, Qt::LeftButton);
        QCOMPARE(test::shownTexts(),
                 QStringList{"This transcription note was already sold or revoked at another workstation. Nothing "
                             "was saved; please close the window and open the note again."});
        QVERIFY(!here.EntrySaved);
        QCOMPARE(f.count("tbInvStockCard"), cardLines);
        QCOMPARE(f.count("STATION..tbNurseTranscription", "RequestNum = 'R1' AND IFNULL(RecordStatus, '') = ''"), 2);
    }

    void quantityRefusals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<OverStockChoice>("choice");  // the over-stock answer, when asked
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("zero") << "0" << false << OverStockChoice::Cancel << "Quantity is invalid."
                              << "10";
        QTest::newRow("over stock, cancelled") << "200" << true << OverStockChoice::Cancel << ""
                                               << "10";
        QTest::newRow("over stock, proceed") << "200" << true << OverStockChoice::Proceed << ""
                                             << "200";
        QTest::newRow("equal to stock") << "100" << false << OverStockChoice::Cancel << ""
                                        << "100";
    }
    void quantityRefusals() {
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        QFETCH(OverStockChoice, choice);
        test::CashFixture f;
        seedNote(f);
        frmEntryCash w;
        openNote(w);
        resolve(w, 1, "100001", "10");
        if (asked) answerOverStock(choice);
        clickCell(w, 1, salecol::Quantity);
        typeAndEnter(w, typed);
        QFETCH(QString, message);
        QCOMPARE(test::messages().value(0), message);
        QTEST(cell(w, 1, salecol::Quantity), "quantity");
    }

    void aSubstituteTakesTheLine() {
        test::CashFixture f;
        seedNote(f);
        frmEntryCash w;
        openNote(w);
        resolve(w, 2, "100002", "2");
        answerOverStock(OverStockChoice::Substitute);
        Prompt::queueDialog([](QDialog* d) { test::pickItem(d, "100003"); });
        clickCell(w, 2, salecol::Quantity);
        typeAndEnter(w, "5");
        QCOMPARE(cell(w, 2, salecol::Code), QString("100003"));
        QCOMPARE(cell(w, 2, salecol::Amount), QString("40.00"));
        QCOMPARE(w.lblTotal->text(), QString("40.00"));
    }

    void lookupRefusals() {
        test::CashFixture f;
        seedNote(f);
        f.exec("UPDATE STATION..tbNurseTranscription SET ItemID = 'G01'");
        frmEntryCash w;
        openNote(w);
        resolve(w, 1, "100001", "10");
        // The other line may not take the same product.
        Prompt::queueDialog([](QDialog* d) { test::pickItem(d, "100001"); });
        clickCell(w, 2, salecol::Code);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        test::reactivate(&w);
        QCOMPARE(test::messages().value(0), QString("The same medicine was already requested"));
        QCOMPARE(cell(w, 2, salecol::Mark), QString("*"));

        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdPrintSave->setEnabled(true);
        w.cmdPrintSave->click();
        QCOMPARE(test::messages().value(1), QString("You have incomplete entry in line # 2"));
        QCOMPARE(f.count("tbInvStockCard"), 0);
    }

    // The generic's products differ in form and price: Enter alone takes none of them.
    void onlyTheProductThePharmacistChoosesIsTaken() {
        test::CashFixture f;
        seedNote(f);
        frmEntryCash w;
        openNote(w);
        bool stayedOpen = false;
        Prompt::queueDialog([&stayedOpen](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
            stayedOpen = d->isVisible();
        });
        clickCell(w, 1, salecol::Code);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        test::reactivate(&w);
        QVERIFY(stayedOpen);
        QCOMPARE(cell(w, 1, salecol::Mark), QString("*"));
        QCOMPARE(test::messages(), QStringList{"Drug code not found."});
        // The one clicked is the one taken, the second of the list.
        Prompt::queueDialog([](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            QCOMPARE(list->item(1)->data(Qt::UserRole).toString(), QString("100001"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
            QTest::keyClick(list, Qt::Key_Return);
        });
        typeAndEnter(w, QString());
        QCOMPARE(cell(w, 1, salecol::Code), QString("100001"));
        QCOMPARE(cell(w, 1, salecol::Mark), QString());
    }

    // A generic of one product offers that product only: the list starts on it and Enter takes it.
    void aListOfOneProductStartsOnIt() {
        test::CashFixture f;
        seedNote(f);
        frmEntryCash w;
        openNote(w);
        int rows = 0;
        bool chosen = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            rows = list->count();
            chosen = list->currentRow() == 0 && list->item(0)->isSelected();
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        });
        clickCell(w, 2, salecol::Code);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        test::reactivate(&w);
        QCOMPARE(rows, 1);
        QVERIFY(chosen);
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(cell(w, 2, salecol::Code), QString("100002"));
    }

    // A resolved line is corrected by choosing again among its generic's products; the quantity stays.
    void aResolvedLineCanBeChosenAgain() {
        test::CashFixture f;
        seedNote(f);
        frmEntryCash w;
        openNote(w);
        resolve(w, 1, "100001", "10");
        QCOMPARE(cell(w, 1, salecol::Amount), QString("50.00"));
        Prompt::queueDialog([](QDialog* d) { test::pickItem(d, "100003"); });
        clickCell(w, 1, salecol::Code);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        test::reactivate(&w);
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(cell(w, 1, salecol::Code), QString("100003"));
        QCOMPARE(cell(w, 1, salecol::Quantity), QString("10"));
        QCOMPARE(cell(w, 1, salecol::Amount), QString("80.00"));
        QCOMPARE(w.lblTotal->text(), QString("80.00"));
    }

    void aNoteNamingAProductOffersItsGenericsProducts() {
        test::CashFixture f;
        seedNote(f);
        f.exec("UPDATE STATION..tbNurseTranscription SET ItemID = '100003' WHERE RequestNum = 'R2'");
        frmEntryCash w;
        openNote(w);
        QStringList offered;
        Prompt::queueDialog([&offered](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            for (int i = 0; i < list->count(); ++i) offered << list->item(i)->data(Qt::UserRole).toString();
            test::pickItem(d, "100001");
        });
        clickCell(w, 2, salecol::Code);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(offered, (QStringList{"100003", "100001"}));
        QCOMPARE(cell(w, 2, salecol::Code), QString("100001"));
    }

    void aPatientWithoutANoteHasNothingToSell() {
        test::CashFixture f;
        seedNote(f);
        frmEntryCash w;
        openNote(w, "2026000999");
        QCOMPARE(w.flexMSEntry->Rows(), 31);
        w.cmdPrintSave->setEnabled(true);
        w.cmdPrintSave->click();
        QCOMPARE(test::messages().value(0), QString("You have no entries yet."));
    }

    void leavingACellDropsWhatWasNotConfirmed() {
        test::CashFixture f;
        seedNote(f);
        frmEntryCash w;
        openNote(w);
        resolve(w, 1, "100001", "10");
        clickCell(w, 1, salecol::Quantity);
        QTest::keyClicks(w.txtEntry, "99");
        clickCell(w, 2, salecol::Quantity);
        QCOMPARE(w.txtEntry->text(), QString("2"));
        QCOMPARE(cell(w, 1, salecol::Quantity), QString("10"));
        // Scrolling away closes the editor without taking its text.
        clickCell(w, 1, salecol::Quantity);
        QTest::keyClicks(w.txtEntry, "77");
        w.flexMSEntry->horizontalScrollBar()->setValue(w.flexMSEntry->horizontalScrollBar()->maximum());
        QVERIFY(!w.txtEntry->isVisible());
        QCOMPARE(w.lines->line(1).issuedQuantity(), 10.0);
        QCOMPARE(w.lblTotal->text(), QString("50.00"));
    }

    void aCompleteEntryAsksBeforeClosing() {
        test::CashFixture f;
        seedNote(f);
        frmEntryCash w;
        openNote(w);
        resolve(w, 1, "100001", "10");
        resolve(w, 2, "100002", "2");
        Prompt::queueAnswer(Prompt::Answer::No);
        QTest::keyClick(w.txtEntry, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QVERIFY(Prompt::shownTexts().contains("You have unsaved entry.  Do you wish to exit?"));
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdClose->click();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.EntrySaved);
    }
};

TABLORA_TEST(EntryCashWindow)
#include "tst_EntryCashWindow.moc"
