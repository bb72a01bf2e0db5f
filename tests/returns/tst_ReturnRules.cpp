#include "ReturnFixture.h"
#include "app/AccountChecks.h"
#include "database/Database.h"
#include "platform/Numbers.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/ReturnRules.h"
#include "returns/return/ReturnTwin.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/SaveChecks.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {

// One line of a slip's item, as a return window holds it when the save locks the slip's lines.
void putSlipLine(EntryLines& lines, const QString& slip, const QString& item) {
    lines.reset(2);
    lines.edit(1, [&](EntryLine& l) {
        l.chargeSlip = slip;
        l.itemCode = item;
    });
}

}  // namespace

class ReturnRules : public QObject {
    Q_OBJECT
private slots:
    void aTypedQuantityIsChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("returnable");
        QTest::addColumn<bool>("fractions");
        QTest::addColumn<int>("check");
        QTest::addColumn<double>("value");
        QTest::newRow("all that is left") << "5" << 5.0 << false << int(ReturnQuantity::Accepted) << 5.0;
        QTest::newRow("leading zero") << "05" << 5.0 << false << int(ReturnQuantity::Accepted) << 5.0;
        QTest::newRow("more than is left") << "6" << 5.0 << false << int(ReturnQuantity::AboveIssued) << 0.0;
        QTest::newRow("a fraction of a line issued whole")
            << "1.5" << 5.0 << false << int(ReturnQuantity::Fraction) << 0.0;
        QTest::newRow("a fraction of a line issued with one")
            << "1.5" << 2.5 << true << int(ReturnQuantity::Accepted) << 1.5;
        QTest::newRow("the fraction left") << "0.5" << 0.5 << true << int(ReturnQuantity::Accepted) << 0.5;
        QTest::newRow("a fraction beyond what is left")
            << "0.75" << 0.5 << true << int(ReturnQuantity::AboveIssued) << 0.0;
        QTest::newRow("zero") << "0" << 5.0 << false << int(ReturnQuantity::Invalid) << 0.0;
        QTest::newRow("nothing") << "" << 5.0 << false << int(ReturnQuantity::Invalid) << 0.0;
        QTest::newRow("a point only") << "." << 5.0 << false << int(ReturnQuantity::Invalid) << 0.0;
        QTest::newRow("nothing left") << "1" << 0.0 << false << int(ReturnQuantity::AboveIssued) << 0.0;
    }
    void aTypedQuantityIsChecked() {
        QFETCH(QString, typed);
        QFETCH(double, returnable);
        QFETCH(bool, fractions);
        QFETCH(int, check);
        QFETCH(double, value);
        double read = -1;
        QCOMPARE(int(checkReturnQuantity(typed, returnable, fractions, &read)), check);
        QCOMPARE(read, value);
    }

    void whatIsLeftOnASlipCountsEarlierReturnsAndCorrections() {
        test::ReturnFixture f;
        const QString id = QString::fromLatin1(test::ReturnFixture::kInPatient);
        f.issue("CS0001", "I01", 5, 10);
        f.issue("CS0001", "I01", 2, 10);
        f.issue("CS0002", "I01", 9, 10);
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, PostOrReturn) VALUES "
            "('PC', ?, 'I01', 'CS0001', 3, 2), ('PH', ?, 'I01', 'CS0001', 1, 3), ('PC', 'OTHER', 'I01', 'CS0001', 4, "
            "2)",
            {id, id});
        QCOMPARE(returnableQuantity(id, " CS0001 ", "I01"), 3.0);
        QCOMPARE(returnableQuantity(id, "CS0002", "I01"), 9.0);
        QCOMPARE(returnableQuantity(id, "CS0003", "I01"), 0.0);
    }

    // The unit price a slip charged is its issue rows' charge over their quantity, whatever was taken back.
    void theChargedUnitPriceIsTheSlipsChargeOverItsQuantity() {
        test::ReturnFixture f;
        const QString id = QString::fromLatin1(test::ReturnFixture::kInPatient);
        f.issue("CS0001", "I01", 10, 46.2);
        f.issue("CS0001", "I01", 4, 46.2);
        f.issue("CS0001", "I02", 3, 3.3333);
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, Amount, PostOrReturn) "
            "VALUES ('PC', ?, 'I01', 'CS0001', 5, 231, 2)",
            {id});
        QCOMPARE(SlipLine::read(id, "CS0001", "I01").chargedUnitPrice(), 46.2);
        QCOMPARE(SlipLine::read(id, "CS0001", "I02").chargedUnitPrice(), 3.3333);
        QCOMPARE(SlipLine::read(id, "CS0001", "I03").chargedUnitPrice(), 0.0);
    }

    // A slip line taken back in parts through the rule each save reads under its lock: the parts add up
    // to the line in quantity and money. A second issue row of the item on the slip is counted on its own,
    // at its own price, after the first.
    void aSlipLineTakenBackInPartsAddsUpToTheWhole_data() {
        QTest::addColumn<QList<double>>("rows");
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<QList<double>>("parts");
        QTest::addColumn<QStringList>("given");
        QTest::newRow("two parts") << QList<double>{3} << QList<double>{10.0 / 3} << QList<double>{1, 2}
                                   << QStringList{"3.33", "6.67"};
        QTest::newRow("three parts") << QList<double>{3} << QList<double>{10.0 / 3} << QList<double>{1, 1, 1}
                                     << QStringList{"3.33", "3.33", "3.34"};
        QTest::newRow("fractional parts") << QList<double>{2.5} << QList<double>{4} << QList<double>{0.5, 1.25, 0.75}
                                          << QStringList{"2.00", "5.00", "3.00"};
        QTest::newRow("tenths") << QList<double>{0.3} << QList<double>{10} << QList<double>{0.1, 0.2}
                                << QStringList{"1.00", "2.00"};
        QTest::newRow("a second row of the item") << QList<double>{3, 2} << QList<double>{10, 12}
                                                  << QList<double>{2, 2, 1} << QStringList{"20.00", "22.00", "12.00"};
    }
    void aSlipLineTakenBackInPartsAddsUpToTheWhole() {
        QFETCH(QList<double>, rows);
        QFETCH(QList<double>, prices);
        QFETCH(QList<double>, parts);
        QFETCH(QStringList, given);
        test::ReturnFixture f;
        const QString id = QString::fromLatin1(test::ReturnFixture::kInPatient);
        double issued = 0, charged = 0;
        for (int i = 0; i < rows.size(); ++i) {
            f.issue("CS0001", "I01", rows[i], prices[i]);
            issued += rows[i];
            charged += roundHalfAway(rows[i] * prices[i], 2);
        }
        EntryLines slipLines(returnColumns(ReturnTwin::inPatientWindow()));
        putSlipLine(slipLines, "CS0001", "I01");
        QStringList amounts;
        for (int i = 0; i < parts.size(); ++i) {
            UnitOfWork work(f.db());
            holdStock({{"I01", "20"}});  // the stock first, as the save holds it
            lockIssuedLines(id, slipLines);
            const SlipLine line = SlipLine::read(id, "CS0001", "I01");
            QVERIFY2(parts[i] <= line.left(), qPrintable(QString::number(line.left(), 'g', 17)));
            const Currency amount = line.takeBack(parts[i]);
            appendReturnLine({id, "H1", "D1", "101", 1, "I01", "CS0001", "20", parts[i], issued, amount.toDouble(),
                              false, "I", QStringLiteral("CM%1").arg(i + 1), "WS-TEST"});
            work.commit();
            amounts << QString::number(amount.toDouble(), 'f', 2);
        }
        QCOMPARE(amounts, given);
        QCOMPARE(returnableQuantity(id, "CS0001", "I01"), 0.0);
        QCOMPARE(
            roundHalfAway(f.scalar("SELECT SUM(Quantity) FROM tbInvStockCard WHERE PostOrReturn = 2").toDouble(), 4),
            issued);
        QCOMPARE(roundHalfAway(f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE PostOrReturn = 2").toDouble(), 2),
                 charged);
    }

    // An employee slip of 3 x 1.00 that sent 0.10 to billing as its discount, taken back in parts:
    // each take-back's line stands undiscounted, as the issue does, and the parts give back the
    // whole discount under their own numbers, to the centavo.
    void aSlipTakenBackInPartsGivesBackItsWholeDiscount_data() {
        QTest::addColumn<QList<double>>("parts");
        QTest::addColumn<QList<double>>("given");
        QTest::newRow("all at once") << QList<double>{3} << QList<double>{-0.10};
        QTest::newRow("one at a time") << QList<double>{1, 1, 1} << QList<double>{-0.03, -0.04, -0.03};
        QTest::newRow("one, then two") << QList<double>{1, 2} << QList<double>{-0.03, -0.07};
    }
    void aSlipTakenBackInPartsGivesBackItsWholeDiscount() {
        QFETCH(QList<double>, parts);
        QFETCH(QList<double>, given);
        test::ReturnFixture f;
        const QString id = QString::fromLatin1(test::ReturnFixture::kInPatient);
        f.issueToEmployee("CS0001", "I01", 3, 1, 0.10);
        // The slip's line, held as the return's save holds it.
        EntryLines slipLines(returnColumns(ReturnTwin::inPatientWindow()));
        putSlipLine(slipLines, "CS0001", "I01");
        QList<double> billed;
        for (int i = 0; i < parts.size(); ++i) {
            const QString memo = QStringLiteral("CM%1").arg(i + 1);
            UnitOfWork work(f.db());
            holdStock({{"I01", "20"}});  // the stock first, as the save holds it
            lockIssuedLines(id, slipLines);
            appendReturnLine(
                {id, "H1", "D1", "101", 1, "I01", "CS0001", "20", parts[i], 3, parts[i], false, "I", memo, "WS-TEST"});
            work.commit();
            billed << f.scalar("SELECT Amount FROM BILLING..tbBillCharges WHERE RefNum = ? AND DrCr = 'C'", {memo})
                          .toDouble();
        }
        QCOMPARE(billed, given);
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2 AND AcctNum = 'E100' AND ifnull(Discount, 0) = 0"),
                 int(parts.size()));
    }

    // An employee slip's item on two rows of 10 x 2.80, one whose 10 % billing credits (2.80) and one the
    // discount passed over: each take-back gives back, for the units of each row (the first row's first), what
    // that row kept, and keeps where its units came from; the slip's take-backs give back its whole discount.
    void aTakeBackAcrossRowsGivesBackEachRowsOwnDiscount_data() {
        QTest::addColumn<bool>("discountedFirst");
        QTest::addColumn<QList<double>>("parts");
        QTest::addColumn<QList<double>>("given");
        QTest::newRow("discounted row first, 15 then 5") << true << QList<double>{15, 5} << QList<double>{-2.80, 0};
        QTest::newRow("discounted row first, 5 then 15") << true << QList<double>{5, 15} << QList<double>{-1.40, -1.40};
        QTest::newRow("other row first, 15 then 5") << false << QList<double>{15, 5} << QList<double>{-1.40, -1.40};
        QTest::newRow("other row first, 5 then 15") << false << QList<double>{5, 15} << QList<double>{0, -2.80};
    }
    void aTakeBackAcrossRowsGivesBackEachRowsOwnDiscount() {
        QFETCH(bool, discountedFirst);
        QFETCH(QList<double>, parts);
        QFETCH(QList<double>, given);
        test::ReturnFixture f;
        const QString id = QString::fromLatin1(test::ReturnFixture::kInPatient);
        f.issueToEmployee("CS0001", "I01", 10, 2.80, 2.80);
        f.issue("CS0001", "I01", 10, 2.80);
        f.exec("UPDATE tbInvStockCard SET AcctNum = 'E100' WHERE RefNum = 'CS0001'");
        f.exec(
            "INSERT INTO tbPharmaLineDiscount (StockCardID, Discount, Billed) SELECT StockCardID, CASE WHEN "
            "StockCardID = (SELECT MIN(StockCardID) FROM tbInvStockCard) THEN ? ELSE ? END, 1 FROM tbInvStockCard",
            {discountedFirst ? 2.80 : 0.0, discountedFirst ? 0.0 : 2.80});
        EntryLines slipLines(returnColumns(ReturnTwin::inPatientWindow()));
        putSlipLine(slipLines, "CS0001", "I01");
        double fromDiscounted = 0;
        for (int i = 0; i < parts.size(); ++i) {
            const QString memo = QStringLiteral("CM%1").arg(i + 1);
            UnitOfWork work(f.db());
            holdStock({{"I01", "20"}});
            lockIssuedLines(id, slipLines);
            const Currency amount = SlipLine::read(id, "CS0001", "I01").takeBack(parts[i]);
            appendReturnLine({id, "H1", "D1", "101", 1, "I01", "CS0001", "20", parts[i], 20, amount.toDouble(), false,
                              "I", memo, "WS-TEST"});
            work.commit();
            QCOMPARE(f.scalar("SELECT ISNULL(SUM(Amount), 0) FROM BILLING..tbBillCharges WHERE RefNum = ? AND DrCr "
                              "= 'C'",
                              {memo})
                         .toDouble(),
                     given[i]);
            // Where the units came from: the discounted row's units with their share of its 2.80, the other's
            // with none of it.
            Recordset taken = f.db().open(
                "SELECT p.Quantity, p.Discount, p.Billed, ld.Discount AS RowDiscount FROM tbPharmaTakeBackPart p JOIN "
                "tbInvStockCard t ON t.StockCardID = p.StockCardID JOIN tbPharmaLineDiscount ld ON ld.StockCardID = "
                "p.IssueStockCardID WHERE t.CreditMemoNum = CAST(? AS VARCHAR(255)) ORDER BY p.IssueStockCardID",
                {memo});
            double units = 0, discount = 0;
            for (; !taken.eof(); taken.MoveNext()) {
                const bool discounted = taken.value("RowDiscount").toDouble() > 0;
                QCOMPARE(taken.value("Billed").toInt(), 1);
                QCOMPARE(taken.value("Discount").toDouble(),
                         discounted ? roundHalfAway(0.28 * taken.value("Quantity").toDouble(), 2) : 0.0);
                if (discounted) fromDiscounted += taken.value("Quantity").toDouble();
                units += taken.value("Quantity").toDouble();
                discount += taken.value("Discount").toDouble();
            }
            QCOMPARE(units, parts[i]);
            QCOMPARE(roundHalfAway(discount, 2), -given[i]);
        }
        QCOMPARE(fromDiscounted, 10.0);
    }

    // Half of a slip whose own discount is 10.00 gives back 5.00: radiology's credit of 500.00 to
    // another patient under the same number, and another department's code, are not the slip's.
    void aTakeBackGivesBackOnlyItsOwnSlipsDiscount() {
        test::ReturnFixture f;
        const QString id = QString::fromLatin1(test::ReturnFixture::kInPatient);
        f.issueToEmployee("S1", "I01", 2, 50, 10);
        f.exec(
            "INSERT INTO BILLING..tbBillCharges (IDNum, RefNum, RevenueID, Amount, DrCr) VALUES "
            "('2026000999', 'S1', 'ED', 500, 'C'), (?, 'S1', 'XR', 300, 'C')",
            {id});
        EntryLines slipLines(returnColumns(ReturnTwin::inPatientWindow()));
        putSlipLine(slipLines, "S1", "I01");
        UnitOfWork work(f.db());
        holdStock({{"I01", "20"}});
        lockIssuedLines(id, slipLines);
        appendReturnLine({id, "H1", "D1", "101", 1, "I01", "S1", "20", 1, 2, 50, false, "I", "CM1", "WS-TEST"});
        work.commit();
        QCOMPARE(f.scalar("SELECT Amount FROM BILLING..tbBillCharges WHERE RefNum = 'CM1'").toDouble(), -5.0);
    }

    // A slip of 10 units sent a fifth of its charge to billing as its discount. The windows price each
    // take-back at the slip's unit price to four places, so ten single units come back a few centavos
    // under or over what the slip charged: the shares of the whole slip still add up to its discount.
    void aSlipTakenBackWholeGivesBackItsDiscountWhateverItsPartsRoundTo_data() {
        QTest::addColumn<double>("charged");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QList<double>>("parts");
        const QList<double> single(10, 1);
        QTest::newRow("parts under the charge") << 10.04 << 2.01 << single;
        QTest::newRow("parts over the charge") << 10.06 << 2.01 << single;
        QTest::newRow("parts of several units") << 10.06 << 2.01 << QList<double>{3, 3, 3, 1};
    }
    void aSlipTakenBackWholeGivesBackItsDiscountWhateverItsPartsRoundTo() {
        QFETCH(double, charged);
        QFETCH(double, discount);
        QFETCH(QList<double>, parts);
        test::ReturnFixture f;
        const QString id = QString::fromLatin1(test::ReturnFixture::kInPatient);
        f.issueToEmployee("CS0001", "I01", 10, charged / 10, discount);
        const double unitPrice = SlipLine::read(id, "CS0001", "I01").chargedUnitPrice();
        EntryLines slipLines(returnColumns(ReturnTwin::inPatientWindow()));
        putSlipLine(slipLines, "CS0001", "I01");
        for (int i = 0; i < parts.size(); ++i) {
            UnitOfWork work(f.db());
            holdStock({{"I01", "20"}});  // the stock first, as the save holds it
            lockIssuedLines(id, slipLines);
            appendReturnLine({id, "H1", "D1", "101", 1, "I01", "CS0001", "20", parts[i], 10,
                              returnAmount(parts[i], unitPrice).toDouble(), false, "I",
                              QStringLiteral("CM%1").arg(i + 1), "WS-TEST"});
            work.commit();
        }
        const double given =
            f.scalar("SELECT SUM(Amount) FROM BILLING..tbBillCharges WHERE RefNum LIKE 'CM%' AND DrCr = 'C'")
                .toDouble();
        QCOMPARE(roundHalfAway(given, 2), -discount);
    }

    // The save holds the discount each slip sent to billing with the slip's issued lines, in the slips'
    // order whatever the lines' order: two saves taking back from the same two employee slips never wait
    // for each other in a ring, as they would holding each slip's discount as its line is posted.
    void theSlipsDiscountsAreHeldWithTheirIssuedLines() {
        test::ReturnFixture f;
        const QString id = QString::fromLatin1(test::ReturnFixture::kInPatient);
        f.issueToEmployee("CS0001", "I01", 3, 1, 0.10);
        f.issueToEmployee("CS0002", "I02", 3, 1, 0.10);
        EntryLines lines(returnColumns(ReturnTwin::inPatientWindow()));
        lines.reset(3);
        lines.edit(1, [](EntryLine& l) {
            l.chargeSlip = "CS0002";
            l.itemCode = "I02";
        });
        lines.edit(2, [](EntryLine& l) {
            l.chargeSlip = "CS0001";
            l.itemCode = "I01";
        });
        QStringList held;
        f.db().setStatementObserver([&](const QString& sql, const QVariantList& values) {
            if (!sql.contains("tbBillCharges")) return;
            QStringList keys;
            for (const QVariant& v : values) keys << v.toString();
            held << QString(sql.contains("UPDLOCK") ? "held " : "read ") + keys.join(' ');
        });
        UnitOfWork work(f.db());
        lockIssuedLines(id, lines);
        f.db().setStatementObserver({});
        QCOMPARE(held, QStringList{"held CS0001 2026000201 CS0002 2026000201"});
    }

    void whichLinesTheSavePosts() {
        EntryLines lines(returnColumns(ReturnTwin::inPatientWindow()));
        lines.reset(4);
        lines.edit(1, [](EntryLine& l) { l.chargeSlip = "CS0001"; });
        lines.edit(2, [](EntryLine& l) {
            l.chargeSlip = "CS0001";
            l.itemCode = "I01";
            l.issued = 2;
            l.amount = Currency::fromDouble(21);
        });
        lines.edit(3, [](EntryLine& l) {
            l.chargeSlip = "CS0002";
            l.itemCode = "I02";
            l.issued = 0;
        });
        // A line holding only its slip is blank.
        QVERIFY(lines.line(1).isBlank());
        QVERIFY(!canSaveReturnLine(lines.line(1)));
        QVERIFY(canSaveReturnLine(lines.line(2)));
        QVERIFY(!canSaveReturnLine(lines.line(3)));
        QVERIFY(canSaveReturn(lines));
        QCOMPARE(invalidReturnRow(lines), 3);
        QCOMPARE(zeroValueRow(lines, CheckedLines::WithItem), 3);
        QCOMPARE(returnLinePosition(lines, " I01", "CS0001 "), 2);
        QCOMPARE(returnLinePosition(lines, "I01", "CS0002"), 0);
        QCOMPARE(lines.text(2, rcol::Amount), QString("21.00"));
        QCOMPARE(lines.text(2, rcol::OrigAmount), QString("21.00"));
        QCOMPARE(lines.text(2, rcol::ChargeSlip), QString("CS0001"));
        QCOMPARE(lines.totalText(), QString("21.00"));
    }
};

TABLORA_TEST(ReturnRules)
#include "tst_ReturnRules.moc"
