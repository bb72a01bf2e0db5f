#include "ManualDriving.h"
#include "ManualFixture.h"
#include "platform/UserFolders.h"
#include "posting/manual/frmEntryOP.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmChargeSlipCopies.h"
#include "shared/frmPriceInOut.h"
#include "support/FailingPrintouts.h"
#include "support/PrintServer.h"
#include "support/TestRegistry.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace tablora;

namespace {
const QString kVisit = QString::fromLatin1(test::ManualFixture::kVisit);

void find(frmEntryOP& w, const QString& id) {
    w.txtIDNum->setFocus();
    w.txtIDNum->selectAll();
    QTest::keyClicks(w.txtIDNum, id);
    QTest::keyClick(w.txtIDNum, Qt::Key_Return);
}

QString currentSlip() { return gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(); }
}  // namespace

// The out-patient manual posting window as a pharmacist uses it.
class ManualEntryOutpatient : public QObject {
    Q_OBJECT
private slots:
    void printSaveEndToEnd() {
        test::ManualFixture f;
        frmEntryOP w;
        test::showWindow(w);
        find(w, kVisit);
        QCOMPARE(w.lblPatInfo[0]->text(), QString("O'BRIEN, MARK T"));
        QCOMPARE(w.lblPatInfo[1]->text(), QString("H1"));
        QCOMPARE(w.txtDocCode->text(), QString("D1"));
        QCOMPARE(w.lblChargeSlip->text(), QString("00000001"));
        test::typeLine(w, 1, "10001", "TID", "4");
        test::typeLine(w, 2, "10002", "OD", "10");
        test::typeLine(w, 3, "00077", "OD", "1");
        test::typeCell(w, 3, mcol::Remarks, "for home");
        QCOMPARE(w.lines->line(1).text(EntryField::Amount), QString("48.00"));
        QCOMPARE(w.lblNet->text(), QString("216.60"));
        const QString account = "(" + w.txtAcctNum->text().trimmed() + ")" + w.lblAccount->text().trimmed();
        QVERIFY(!w.lblAccount->text().trimmed().isEmpty());
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);

        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard ORDER BY StockCardID");
        QCOMPARE(rs.RecordCount(), 3);
        const QStringList expected[] = {{"10001", "4", "48"}, {"10002", "10", "48"}, {"00077", "1", "120.6"}};
        for (const QStringList& e : expected) {
            QCOMPARE(rs.text("RefNum"), QString("00000001"));
            QCOMPARE(rs.text("ItemID"), e[0]);
            QCOMPARE(rs.value("Quantity").toDouble(), e[1].toDouble());
            QCOMPARE(rs.value("Amount").toDouble(), e[2].toDouble());
            QCOMPARE(rs.text("IdNum"), kVisit);
            QCOMPARE(rs.text("HospNum"), QString("H1"));
            QCOMPARE(rs.text("RoomID"), QString("OPD"));
            QCOMPARE(rs.text("InOut"), QString("O"));
            QCOMPARE(rs.text("RequestByID"), QString("D1"));
            QCOMPARE(rs.text("VerifyID"), QString());
            rs.MoveNext();
        }
        QCOMPARE(f.scalar("SELECT Remark FROM tbInvStockCard WHERE ItemID = '00077'").toString(), QString("FOR HOME"));
        QCOMPARE(f.onHand("10002"), 90.0);
        QCOMPARE(currentSlip(), QString("00000002"));
        QCOMPARE(f.count("tbPharmaChargePrint", "RefNum = '00000001' AND IDNum = ?", {kVisit}), 3);
        QVERIFY(f.auditLines().contains(
            "Saved and Print Request under Patient : O'BRIEN, MARK T | ChargeSlip# : 00000001"));
        QCOMPARE(f.printed.size(), 1);
        for (const char* text : {"00000001", "PARACETAMOL", "AMOXICILLIN", "CEFUROXIME"})
            QVERIFY2(f.printed[0].contains(QLatin1String(text)), text);
        QVERIFY(f.printed[0].contains("Date: " + test::counterNow().toString("MM/dd/yyyy")));
        // The doctor where the room stands, the charge account, and no company line.
        QVERIFY2(f.printed[0].contains("Doctor/Room: DR. SANTOS, ANA "), qPrintable(f.printed[0]));
        QVERIFY2(f.printed[0].contains(account), qPrintable(f.printed[0]));
        QVERIFY(w.txtIDNum->text().isEmpty());
        QVERIFY(w.lines->allBlank());
        QVERIFY(!w.grdItemList->isEnabled());
        QVERIFY(Prompt::shownTexts().isEmpty());
    }

    void walkInPostsNumbersAndPrintsUnderOneVisit() {
        test::ManualFixture f;
        gClientCode = "NAZET";
        frmEntryOP w;
        test::showWindow(w);
        test::pickNext("H2");
        find(w, "LIM");
        QCOMPARE(w.txtIDNum->text(), QString("NEW"));
        QVERIFY(w.IsNewOPD);
        test::typeLine(w, 1, "10001", "OD", "2");
        test::typeLine(w, 2, "10002", "OD", "1");
        w.cmdPrintSave_Click();
        gClientCode.clear();

        Recordset rs = f.db().open("SELECT DISTINCT IdNum, HospNum, isDirectTransaction FROM tbInvStockCard");
        QCOMPARE(rs.RecordCount(), 1);
        const QString visit = rs.text("IdNum");
        QVERIFY(visit != "NEW" && visit != "NEWOPD" && !visit.isEmpty());
        QCOMPARE(rs.text("HospNum"), QString("H2"));
        QCOMPARE(rs.value("isDirectTransaction").toInt(), 0);
        // The walk-in's new visit is registered under the number its lines carry.
        QVERIFY(gOutpatient->Search(visit));
        QCOMPARE(gOutpatient->HospitalNumber, QString("H2"));
        QCOMPARE(f.scalar("SELECT OPDType FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?", {visit}).toString(),
                 QString("C"));
        QCOMPARE(f.count("tbPharmaChargePrint", "IDNum = ?", {visit}), 2);
        QCOMPARE(f.printed.size(), 1);
        QVERIFY(f.printed[0].contains("PARACETAMOL"));
        QVERIFY(f.printed[0].contains("AMOXICILLIN"));
    }

    // At ZOB the pharmacist chooses the copies of each slip: as many print.
    void theCopiesChosenAreTheCopiesPrinted() {
        test::ManualFixture f;
        gClientCode = "ZOB";
        frmEntryOP w;
        test::showWindow(w);
        find(w, kVisit);
        test::typeLine(w, 1, "10001", "TID", "4");
        QString shown;
        Prompt::queueDialog([&](QDialog* d) {
            auto* copies = qobject_cast<frmChargeSlipCopies*>(d);
            QVERIFY(copies);
            for (QToolButton* arrow : {copies->UpDown->upButton, copies->UpDown->upButton, copies->UpDown->upButton,
                                       copies->UpDown->downButton})
                QTest::mouseClick(arrow, Qt::LeftButton);
            shown = copies->txtCopies->text();
            QTest::mouseClick(copies->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        gClientCode.clear();
        QCOMPARE(shown, QString("3"));
        QCOMPARE(f.printed.size(), 3);
        for (const QString& slip : f.printed) QVERIFY2(slip.contains("PARACETAMOL"), qPrintable(slip));
    }

    // With no printer the slip is saved as a PDF; where that cannot be written, the user is told so, and where.
    void aPrintoutThatCannotBeSavedSaysWhere() {
        const test::PrintServer noPrinter;
        test::ManualFixture f;
        setPrintSink({});
        const test::PrintoutsFolder blocked(true);
        frmEntryOP w;
        test::showWindow(w);
        find(w, kVisit);
        test::typeLine(w, 1, "10001", "TID", "4");
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000001'"), 1);
        const QString folder = QDir::toNativeSeparators(printoutsFolder());
        const QStringList told = Prompt::shownTexts();
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first(),
                 "The charges were saved under charge slip 00000001, but its slip could not be printed: "
                 "No printer is installed, and the printout could not be saved in " +
                     folder + ". Reprint it from the list of posted medicines.");
    }

    void employeeAccountIsRefused() {
        test::ManualFixture f;
        gClientCode = "QVX";
        frmEntryOP w;
        test::showWindow(w);
        test::pickNext("H3");
        find(w, "TAN");
        gClientCode.clear();
        QCOMPARE(Prompt::shownTexts(),
                 (QStringList{"frmOutpatientListNoPrevious", "Pls. post medicine to employee`s entry."}));
        QVERIFY(!w.grdItemList->isEnabled());
        QVERIFY(w.lblPatInfo[0]->text().isEmpty());
    }

    void refusedEntriesAreKept_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no dosage") << "no dosage"
                                   << "Entries has incomplete information.  Please check.";
        QTest::newRow("drug gone") << "drug gone"
                                   << "Line 1 (PARACETAMOL 500 MG) cannot be posted: its item is no longer kept at "
                                      "this location. Nothing was saved; the lines stay in the list.";
    }

    void refusedEntriesAreKept() {
        QFETCH(QString, setup);
        test::ManualFixture f;
        frmEntryOP w;
        test::showWindow(w);
        find(w, kVisit);
        test::typeLine(w, 1, "10001", "TID", "4");
        if (setup == "no dosage") {
            test::typeCell(w, 2, mcol::Code, "10002");
            test::typeCell(w, 2, mcol::Quantity, "2");
        } else
            f.exec("DELETE FROM tbInvent WHERE ItemID = '10001'");
        Prompt::reset();
        w.cmdSave_Click();
        QTEST(Prompt::shownTexts().last(), "message");
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);
        QCOMPARE(currentSlip(), QString("00000001"));
        QCOMPARE(w.lines->line(1).itemCode, QString("10001"));
        QVERIFY(!w.lines->line(1).posted);
        QVERIFY(w.grdItemList->isEnabled());
    }

    void badQuantitiesAreRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Quantity is invalid.";
        QTest::newRow("zero") << "0"
                              << "Quantity is invalid.";
        QTest::newRow("too large") << "99999999999"
                                   << "Quantity is invalid.";
        QTest::newRow("fraction") << "2.5"
                                  << "Invalid quantity because of the decimal.";
    }

    void badQuantitiesAreRefused() {
        QFETCH(QString, typed);
        test::ManualFixture f;
        frmEntryOP w;
        test::showWindow(w);
        find(w, kVisit);
        test::typeLine(w, 1, "10001", "TID", "4");
        Prompt::reset();
        w.grdItemList->setCurrentCell(0, mcol::Quantity);
        w.txtEntry->clear();
        QTest::keyClicks(w.txtEntry, typed);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QTEST(Prompt::shownTexts().last(), "message");
        QCOMPARE(w.lines->line(1).issuedQuantity(), 4.0);
        QCOMPARE(w.lines->line(1).text(EntryField::Amount), QString("48.00"));
    }

    void priceChangeByDoubleClick() {
        test::ManualFixture f;
        gAllowPriceChange = true;
        frmEntryOP w;
        test::showWindow(w);
        find(w, kVisit);
        test::typeLine(w, 1, "10001", "TID", "4");
        Prompt::queueDialog([](QDialog* d) {
            auto* price = static_cast<frmPriceInOut*>(d);
            QCOMPARE(price->ItemPrice, 10.0);  // the in-patient price, before any change
            QCOMPARE(price->NewItemPrice, 12.0);
            price->txtNewPrice->setText("11");
            price->imgProceed_Click();
        });
        w.grdItemList->setCurrentCell(0, mcol::Amount);
        w.grdItemList_DblClick();
        gAllowPriceChange = false;
        QCOMPARE(w.lines->line(1).text(EntryField::Amount), QString("44.00"));
        QCOMPARE(w.lines->line(1).unitPrice.value_or(0), 11.0);
        QCOMPARE(w.lines->line(1).text(EntryField::UnitPrice), QString("11.00"));
        QCOMPARE(w.lblNet->text(), QString("44.00"));
    }

    void priceChangePermissionStaysInTheWindow() {
        test::ManualFixture f;
        gClientCode = "NAZET";
        gAllowPriceChange = true;
        frmEntryOP w;
        test::showWindow(w);
        find(w, kVisit);
        test::typeLine(w, 1, "10001", "TID", "4");
        Prompt::reset();
        w.grdItemList->setCurrentCell(0, mcol::Amount);
        w.grdItemList_DblClick();
        const bool programSetting = gAllowPriceChange;
        gClientCode.clear();
        gAllowPriceChange = false;
        QVERIFY(Prompt::shown().isEmpty());  // only item 14004 may be repriced at this site
        QVERIFY(programSetting);             // and other windows keep the hospital's setting
    }

    void refusedLookUpClearsHeaderAndLines() {
        test::ManualFixture f;
        f.exec("UPDATE PATIENT_DATA..tbOutPatient SET dcrdate = '2026-12-11' WHERE IDNum = 'OPD0002'");
        frmEntryOP w;
        test::showWindow(w);
        find(w, kVisit);
        test::typeLine(w, 1, "10001", "TID", "4");
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::No);
        w.txtIDNum->setFocus();
        QTest::keyClick(w.txtIDNum, Qt::Key_Backspace);
        QCOMPARE(w.txtIDNum->text(), kVisit);
        QCOMPARE(w.lines->line(1).itemCode, QString("10001"));
        QCOMPARE(w.lblPatInfo[0]->text(), QString("O'BRIEN, MARK T"));
        Prompt::queueAnswer(Prompt::Answer::Yes);
        find(w, "OPD0002");
        QCOMPARE(
            Prompt::shownTexts().last(),
            QString("The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!"));
        QVERIFY(w.lines->allBlank());
        QVERIFY(w.lblPatInfo[0]->text().isEmpty());
        QVERIFY(!w.grdItemList->isEnabled());
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard"), 0);
    }
};

TABLORA_TEST(ManualEntryOutpatient)
#include "tst_ManualEntryOutpatient.moc"
