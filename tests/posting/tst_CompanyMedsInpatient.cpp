#include "CompanyFixture.h"
#include "app/frmDeletePassword.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "posting/company/frmEntryMarkup.h"
#include "posting/company/frmEntryOPMarkUp.h"
#include "shared/entry/EntryLines.h"
#include "shared/frmOverQty.h"
#include "support/Approval.h"
#include "support/Guards.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

using namespace tablora;

namespace {
const QString kAdmission = QString::fromLatin1(test::CompanyFixture::kAdmission);

void find(frmEntryMarkup& w, const QString& id = kAdmission) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtFind->setText(id);
    QTest::mouseClick(w.cmdFind, Qt::LeftButton);
}

QString currentSlip() { return gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(); }

// A billed admission needs the supervisor's approval to be found.
void approveNext(test::Fixture& f, const QString& supervisor) {
    test::addSupervisor(f, supervisor);
    test::approveNextAs(supervisor);
}
}  // namespace

class CompanyMedsInpatient : public QObject {
    Q_OBJECT
private slots:
    void printPostsTheLinesUnderOneSlipAndPrintsThem() {
        test::CompanyFixture f;
        test::PrintedSlips printed;
        frmEntryMarkup w;
        find(w);
        QCOMPARE(w.lblPatInfo[2]->text().trimmed(), QString("O'BRIEN, MARK T"));
        w.txtMarkUp->setText("12.5");
        test::enterLine(w, 1, "101", "3");
        test::enterLine(w, 2, "103", "2");
        QCOMPARE(w.lines->text(1, cmcol::Amount), QString("270.00"));
        QCOMPARE(w.lines->text(2, cmcol::Amount), QString("45.00"));
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 315.00"));
        QVERIFY(w.cmdPrintSave->isEnabled());
        const QString slip = currentSlip();
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);

        QCOMPARE(Prompt::shownTexts(), QStringList());
        Recordset card = f.db().open(
            "SELECT RefNum, ItemID, Quantity, Amount, IdNum, HospNum, RoomID, RequestByID, "
            "InOut, SummaryCode, VerifyID FROM tbInvStockCard ORDER BY StockCardID");
        QCOMPARE(card.RecordCount(), 2);
        QCOMPARE(card.text("RefNum"), slip);
        QCOMPARE(card.text("ItemID"), QString("101"));
        QCOMPARE(card.value("Amount").toDouble(), 270.0);
        QCOMPARE(card.text("IdNum"), kAdmission);
        QCOMPARE(card.text("HospNum"), QString("H1"));
        QCOMPARE(card.text("RoomID"), QString("101"));
        QCOMPARE(card.text("RequestByID"), QString("D1"));
        QCOMPARE(card.text("SummaryCode"), QString("PH"));
        QCOMPARE(card.text("VerifyID"), QString());
        card.MoveNext();
        QCOMPARE(card.text("RefNum"), slip);
        Recordset meds = f.db().open(
            "SELECT ChargeSlip, HospNum, IDNum, ItemID, UnitPrice, Quantity, Amount, MarkUp, "
            "ListCost FROM tbPharmaCompanyMeds ORDER BY CompanyMedsID");
        QCOMPARE(meds.RecordCount(), 2);
        QCOMPARE(meds.text("ChargeSlip"), slip);
        QCOMPARE(meds.text("IDNum"), kAdmission);
        QCOMPARE(meds.value("UnitPrice").toDouble(), 90.0);
        QCOMPARE(meds.value("Quantity").toDouble(), 3.0);
        QCOMPARE(meds.value("MarkUp").toDouble(), 12.5);
        QCOMPARE(meds.value("ListCost").toDouble(), 80.0);
        QVERIFY(currentSlip() != slip);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '101'").toDouble(), 47.0);

        QCOMPARE(printed.texts.size(), 1);
        const QString text = printed.texts.first();
        for (const char* part : {"CHARGE SLIP", "Original Copy", "O'BRIEN, MARK T", "PARACETAMOL 500 MG",
                                 "CEFUROXIME 750 MG", "270.00", "315.00", "DR. SANTOS, ANA"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        QVERIFY(text.contains(slip));
        // The slip says where the patient lies, and the patient's age and sex.
        QVERIFY2(text.contains(QRegularExpression("Room: 101 \\(NS1\\)\\s+Station: NS1 - NURSE STATION 1")),
                 qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression("Age/Sex: \\d+ M")), qPrintable(text));
        // The window is emptied and waits for the next find.
        QVERIFY(w.lines->allBlank());
        QVERIFY(!w.flexMSEntry->isEnabled());
        QVERIFY(w.blnPrinted);
        QVERIFY(w.blnSaved);
    }

    void markUpPricingAsTheGridShowsIt_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("markUp");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("amount");
        QTest::newRow("cost 80, 12.5%") << "101"
                                        << "12.5"
                                        << "3"
                                        << "90"
                                        << "270.00";
        QTest::newRow("cost 10.37, 15%") << "102"
                                         << "15"
                                         << "2"
                                         << "11.9255"
                                         << "23.85";
        QTest::newRow("no mark-up") << "103"
                                    << "0"
                                    << "2.5"
                                    << "20"
                                    << "50.00";
    }

    void markUpPricingAsTheGridShowsIt() {
        QFETCH(QString, item);
        QFETCH(QString, markUp);
        QFETCH(QString, quantity);
        test::CompanyFixture f;
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText(markUp);
        test::enterLine(w, 1, item, quantity);
        QTEST(w.lines->text(1, 8), "unitPrice");
        QTEST(w.lines->text(1, 9), "unitPrice");
        QTEST(w.lines->text(1, cmcol::Amount), "amount");
        QCOMPARE(w.lines->text(1, 10), markUp);
        QCOMPARE(w.lines->text(1, 11), markUp);
    }

    void everyVisibleColumnHasItsHeadingWhole_data() {
        QTest::addColumn<bool>("visit");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }

    void everyVisibleColumnHasItsHeadingWhole() {
        QFETCH(bool, visit);
        test::CompanyFixture f;
        std::unique_ptr<frmEntryMarkup> w(visit ? new frmEntryOPMarkUp : new frmEntryMarkup);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(test::unheaded(*w->flexMSEntry), QList<int>());
        for (int c = 0; c < w->flexMSEntry->Cols(); ++c)
            if (!w->flexMSEntry->isColumnHidden(c))
                QVERIFY2(test::cutShort(*w->flexMSEntry, 0, c).isEmpty(),
                         qPrintable(test::cutShort(*w->flexMSEntry, 0, c)));
    }

    // The barcode look-up, the search that brings the item's list cost, and the patient's history of the item.
    void anItemTypedSendsThreeStatements() {
        test::CompanyFixture f;
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("10");
        const qint64 before = f.db().statementCount();
        test::commitCell(w, 1, 1, "103");
        QCOMPARE(f.db().statementCount() - before, 3);
        QCOMPARE(w.lines->line(1).text(EntryField::ListCost), QString("20"));
        QCOMPARE(w.lines->line(1).text(EntryField::UnitPrice), QString("22"));
    }

    void everyQuantityChangeRecomputesTheAmount() {
        test::CompanyFixture f;
        gAllowPriceChange = true;
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("0");
        test::commitCell(w, 1, 1, "103");
        test::commitCell(w, 1, 3, "TID");
        // The dosage's frequency stands as the quantity, priced like a typed one.
        QCOMPARE(w.lines->text(1, 4), QString("3"));
        QCOMPARE(w.lines->text(1, cmcol::Amount), QString("60.00"));
        test::commitCell(w, 1, 4, "2.5");
        QCOMPARE(w.lines->text(1, cmcol::Amount), QString("50.00"));
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 50.00"));
        // The price dialog works on the real quantity and the total follows it.
        w.flexMSEntry->setCurrentCell(0, cmcol::Amount);
        Prompt::queueDialog([](QDialog* d) {
            auto* price = d->findChild<QLineEdit*>("txtNewPrice");
            QVERIFY(price);
            price->setText("10");
            QTest::keyClick(price, Qt::Key_Return);
            auto* total = d->findChild<QLineEdit*>("txtTotalAmount");
            QCOMPARE(total->text().trimmed(), QString("25.00"));
            QTest::keyClick(total, Qt::Key_Return);
        });
        w.flexMSEntry_DblClick();
        QCOMPARE(w.lines->text(1, cmcol::Amount), QString("25.00"));
        QCOMPARE(w.lines->text(1, 8), QString("10.00"));
        QCOMPARE(w.lines->text(1, 9), QString("20"));
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 25.00"));
    }

    // Corrected in any order, the line posts the quantity it shows at that quantity's price.
    void theAmountFollowsEveryQuantity_data() {
        QTest::addColumn<QStringList>("steps");  // column:text, in the order typed
        QTest::addColumn<bool>("largeRefused");  // the last step's quantity is too large and refused
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::newRow("quantity then dosage") << QStringList{"1:103", "4:4", "3:TID"} << false << 3.0 << "60.00";
        QTest::newRow("dosage, quantity, the dosage again")
            << QStringList{"1:103", "3:TID", "4:10", "3:TID"} << false << 3.0 << "60.00";
        QTest::newRow("a large quantity refused after the dosage")
            << QStringList{"1:103", "3:TID", "4:300"} << true << 3.0 << "60.00";
    }
    void theAmountFollowsEveryQuantity() {
        QFETCH(QStringList, steps);
        QFETCH(bool, largeRefused);
        QFETCH(double, quantity);
        QFETCH(QString, amount);
        test::CompanyFixture f;
        f.exec("UPDATE tbInvent SET OnHand = 1000 WHERE ItemID = '103'");
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("0");
        for (int i = 0; i < steps.size(); ++i) {
            if (largeRefused && i == steps.size() - 1)
                Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
            test::commitCell(w, 1, steps[i].section(':', 0, 0).toInt(), steps[i].section(':', 1));
        }
        QCOMPARE(w.lines->line(1).issuedQuantity(), quantity);
        QCOMPARE(w.lines->text(1, cmcol::Amount), amount);
        // A refused value stays in its box, which a save would take again: the pharmacist leaves it.
        w.flexMSEntry->setCurrentCell(0, cmcol::Code);
        w.cmdSave_Click();
        QCOMPARE(
            f.count("tbInvStockCard", "ItemID = '103' AND Quantity = ? AND Amount = ?", {quantity, amount.toDouble()}),
            1);
    }

    void aNewFindWithLinesEnteredAsksThenClears() {
        test::CompanyFixture f;
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("10");
        test::enterLine(w, 1, "101", "1");
        Prompt::reset();
        Prompt::setScripted(true);
        Prompt::queueAnswer(Prompt::Answer::No);
        w.txtFind->setText(kAdmission);
        w.cmdFind_Click();
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"The lines entered will be cleared before another patient is found. Continue?"});
        QCOMPARE(w.lines->line(1).itemCode, QString("101"));
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdFind_Click();
        QVERIFY(w.lines->allBlank());
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 0.00"));
        QVERIFY(w.flexMSEntry->isEnabled());
    }

    void refusals_data() {
        QTest::addColumn<QString>("markUp");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QStringList>("line");  // code, dosage, quantity
        QTest::addColumn<QString>("message");
        QTest::newRow("no dosage") << "5"
                                   << "D1" << QStringList{"101", "", "2"}
                                   << "Entries has incomplete information.  Please check.";
        QTest::newRow("no doctor") << "5"
                                   << "" << QStringList{"101", "TID", "2"} << "pls add requesting doctor..";
        QTest::newRow("no mark-up") << ""
                                    << "D1" << QStringList{"101", "", ""} << "Please enter the mark-up percentage.";
    }

    void refusals() {
        QFETCH(QString, markUp);
        QFETCH(QString, doctor);
        QFETCH(QStringList, line);
        QFETCH(QString, message);
        test::CompanyFixture f;
        test::PrintedSlips printed;
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("5");
        test::commitCell(w, 1, 1, line[0]);
        if (!line[1].isEmpty()) test::commitCell(w, 1, 3, line[1]);
        if (!line[2].isEmpty()) test::commitCell(w, 1, 4, line[2]);
        w.txtMarkUp->setText(markUp);
        w.txtDocCode->setText(doctor);
        const QString slip = currentSlip();
        Prompt::reset();
        Prompt::setScripted(true);
        if (markUp.isEmpty())
            test::commitCell(w, 2, 1, "103");
        else
            w.cmdPrintSave_Click();
        QCOMPARE(Prompt::shownTexts(), QStringList{message});
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaCompanyMeds"), 0);
        QCOMPARE(currentSlip(), slip);
        QVERIFY(printed.texts.isEmpty());
        QCOMPARE(w.lines->line(1).itemCode, QString("101"));
    }

    // The find refuses an admission billing has closed to charges in the manual posting's words,
    // and leaves no patient to post to.
    void refusedAdmissions_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("billed today") << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-12 08:00:00'"
                                      << "Patient's bill has been closed today.  Please verify with Billing section.";
        QTest::newRow("discharged") << "UPDATE PATIENT_DATA..tbPatient SET DCRDate = '2026-12-11 08:00:00'"
                                    << "The Patient's account is not open for Late Charges. Kindly coordinate with "
                                       "the PARS Section!";
        QTest::newRow("bill closed, no supervisor")
            << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-10 08:00:00'"
            << "Patient bill is closed.  You are not allowed to enter charges.";
        QTest::newRow("cleared")
            << "INSERT INTO BILLING..tbBillPatientStatus (IDNum, ClearanceDate) VALUES ('2026000301', '2026-12-11')"
            << "The Patient is already cleared.  Please verify with Billing section.";
        QTest::newRow("cash basis")
            << "INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge) VALUES ('2026000301', 0)"
            << "O'BRIEN, MARK T ( with Admission # 2026000301 ) is for cash basis only. Please verify with the "
               "billing section.";
    }

    void refusedAdmissions() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        test::CompanyFixture f;
        f.exec(setup);
        frmEntryMarkup w;
        Prompt::reset();
        QStringList shown{message};
        // The supervisor asked for a closed bill does not approve it.
        if (QByteArray(QTest::currentDataTag()).startsWith("bill closed")) {
            Prompt::queueDialog([](QDialog* d) { d->reject(); });
            shown.prepend("frmDeletePassword");
        }
        find(w);
        QCOMPARE(Prompt::shownTexts(), shown);
        QVERIFY(!w.flexMSEntry->isEnabled());
        QVERIFY(w.cmdFind->isEnabled());
        QVERIFY(!w.cmdPrintSave->isEnabled());
    }

    // Lines whose items left the location since they were entered: the whole save stops, naming the
    // first, and every line waits for another save.
    void aLineThatCannotBePostedStopsTheSave() {
        test::CompanyFixture f;
        test::PrintedSlips printed;
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("5");
        test::enterLine(w, 1, "101", "2");
        test::enterLine(w, 2, "103", "1");
        test::enterLine(w, 3, "102", "1");
        f.exec("DELETE FROM tbInvent WHERE ItemID IN ('103', '102')");
        const QString slip = currentSlip();
        w.cmdPrintSave_Click();
        QCOMPARE(test::shownTexts(),
                 QStringList{"Line 2 (CEFUROXIME 750 MG) cannot be posted: its item is no longer kept at this "
                             "location. Nothing was saved; the lines stay in the list."});
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaCompanyMeds"), 0);
        QCOMPARE(currentSlip(), slip);
        QVERIFY(printed.texts.isEmpty());
        QCOMPARE(w.lines->line(1).itemCode, QString("101"));
        QCOMPARE(w.lines->line(2).itemCode, QString("103"));
        QCOMPARE(w.lines->line(3).itemCode, QString("102"));
        QVERIFY(!w.blnSaved);
        QVERIFY(w.cmdSave->isEnabled());
        f.exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES "
            "('103', '20', 100, 99, 12.5), ('102', '20', 4, 99, 12.5)");
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard", "RefNum = ?", {slip}), 3);
        QVERIFY(w.lines->allBlank());
    }

    // A find the bill refuses, after another patient was shown, leaves no patient: Save posts nothing.
    void aRefusedFindLeavesNoPatientToPostTo() {
        test::CompanyFixture f;
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID, BillingDate) "
            "VALUES ('2026000302', 'H2', 'C01', 'D1', '101', '2026-11-30 10:00:00')");
        frmEntryMarkup w;
        find(w);
        Prompt::queueDialog([](QDialog* d) { d->reject(); });  // no supervisor lets the closed bill be charged
        find(w, "2026000302");
        QCOMPARE(Prompt::shownTexts(),
                 (QStringList{"frmDeletePassword", "Patient bill is closed.  You are not allowed to enter charges."}));
        QVERIFY(!w.flexMSEntry->isEnabled());
        w.txtMarkUp->setText("5");
        test::enterLine(w, 1, "101", "2");
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaCompanyMeds"), 0);
    }

    void aFailingSaveLeavesNothingBehind() {
        test::CompanyFixture f;
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("5");
        test::enterLine(w, 1, "101", "2");
        test::enterLine(w, 2, "103", "1");
        // The second line's company-medicine record cannot be written.
        f.exec(
            "CREATE TRIGGER failSecond BEFORE INSERT ON tbPharmaCompanyMeds WHEN NEW.ItemID = '103' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        const QString slip = currentSlip();
        w.cmdSave_Click();
        QVERIFY(!programEndRequested());
        QVERIFY(Prompt::shown().last().text.startsWith("The save failed: disk full\r\nNothing was saved."));
        QCOMPARE(w.lines->line(2).itemCode, QString("103"));
        QVERIFY(w.cmdSave->isEnabled());
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaCompanyMeds"), 0);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '101'").toDouble(), 50.0);
        QCOMPARE(currentSlip(), slip);
    }

    void closingWithACompleteLineAsks_data() {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::newRow("complete, stay") << true << int(Prompt::Answer::No) << true;
        QTest::newRow("complete, leave") << true << int(Prompt::Answer::Yes) << false;
        QTest::newRow("incomplete") << false << -1 << false;
    }

    void closingWithACompleteLineAsks() {
        QFETCH(bool, complete);
        QFETCH(int, answer);
        test::CompanyFixture f;
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("5");
        test::commitCell(w, 1, 1, "101");
        if (complete) {
            test::commitCell(w, 1, 3, "TID");
            test::commitCell(w, 1, 4, "1");
        }
        Prompt::reset();
        Prompt::setScripted(true);
        if (answer >= 0) Prompt::queueAnswer(Prompt::Answer(answer));
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(Prompt::shownTexts(),
                 complete ? QStringList{"You have unsaved entry.  Do you wish to exit?"} : QStringList());
        QTEST(w.isVisible(), "open");
    }

    void aLineWithoutAValueStopsTheSave_data() {
        QTest::addColumn<bool>("dosageOnly");
        QTest::newRow("quantity made zero") << false;
        QTest::newRow("a dosage, no quantity committed") << true;
    }
    void aLineWithoutAValueStopsTheSave() {
        QFETCH(bool, dosageOnly);
        test::CompanyFixture f;
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("5");
        test::enterLine(w, 1, "101", "2");
        if (dosageOnly) {
            // The dosage's quantity goes over the stock and is cancelled: a dosage, no quantity, no amount.
            f.exec("UPDATE tbInvent SET OnHand = 2 WHERE ItemID = '103'");
            test::commitCell(w, 2, 1, "103");
            Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
            test::commitCell(w, 2, 3, "TID");
            QCOMPARE(w.lines->line(2).dosage, QString("TID"));
            QCOMPARE(w.lines->line(2).issuedQuantity(), 0.0);
        } else {
            w.lines->edit(1, [](EntryLine& l) { l.issued = 0; });
        }
        w.cmdSave_Click();
        QCOMPARE(Prompt::shown().last().text,
                 QString("Please check the quantity or amount of the entered items. Some entries have zero value!"));
        QCOMPARE(Prompt::shown().last().title, QString("WARNING"));
        QCOMPARE(f.count("tbInvStockCard"), 0);
    }

    void aSubstituteGetsTheItemChecks_data() {
        QTest::addColumn<QString>("substitute");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::newRow("on another line") << "101"
                                         << "The same medicine was already requested"
                                         << "102";
        QTest::newRow("no stock") << "104"
                                  << "CETIRIZINE has no stocks left. The system can't process the specified item."
                                  << "102";
        QTest::newRow("stock short too") << "105"
                                         << ""
                                         << "105";
    }

    void aSubstituteGetsTheItemChecks() {
        QFETCH(QString, substitute);
        QFETCH(QString, message);
        test::CompanyFixture f;
        f.item("104", "CETIRIZINE", "10 MG", 5, 0);
        gAllowZeroOnHand = true;
        f.item("105", "LORATADINE", "10 MG", 6, 1);
        frmEntryMarkup w;
        find(w);
        w.txtMarkUp->setText("5");
        test::enterLine(w, 1, "101", "2");
        test::commitCell(w, 2, 1, "102");
        Prompt::reset();
        Prompt::setScripted(true);
        // 4 on hand: find a substitute.
        Prompt::queueDialog([](QDialog* d) {
            QTest::keyClick(d, Qt::Key_Down);
            QTest::keyClick(d, Qt::Key_Return);
        });
        test::pickNext(substitute);
        // A substitute short of stock is asked about in turn: proceed.
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
        test::commitCell(w, 2, 4, "6");
        QStringList messages;
        for (const Prompt::Shown& p : Prompt::shown())
            if (p.kind == "message") messages << p.text;
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QTEST(w.lines->line(2).itemCode, "code");
        QCOMPARE(w.lines->line(2).issued.has_value(), message.isEmpty());
    }

    void onlyThisFindsApprovalIsStamped_data() {
        QTest::addColumn<bool>("billed");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("approved at the find") << true << "9001";
        QTest::newRow("approved elsewhere before") << false << "";
    }

    void onlyThisFindsApprovalIsStamped() {
        QFETCH(bool, billed);
        test::CompanyFixture f;
        if (billed) {
            f.exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-10 08:00:00' WHERE IDNum = ?",
                   {kAdmission});
        } else {
            // Another window's approval, given earlier in the run.
            frmDeletePassword elsewhere;
            approveNext(f, "9002");
            Prompt::exec(&elsewhere);
        }
        frmEntryMarkup w;
        if (billed) approveNext(f, "9001");
        find(w);
        QVERIFY(w.flexMSEntry->isEnabled());
        w.txtMarkUp->setText("5");
        test::enterLine(w, 1, "101", "1");
        test::enterLine(w, 2, "103", "1");
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard"), 2);
        QFETCH(QString, stamp);
        QCOMPARE(f.count("tbInvStockCard", "ISNULL(VerifyID, '') = ?", {stamp}), 2);
    }
};

TABLORA_TEST(CompanyMedsInpatient)
#include "tst_CompanyMedsInpatient.moc"
