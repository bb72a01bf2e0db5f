/*
 * Drives the out-patient mark-up entry form as a user would, against a fixture database, and
 * checks both the screen and the rows a save leaves behind. A test usually finds a visit, sets the
 * mark-up, enters a line and saves, in that order, because the line takes its price from the
 * account and mark-up in force when it is entered. Results are then read back from the stock card,
 * the company-medicine record, the print buffer and the captured slip. Prompts are recorded rather
 * than shown, so answers and approvals have to be queued before the call that raises them.
 */
#include "CompanyFixture.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "posting/company/frmEntryOPMarkUp.h"
#include "shared/entry/EntryLines.h"
#include "support/Approval.h"
#include "support/Guards.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace tablora;

namespace {
// The visit opened by default. The fixture gives it hospital number H2 and account C01, and the
// mark-up figures in the tests rest on that account.
const QString kVisit = QString::fromLatin1(test::CompanyFixture::kVisit);

// Types an identifier and clicks the search button, so the form's own look-up runs. The window
// must be exposed before the simulated click. A QVERIFY that fails here leaves only this helper;
// the calling test carries on, already marked as failed.
void find(frmEntryOPMarkUp& w, const QString& id = kVisit) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtHospNum->setText(id);
    QTest::mouseClick(w.cmdHospNum, Qt::LeftButton);
}

// Changes the account through its look-up button. Tests that need a code typed but not yet looked
// up set txtAcctNum directly instead.
void lookUpAccount(frmEntryOPMarkUp& w, const QString& code) {
    w.txtAcctNum->setText(code);
    QTest::mouseClick(w.cmdAcctNum, Qt::LeftButton);
}
}  // namespace

// Qt Test runs each private slot as a test and pairs a slot with its rows through the _data
// suffix, so the two names must change together. Each test builds its own fixture and form, so
// none relies on what another posted.
class CompanyMedsOutpatient : public QObject {
    Q_OBJECT
private slots:
    // Follows one line through the whole save: 10.37 plus 15 % is 11.9255, and two of them are
    // 23.851, shown and posted as 23.85. The same slip number must then turn up on the stock card
    // and in the print buffer.
    void printPostsTheVisitsLinesAndPrintsTheSlip() {
        test::CompanyFixture f;
        test::PrintedSlips printed;
        frmEntryOPMarkUp w;
        find(w);
        QCOMPARE(w.lblPatInfo[0]->text(), QString(" CRUZ, LINA M"));
        QCOMPARE(w.txtAcctNum->text(), QString("C01"));
        QCOMPARE(w.lblAccount->text(), QString(" O'HARA SHIPPING"));
        // Account C01 has no out-patient prices, so the price notice must not be running.
        QVERIFY(!w.TimerPrice->isActive());
        w.txtMarkUp->setText("15");
        test::enterLine(w, 1, "102", "2");
        QCOMPARE(w.lines->text(1, 8), QString("11.9255"));
        QCOMPARE(w.lines->text(1, 11), QString("23.85"));
        QCOMPARE(w.lblNet->text(), QString(" 23.85"));
        QCOMPARE(w.lblDiscount->text(), QString(" .00"));
        // The slip number and the doctor are read before the click because the save uses the
        // number and then clears the form for the next patient.
        const QString slip = gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip();
        const QString doctor = w.lblDoctor->text().trimmed();
        QVERIFY(!doctor.isEmpty());
        // Created after the find, so that the statements checked below are those of the save and
        // not those of the earlier look-ups.
        test::SentToServer sent;
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);

        QCOMPARE(Prompt::shownTexts(), QStringList());
        // The visit's slip prints no company line nor package: it asks for neither.
        for (const QString& sql : sent.texts())
            QVERIFY2(!sql.contains("SearchAccount") && !sql.contains("ExecutivePackage"), qPrintable(sql));
        Recordset card = f.db().open(
            "SELECT RefNum, ItemID, IdNum, HospNum, InOut, RoomID, AcctNum, CreditMemoNum, Amount "
            "FROM tbInvStockCard");
        QCOMPARE(card.RecordCount(), 1);
        QCOMPARE(card.text("RefNum"), slip);
        QCOMPARE(card.text("IdNum"), kVisit);
        QCOMPARE(card.text("HospNum"), QString("H2"));
        QCOMPARE(card.text("InOut"), QString("O"));
        QCOMPARE(card.text("RoomID"), QString("OPD"));
        QCOMPARE(card.text("AcctNum"), QString("C01"));
        QCOMPARE(card.text("CreditMemoNum"), QString("0"));
        QCOMPARE(card.value("Amount").toDouble(), 23.85);
        Recordset meds = f.db().open(
            "SELECT ChargeSlip, IDNum, UnitPrice, Amount, MarkUp, ListCost FROM tbPharmaCompanyMeds");
        QCOMPARE(meds.RecordCount(), 1);
        QCOMPARE(meds.text("IDNum"), kVisit);
        // The unit price keeps its four decimals while the amount is rounded to the centavo; the
        // list cost below stays at 10.37, without the mark-up.
        QCOMPARE(meds.value("UnitPrice").toDouble(), 11.9255);
        QCOMPARE(meds.value("Amount").toDouble(), 23.85);
        QCOMPARE(meds.value("MarkUp").toDouble(), 15.0);
        QCOMPARE(meds.value("ListCost").toDouble(), 10.37);
        QCOMPARE(f.count("tbPharmaChargePrint", "UserID = '1001' AND RefNum = ? AND Idnum = ?", {slip, kVisit}), 1);

        QCOMPARE(printed.texts.size(), 1);
        const QString text = printed.texts.first();
        for (const char* part :
             {"OUT-PATIENT CHARGE SLIP", "MP", "CRUZ, LINA M", "(C01)O'HARA SHIPPING", "AMOXICILLIN 500 MG", "23.85"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        QVERIFY2(text.contains("Doctor/Room: " + doctor + " "), qPrintable(text));
        // The slip is dated when it is printed, as every other charge slip is.
        QVERIFY2(text.contains(QRegularExpression("Date: \\d\\d/\\d\\d/\\d{4} ")), qPrintable(text));
        // After a printed save the form is back to its empty state, and the entry grid stays
        // disabled until another visit is found.
        QVERIFY(w.lines->allBlank());
        QVERIFY(w.txtHospNum->text().isEmpty());
        QVERIFY(!w.flexMSEntry->isEnabled());
    }

    // Account C02 prices at the selling price, 12.50 x 2 = 25.00, and the 15 in the mark-up box
    // plays no part. The 7.5 set on the item appears in column 9 but does not enter the amount.
    void anOutPriceAccountPricesAtTheSellingPrice() {
        test::CompanyFixture f;
        // Set before the line is entered, since the entry is what reads the item's prices.
        f.exec("UPDATE tbInvent SET GSISAmount = 7.5 WHERE ItemID = '102'");
        frmEntryOPMarkUp w;
        find(w);
        lookUpAccount(w, "C02");
        QCOMPARE(w.lblAccount->text(), QString(" FAIR PRICE CORP"));
        QVERIFY(w.TimerPrice->isActive());
        w.txtMarkUp->setText("15");
        test::enterLine(w, 1, "102", "2");
        QCOMPARE(w.lines->text(1, 8), QString("12.5"));
        QCOMPARE(w.lines->text(1, 9), QString("7.5"));
        QCOMPARE(w.lines->text(1, cmcol::Amount), QString("25.00"));
        // Back to an account without out-patient prices: the notice stops.
        lookUpAccount(w, "C01");
        QVERIFY(!w.TimerPrice->isActive());
        QVERIFY(w.lblPrice->isHidden());
    }

    // The refusal is reached by two routes: a visit that already carries an employee account, and
    // an employee account looked up on an open visit. In between, the same form must accept the
    // visit once its account is C01 again.
    void anEmployeeAccountIsRefused() {
        test::CompanyFixture f;
        f.exec("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'S01' WHERE IDNum = ?", {kVisit});
        frmEntryOPMarkUp w;
        find(w);
        QCOMPARE(Prompt::shownTexts(), QStringList{"Pls. post medicine to employee`s entry."});
        QVERIFY(!w.flexMSEntry->isEnabled());

        f.exec("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'C01' WHERE IDNum = ?", {kVisit});
        find(w);
        QVERIFY(w.flexMSEntry->isEnabled());
        lookUpAccount(w, "S01");
        // Prompts accumulate over the test, so only the last one belongs to this look-up. The
        // refused code stays in the box.
        QCOMPARE(Prompt::shownTexts().last(), QString("Pls. post medicine to employee`s entry."));
        QCOMPARE(w.txtAcctNum->text(), QString("S01"));
    }

    // A code typed over the account without Enter is looked up at the save, as Enter would: the save
    // posts to the account the box shows, or to none.
    void anAccountTypedOverWithoutEnterIsLookedUpAtTheSave_data() {
        QTest::addColumn<QString>("typed");
        // An empty refusal marks the row whose account is accepted, and sends the test down its
        // repricing branch.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("an unknown code") << "ZZZ9"
                                         << "Account code does not exist.";
        QTest::newRow("an employee's account") << "S01"
                                               << "Pls. post medicine to employee`s entry.";
        QTest::newRow("an emptied box") << ""
                                        << "Account code does not exist.";
        QTest::newRow("another company") << "C02"
                                         << "";
    }
    void anAccountTypedOverWithoutEnterIsLookedUpAtTheSave() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        test::CompanyFixture f;
        frmEntryOPMarkUp w;
        find(w);
        w.txtMarkUp->setText("15");
        test::enterLine(w, 1, "101", "1");
        w.txtAcctNum->setText(typed);
        // Calls the slot directly, with no look-up beforehand, so the save itself has to notice
        // that the box has changed.
        w.cmdSave_Click();
        if (refusal.isEmpty()) {
            // Its prices reprice the line: the save stops and shows it, and the next one posts it.
            QCOMPARE(Prompt::shownTexts().size(), 1);
            QVERIFY2(Prompt::shownTexts().first().startsWith("What was typed changed line 1 to: 101 "),
                     qPrintable(Prompt::shownTexts().first()));
            QCOMPARE(f.count("tbInvStockCard"), 0);
            // The account is settled and the line already carries its new price, so the second
            // save posts without a further prompt: the count stays at one.
            w.cmdSave_Click();
            QCOMPARE(Prompt::shownTexts().size(), 1);
            QCOMPARE(f.scalar("SELECT AcctNum FROM tbInvStockCard").toString(), typed);
            return;
        }
        // A refused account posts nothing, but keeps the line and leaves Save enabled, so the code
        // can be corrected and saved again.
        QCOMPARE(Prompt::shownTexts(), QStringList{refusal});
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(w.lines->line(1).itemCode, QString("101"));
        QVERIFY(w.cmdSave->isEnabled());
    }

    // Item 102 x 2 priced, then the account changed, by its look-up or typed over and found at the save (which
    // then stops and shows the line first): the lines take the new account's rule as a new item would, and the
    // screen, the stock card, the company-medicine record, the print buffer and the slip carry the one figure, to
    // the centavo.
    void aChangeOfAccountRepricesEveryLine_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("lookedUp");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<QString>("amount");
        // C01 prices by the mark-up (10.37 + 15 % = 11.9255); C02 takes the out-patient selling price 12.50.
        QTest::newRow("to out-patient prices, looked up") << "C01"
                                                          << "C02" << true << 12.5 << "25.00";
        QTest::newRow("to out-patient prices, typed over") << "C01"
                                                           << "C02" << false << 12.5 << "25.00";
        QTest::newRow("to the mark-up, looked up") << "C02"
                                                   << "C01" << true << 11.9255 << "23.85";
        QTest::newRow("to the mark-up, typed over") << "C02"
                                                    << "C01" << false << 11.9255 << "23.85";
    }
    // Both routes end in the same final save and the same checks. The typed-over route needs one
    // more save first, the one that stops to show the repriced line.
    void aChangeOfAccountRepricesEveryLine() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, lookedUp);
        QFETCH(double, unitPrice);
        QFETCH(QString, amount);
        test::CompanyFixture f;
        test::PrintedSlips printed;
        frmEntryOPMarkUp w;
        find(w);
        // The find already opens the visit on C01, so only the rows that start from another
        // account need a look-up here.
        if (from != "C01") lookUpAccount(w, from);
        w.txtMarkUp->setText("15");
        test::enterLine(w, 1, "102", "2");
        // The starting amount must differ from the expected one (23.85 against 25.00); otherwise
        // the checks below would pass without any repricing.
        QVERIFY(w.lines->text(1, cmcol::Amount) != amount);
        if (lookedUp) {
            lookUpAccount(w, to);
            QCOMPARE(w.lines->text(1, cmcol::Amount), amount);
            QCOMPARE(w.lblNet->text().trimmed(), amount);
        } else {
            w.txtAcctNum->setText(to);
            // Found as the save starts, its prices reprice the line: the save stops and shows it first.
            QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
            QCOMPARE(Prompt::shownTexts().size(), 1);
            QVERIFY2(Prompt::shownTexts().first().endsWith(", quantity 2, amount " + amount +
                                                           ". Nothing was saved; check the line and save again."),
                     qPrintable(Prompt::shownTexts().first()));
            QCOMPARE(w.lines->text(1, cmcol::Amount), amount);
            QCOMPARE(f.count("tbInvStockCard"), 0);
            QCOMPARE(printed.texts.size(), 0);
            // Forgets the expected stop, so that the empty list checked after the final save
            // speaks for that save alone.
            Prompt::reset();
        }
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);

        QCOMPARE(Prompt::shownTexts(), QStringList());
        Recordset card = f.db().open("SELECT AcctNum, Amount FROM tbInvStockCard");
        QCOMPARE(card.RecordCount(), 1);
        QCOMPARE(card.text("AcctNum"), to);
        // Formatted to two decimals so that the stored number can be compared with the text on the
        // screen.
        QCOMPARE(QString::number(card.value("Amount").toDouble(), 'f', 2), amount);
        Recordset meds = f.db().open("SELECT UnitPrice, Amount FROM tbPharmaCompanyMeds");
        QCOMPARE(meds.value("UnitPrice").toDouble(), unitPrice);
        QCOMPARE(QString::number(meds.value("Amount").toDouble(), 'f', 2), amount);
        QCOMPARE(QString::number(f.scalar("SELECT SUM(Amount) FROM tbPharmaChargePrint").toDouble(), 'f', 2), amount);
        QCOMPARE(printed.texts.size(), 1);
        const QString slip = printed.texts.first();
        // The slip shows the unit price rounded to two decimals, but the amount comes from the
        // unrounded price: 11.9255 prints as 11.93 beside 23.85, where 11.93 x 2 would give 23.86.
        QVERIFY2(slip.contains(QStringLiteral("AMOXICILLIN 500 MG  2  %1  %2")
                                   .arg(QString::number(roundHalfAway(unitPrice, 2), 'f', 2), amount)),
                 qPrintable(slip));
        QVERIFY2(slip.contains("(" + to + ")"), qPrintable(slip));
    }

    // Priced at a mark-up of 10 (88.00 on a list cost of 80), the box is then changed before the save:
    // the record keeps the mark-up its line was priced with.
    void theRecordCarriesItsLinesOwnMarkUp_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("raised to 20") << "20";
        QTest::newRow("emptied") << "";
        QTest::newRow("not a number") << "abc";
    }
    void theRecordCarriesItsLinesOwnMarkUp() {
        QFETCH(QString, box);
        test::CompanyFixture f;
        frmEntryOPMarkUp w;
        find(w);
        w.txtMarkUp->setText("10");
        test::enterLine(w, 1, "101", "1");
        // Changed only after the line is priced. Had the save read the box again, 20 would give
        // 96.00 instead of 88.00, and the other two rows would give no usable mark-up.
        w.txtMarkUp->setText(box);
        w.cmdSave_Click();
        Recordset meds = f.db().open("SELECT UnitPrice, MarkUp, Amount FROM tbPharmaCompanyMeds");
        QCOMPARE(meds.RecordCount(), 1);
        QCOMPARE(meds.value("UnitPrice").toDouble(), 88.0);
        QCOMPARE(meds.value("MarkUp").toDouble(), 10.0);
        QCOMPARE(meds.value("Amount").toDouble(), 88.0);
    }

    // A find the closed bill refuses empties the header, and leaves no patient: Save posts nothing.
    void aRefusedFindLeavesNoPatientToPostTo() {
        test::CompanyFixture f;
        // A visit with a discharge date and late charges allowed, so the find asks for a
        // supervisor instead of refusing outright.
        f.exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, LateCharges, "
            "DoctorID) VALUES ('2026000312B', 'H1', 'C01', '2026-12-01 08:00:00', '2026-12-02 08:00:00', 1, 'D1')");
        frmEntryOPMarkUp w;
        // A good visit is opened first, so that there is a patient on the form which the refused
        // find has to remove.
        find(w);
        Prompt::queueDialog([](QDialog* d) { d->reject(); });  // no supervisor lets the closed bill be charged
        find(w, "2026000312B");
        // The list holds the approval dialog by its name as well as the message that follows its
        // rejection.
        QCOMPARE(Prompt::shownTexts(),
                 (QStringList{"frmDeletePassword", "Patient bill is closed.  You are not allowed to enter charges."}));
        QVERIFY(w.lblPatInfo[0]->text().isEmpty());
        QVERIFY(!w.flexMSEntry->isEnabled());
        // Account, mark-up and line are filled in again so that the missing patient, not an empty
        // field, is what keeps the save from posting.
        w.txtAcctNum->setText("C01");
        w.txtMarkUp->setText("15");
        test::enterLine(w, 1, "101", "1");
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaCompanyMeds"), 0);
    }

    // Billing stops the visit after the find: the save asks the find's checks again. Not open for
    // late charges, it is refused; open, the supervisor is asked before the save takes its lock and is
    // stamped on what it posts.
    void aVisitClosedSinceTheFindIsCheckedAgainAtTheSave_data() {
        // LateCharges decides the path: 0 is refused with no dialog, while 1 brings up the
        // supervisor dialog, whose outcome decides whether the save goes on.
        QTest::addColumn<int>("lateCharges");
        QTest::addColumn<QString>("supervisor");  // empty: nobody approves
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("stamp");  // the approver on the posted line; "-": nothing posted
        QTest::newRow("not open for late charges")
            << 0 << ""
            << QStringList{"The Patient's account is not open for Late Charges. Kindly coordinate with the PARS "
                           "Section!"}
            << "-";
        QTest::newRow("late charges, approved") << 1 << "9001" << QStringList{"frmDeletePassword"} << "9001";
        QTest::newRow("late charges, not approved")
            << 1 << ""
            << QStringList{"frmDeletePassword", "Patient bill is closed.  You are not allowed to enter charges."}
            << "-";
    }
    void aVisitClosedSinceTheFindIsCheckedAgainAtTheSave() {
        QFETCH(int, lateCharges);
        QFETCH(QString, supervisor);
        QFETCH(QString, stamp);
        test::CompanyFixture f;
        // Registered yesterday: once billing stops it, the visit charged to the company is closed.
        f.exec("UPDATE PATIENT_DATA..tbOutPatient SET AdmDate = '2026-12-11 08:00:00' WHERE IDNum = ?", {kVisit});
        frmEntryOPMarkUp w;
        find(w);
        w.txtMarkUp->setText("15");
        test::enterLine(w, 1, "102", "2");
        QCOMPARE(Prompt::shownTexts(), QStringList());
        // Written behind the form's back, after the find and the line entry, so only a fresh check
        // at the save can see it.
        f.exec("UPDATE PATIENT_DATA..tbOutPatient SET dcrdate = '2026-12-12 09:00:00', LateCharges = ? WHERE IDNum = ?",
               {lateCharges, kVisit});
        // With no supervisor named, no approval is queued. In the late-charges row the dialog then
        // ends in the refusal, and in the first row it never appears.
        if (!supervisor.isEmpty()) {
            test::addSupervisor(f, supervisor);
            test::approveNextAs(supervisor);
        }
        w.cmdSave_Click();
        // QTEST fetches the "shown" column itself, which is why that column has no QFETCH above.
        QTEST(test::shownTexts(), "shown");
        if (stamp == "-") {
            QCOMPARE(f.count("tbInvStockCard"), 0);
            QCOMPARE(f.count("tbPharmaCompanyMeds"), 0);
            // Stock is untouched at 4 when the save is refused, and falls to 2 when the two pieces
            // are posted. The refused line stays on the form for another try.
            QCOMPARE(f.onHand("102"), 4.0);
            QCOMPARE(w.lines->line(1).itemCode, QString("102"));
            QVERIFY(w.cmdSave->isEnabled());
            return;
        }
        QCOMPARE(f.count("tbPharmaCompanyMeds"), 1);
        QCOMPARE(f.onHand("102"), 2.0);
        QCOMPARE(f.scalar("SELECT VerifyID FROM tbInvStockCard").toString(), stamp);
    }

    // The format depends on which action last wrote the labels, not on the value: a zero discount
    // reads " .00" after a quantity is committed, but " 000.00" after an item is replaced or a
    // line cleared.
    void headerAmountsTakeTheFormatsOfTheirMoment() {
        test::CompanyFixture f;
        frmEntryOPMarkUp w;
        find(w);
        w.txtMarkUp->setText("15");
        const auto header = [&w] { return QStringList{w.lblGross->text(), w.lblDiscount->text(), w.lblNet->text()}; };
        test::enterLine(w, 1, "102", "2");  // a quantity committed
        QCOMPARE(header(), (QStringList{" 23.85", " .00", " 23.85"}));
        // Only the item changes and the quantity of 2 is kept, so the total becomes 46.00, or
        // 23.00 each.
        test::commitCell(w, 1, 1, "103");  // another item on a line with its quantity
        QCOMPARE(header(), (QStringList{" 046.00", " 000.00", " 046.00"}));
        // The grid counts rows from 0 while the line helpers count from 1, so row 0 is the line
        // entered above.
        w.flexMSEntry->setCurrentCell(0, 2);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdClearRow_Click();  // the line cancelled
        QCOMPARE(header(), (QStringList{" 000.00", " 000.00", " 000.00"}));
    }

    // Finding by a patient's hospital number instead of a visit puts NEW in the box, and the real
    // visit number exists only once the save has run. The choice of patient is queued first
    // because the find asks for it.
    void aRecordsPatientIsPostedAsANewVisit() {
        test::CompanyFixture f;
        test::PrintedSlips printed;
        frmEntryOPMarkUp w;
        test::pickNext("H1");
        find(w, "H1");
        QCOMPARE(w.txtHospNum->text(), QString("NEW"));
        QCOMPARE(w.lblPatInfo[0]->text(), QString(" O'BRIEN, MARK T"));
        QCOMPARE(w.txtAcctNum->text(), QString("C01"));
        w.txtMarkUp->setText("10");
        w.txtDocCode->setText("D1");
        test::enterLine(w, 1, "101", "1");
        test::enterLine(w, 2, "103", "1");
        w.cmdPrintSave_Click();
        // The number given by the save is read back from the first stock card row. It must be
        // neither of the placeholders, and both lines must share it.
        const QString id = f.scalar("SELECT IdNum FROM tbInvStockCard ORDER BY StockCardID").toString();
        QVERIFY(!id.isEmpty() && id != "NEWOPD" && id != "NEW");
        QCOMPARE(f.count("tbInvStockCard", "IdNum = ?", {id}), 2);
        QCOMPARE(f.count("tbPharmaCompanyMeds", "IDNum = ?", {id}), 2);
        // The new visit is registered under that number for the patient.
        QVERIFY(gOutpatient->Search(id));
        QCOMPARE(gOutpatient->HospitalNumber, QString("H1"));
        QCOMPARE(gOutpatient->AccountNumber, QString("C01"));
        QCOMPARE(printed.texts.size(), 1);
        QVERIFY(printed.texts.first().contains(id));
        QVERIFY(printed.texts.first().contains("CEFUROXIME 750 MG"));
    }
};

// Registers the class with the test runner. The moc include that follows is needed because a
// Q_OBJECT class is declared in this source file rather than in a header.
TABLORA_TEST(CompanyMedsOutpatient)
#include "tst_CompanyMedsOutpatient.moc"
