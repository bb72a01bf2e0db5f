#include "CashFixture.h"
#include "app/frmShift.h"
#include "cash/frmEntryCash.h"
#include "reports/Report.h"
#include "suite/PatientService.h"
#include "reports/ReportPainter.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {

void seedNote(test::Fixture& f) {
    gPatient = new PatientService;
    gPatient->InitConnection(f.db().connectionString());
    f.exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H1', 'REYES', 'ANA', '')");
    f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, DoctorID, RoomID) VALUES ('2026000900', 'H1', 'D9', '301')");
    f.exec("INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D9', 'SANTOS', 'JOSE')");
    f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G01', 'PARACETAMOL'), ('G02', 'AMOXICILLIN')");
    f.exec("INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, RoomID, RevenueID, ItemID, Quantity, DosageID) "
           "VALUES ('R1', '2026000900', '301', 'PH', 'G01', 10, 'TID'), ('R2', '2026000900', '301', 'PH', 'G02', 2, 'BID')");
    f.exec("INSERT INTO tbInvPrescriptionOrders (IdNum, Orders) VALUES ('2026000900', 'REST')");
    f.exec("INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber) VALUES (123, 45, 7)");
    f.exec("INSERT INTO tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (10, 1, 0)");
}

void openNote(frmEntryCash& w) {
    w.IDNum = "2026000900";
    w.RoomID = "301";
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Confirms a cell as the pharmacist does: the cell, the editor's text, Enter.
void confirm(frmEntryCash& w, int row, int col, const QString& text) {
    w.flexMSEntry->setRow(row);
    w.flexMSEntry->setCol(col);
    w.txtEntry->setText(text);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

void resolve(frmEntryCash& w, int row, const QString& item, const QString& quantity) {
    Prompt::queueDialog([item](QDialog* d) { test::pickItem(d, item); });
    confirm(w, row, 1, w.flexMSEntry->TextMatrix(row, 1));
    confirm(w, row, 4, quantity);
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
        frmShift::Shift = 2;
        int receipts = 0;
        setPrintSink([&](Report&) { ++receipts; });
        frmEntryCash w;
        openNote(w);
        QCOMPARE(w.windowTitle(), QString("Pharmacy Cash Sales (Second Shift)"));
        QCOMPARE(w.lblCSSlip->text(), QString(" PH00000123"));
        QCOMPARE(w.lblPatName->text(), QString("REYES, ANA"));
        QCOMPARE(w.lblDoctor->text(), QString("SANTOS, JOSE"));
        QCOMPARE(w.flexMSEntry->Rows(), 3);
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 2), QString("PARACETAMOL"));
        QCOMPARE(w.flexMSEntry->TextMatrix(2, 20), QString("*"));
        QCOMPARE(f.count("tbPharmaCashNumberGroup", "CashSlip = 'PH00000123' AND DrugNumber = 'PH45'"), 1);
        QVERIFY(!w.cmdPrintSave->isEnabled());

        resolve(w, 1, "100001", "10");
        resolve(w, 2, "100002", "2");
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 6), QString("50.00"));
        QCOMPARE(w.lblTotal->text(), QString("70.00"));
        w.chkTypeA->setChecked(true);
        w.cmdApplyA->click();
        QCOMPARE(w.lblTotal->text(), QString("63.00"));
        QCOMPARE(w.lblDiscount->text(), QString("7.00"));
        w.txtCash->setText("50");
        QTest::keyClick(w.txtCash, Qt::Key_Return);
        QVERIFY(Prompt::shownTexts().contains("Amount is greater than tendered cash."));
        QCOMPARE(w.lblChange->text(), QString());
        w.txtCash->setText("100");
        QTest::keyClick(w.txtCash, Qt::Key_Return);
        QCOMPARE(w.lblChange->text(), QString("37.00"));

        QVERIFY(w.cmdPrintSave->isEnabled());
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdPrintSave->click();
        QVERIFY(Prompt::shownTexts().contains("Please make sure than the discount rate was applied to the entries.  "
                                              "You can do this by clicking the APPLY button.  Do you wish to save your "
                                              "entries now?"));
        QVERIFY(w.EntrySaved);
        QCOMPARE(receipts, 1);
        QCOMPARE(f.count("tbInvStockCard", "HospNum = 'CASH' AND CashName = 'REYES, ANA' AND DispenserCode = 1 AND "
                                           "Shift = 2 AND RequestNumber IN ('R1', 'R2')"),
                 2);
        QCOMPARE(f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE CashName = 'REYES, ANA'").toDouble(), 63.0);
    }

    void leavingACellDropsWhatWasNotConfirmed() {
        test::CashFixture f;
        seedNote(f);
        frmEntryCash w;
        openNote(w);
        resolve(w, 1, "100001", "10");
        w.flexMSEntry->setRow(1);
        w.flexMSEntry->setCol(4);
        w.txtEntry->setText("99");
        w.flexMSEntry->setRow(2);
        QCOMPARE(w.txtEntry->text(), QString("2"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 4), QString("10"));
        QCOMPARE(w.lines[0].quantity, 10.0);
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
        w.cmdClose->click();
        QVERIFY(w.isVisible());
        QVERIFY(Prompt::shownTexts().contains("You have unsaved entry.  Do you wish to exit?"));
    }
};

TABLORA_TEST(EntryCashWindow)
#include "tst_EntryCashWindow.moc"
