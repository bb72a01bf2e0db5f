/*
 * Drives the cashier's windows through their own boxes and buttons, then checks both what they
 * show and what they leave in the tables. Each test builds its own CashFixture, posts what it
 * needs, and opens the window after that, so the window loads data that is already there. A modal
 * dialog is answered by a handler queued through Prompt before the click that opens it, and
 * messages are read back from Prompt after a reset. The discount rates and the location live in
 * globals that outlast a window, so a test that depends on one sets it first.
 */
#include "CashFixture.h"
#include "app/HospitalSettings.h"
#include "cash/builddiscount/frmBuildDiscount.h"
#include "cash/cardtransactions/frmCardTransactions.h"
#include "cash/invoices/SalesInvoices.h"
#include "cash/invoices/frmSICancellation.h"
#include "cash/invoices/frmSIList.h"
#include "cash/invoices/frmSIRange.h"
#include "database/PostedLines.h"
#include "reports/engine/frmView.h"
#include "shared/entry/PostingSequence.h"
#include "support/ShownWhole.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {
// A sale of the cashier already posted: its header and one stock-card line per (item, quantity, amount).
void sale(test::Fixture& f, const QString& number, const QString& payee,
          const QVector<std::tuple<QString, double, double>>& lines, const QString& cashier = "1001") {
    // The header's total is the sum of the gross line amounts, so it is known only after the loop
    // and the header is inserted last.
    double total = 0;
    for (const auto& [item, quantity, amount] : lines) {
        // Every line carries a discount of 1 while the header below stores 0, so a total discount
        // shown by a window tells which of the two it was read from. The quantity is bound twice,
        // as Quantity and QuantityRec. RoomID, IdNum and ItemType are left out, so a test finding
        // them on a line knows the sale did not write them.
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, ItemID, RefNum, Quantity, QuantityRec, Amount, Discount, "
            "RevenueID, "
            "LocationID, UserID) VALUES ('PH', ?, ?, ?, ?, ?, 1, 'PH', '20', ?)",
            {item, number, quantity, quantity, amount, cashier});
        total += amount;
    }
    f.exec(
        "INSERT INTO tbInvSalesInvoice (SINumber, Total, Discount, Payee, CashierID, TransDate) VALUES (?, ?, 0, ?, ?, "
        "'12/12/2026 09:00:00')",
        {number, total, payee, cashier});
}

// Finds through the list, choosing the row of the number (the first row when empty).
void find(frmSICancellation& w, const QString& number = {}) {
    // Queued before the click, because the click does not return until the list has been answered.
    Prompt::queueDialog([number](QDialog* d) {
        auto* list = static_cast<frmSIList*>(d);
        // Row 0 holds the headings. When no row matches the number the current row is left alone,
        // so cmdSelect then takes whichever row the list started on.
        for (int row = 1; row < list->grdSIList->Rows(); ++row)
            if (list->grdSIList->TextMatrix(row, 0) == number) list->grdSIList->setRow(row);
        list->cmdSelect->click();
    });
    w.cmdFind->click();
}

// Texts of one column from top to bottom without the heading row. An empty list still yields one
// empty text, since the grid keeps a blank row.
QStringList column(const FlexGrid& grid, int c) {
    QStringList texts;
    for (int row = 1; row < grid.Rows(); ++row) texts << grid.TextMatrix(row, c);
    return texts;
}
}  // namespace

// The windows around the sales invoices: list, cancellation, range; the rates and card transactions windows.
class SalesInvoiceWindows : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and again for each data row, so the setting
    // holds whichever test is run alone.
    void init() { test::useSourceReports(); }

    // Covers both ways the list is filled: on loading, by cashier, and on Return in the search
    // box, by payee.
    void listShowsTheCashiersInvoicesAndSearches() {
        test::CashFixture f;
        sale(f, "SI000010", "SANTOS, ANA", {{"100001", 2, 10}});
        sale(f, "SI000011", "REYES, LINA", {{"100001", 1, 5}});
        sale(f, "SI000012", "SANTOS, BEN", {{"100001", 1, 5}}, "1002");
        frmSIList list;
        list.Form_Load();
        // SI000012 belongs to cashier 1002 and is left out; the other two come highest number
        // first, the reverse of the order they were inserted in.
        QCOMPARE(column(*list.grdSIList, 0), (QStringList{"SI000011", "SI000010"}));
        QCOMPARE(list.grdSIList->TextMatrix(0, 2), QString("Amount"));
        list.txtSearch->setFocus();
        QTest::keyClicks(list.txtSearch, "santos");
        QTest::keyClick(list.txtSearch, Qt::Key_Return);
        QCOMPARE(list.txtSearch->text(), QString("SANTOS"));
        // The search goes past the cashier: SI000012 of cashier 1002 now appears beside SI000010.
        // REYES drops out, and the lower-case typing was turned into capitals.
        QCOMPARE(column(*list.grdSIList, 0), (QStringList{"SI000012", "SI000010"}));
        QTest::keyClicks(list.txtSearch, "X");
        QTest::keyClick(list.txtSearch, Qt::Key_Return);
        // No payee matches any more. An empty result is two rows, the heading and one blank row,
        // so code reading the grid must test the text and not the row count.
        QCOMPARE(list.grdSIList->Rows(), 2);
        QCOMPARE(list.grdSIList->TextMatrix(1, 0), QString());
    }

    // Closed with its close box, the list answers the current row all the same.
    void closingTheListAnswersTheCurrentRow() {
        test::CashFixture f;
        sale(f, "SI000010", "SANTOS, ANA", {{"100001", 2, 10}});
        frmSIList list;
        list.Form_Load();
        list.reject();
        QCOMPARE(list.chosen().refnum, QString("SI000010"));
        QCOMPARE(list.chosen().payee, QString("SANTOS, ANA"));
        QCOMPARE(list.chosen().totalAmount, 10.0);
    }

    // Follows one cancellation from start to end: what Find loads, the reversing lines, the mark
    // on the header, the cleared window and the list afterwards.
    void cancellationReversesTheLinesAtTheMainPharmacy() {
        test::CashFixture f;
        // The workstation stands at location 17 while the sale was posted at 20, so the 20
        // expected on the reversals cannot have come from the current location.
        gLocationID = "17";
        sale(f, "SI000010", "SANTOS, ANA", {{"100001", 2, 100}, {"100002", 1, 20.5}, {"100003", 5, 7.25}});
        frmSICancellation w;
        find(w, "SI000010");
        QCOMPARE(w.txtSINumber->text(), QString("SI000010"));
        QCOMPARE(w.lblPayeeName->text(), QString("SANTOS, ANA"));
        // 100 + 20.5 + 7.25 = 127.75. The discount is 3 lines of 1 each; the header stores 0, so
        // the window must have added up the lines.
        QCOMPARE(w.lblTotalAmount->text(), QString("127.75"));
        QCOMPARE(w.lblTotalDiscount->text(), QString("3.00"));
        QCOMPARE(column(*w.grdItemList, 0), (QStringList{"100001", "100002", "100003"}));
        QCOMPARE(w.grdItemList->TextMatrix(0, 4), QString("Discount"));
        QCOMPARE(test::unheaded(*w.grdItemList), QList<int>());
        // Drops what was recorded so far, so the comparison below sees just the messages of the
        // cancelling click.
        Prompt::reset();
        w.cmdCancelSI->click();
        QCOMPARE(Prompt::shownTexts(), QStringList{"Sales invoice cancelled."});
        // One negative line for each line sold. The sale helper sets no room, IdNum or item type,
        // so these values are supplied by the reversal and not copied from the sale.
        QCOMPARE(f.count("tbInvStockCard",
                         "RefNum = 'SI000010' AND Quantity < 0 AND LocationID = '20' AND RoomID = 'OPD' "
                         "AND IdNum = 'CASH' AND SummaryCode = 'PH' AND ItemType = 'D'"),
                 3);
        // The sold lines stay in place and are balanced, not deleted: 2 + 1 + 5 against -2 - 1 -
        // 5.
        QCOMPARE(f.scalar("SELECT SUM(Quantity) FROM tbInvStockCard WHERE RefNum = 'SI000010'").toDouble(), 0.0);
        QCOMPARE(
            f.scalar(
                 "SELECT Amount FROM tbInvStockCard WHERE RefNum = 'SI000010' AND ItemID = '100002' AND Quantity < 0")
                .toDouble(),
            -20.5);
        // The header is kept as well and only marked, which is what takes the invoice out of the
        // list below.
        QCOMPARE(f.scalar("SELECT isCancelled FROM tbInvSalesInvoice WHERE SINumber = 'SI000010'").toInt(), 1);
        QVERIFY(w.txtSINumber->text().isEmpty());
        QVERIFY(w.lblTotalAmount->text().isEmpty());
        // A cancelled invoice leaves the list.
        frmSIList list;
        list.Form_Load();
        QCOMPARE(list.grdSIList->TextMatrix(1, 0), QString());
    }

    // A senior citizen's sale, posted by the invoice's own save and cancelled:
    // its reversal takes back gross, discount, net and the senior mark, so the
    // reports read the invoice as not sold.
    void aCancelledSeniorSaleCancelsEveryFigure() {
        test::CashFixture f;
        // The header figures agree with the lines set below: gross 65.80 + 263.20 = 329.00,
        // discount 13.16 + 52.64 = 65.80, net 52.64 + 210.56 = 263.20. That the header's total and
        // discount equal the two line amounts is a coincidence of the 20 per cent rate, so a
        // mix-up of the fields is easy to miss here.
        SalesInvoice invoice{"SI000020", 263.20, 65.80, 0, "BAUTISTA, CELSO", "CF"};
        AssessmentHeader header;
        header.name = invoice.payee;
        header.hospNum = "CASH";
        header.userId = gUserCode;
        QVector<AssessmentLine> lines(2);
        for (int i = 0; i < 2; ++i) {
            lines[i].item = i ? "100002" : "100001";
            lines[i].quantityText = "2";
            lines[i].amount = i ? 263.20 : 65.80;
            lines[i].discount = i ? 52.64 : 13.16;
            lines[i].netAmount = i ? 210.56 : 52.64;
            lines[i].discountName = "CF-SENIOR CITIZENS DISCOUNT";
            lines[i].discountType = "CF";
        }
        {
            // The block ends the unit of work before the cancellation window opens. A failing
            // QVERIFY returns from the test, so the commit is not reached and a half-posted sale
            // is not kept.
            UnitOfWork sale(f.db());
            holdStock({{"100001", "20"}, {"100002", "20"}});  // the stock first, as the sale's save holds it
            QVERIFY(PostSalesInvoice(invoice, header, lines));
            sale.commit();
        }
        frmSICancellation w;
        find(w, "SI000020");
        w.cmdCancelSI->click();
        // Net of the first item taken back: 65.80 - 13.16 = 52.64, with the sign turned.
        QCOMPARE(f.scalar("SELECT NetAmount FROM tbInvStockCard WHERE RefNum = 'SI000020' AND ItemID = '100001' "
                          "AND Quantity < 0")
                     .toDouble(),
                 -52.64);
        // Reads the invoice through the same query that gives the reports their posted lines,
        // joined here as a subquery so that sale and reversal are summed together.
        Recordset posted = f.db().open(
            QStringLiteral("SELECT SUM(s.Gross) AS Gross, SUM(s.Discount) AS Discount, SUM(s.Net) AS Net, "
                           "SUM(s.SeniorSale) AS Senior, COUNT(*) AS Lines FROM (") +
                postedLinesQuery() +
                QStringLiteral(") s WHERE s.RefNum = CAST(? AS VARCHAR(255)) AND s.PatientClass = 'C'"),
            {"SI000020"});
        // Two lines sold and two reversed. The money sums to zero, but the senior mark sums to 4:
        // a reversal carries the mark as 1 and not as -1, so a report filtering on it meets both
        // sides.
        QCOMPARE(posted.value("Lines").toInt(), 4);
        QCOMPARE(posted.value("Gross").toDouble(), 0.0);
        QCOMPARE(posted.value("Discount").toDouble(), 0.0);
        QCOMPARE(posted.value("Net").toDouble(), 0.0);
        QCOMPARE(posted.value("Senior").toInt(), 4);
        // Sums of zero would also come out if neither side had a figure, so the reversing lines
        // are read alone: -(65.80 + 263.20) = -329.00 gross and -(13.16 + 52.64) = -65.80
        // discount.
        Recordset reversed = f.db().open(
            QStringLiteral("SELECT SUM(s.Gross) AS Gross, SUM(s.Discount) AS Discount FROM (") + postedLinesQuery() +
                QStringLiteral(") s WHERE s.RefNum = CAST(? AS VARCHAR(255)) AND s.Qty < 0 AND s.SeniorSale = 1"),
            {"SI000020"});
        QCOMPARE(reversed.value("Gross").toDouble(), -329.0);
        QCOMPARE(reversed.value("Discount").toDouble(), -65.80);
    }

    // The reversal takes back exactly what was sold, fractions and quantities past 32,767 included, so the
    // invoice leaves nothing issued and nothing charged.
    void theReversalTakesBackTheQuantitySold_data() {
        QTest::addColumn<double>("sold");
        // Both halves are needed: rounding to the even number would make 2.5 a 2 and 3.5 a 4, so a
        // rounded reversal shows as too little in one row and too much in the other.
        QTest::newRow("2.5") << 2.5;
        QTest::newRow("3.5") << 3.5;
        QTest::newRow("40,000") << 40000.0;
    }

    void theReversalTakesBackTheQuantitySold() {
        QFETCH(double, sold);
        test::CashFixture f;
        sale(f, "SI000010", "SANTOS, ANA", {{"100001", sold, 10}});
        frmSICancellation w;
        find(w, "SI000010");
        Prompt::reset();
        w.cmdCancelSI->click();
        QCOMPARE(Prompt::shownTexts(), QStringList{"Sales invoice cancelled."});
        QCOMPARE(f.scalar("SELECT Quantity FROM tbInvStockCard WHERE RefNum = 'SI000010' AND Quantity < 0").toDouble(),
                 -sold);
        QCOMPARE(f.scalar("SELECT SUM(Quantity) || ' ' || SUM(QuantityRec) || ' ' || SUM(Amount) FROM tbInvStockCard "
                          "WHERE RefNum = 'SI000010'")
                     .toString(),
                 QString("0.0 0.0 0"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing loaded") << "none"
                                        << "Please find the sales invoice to cancel.";
        QTest::newRow("number edited after Find")
            << "edited"
            << "The SI number was changed after its lines were loaded. Please find the sales invoice again.";
        QTest::newRow("already cancelled") << "cancelled"
                                           << "Sales invoice already cancelled.";
    }

    // Each kind brings the window into a state in which it must refuse, then checks that the click
    // told the reason and wrote no stock-card line.
    void refusals() {
        QFETCH(QString, kind);
        test::CashFixture f;
        sale(f, "SI000010", "SANTOS, ANA", {{"100001", 2, 10}});
        sale(f, "SI000011", "REYES, LINA", {{"100002", 1, 12}});
        frmSICancellation w;
        if (kind != "none") find(w, "SI000010");
        // The new number is a real, uncancelled invoice, while the grid still holds the lines of
        // SI000010. Going ahead would put one invoice's lines against another's number.
        if (kind == "edited") w.txtSINumber->setText("SI000011");
        if (kind == "cancelled") {
            // Another workstation cancelled it after this one loaded it.
            frmSICancellation other;
            find(other, "SI000010");
            other.cmdCancelSI->click();
        }
        // Counted after the set-up, because in the cancelled case the other window has already
        // added its reversal; only what this window adds must be nothing.
        const int lines = f.count("tbInvStockCard");
        Prompt::reset();
        w.cmdCancelSI->click();
        QTEST(Prompt::shownTexts().join('|'), "message");
        QCOMPARE(f.count("tbInvStockCard"), lines);
        // SI000011 is the invoice named in the edited case, so its mark has to stay off; in the
        // other cases it is a bystander.
        QCOMPARE(f.scalar("SELECT isCancelled FROM tbInvSalesInvoice WHERE SINumber = 'SI000011'").toInt(), 0);
    }

    // A failing reversal writes nothing: the invoice stands as it was and the window keeps it.
    void aFailedCancellationLeavesNothingHalfDone() {
        test::CashFixture f;
        sale(f, "SI000010", "SANTOS, ANA", {{"100001", 2, 10}, {"100002", 1, 12}});
        frmSICancellation w;
        find(w, "SI000010");
        // Created after the sale, whose own insert of item 100002 it would have stopped. It fails
        // on the second item so that, with the lines reversed in their order, the first reversal
        // is already inserted and the count of 0 below proves it was rolled back.
        f.exec(
            "CREATE TRIGGER failSecond BEFORE INSERT ON tbInvStockCard WHEN NEW.ItemID = '100002' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        Prompt::reset();
        w.cmdCancelSI->click();
        QVERIFY2(Prompt::shownTexts().join('|').contains("disk full"), qPrintable(Prompt::shownTexts().join('|')));
        QCOMPARE(f.count("tbInvStockCard", "Quantity < 0"), 0);
        QCOMPARE(f.scalar("SELECT isCancelled FROM tbInvSalesInvoice WHERE SINumber = 'SI000010'").toInt(), 0);
        // The number is still there, so the cashier can try again without a new Find.
        QCOMPARE(w.txtSINumber->text(), QString("SI000010"));
    }

    void rangeOpensTheDetailedOrSummaryReport_data() {
        QTest::addColumn<bool>("summary");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        // The text looked for tells the two reports apart: the detailed one prints the item's
        // name, the summary the payee.
        QTest::newRow("detailed") << false << 98 << "FIXTUREMOL";
        QTest::newRow("summary") << true << 99 << "SANTOS, ANA";
    }

    void rangeOpensTheDetailedOrSummaryReport() {
        QFETCH(bool, summary);
        test::CashFixture f;
        // The item gets a name of its own in the master table, so finding it in the report shows
        // that the sale's line was matched to its item.
        f.exec("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('900001', 'FIXTUREMOL', '500MG')");
        sale(f, "SI000010", "SANTOS, ANA", {{"900001", 2, 10}});
        sale(f, "SI000030", "OUTSIDE, RANGE", {{"900001", 1, 5}});
        frmSIRange w;
        // The blanks around the number must be gone by the time the report gets it, as the
        // comparison of start checks. The end, SI000020, is no existing invoice; it only has to
        // lie below SI000030.
        w.txtStart->setText(" SI000010 ");
        w.txtEnd->setText("SI000020");
        w.chkSummary->setChecked(summary);
        QString text;
        qint16 code = 0;
        QString start, end;
        // Everything is copied out while the dialog is open, since the view is not reachable after
        // the click. Without a report the text stays empty, and the check for the expected words
        // fails instead of a null pointer being followed.
        Prompt::queueDialog([&](QDialog* d) {
            auto* view = static_cast<frmView*>(d);
            code = view->WhatReport;
            start = view->RangeStart;
            end = view->RangeEnd;
            if (view->report()) text = view->report()->document().text();
        });
        w.cmdOK->click();
        QTEST(int(code), "code");
        QCOMPARE(start, QString("SI000010"));
        QCOMPARE(end, QString("SI000020"));
        QFETCH(QString, shown);
        QVERIFY2(text.contains(shown), qPrintable(text));
        QVERIFY2(!text.contains("OUTSIDE"), qPrintable(text));
    }

    // A trailing percent sign is dropped and text without a number is stored as 0, not refused.
    void discountRatesRoundTrip_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("decimal") << "12.5" << 12.5;
        QTest::newRow("percent sign") << "12%" << 12.0;
        QTest::newRow("letters") << "abc" << 0.0;
    }

    void discountRatesRoundTrip() {
        QFETCH(QString, typed);
        test::CashFixture f;
        // No rate can be -1, so the values compared after the save can only have been set by it.
        // The boxes must show 0 at first because no rate is stored yet, whatever the globals hold.
        gSeniorRate = gEmployeeRate = gVATRate = -1;
        frmBuildDiscount w;
        w.Form_Load();
        for (QLineEdit* box : {w.txtCash, w.txtEmployee, w.txtSC, w.txtVAT}) QCOMPARE(box->text(), QString("0"));
        w.txtCash->setText(typed);
        w.txtEmployee->setText("5");
        w.txtSC->setText("20");
        w.txtVAT->setText("12");
        Prompt::reset();
        w.cmdSave->click();
        QCOMPARE(Prompt::shownTexts(), QStringList{"Data successfully saved."});
        QTEST(f.scalar("SELECT Cash FROM tbPharmaDiscountType").toDouble(), "stored");
        // Saving also refreshes the globals, so the new rates apply without a restart. The cash
        // rate has no global checked here; it is read from the table.
        QCOMPARE(gSeniorRate, 20.0);
        QCOMPARE(gEmployeeRate, 5.0);
        QCOMPARE(gVATRate, 12.0);
        // Saving again changes the first row; the window shows what was stored.
        w.txtSC->setText("25");
        w.cmdSave->click();
        // The second save updated the row of the first. A second row would leave it open which
        // rates a later load reads.
        QCOMPARE(f.count("tbPharmaDiscountType"), 1);
        QCOMPARE(gSeniorRate, 25.0);
        // A fresh window has no typed text left over, so its boxes show what came back from the
        // table.
        frmBuildDiscount again;
        again.Form_Load();
        QCOMPARE(again.txtSC->text(), QString("25"));
        QCOMPARE(again.txtVAT->text(), QString("12"));
    }

    void aFailedSaveKeepsTheRates() {
        test::CashFixture f;
        gSeniorRate = 20;
        // The table is empty, so this save has to insert; a trigger on INSERT would not catch the
        // update made when a row exists.
        f.exec(
            "CREATE TRIGGER failRates BEFORE INSERT ON tbPharmaDiscountType BEGIN SELECT RAISE(ABORT, 'read only'); "
            "END");
        frmBuildDiscount w;
        w.Form_Load();
        w.show();
        w.txtSC->setText("30");
        Prompt::reset();
        w.cmdSave->click();
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(Prompt::shown().first().text.startsWith("The save failed: read only\r\nNothing was saved."));
        QCOMPARE(Prompt::shown().first().title, QString("Tablora"));
        // The global still holds the old 20 and not the typed 30: it may change only once the
        // rates are stored, or prices would follow a rate that the table does not have.
        QCOMPARE(gSeniorRate, 20.0);
        // The window stays with the typed rate for Save again.
        QVERIFY(w.isVisible());
        QCOMPARE(w.txtSC->text(), QString("30"));
        // An unfinished transaction left behind by the failure would draw later work on the
        // connection into it.
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    // A rate is a share of a price: one below 0 or above 100 is refused naming its box, the window kept with
    // the box to mend and nothing stored; 0 and 100 are rates.
    void aRateOutside0To100IsRefused_data() {
        // An empty told marks a rate that must be accepted. The refused ones give each of the four
        // boxes a turn, and 100.01 lies just past the upper limit. For 112% the sign is dropped
        // for the check, but the message quotes the text as typed.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::newRow("cash 150") << "txtCash"
                                  << "150"
                                  << "The Cash rate \"150\" is not between 0 and 100.";
        QTest::newRow("employee -10") << "txtEmployee"
                                      << "-10"
                                      << "The Employee rate \"-10\" is not between 0 and 100.";
        QTest::newRow("senior citizen 100.01") << "txtSC"
                                               << "100.01"
                                               << "The Senior Citizen rate \"100.01\" is not between 0 and 100.";
        QTest::newRow("VAT 112%") << "txtVAT"
                                  << "112%"
                                  << "The VAT rate \"112%\" is not between 0 and 100.";
        QTest::newRow("cash 0") << "txtCash"
                                << "0"
                                << "";
        QTest::newRow("senior citizen 100") << "txtSC"
                                            << "100"
                                            << "";
    }
    void aRateOutside0To100IsRefused() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        test::CashFixture f;
        gSeniorRate = 20;
        frmBuildDiscount w;
        w.Form_Load();
        w.show();
        // The focus is checked at the end, so the window has to be the active one before anything
        // is typed.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* typedBox = w.findChild<QLineEdit*>(box);
        QVERIFY(typedBox);
        typedBox->setFocus();
        // The box already shows a loaded rate; without the selection the typed digits would be
        // added to it instead of replacing it.
        typedBox->selectAll();
        QTest::keyClicks(typedBox, typed);
        Prompt::reset();
        // A mouse click, unlike click(), can move the focus to the button, so finding it on the
        // box afterwards shows that the refusal put it back.
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        if (told.isEmpty()) {
            QCOMPARE(Prompt::shownTexts(), QStringList{"Data successfully saved."});
            // Only the cash and senior citizen boxes have accepted rows, so two column names are
            // enough; an accepted row for another box needs its column added here.
            QCOMPARE(
                f.scalar(
                     QString("SELECT %1 FROM tbPharmaDiscountType").arg(box == "txtCash" ? "Cash" : "SeniorCitizen"))
                    .toDouble(),
                typed.toDouble());
            return;
        }
        QCOMPARE(Prompt::shownTexts(), QStringList{told});
        QCOMPARE(f.count("tbPharmaDiscountType"), 0);
        QCOMPARE(gSeniorRate, 20.0);
        QVERIFY(w.isVisible());
        QCOMPARE(w.focusWidget(), typedBox);
        QCOMPARE(typedBox->text(), typed);
    }

    void cardTransactionsHandsTheChoiceToReport59() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (3, 'GOLD CARD', 'A'), (4, "
            "'SILVER', 'A')");
        frmCardTransactions w;
        w.Form_Load();
        QCOMPARE(w.dpStartDate->date(), QDate::currentDate());
        QVERIFY(!w.txtTovanCard->isEnabled());
        qint16 code = 0;
        // The start value differs from an empty text, so the comparisons below show that the view
        // was really handed empty choices and not that the handler did not run.
        QString card = "unset", type = "unset";
        // Used for both clicks and writes into the locals above, which the second run overwrites.
        const auto capture = [&](QDialog* d) {
            auto* view = static_cast<frmView*>(d);
            code = view->WhatReport;
            card = view->CardNum;
            type = view->CardTypeID;
        };
        Prompt::queueDialog(capture);
        w.cmdGenerate->click();
        QCOMPARE(code, qint16(59));
        QCOMPARE(card, QString());
        QCOMPARE(type, QString());
        // One active type matches: no pick-list.
        w.txtCardTypeID->setText("3");
        Prompt::reset();
        w.cmdSearchCardType->click();
        QCOMPARE(w.txtCardType->text(), QString("GOLD CARD"));
        QVERIFY(Prompt::shown().isEmpty());
        // A queued handler answers one dialog, so the second report needs it queued again.
        Prompt::queueDialog(capture);
        w.cmdGenerate->click();
        QCOMPARE(type, QString("3"));
    }
};

TABLORA_TEST(SalesInvoiceWindows)
#include "tst_SalesInvoiceWindows.moc"
