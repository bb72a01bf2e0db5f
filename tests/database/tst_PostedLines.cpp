/*
 * Checks the query from postedLinesQuery(), which turns stock-card rows, cash credit advices and
 * billing credits into lines with a patient class, a kind and signed quantities and money. Each
 * test fills a fresh Fixture with rows, wraps the query as a subselect and compares what comes
 * back. Written and Read are the two sides of the single-line cases; figures() condenses several
 * lines into strings for the discount-sharing tests, and searchedIndexes() reads the query plan to
 * show which tables a report makes the query visit.
 */
#include "database/Dialect.h"
#include "database/PostedLines.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

using namespace tablora;

namespace {

// A stock-card line as one posting writes it.
struct Written {
    // The data rows fill this struct by position, so a field added or moved here shifts the values
    // in each row below. The text fields are bound as they stand, with an empty string rather than
    // null for what a posting leaves out.
    QString summary, hospNum, idNum, refNum, roomId, inOut, acctNum, cashName, remark;
    // In the rows below 1 reads back as ISSUE, 2 as RETURN, 3 as CORRECTION, and 0 on a replaced
    // receipt as RETURN.
    int postOrReturn;
    double quantity, amount, discount, netAmount;
    // A dispenser of 0 means none, and is expected back as null.
    int dispenser;
};

// What the reports read of it.
struct Read {
    QString patientClass, kind, patientName;
    // Qty is what was charged and stockQty what moved on the shelf; they part on a correction,
    // where -1 is charged and 0 moves. Net is gross less discount, with signs kept: -10 less -1
    // gives -9.
    double qty, stockQty, gross, discount, net;
    // The first two flags tell whether DispenserCode and AcctNum come back non-null, the third
    // whether SeniorSale is 1.
    bool dispenser, account, senior;
};

// Each posted line, in the stock card's order, that the condition keeps: the column named, then its
// gross, discount and net.
QStringList figures(test::Fixture& f, const char* column, const char* condition = "1 = 1") {
    // The column and condition are pasted into the SQL as text, so callers pass fixed SQL and not
    // values. The three-argument arg() fills its places in one pass, so a percent sign inside the
    // query itself is not mistaken for a place.
    QStringList read;
    for (Recordset p = f.db().open(QStringLiteral("SELECT %1 AS Named, Gross, Discount, Net FROM (%2) p WHERE %3 "
                                                  "ORDER BY p.StockCardID")
                                       .arg(QLatin1String(column), postedLinesQuery(), QLatin1String(condition)));
         !p.eof(); p.MoveNext())
        read << QStringLiteral("%1 %2 %3 %4")
                    .arg(p.text(QStringLiteral("Named")))
                    .arg(p.value(QStringLiteral("Gross")).toDouble(), 0, 'f', 2)
                    .arg(p.value(QStringLiteral("Discount")).toDouble(), 0, 'f', 2)
                    .arg(p.value(QStringLiteral("Net")).toDouble(), 0, 'f', 2);
    return read;
}

// The indexes the embedded engine searches to read the posted lines as `reading` reads them, one a search.
QStringList searchedIndexes(test::Fixture& f, const QString& reading) {
    // The reading is handed to postedLinesQuery() as well as being wrapped around its result, so
    // the query can be cut down to the columns the reading names. The reading must hold exactly
    // two date parameters, as two are bound below.
    QString sql = reading;
    sql.replace(QStringLiteral("{PostedLines}"), u'(' + postedLinesQuery(reading) + u')');
    QStringList searched;
    // The plan is the embedded engine's own command.
    const Database::EmbeddedOnly embedded(f.db());
    for (Recordset plan =
             f.db().open(QStringLiteral("EXPLAIN QUERY PLAN ") + toSqlite(sql), {QDate(2026, 3, 1), QDate(2026, 4, 1)});
         !plan.eof(); plan.MoveNext()) {
        // Takes the name from a plan step such as "SEARCH b USING INDEX ixBillCharges_Document
        // (...)". Steps that use a rowid or no named index add nothing, and repeats are kept
        // because a caller counts them.
        static const QRegularExpression index(QStringLiteral("INDEX (\\w+)"));
        if (const auto m = index.match(plan.text(QStringLiteral("detail"))); m.hasMatch()) searched << m.captured(1);
    }
    return searched;
}

}  // namespace

// Lets QTest carry both structs through its data table as QVariants. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Written)
Q_DECLARE_METATYPE(Read)

// One place decides what a posted line is; every report reads it from there.
class PostedLines : public QObject {
    Q_OBJECT
private slots:
    void eachPostingCountsOnceAsWhatItWrote_data() {
        QTest::addColumn<Written>("written");
        QTest::addColumn<Read>("read");
        const QString in = QStringLiteral("2026000101"), visit = QStringLiteral("OPD0001");
        QTest::newRow("ward issue") << Written{"PH", "H1", in, "CS0001", "101", "I", "A1", "", "", 1, 10, 23.5, 0, 0, 7}
                                    << Read{"I", "ISSUE", "DELA CRUZ, JUAN", 10, 10, 23.5, 0, 23.5, true, true, false};
        QTest::newRow("out-patient issue")
            << Written{"PH", "H3", visit, "CS0002", "OP", "O", "", "", "", 1, 2, 9, 0, 0, 8}
            << Read{"O", "ISSUE", "REYES, PEDRO", 2, 2, 9, 0, 9, true, false, false};
        // No stored patient has this number, so the name comes back empty while the class is still
        // I.
        QTest::newRow("walk-in of an in-patient window")
            << Written{"PH", "", "2026000999W", "CS0003", "", "I", "", "", "", 1, 1, 5, 0, 0, 0}
            << Read{"I", "ISSUE", "", 1, 1, 5, 0, 5, false, false, false};
        // Returns are stored with positive figures and the query turns the sign: 1 for 2.35 is
        // read as -1 for -2.35.
        QTest::newRow("return") << Written{"PC", "H1", in, "CS0001", "101", "I", "", "", "", 2, 1, 2.35, 0, 0, 0}
                                << Read{"I", "RETURN", "DELA CRUZ, JUAN", -1, -1, -2.35, 0, -2.35, false, false, false};
        QTest::newRow("return with its discount")
            << Written{"PC", "H3", visit, "CS0002", "OP", "O", "", "", "", 2, 2, 10, 1, 0, 0}
            << Read{"O", "RETURN", "REYES, PEDRO", -2, -2, -10, -1, -9, false, false, false};
        // Takes money back without goods, hence a Qty of -1 beside a StockQty of 0. The empty
        // summary code must not drop the line.
        QTest::newRow("correction, no summary code")
            << Written{"", "H1", in, "CS0001", "101", "I", "", "", "", 3, 1, 2.35, 0, 0, 0}
            << Read{"I", "CORRECTION", "DELA CRUZ, JUAN", -1, 0, -2.35, 0, -2.35, false, false, false};
        // On a cash sale AcctNum holds the discount as text and Amount is already net, so gross is
        // 18 + 2.00 = 20. The text is not an account number, so AcctNum is expected to read as
        // null.
        QTest::newRow("cash sale of a note, discounted")
            << Written{"PH", "CASH", "PH00000001", "PH00000001", "OP", "O", "2.00", "GARCIA, ROSA", "", 1, 2, 18, 0,
                       0,    1}
            << Read{"C", "ISSUE", "GARCIA, ROSA", 2, 2, 20, 2, 18, false, false, false};
        // Another module's account text that is no plain decimal is no discount.
        QTest::newRow("cash sale, account with a separator")
            << Written{"PH", "CASH", "PH00000001", "PH00000001", "OP", "O", "1,250.00", "GARCIA, ROSA", "", 1, 2, 18, 0,
                       0,    1}
            << Read{"C", "ISSUE", "GARCIA, ROSA", 2, 2, 18, 0, 18, false, false, false};
        // Read as a number, 1e1 would be 10 and push gross to 28; the text is refused and gross
        // stays 18.
        QTest::newRow("cash sale, account with an exponent")
            << Written{"PH", "CASH", "PH00000001", "PH00000001", "OP", "O", "1e1", "GARCIA, ROSA", "", 1, 2, 18, 0,
                       0,    1}
            << Read{"C", "ISSUE", "GARCIA, ROSA", 2, 2, 18, 0, 18, false, false, false};
        QTest::newRow("cash sale, account of a currency sign")
            << Written{"PH", "CASH", "PH00000001", "PH00000001", "OP", "O", "$", "GARCIA, ROSA", "", 1, 2, 18, 0, 0, 1}
            << Read{"C", "ISSUE", "GARCIA, ROSA", 2, 2, 18, 0, 18, false, false, false};
        // Blanks around the text are ignored and the value is rounded to the centavo, 1.255 to
        // 1.26, before it is added back: 18 + 1.26 = 19.26.
        QTest::newRow("cash sale, discount of three decimals")
            << Written{"PH", "CASH", "PH00000001", "PH00000001", "OP", "O", " 1.255 ", "GARCIA, ROSA", "", 1, 2, 18, 0,
                       0,    1}
            << Read{"C", "ISSUE", "GARCIA, ROSA", 2, 2, 19.26, 1.26, 18, false, false, false};
        QTest::newRow("cash sale to a walk-in")
            << Written{"PH", "CASH", "CASH", "PH00000002", "OP", "O", "0.00", "CASH", "", 1, 1, 6, 0, 0, 0}
            << Read{"C", "ISSUE", "CASH", 1, 1, 6, 0, 6, false, false, false};
        // The row carries an admitted patient's numbers, but the invoice decides: class C and the
        // payee's name. Unlike the note sales above, Amount is the gross here, and 40.80 less 8.16
        // leaves 32.64. CF in the remark makes it a senior sale.
        QTest::newRow("senior sales invoice of an admitted patient")
            << Written{"PH", "H1", in, "SI000002", "", "O", "", "", "CF", 1, 3, 40.8, 8.16, 32.64, 0}
            << Read{"C", "ISSUE", "BAUTISTA, CELSO", 3, 3, 40.8, 8.16, 32.64, false, false, true};
        // A cancellation is stored with its figures already negative and PostOrReturn 1, so it
        // stays an ISSUE and its sign must not be turned again.
        QTest::newRow("sales invoice cancelled")
            << Written{"PH", "", "CASH", "SI000002", "OPD", "O", "", "", "", 1, -3, -32.64, 0, 0, 0}
            << Read{"C", "ISSUE", "BAUTISTA, CELSO", -3, -3, -32.64, 0, -32.64, false, false, false};
        QTest::newRow("sales invoice cancelled, every figure taken back")
            << Written{"PH", "", "CASH", "SI000002", "OPD", "O", "", "", "CF", 1, -3, -40.8, -8.16, -32.64, 0}
            << Read{"C", "ISSUE", "BAUTISTA, CELSO", -3, -3, -40.8, -8.16, -32.64, false, false, true};
        QTest::newRow("return of an account's charge")
            << Written{"PC", "H3", visit, "CS0002", "OP", "O", "E100", "", "", 2, 2, 10, 0, 0, 0}
            << Read{"O", "RETURN", "REYES, PEDRO", -2, -2, -10, 0, -10, false, true, false};
        QTest::newRow("cash return on a credit advice")
            << Written{"PC", "", "CASH", "OR0001", "OPD", "O", "", "", "", 2, 1, 6, 0, 0, 0}
            << Read{"C", "RETURN", "CASH", -1, -1, -6, 0, -6, false, false, false};
        // Uses the same visit as the out-patient rows, but its reference OR0001 is the receipt of
        // the cash assessment stored by the test, so the line reads as class C instead of O.
        QTest::newRow("replacement of a paid receipt")
            << Written{"PC", "H3", visit, "OR0001", "OPD", "O", "", "", "", 0, 1, 6, 0, 0, 0}
            << Read{"C", "RETURN", "REYES, PEDRO", -1, -1, -6, 0, -6, false, false, false};
    }
    // Each row is stored as the one stock-card line of a fresh database, next to the few patients,
    // invoice and receipt that the rows refer to.
    void eachPostingCountsOnceAsWhatItWrote() {
        QFETCH(Written, written);
        QFETCH(Read, read);
        test::Fixture f;
        f.exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'DELA CRUZ', 'JUAN'), "
            "('H3', 'REYES', 'PEDRO')");
        f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('2026000101', 'H1')");
        f.exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES ('OPD0001', 'H3')");
        f.exec("INSERT INTO tbInvSalesInvoice (SINumber, Payee) VALUES ('SI000002', 'BAUTISTA, CELSO')");
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, ORNumber, ItemID) VALUES ('PH000001', 'OR0001', '100001')");
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, RefNum, RoomID, InOut, AcctNum, CashName, "
            "Remark, "
            "PostOrReturn, Quantity, Amount, Discount, NetAmount, DispenserCode, ItemID, TransDate, LocationID) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '100001', '2026-03-10 09:00:00', '20')",
            {written.summary, written.hospNum, written.idNum, written.refNum, written.roomId, written.inOut,
             written.acctNum, written.cashName, written.remark, written.postOrReturn, written.quantity, written.amount,
             written.discount, written.netAmount, written.dispenser});
        Recordset p = f.db().open(QStringLiteral("SELECT * FROM (") + postedLinesQuery() + QStringLiteral(") p"));
        // Exactly one line must come back: a look-up that finds nothing may not drop the posting,
        // and one that finds a match may not double it.
        QCOMPARE(p.RecordCount(), 1);
        QCOMPARE(p.text(QStringLiteral("PatientClass")), read.patientClass);
        QCOMPARE(p.text(QStringLiteral("LineKind")), read.kind);
        QCOMPARE(p.text(QStringLiteral("PatientName")), read.patientName);
        QCOMPARE(p.value(QStringLiteral("Qty")).toDouble(), read.qty);
        QCOMPARE(p.value(QStringLiteral("StockQty")).toDouble(), read.stockQty);
        QCOMPARE(p.value(QStringLiteral("Gross")).toDouble(), read.gross);
        // QCOMPARE allows doubles a small relative error, which leaves no room around zero, so an
        // expected discount of 0 has to come back as exactly 0.
        QCOMPARE(p.value(QStringLiteral("Discount")).toDouble(), read.discount);
        QCOMPARE(p.value(QStringLiteral("Net")).toDouble(), read.net);
        QCOMPARE(!p.value(QStringLiteral("DispenserCode")).isNull(), read.dispenser);
        QCOMPARE(!p.value(QStringLiteral("AcctNum")).isNull(), read.account);
        QCOMPARE(p.value(QStringLiteral("SeniorSale")).toInt() == 1, read.senior);
    }

    // An employee slip of three lines whose discount of 1.00 went to billing, one line returned with
    // 0.33 of it given back: each line carries its share, the shares add up to the credit to the
    // centavo, and neither another patient's credit under the same number, another department's
    // code nor a debit is the slip's.
    void aSlipsBillingCreditIsSharedByItsLines() {
        test::Fixture f;
        f.exec("INSERT INTO tbPharmaDiscounts (Discount, TypeA, DiscountCode) VALUES (10, 1, 'ED')");
        f.exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES ('OPD0001', 'H3'), ('OPD0002', 'H4')");
        const char* line =
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, RefNum, CreditMemoNum, PostOrReturn, "
            "Quantity, Amount, AcctNum, InOut, TransDate, LocationID) VALUES (?, 'H3', 'OPD0001', ?, 'S1', ?, ?, 1, "
            "10, 'E100', 'O', '2026-03-10 09:00:00', '20')";
        for (const char* item : {"100001", "100002", "100003"}) f.exec(line, {"PH", item, "0", 1});
        f.exec(line, {"PC", "100001", "CM1", 2});
        // The first row is the slip's credit and the last the memo's. The three between differ in
        // one respect each, namely the visit, the revenue code or the debit side, and would show
        // up at once in the shares if they were counted.
        f.exec(
            "INSERT INTO BILLING..tbBillCharges (IDNum, RefNum, RevenueID, Amount, DrCr) VALUES "
            "('OPD0001', 'S1', 'ED', 1.00, 'C'), ('OPD0002', 'S1', 'ED', 500, 'C'), ('OPD0001', 'S1', 'XR', 50, 'C'), "
            "('OPD0001', 'S1', 'ED', 7, 'D'), ('OPD0001', 'CM1', 'ED', -0.33, 'C')");
        // Shares are differences of rounded running totals: 1.00 over three equal lines runs 0.33,
        // 0.67, 1.00, which gives 0.33, 0.34, 0.33. Rounding each line alone would give 0.99. The
        // return takes its own -0.33 from the credit under CM1.
        QCOMPARE(figures(f, "LineKind"), QStringList({"ISSUE 10.00 0.33 9.67", "ISSUE 10.00 0.34 9.66",
                                                      "ISSUE 10.00 0.33 9.67", "RETURN -10.00 -0.33 -9.67"}));
    }

    // Employee slips of one visit, as their postings wrote them: S1 paracetamol 28.00 less 2.80, S2
    // losartan 136.00 less 6.80, S3 amoxicillin 89.50 undiscounted, S4 3 mefenamic acid for 10.00 and
    // 2 cetirizine for 5.00 less 1.50. One credit memo takes back lines of several of them: each line's
    // share of the memo's credit is what it gave back of its own slip's, as the return worked it out
    // (each take-back what the slip's take-backs up to it are worth, at what the slip charged for
    // their units, less those before it), and the shares add up to what billing holds.
    void aMemosCreditIsSharedBySlip_data() {
        QTest::addColumn<QStringList>("takenBack");  // slip, item, quantity and amount of each memo line
        // Amounts billing holds under the memo's number, one row each and negative because they
        // undo a credit. An empty list stores none.
        QTest::addColumn<QList<double>>("memoCredits");
        QTest::addColumn<QStringList>("read");  // item, gross, discount and net of each memo line
        QTest::newRow("two slips of different rates")
            << QStringList{"S1 P 10 28.00", "S2 L 10 136.00"} << QList<double>{-2.80, -6.80}
            << QStringList{"P -28.00 -2.80 -25.20", "L -136.00 -6.80 -129.20"};
        // S3 has no credit in billing, so its line takes no share even though it is the larger of
        // the two.
        QTest::newRow("a slip and an undiscounted one")
            << QStringList{"S3 A 10 89.50", "S1 P 10 28.00"} << QList<double>{-2.80}
            << QStringList{"A -89.50 0.00 -89.50", "P -28.00 -2.80 -25.20"};
        // S4 was credited 1.50 on 15.00. One of 3 mefenamic acid is worth 3.33 and gives back
        // 0.33; with the cetirizine the slip's take-backs come to 8.33, worth 0.83, which leaves
        // 0.83 - 0.33 = 0.50 for that line. S1's line between them does not disturb the running
        // total.
        QTest::newRow("part of a slip of two lines beside another slip")
            << QStringList{"S4 M 1 3.33", "S1 P 10 28.00", "S4 C 2 5.00"} << QList<double>{-0.33, -2.80, -0.50}
            << QStringList{"M -3.33 -0.33 -3.00", "P -28.00 -2.80 -25.20", "C -5.00 -0.50 -4.50"};
        // A memo billing credited otherwise (another program's, or none): the shares still add up to it.
        QTest::newRow("billing holds no credit of the memo")
            << QStringList{"S1 P 10 28.00", "S2 L 10 136.00"} << QList<double>{}
            << QStringList{"P -28.00 0.00 -28.00", "L -136.00 0.00 -136.00"};
        // The slips would give back 2.80 + 6.80 = 9.60 but billing holds 9.50, so the shares are
        // scaled: 2.80 x 9.50 / 9.60 = 2.77, and the rest, 6.73, falls to the second line.
        QTest::newRow("billing holds another credit")
            << QStringList{"S1 P 10 28.00", "S2 L 10 136.00"} << QList<double>{-9.50}
            << QStringList{"P -28.00 -2.77 -25.23", "L -136.00 -6.73 -129.27"};
    }
    void aMemosCreditIsSharedBySlip() {
        QFETCH(QStringList, takenBack);
        QFETCH(QList<double>, memoCredits);
        test::Fixture f;
        // Both rates are kept under the one code ED, so a plain join on the code would meet each
        // billing row twice. The expected shares hold only if it is counted once.
        f.exec("INSERT INTO tbPharmaDiscounts (Discount, TypeA, DiscountCode) VALUES (10, 1, 'ED'), (5, 1, 'ED')");
        f.exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES ('OPD0003', 'H5')");
        const char* line =
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, RefNum, ItemID, Quantity, Amount, CreditMemoNum, "
            "PostOrReturn, AcctNum, InOut, TransDate, LocationID) VALUES (?, 'H5', 'OPD0003', ?, ?, ?, ?, ?, ?, "
            "'EMP1', 'O', ?, '17')";
        // Each text is slip, item, quantity and amount, split at the blanks. Issues carry memo
        // number 0 and PostOrReturn 1, while the take-backs further down carry CM1 and 2.
        for (const char* issue : {"S1 P 10 28.00", "S2 L 10 136.00", "S3 A 10 89.50", "S4 M 3 10.00", "S4 C 2 5.00"}) {
            const QStringList w = QString::fromLatin1(issue).split(u' ');
            f.exec(line, {"PH", w[0], w[1], w[2].toDouble(), w[3].toDouble(), "0", 1, "2026-03-20 09:30:00"});
        }
        f.exec(
            "INSERT INTO BILLING..tbBillCharges (IDNum, RefNum, RevenueID, Amount, DrCr) VALUES ('OPD0003', 'S1', "
            "'ED', 2.80, 'C'), ('OPD0003', 'S2', 'ED', 6.80, 'C'), ('OPD0003', 'S4', 'ED', 1.50, 'C')");
        for (const QString& back : takenBack) {
            const QStringList w = back.split(u' ');
            f.exec(line, {"PC", w[0], w[1], w[2].toDouble(), w[3].toDouble(), "CM1", 2, "2026-04-02 09:30:00"});
        }
        for (double credit : memoCredits)
            f.exec(
                "INSERT INTO BILLING..tbBillCharges (IDNum, RefNum, RevenueID, Amount, DrCr) VALUES ('OPD0003', 'CM1', "
                "'ED', ?, 'C')",
                {credit});
        // Limits the listing to the memo's lines, in the order they were stored, and compares it
        // with the row's "read" column.
        QTEST(figures(f, "ItemID", "p.CreditMemoNum = 'CM1'"), "read");
    }

    // A paid receipt of 221.76, 2 tablets of it advised back for 73.92: the drawer keeps 147.84 whether
    // the advice also wrote a stock-card line (pharmacy switch 23) or not, and the refund stands at the
    // receipt's location and shift. The receipt is a senior's, as billing's line keeps it, and the refund,
    // which names no class of its own, takes it back as a senior's, once. The advice's stock-card line
    // brings the goods back where the advice was made, another pharmacy too; what they cost counts with
    // the refund, at the receipt's place and shift.
    void aCashRefundCountsOnceFromItsAdvice_data() {
        QTest::addColumn<bool>("stockCardLine");
        QTest::addColumn<QString>("adviceAt");
        // Sum of stock moved by the cash lines standing at location 20, not of the whole database.
        QTest::addColumn<double>("stockQty");
        QTest::addColumn<QStringList>("places");  // each line's: where it stands, where its money counts
        const QString sale = QStringLiteral("ISSUE 20/2 counts at 20/2, moves 6");
        const QString refund = QStringLiteral("RETURN 20/2 counts at 20/2, moves 0");
        // Without a stock-card line no goods come back: the refund moves 0 and the 6 sold stay
        // out.
        QTest::newRow("switch 23 off") << false << "20" << 6.0 << QStringList{sale, refund};
        // Here the goods line brings back 2, so 6 - 2 = 4. It stands at shift 3, where it was
        // written, but counts at the receipt's shift 2.
        QTest::newRow("switch 23 on") << true << "20" << 4.0
                                      << QStringList{sale, "RETURN 20/3 counts at 20/2, moves -2", refund};
        // The 2 tablets return to location 186, so the sum for location 20 stays at 6, while their
        // cost still counts at 20/2.
        QTest::newRow("switch 23 on, advised at the satellite")
            << true << "186" << 6.0 << QStringList{sale, "RETURN 186/3 counts at 20/2, moves -2", refund};
    }
    void aCashRefundCountsOnceFromItsAdvice() {
        QFETCH(bool, stockCardLine);
        QFETCH(QString, adviceAt);
        test::Fixture f;
        f.exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES ('OPD0001', 'H3')");
        f.exec("INSERT INTO BILLING..tbCashAssessment (RefNum, ORNumber, ItemID) VALUES ('PH000001', 'OR1', '100001')");
        const char* line =
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, RefNum, CreditMemoNum, PostOrReturn, "
            "Quantity, Amount, Discount, NetAmount, DiscountRevenueID, RoomID, InOut, TransDate, LocationID, Shift) "
            "VALUES (?, ?, ?, '100001', 'OR1', ?, ?, ?, ?, ?, ?, ?, 'OPD', 'O', ?, ?, ?)";
        // The receipt: 6 tablets at 277.20 less 55.44 are 221.76, or 36.96 each, so the 2 advised
        // back come to 73.92. CF in DiscountRevenueID marks the senior.
        f.exec(line,
               {"PH", "H3", "OPD0001", QString(), 0, 6, 277.20, 55.44, 221.76, "CF", "2026-03-10 09:00:00", "20", 2});
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, ORNumber, Payee, ItemID, Quantity, Amount, Discount, "
            "DiscountType, userid, TransDate, RecordStatus) VALUES ('PH7', 'OR1', 'REYES, PEDRO', '100001', 2, 73.92, "
            "0, "
            "'', '1001', '2026-03-10 16:00:00', '')");
        if (stockCardLine)
            f.exec(line, {"PC", "", "CASH", "CM1", 2, 2, 73.92, 0, 73.92, "", "2026-03-10 16:00:00", adviceAt, 3});
        Recordset day = f.db().open(
            QStringLiteral("SELECT SUM(p.Gross) AS Gross, SUM(p.Net) AS Net, SUM(p.Qty) AS Qty, SUM(p.StockQty) AS "
                           "StockQty, SUM(p.SeniorSale) AS Senior FROM (") +
            postedLinesQuery() + QStringLiteral(") p WHERE p.PatientClass = 'C' AND p.LocationID = '20'"));
        // Net is 221.76 - 73.92 = 147.84. The advice states no discount, so it takes 73.92 off
        // gross as well: 277.20 - 73.92 = 203.28. Were the goods line's money counted too, the
        // refund would come off twice.
        QCOMPARE(day.value(QStringLiteral("Net")).toDouble(), 147.84);
        QCOMPARE(day.value(QStringLiteral("Gross")).toDouble(), 203.28);
        QCOMPARE(day.value(QStringLiteral("Qty")).toDouble(), 4.0);
        QTEST(day.value(QStringLiteral("StockQty")).toDouble(), "stockQty");
        // One for the sale and one for the refund; the goods line must not add a third.
        QCOMPARE(day.value(QStringLiteral("Senior")).toInt(), 2);
        // The advice's own line is found by its advice number, PH7, which the query gives out as
        // CreditMemoNum. The goods line carries CM1 and is not picked up.
        Recordset refund = f.db().open(QStringLiteral("SELECT * FROM (") + postedLinesQuery() +
                                       QStringLiteral(") p WHERE p.CreditMemoNum = 'PH7'"));
        QCOMPARE(refund.RecordCount(), 1);
        QCOMPARE(refund.text(QStringLiteral("LineKind")), QString("RETURN"));
        QCOMPARE(refund.text(QStringLiteral("PatientName")), QString("REYES, PEDRO"));
        QCOMPARE(refund.value(QStringLiteral("Net")).toDouble(), -73.92);
        QCOMPARE(refund.value(QStringLiteral("Shift")).toInt(), 2);
        QStringList places;
        // ISSUE sorts before RETURN, and Charged then puts the goods line ahead of the refund,
        // which fixes the order the expected lists rely on.
        for (Recordset p = f.db().open(QStringLiteral("SELECT * FROM (") + postedLinesQuery() +
                                       QStringLiteral(") p ORDER BY p.LineKind, p.Charged"));
             !p.eof(); p.MoveNext())
            places << QStringLiteral("%1 %2/%3 counts at %4/%5, moves %6")
                          .arg(p.text(QStringLiteral("LineKind")), p.text(QStringLiteral("LocationID")),
                               p.text(QStringLiteral("Shift")), p.text(QStringLiteral("IncomeLocationID")),
                               p.text(QStringLiteral("IncomeShift")))
                          .arg(p.value(QStringLiteral("StockQty")).toDouble());
        QTEST(places, "places");
    }

    // A line is worked out only for what the reading names of it, each look-up once however often the reading
    // names what it gives, a condition on the class included.
    void eachLineIsWorkedOutForWhatIsReadOnly_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QStringList>("lookedUp");
        const QString period = QStringLiteral(" FROM {PostedLines} s WHERE s.TransDate >= ? AND s.TransDate < ?");
        // The three look-ups behind a line's class. SQLite itself gives the sqlite_autoindex names
        // to the indexes behind primary keys and unique constraints, so renaming a table or
        // changing its constraints can change the names expected here.
        const QStringList classes{QStringLiteral("sqlite_autoindex_tbPatient_1"),
                                  QStringLiteral("sqlite_autoindex_tbOutPatient_1"),
                                  QStringLiteral("sqlite_autoindex_tbInvSalesInvoice_1")};
        // Quantities need neither class, name nor discount, so none of the listed look-ups may
        // appear.
        QTest::newRow("quantities") << QStringLiteral("SELECT s.ItemID, SUM(s.StockQty) AS Qty") + period +
                                           QStringLiteral(" GROUP BY s.ItemID")
                                    << QStringList();
        // Net depends on the discount, which brings in the line discounts and the billing credits
        // besides the class.
        QTest::newRow("the income of each class")
            << QStringLiteral("SELECT s.PatientClass, SUM(s.Net) AS Net") + period +
                   QStringLiteral(" GROUP BY s.PatientClass")
            << classes + QStringList{QStringLiteral("sqlite_autoindex_tbPharmaLineDiscount_1"),
                                     QStringLiteral("ixBillCharges_Document")};
        // The class is named in the condition alone, and its look-ups must still be there. No
        // money is read, so the discount look-ups must stay away.
        QTest::newRow("the cash buyers' drugs")
            << QStringLiteral("SELECT s.PatientName, s.Drug") + period + QStringLiteral(" AND s.PatientClass = 'C'")
            << classes + QStringList{QStringLiteral("sqlite_autoindex_tbInvMaster_1"),
                                     QStringLiteral("sqlite_autoindex_tbMaster_1")};
        QTest::newRow("the doctors' patients")
            << QStringLiteral("SELECT s.DoctorName, s.EncoderName") + period +
                   QStringLiteral(" AND s.PatientClass IN ('I', 'O')")
            << classes + QStringList{QStringLiteral("sqlite_autoindex_tbCoDoctor_1"),
                                     QStringLiteral("sqlite_autoindex_tbPasswordMaster_1")};
    }
    void eachLineIsWorkedOutForWhatIsReadOnly() {
        QFETCH(QString, reading);
        QFETCH(QStringList, lookedUp);
        test::Fixture f;
        const QStringList searched = searchedIndexes(f, reading);
        // The full set under watch. An index missing from this list is not checked for absence, so
        // a new look-up in the query belongs here too.
        const QStringList lookUps{QStringLiteral("sqlite_autoindex_tbPatient_1"),
                                  QStringLiteral("sqlite_autoindex_tbOutPatient_1"),
                                  QStringLiteral("sqlite_autoindex_tbInvSalesInvoice_1"),
                                  QStringLiteral("sqlite_autoindex_tbPharmaLineDiscount_1"),
                                  QStringLiteral("ixBillCharges_Document"),
                                  QStringLiteral("sqlite_autoindex_tbInvMaster_1"),
                                  QStringLiteral("sqlite_autoindex_tbMaster_1"),
                                  QStringLiteral("sqlite_autoindex_tbCoDoctor_1"),
                                  QStringLiteral("sqlite_autoindex_tbPasswordMaster_1")};
        // Checked both ways: a listed index must be searched and any other of the set must not, so
        // needless work fails the test as surely as a missing look-up.
        for (const QString& index : lookUps)
            if (lookedUp.contains(index))
                QVERIFY2(searched.contains(index), qPrintable(index + QStringLiteral(": ") + searched.join(u' ')));
            else
                QVERIFY2(!searched.contains(index), qPrintable(index + QStringLiteral(": ") + searched.join(u' ')));
        // The line's own reading looks its class up once, though the condition on it is copied there.
        for (const QString& index : lookedUp.mid(0, 2)) QCOMPARE(searched.count(index), 1);
    }

    // Lines that are not the pharmacy's charges are no posted lines.
    void stockMovementsOfTheStoreAreLeftOut() {
        // A receipt and both sides of a transfer. The incoming side stands at location 20, where
        // the other tests sell, so the place alone does not make a line a posted one.
        test::Fixture f;
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, ItemID, RefNum, Quantity, TransDate, LocationID) VALUES "
            "('RR', '100001', 'RR-1', 100, '2026-03-01 08:00:00', '21'), ('TO', '100001', 'TR-1', 40, "
            "'2026-03-02 08:00:00', '21'), ('TI', '100001', 'TR-1', 40, '2026-03-02 08:30:00', '20')");
        QCOMPARE(
            f.db().open(QStringLiteral("SELECT * FROM (") + postedLinesQuery() + QStringLiteral(") p")).RecordCount(),
            0);
    }
};

TABLORA_TEST(PostedLines)
#include "tst_PostedLines.moc"
