#include "ManualDriving.h"
#include "ManualFixture.h"
#include "app/frmDeletePassword.h"
#include "platform/AppError.h"
#include "posting/manual/frmEntry.h"
#include "shared/frmOverQty.h"
#include "shared/frmOverStock.h"
#include "shared/frmPriceInOut.h"
#include "support/Approval.h"
#include "support/EmptyDates.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>

using namespace tablora;

namespace {
const QString kAdmission = QString::fromLatin1(test::ManualFixture::kAdmission);

void find(frmEntry& w, const QString& id) {
    w.txtFind->setFocus();
    w.txtFind->selectAll();
    QTest::keyClicks(w.txtFind, id);
    QTest::keyClick(w.txtFind, Qt::Key_Return);
}

QString currentSlip() { return gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(); }

// Nothing of a refused save reached the database, and the lines are still there.
void nothingWritten(test::ManualFixture& f, frmEntry& w, const QString& counter) {
    QCOMPARE(f.count("tbInvStockCard"), 0);
    QCOMPARE(f.count("tbPharmaChargePrint"), 0);
    QCOMPARE(currentSlip(), counter);
    QCOMPARE(f.onHand("10001"), 50.0);
    for (const QString& line : f.auditLines()) QVERIFY(!line.startsWith("Saved"));
    QVERIFY(f.printed.isEmpty());
    QCOMPARE(w.lines->line(1).itemCode, QString("10001"));
}
}  // namespace

// The in-patient manual posting window as a pharmacist uses it.
class ManualEntryInpatient : public QObject {
    Q_OBJECT
private slots:
    void printSaveEndToEnd() {
        test::ManualFixture f;
        gHasValidation = true;
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        QCOMPARE(w.lblPatInfo[2]->text(), QString("O'BRIEN, MARK T"));
        QCOMPARE(w.lblPatInfo[5]->text(), QString("00000001"));
        QCOMPARE(w.txtDocCode->text(), QString("D2"));
        test::typeLine(w, 1, "10001", "TID", "4");
        test::typeCell(w, 1, mcol::Remarks, "after meals");
        test::typeLine(w, 2, "00077", "OD", "2");
        QCOMPARE(w.lines->line(1).text(EntryField::Amount), QString("40.00"));
        QCOMPARE(w.lines->line(1).remarks, QString("AFTER MEALS"));
        QCOMPARE(w.lblPatInfo[6]->text(), QString("241.00"));
        QVERIFY(w.cmdPrintSave->isEnabled());
        test::addSupervisor(f, "S01");
        test::approveNextAs("S01");
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);

        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard ORDER BY StockCardID");
        QCOMPARE(rs.RecordCount(), 2);
        const QStringList expected[] = {{"10001", "4", "40", "TID", "AFTER MEALS"}, {"00077", "2", "201", "OD", ""}};
        for (const QStringList& e : expected) {
            QCOMPARE(rs.text("RefNum"), QString("00000001"));
            QCOMPARE(rs.text("ItemID"), e[0]);
            QCOMPARE(rs.value("Quantity").toDouble(), e[1].toDouble());
            QCOMPARE(rs.value("Amount").toDouble(), e[2].toDouble());
            QCOMPARE(rs.text("DosageID"), e[3]);
            QCOMPARE(rs.text("Remark"), e[4]);
            QCOMPARE(rs.text("IdNum"), kAdmission);
            QCOMPARE(rs.text("HospNum"), QString("H1"));
            QCOMPARE(rs.text("RoomID"), QString("101"));
            QCOMPARE(rs.text("RequestByID"), QString("D2"));
            QCOMPARE(rs.text("VerifyID"), QString("S01"));
            QCOMPARE(rs.text("SummaryCode"), QString("PH"));
            QCOMPARE(rs.text("Sequence"), QString("WS-TEST"));
            rs.MoveNext();
        }
        QCOMPARE(f.onHand("10001"), 46.0);
        QCOMPARE(currentSlip(), QString("00000002"));
        QCOMPARE(f.count("tbPharmaChargePrint", "RefNum = '00000001' AND IDNum = ?", {kAdmission}), 2);
        QVERIFY(f.auditLines().contains(
            "Saved  and PrintRequest Under Patient : O'BRIEN, MARK T |  ChargeSlip# : 00000001"));
        QCOMPARE(f.printed.size(), 1);
        QVERIFY(f.printed[0].contains("00000001"));
        QVERIFY(f.printed[0].contains("PARACETAMOL"));
        QVERIFY(f.printed[0].contains("CEFUROXIME"));
        // The window is empty for the next patient.
        QVERIFY(w.txtFind->text().isEmpty());
        QVERIFY(w.lines->allBlank());
        QVERIFY(!w.grdItemList->isEnabled());
        gHasValidation = false;
    }

    // The barcode look-up, the search that brings the item's facts, and the patient's history of the item.
    void anItemTypedSendsThreeStatements() {
        test::ManualFixture f;
        f.exec("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES ('U1', 'TAB')");
        f.exec("UPDATE tbInvMaster SET BrandName = 'BIOGESIC', UnitOfMeasureID = 'U1' WHERE ItemID = '10001'");
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        const qint64 before = f.db().statementCount();
        test::typeCell(w, 1, mcol::Code, "10001");
        QCOMPARE(f.db().statementCount() - before, 3);
        const EntryLine& line = w.lines->line(1);
        QCOMPARE(line.itemCode, QString("10001"));
        QCOMPARE(line.brandName, QString("BIOGESIC"));
        QCOMPARE(line.uom, QString("TAB"));
    }

    void typingRightAfterTheLookUpFillsTheFirstLine() {
        test::ManualFixture f;
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtEntry));
        QTest::keyClicks(QApplication::focusWidget(), "10001");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.lines->line(1).itemCode, QString("10001"));
    }

    void refusedSavesWriteNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no dosage") << "no dosage"
                                   << "Entries has incomplete information.  Please check.";
        QTest::newRow("amount zero") << "amount zero"
                                     << "Please check the quantity or amount of the entered items. Some entries have "
                                        "zero value!";
        QTest::newRow("drug gone") << "drug gone"
                                   << "Line 1 (PARACETAMOL 500 MG) cannot be posted: its item is no longer kept at "
                                      "this location. Nothing was saved; the lines stay in the list.";
        QTest::newRow("a dosage but no quantity committed") << "dosage only"
                                                            << "Please check the quantity or amount of the entered "
                                                               "items. Some entries have zero value!";
        QTest::newRow("access code") << "access code"
                                     << "Invalid Password.";
        QTest::newRow("QVX user without counter") << "qvx"
                                                  << "No charge slip counter is set up for user 1001. Nothing was "
                                                     "saved; please ask the system administrator to add one.";
    }

    void refusedSavesWriteNothing() {
        QFETCH(QString, setup);
        test::ManualFixture f;
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "10001", "TID", "4");
        const QString counter = currentSlip();
        if (setup == "no dosage") {
            test::typeCell(w, 2, mcol::Code, "10002");
            test::typeCell(w, 2, mcol::Quantity, "2");
        } else if (setup == "dosage only") {
            // The dosage's quantity goes over the stock and is cancelled: a dosage, no quantity, no amount.
            f.exec("UPDATE tbInvent SET OnHand = 2 WHERE ItemID = '10002'");
            test::typeCell(w, 2, mcol::Code, "10002");
            Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
            test::typeCell(w, 2, mcol::Dosage, "TID");
            QCOMPARE(w.lines->line(2).dosage, QString("TID"));
            QCOMPARE(w.lines->line(2).issuedQuantity(), 0.0);
            QCOMPARE(w.lines->line(2).text(EntryField::Amount), QString("0.00"));
        } else if (setup == "amount zero") {
            w.lines->edit(1, [](EntryLine& l) { l.amount = Currency(); });
        } else if (setup == "drug gone") {
            f.exec("DELETE FROM tbInvent WHERE ItemID = '10001'");
            f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('10001', '21', 50)");
        } else if (setup == "access code") {
            gHasValidation = true;
            Prompt::queueDialog([](QDialog* d) { d->reject(); });
        } else if (setup == "qvx") {
            gClientCode = "QVX";
        }
        Prompt::reset();
        w.cmdSave_Click();
        gHasValidation = false;
        gClientCode.clear();
        QTEST(Prompt::shownTexts().last(), "message");
        if (setup != "drug gone")
            nothingWritten(f, w, counter);
        else
            QCOMPARE(f.count("tbInvStockCard"), 0);
        QVERIFY(w.grdItemList->isEnabled());
    }

    // An item code longer than the stock-card procedure takes would be stored cut, as another item's: the save
    // is refused with the limit before anything is written, and the window keeps its lines.
    void anItemCodeLongerThanTheStockCardTakesIsRefused() {
        test::ManualFixture f;
        const QString code = QStringLiteral("12345678901234567890");
        f.item(code, "PARACETAMOL LONG", "500 MG", 10, 50);
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "10001", "TID", "4");
        test::typeLine(w, 2, code, "TID", "2");
        QCOMPARE(w.lines->line(2).itemCode, code);
        const QString counter = currentSlip();
        Prompt::reset();
        test::SentToServer sent;
        w.cmdSave_Click();
        QCOMPARE(test::shownMessages(),
                 QStringList{"The item code 12345678901234567890 has 20 characters; the stock card takes at most 15. "
                             "Nothing was saved: give the item a code of at most 15 characters in the item master."});
        const QStringList texts = sent.texts();
        QVERIFY(std::none_of(texts.cbegin(), texts.cend(),
                             [](const QString& s) { return s.contains(QLatin1String("tbPharmaLineDiscount")); }));
        nothingWritten(f, w, counter);
        QCOMPARE(w.lines->line(2).itemCode, code);
        QVERIFY(w.grdItemList->isEnabled());
    }

    // A server whose clock answers no date (no row, a NULL) dates no posting: the save fails as told, the
    // stock-card procedure is never sent a line, and the window keeps its lines.
    void aServerClockWithoutADateDatesNoPosting() {
        test::ManualFixture f;
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "10001", "TID", "4");
        const QString counter = currentSlip();
        f.db().setClock([] { return QDateTime(); });
        Prompt::reset();
        test::SentToServer sent;
        w.cmdSave_Click();
        const QStringList texts = sent.texts();
        QVERIFY(std::none_of(texts.cbegin(), texts.cend(),
                             [](const QString& s) { return s.contains(QLatin1String("Drug_AddStockCard")); }));
        QCOMPARE(test::shownMessages(), QStringList{"The save failed: The server gave no date and time.\r\nNothing was "
                                                    "saved. Your entries are kept on this window; call IT support."});
        nothingWritten(f, w, counter);
        QVERIFY(w.grdItemList->isEnabled());
    }

    void refusedAdmissions_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "unknown"
                                 << "Patient number not found!";
        QTest::newRow("billed today") << "billed today"
                                      << "Patient's bill has been closed today.  Please verify with Billing section.";
        QTest::newRow("discharged") << "discharged"
                                    << "The Patient's account is not open for Late Charges. Kindly coordinate with "
                                       "the PARS Section!";
        QTest::newRow("bill closed") << "bill closed"
                                     << "Patient bill is closed.  You are not allowed to enter charges.";
        QTest::newRow("cash basis") << "cash basis"
                                    << "O'BRIEN, MARK T ( with Admission # 2026000301 ) is for cash basis only. Please "
                                       "verify with the billing section.";
    }

    void refusedAdmissions() {
        QFETCH(QString, setup);
        test::ManualFixture f;
        QString id = kAdmission;
        if (setup == "unknown") id = "2026009999";
        if (setup == "billed today")
            f.exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-12 08:00:00' WHERE IDNum = ?",
                   {kAdmission});
        if (setup == "discharged")
            f.exec("UPDATE PATIENT_DATA..tbPatient SET DCRDate = '2026-12-11 08:00:00' WHERE IDNum = ?", {kAdmission});
        if (setup == "bill closed")
            f.exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-10 08:00:00' WHERE IDNum = ?",
                   {kAdmission});
        if (setup == "cash basis") {
            f.exec("INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge) VALUES (?, 0)", {kAdmission});
            f.exec("ALTER TABLE tbInvMaster DROP COLUMN Unrestricted");
        }
        frmEntry w;
        test::showWindow(w);
        // An accepted patient with a line first: a refused look-up leaves nothing to post to anybody.
        find(w, "2026000302");
        test::typeLine(w, 1, "10001", "TID", "4");
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Yes);  // clear the lines and look up another patient
        if (setup == "bill closed") Prompt::queueDialog([](QDialog* d) { d->reject(); });
        find(w, id);
        QCOMPARE(Prompt::shown().first().buttons, Prompt::Buttons::YesNo);
        QTEST(Prompt::shownTexts().last(), "message");
        QVERIFY(w.lines->allBlank());
        QVERIFY(!w.grdItemList->isEnabled());
        QVERIFY(w.lblPatInfo[2]->text().isEmpty());
        QVERIFY(!w.cmdSave->isEnabled());
    }

    // An admitted patient's discharge date left unset, in whatever form billing or the stations stored it: the
    // look-up takes him and the save charges him.
    void anAdmittedPatientIsChargedWhateverFormHisUnsetDischargeHolds_data() {
        QTest::addColumn<QVariant>("discharge");
        for (const QVariant& none : test::storedEmptyDates())
            QTest::newRow(qPrintable(test::emptyDateName(none))) << none;
    }

    void anAdmittedPatientIsChargedWhateverFormHisUnsetDischargeHolds() {
        QFETCH(QVariant, discharge);
        test::ManualFixture f;
        f.exec("UPDATE PATIENT_DATA..tbPatient SET DCRDate = ? WHERE IDNum = ?", {discharge, kAdmission});
        frmEntry w;
        test::showWindow(w);
        Prompt::reset();
        find(w, kAdmission);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(w.lblPatInfo[2]->text(), QString("O'BRIEN, MARK T"));
        test::typeLine(w, 1, "10001", "TID", "4");
        QVERIFY(w.cmdSave->isEnabled());
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000001' AND IdNum = ? AND ItemID = '10001' AND Quantity = 4",
                         {kAdmission}),
                 1);
    }

    void aNewLookUpWithLinesAsksFirst() {
        test::ManualFixture f;
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "10001", "TID", "4");
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::No);
        w.txtFind->setFocus();
        QTest::keyClick(w.txtFind, Qt::Key_Backspace);
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown()[0].buttons, Prompt::Buttons::YesNo);
        QCOMPARE(w.txtFind->text(), kAdmission);
        QCOMPARE(w.lblPatInfo[2]->text(), QString("O'BRIEN, MARK T"));
        QCOMPARE(w.lines->line(1).itemCode, QString("10001"));

        Prompt::queueAnswer(Prompt::Answer::Yes);
        find(w, "2026000302");
        QCOMPARE(Prompt::shown().size(), 2);
        QCOMPARE(w.lblPatInfo[2]->text(), QString("LIM, ROSA C"));
        QVERIFY(w.lines->allBlank());
        QVERIFY(w.grdItemList->isEnabled());
    }

    void editingTheAdmissionBoxForgetsThePatient() {
        test::ManualFixture f;
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "10001", "TID", "4");
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.txtFind->setFocus();
        QTest::keyClick(w.txtFind, Qt::Key_Backspace);
        QVERIFY(w.lines->allBlank());
        QVERIFY(w.lblPatInfo[0]->text().isEmpty());
        QVERIFY(!w.grdItemList->isEnabled());
        QVERIFY(w.cmdFind->isEnabled());
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard"), 0);
    }

    void cashBasisPatientGetsOnlyUnrestrictedItems() {
        test::ManualFixture f;
        f.exec("INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge) VALUES (?, 0)", {kAdmission});
        f.exec("UPDATE tbInvMaster SET Unrestricted = 0 WHERE ItemID IN ('10001', '10002')");
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        QVERIFY(w.UnrestrictedOnly);
        test::typeCell(w, 1, mcol::Code, "10001");
        QCOMPARE(Prompt::shownTexts().last(),
                 QString("Charging PARACETAMOL (10001) is restricted for cash-basis patients."));
        QVERIFY(w.lines->line(1).itemCode.isEmpty());
        test::typeLine(w, 1, "00077", "OD", "2");
        QCOMPARE(w.lines->line(1).itemCode, QString("00077"));
    }

    void restrictedSubstituteIsNotCommitted() {
        test::ManualFixture f;
        f.exec("INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge) VALUES (?, 0)", {kAdmission});
        f.exec("UPDATE tbInvMaster SET Unrestricted = 0 WHERE ItemID = '10002'");
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "00077", "OD", "1");
        Prompt::queueDialog(
            [](QDialog* d) { static_cast<frmOverStock*>(d)->answer(OverStockChoice::Substitute, true); });
        test::pickNext("10002");
        test::typeCell(w, 1, mcol::Quantity, "30");
        QCOMPARE(Prompt::shownTexts().last(),
                 QString("Charging AMOXICILLIN (10002) is restricted for cash-basis patients."));
        QCOMPARE(w.lines->line(1).itemCode, QString("00077"));
        QCOMPARE(w.lines->line(1).issuedQuantity(), 1.0);
        // Refused, the line keeps its own over-stock answer.
        QCOMPARE(w.lines->line(1).overStockChoice, QString());
    }

    void overStockChoiceIsLoggedWithThePosting() {
        test::ManualFixture f;
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "00077", "OD", "1");
        Prompt::reset();
        Prompt::queueDialog([](QDialog* d) { static_cast<frmOverStock*>(d)->answer(OverStockChoice::Proceed, true); });
        Prompt::queueDialog([](QDialog* d) {
            auto* qty = static_cast<frmOverQty*>(d);
            QCOMPARE(qty->Quantity, 60.0);
            QTest::mouseClick(qty->pictures[0].plain, Qt::LeftButton);
        });
        test::typeCell(w, 1, mcol::Quantity, "60");
        QCOMPARE(Prompt::shownTexts(), (QStringList{"frmOverStock", "frmOverQty"}));
        QCOMPARE(w.lines->line(1).text(EntryField::Amount), QString("6030.00"));
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard", "ItemID = '00077' AND Quantity = 60"), 1);
        QCOMPARE(f.count("tbPharmaChoiceLog", "ItemID = '00077' AND Choice = 'Proceed With Transaction'"), 1);
        QVERIFY(f.auditLines().contains("Saved Request Under Patient : O'BRIEN, MARK T |  ChargeSlip# : 00000001"));
        QVERIFY(f.printed.isEmpty());
    }

    void aPriceChangeOnAQuantityAbove32767() {
        test::ManualFixture f;
        gAllowPriceChange = true;
        f.exec("UPDATE tbInvent SET OnHand = 100000 WHERE ItemID = '10002'");
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "10002", "OD", "1");
        Prompt::queueDialog([](QDialog* d) {  // over-quantity: yes
            QTest::mouseClick(static_cast<frmOverQty*>(d)->pictures[0].plain, Qt::LeftButton);
        });
        test::typeCell(w, 1, mcol::Quantity, "40000");
        Prompt::queueDialog([](QDialog* d) {
            auto* price = static_cast<frmPriceInOut*>(d);
            price->txtNewPrice->setText("2");
            price->imgProceed_Click();
        });
        w.grdItemList->setCurrentCell(0, mcol::Amount);
        w.grdItemList_DblClick();
        gAllowPriceChange = false;
        QVERIFY(!programEndRequested());
        QCOMPARE(w.lines->line(1).text(EntryField::Amount), QString("80000.00"));
        QCOMPARE(w.lines->line(1).text(EntryField::UnitPrice), QString("2.00"));
    }

    void aRefusedQuantityKeepsTheLinesOwnChoice() {
        test::ManualFixture f;
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "00077", "OD", "1");
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });  // over the stock: cancel
        test::typeCell(w, 1, mcol::Quantity, "30");
        QCOMPARE(w.lines->line(1).issuedQuantity(), 1.0);
        QCOMPARE(w.lines->line(1).overStockChoice, QString());
        // The question answered, the box shows what its line holds: Save asks nothing and saves it as it stands.
        QCOMPARE(w.txtEntry->text(), QString("1"));
        const qsizetype asked = Prompt::shown().size();
        w.cmdSave_Click();
        QCOMPARE(Prompt::shownTexts().mid(asked).filter("frmOverStock"), QStringList());
        QCOMPARE(f.count("tbInvStockCard", "ItemID = '00077' AND Quantity = 1"), 1);
        QCOMPARE(f.count("tbPharmaChoiceLog"), 0);
    }

    void cancelRequestEmptiesTheLine() {
        test::ManualFixture f;
        frmEntry w;
        test::showWindow(w);
        find(w, kAdmission);
        test::typeLine(w, 1, "10001", "TID", "4");
        test::typeLine(w, 2, "10002", "OD", "1");
        w.grdItemList->setCurrentCell(0, mcol::Description);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdClearRow, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().last(), QString("Are you sure to delete the request?"));
        QVERIFY(w.lines->line(1).isBlank());
        QCOMPARE(w.lines->line(1).number, QString(" 1"));
        QCOMPARE(w.lblPatInfo[6]->text(), QString("4.00"));
        QVERIFY(f.auditLines().contains("Cancelled Request ItemID# : 10001 | Under Patient : O'BRIEN, MARK T"));
    }

    void eCartLocationIsPerPatientAndLocal() {
        test::ManualFixture f;
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('1', 1)");
        f.exec("INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge) VALUES (?, 0)", {kAdmission});
        frmEntry w;
        test::showWindow(w);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        find(w, kAdmission);
        QVERIFY(w.UseECartLocation);
        QCOMPARE(w.LocationID(), QString("21"));
        QCOMPARE(gLocationID, QString("20"));
        w.ClearAll();
        find(w, "2026000302");
        QVERIFY(!w.UseECartLocation);
        QCOMPARE(w.LocationID(), QString("20"));
    }
};

TABLORA_TEST(ManualEntryInpatient)
#include "tst_ManualEntryInpatient.moc"
