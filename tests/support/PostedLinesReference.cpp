// The posted lines' statement kept as it was before each reading worked out only what it names; see
// PostedLinesReference.h. Kept apart from the program's: a change to what the lines count changes both.
#include "support/PostedLinesReference.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/PostedLines.h"
#include "reports/engine/Report.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tablora::test {

namespace {

// Who and what a stock-card line is, from the posting's own marks and the visit tables; %1 is the cash-line
// condition, %2 the line's share of what billing credited its document, %3 the posted-line condition. Charged is 0 on
// the stock-card line a credit advice wrote (pharmacy switch 23) beside its own row: the advice's row counts the
// refund, once. A line that kept what it was discounted (ld) reads its own share of the credit, or what its amount
// is already less (TakenDiscount); a document saved without shares its credit out as before.
const char* const kCardLines =
    "SELECT s.StockCardID, s.TransDate, s.ItemID, s.RefNum, s.CreditMemoNum, s.IdNum, s.HospNum, s.LocationID, "
    "s.Shift, s.UserID, s.RequestByID, s.RoomID, s.InOut, s.SummaryCode, s.PostOrReturn, s.DosageID, s.CashName, "
    "s.CashDoctor, s.DispenserCode, s.AcctNum, s.Quantity, s.Amount, s.Discount, s.NetAmount, s.Senior, s.Remark, "
    "s.VATExempt, s.DiscountRevenueID, "
    "CASE WHEN %1 THEN 'C' "
    "WHEN EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient ip WHERE ip.IDNum = s.IdNum) THEN 'I' "
    "WHEN EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient op WHERE op.IDNum = s.IdNum) THEN 'O' "
    "WHEN s.InOut = 'I' THEN 'I' ELSE 'O' END "
    "AS PatientClass, "
    "CASE s.SummaryCode WHEN 'PH' THEN 'ISSUE' WHEN 'PC' THEN 'RETURN' ELSE 'CORRECTION' END AS LineKind, "
    "CASE WHEN s.IdNum = 'CASH' AND s.SummaryCode = 'PC' AND s.PostOrReturn = 2 AND EXISTS (SELECT 1 FROM "
    "BILLING..tbCashCreditAdvise advice WHERE advice.ORNumber = s.RefNum AND advice.ItemID = s.ItemID) "
    "THEN 0 ELSE 1 END AS Charged, CASE WHEN ld.Billed = 1 THEN ISNULL(ld.Discount, 0) ELSE %2 END AS BilledShare, "
    "CASE WHEN ISNULL(ld.Billed, 0) = 0 THEN ISNULL(ld.Discount, 0) ELSE 0 END AS TakenDiscount "
    "FROM INVENTORY..tbInvStockCard s "
    "LEFT JOIN INVENTORY..tbPharmaLineDiscount ld ON ld.StockCardID = s.StockCardID "
    "WHERE %3";

// A credit advice's line: what came back of a paid receipt, at the receipt's location and shift (%1 and %2 of its
// issue lines r, joined by %3), whatever the stock card holds of it; it keeps its class, its other marks are its
// sale's (SeniorSale). Grouped by advice, the lines are read once as a whole: no reading of them above works a line out
// again for each column that names it.
const char* const kAdviceLines =
    "SELECT NULL, a.TransDate, a.ItemID, a.ORNumber, a.AdviseNo, 'CASH', 'CASH', %1, %2, "
    "a.userid, NULL, 'OPD', 'O', 'PC', 2, NULL, a.Payee, NULL, NULL, NULL, a.Quantity, a.Amount, a.Discount, "
    "ISNULL(a.Amount, 0) - ISNULL(a.Discount, 0), NULL, NULL, a.VATExempt, a.DiscountType, 'C', 'RETURN', 1, 0, 0 "
    "FROM BILLING..tbCashCreditAdvise a "
    "LEFT JOIN INVENTORY..tbInvStockCard r ON %3 "
    "GROUP BY a.CreditAdviseID, a.TransDate, a.ItemID, a.ORNumber, a.AdviseNo, a.userid, a.Payee, a.Quantity, "
    "a.Amount, a.Discount, a.VATExempt, a.DiscountType";

// Where the refund of a receipt's item counts, whichever pharmacy took the goods back: the receipt's place,
// the least `column` (LocationID or Shift) of its issue lines of the item, r (`receiptIssueLines`).
QString refundPlace(const char* column) { return QStringLiteral("MIN(r.%1)").arg(QLatin1String(column)); }
QString receiptIssueLines(const char* receipt, const char* item) {
    return QStringLiteral("r.RefNum = %1 AND r.ItemID = %2 AND r.SummaryCode = 'PH'")
        .arg(QLatin1String(receipt), QLatin1String(item));
}

// Where the line k's money (its net, discount and cost) counts: its own place, but the stock-card line beside a
// credit advice, which charges nothing and brings the goods back where the advice was made, counts their cost
// where the advice counts the refund.
QString incomePlace(const char* column) {
    return QStringLiteral(
               "CASE WHEN k.Charged = 0 THEN (SELECT %1 FROM INVENTORY..tbInvStockCard r WHERE %2) ELSE k.%3 END")
        .arg(refundPlace(column), receiptIssueLines("k.RefNum", "k.ItemID"), QLatin1String(column));
}

// The columns the reports read, over the classified lines k (a credit advice's has no stock-card line
// and moves no stock); what is looked up of a line's item, patient, doctor, encoder or sales invoice is
// read only by a report that names it: %1 the drug's name, %2 the item's classification, %3 its cost,
// %4 to %6 the patient's, doctor's and encoder's names (null when none is found), %7 the sale's payee,
// %8 whether it was cancelled, %9 to %11 the signed gross, discount and net, %12 the classified lines, %13
// and %14 where its money counts.
const char* const kShaped =
    "SELECT k.StockCardID, k.TransDate, CONVERT(VARCHAR(10), k.TransDate, 101) AS TransDay, k.ItemID, "
    "%1 AS Drug, %2 AS ItemClassificationID, ISNULL(%3, 0) AS AverageCost, k.RefNum, "
    "k.CreditMemoNum, k.IdNum, k.HospNum, "
    "CASE WHEN k.PatientClass = 'C' THEN ISNULL(NULLIF(LTRIM(RTRIM(k.CashName)), ''), "
    "ISNULL(%7, ISNULL(%4, 'CASH'))) ELSE ISNULL(%4, '') END AS PatientName, "
    "CASE WHEN k.PatientClass = 'C' THEN LTRIM(RTRIM(ISNULL(k.CashDoctor, ''))) ELSE ISNULL(%5, '') END AS "
    "DoctorName, ISNULL(%6, '') AS EncoderName, k.PatientClass, k.LineKind, k.LocationID, k.Shift, "
    "%13 AS IncomeLocationID, %14 AS IncomeShift, k.UserID, "
    "CASE WHEN k.PatientClass = 'C' THEN NULL ELSE NULLIF(k.DispenserCode, 0) END AS DispenserCode, "
    "CASE WHEN k.PatientClass = 'C' THEN NULL ELSE NULLIF(k.AcctNum, '') END AS AcctNum, "
    "k.RequestByID, k.RoomID, k.InOut, k.DosageID, k.SummaryCode, k.PostOrReturn, k.VATExempt, "
    "CASE WHEN ISNULL(%8, 0) = 0 THEN 0 ELSE 1 END AS CancelledSale, k.Quantity, k.Charged, "
    "k.Charged * CASE k.LineKind WHEN 'ISSUE' THEN k.Quantity ELSE -k.Quantity END AS Qty, "
    "CASE WHEN k.StockCardID IS NULL THEN 0 "
    "ELSE CASE k.LineKind WHEN 'ISSUE' THEN k.Quantity WHEN 'RETURN' THEN -k.Quantity ELSE 0 END END AS StockQty, "
    "%9 AS Gross, %10 AS Discount, %11 AS Net, "
    // A cash line sold with the senior-citizen discount ("CF" as its class or remark, or its senior mark),
    // but one that counts nothing (the stock-card line beside a credit advice's row). A line that takes
    // a sale back (a reversal, a replacement's return, a credit advice) reads each mark it lacks from the
    // sale's own lines of the item under its number: a credit advice's row keeps none but its class, and
    // earlier releases wrote a replacement's return without any.
    "CASE WHEN k.PatientClass <> 'C' OR k.Charged = 0 THEN 0 "
    "WHEN ISNULL(k.Senior, 0) = 1 OR k.Remark = 'CF' OR k.DiscountRevenueID = 'CF' THEN 1 "
    "WHEN k.LineKind = 'ISSUE' AND k.Quantity >= 0 THEN 0 "
    "WHEN EXISTS (SELECT 1 FROM INVENTORY..tbInvStockCard r WHERE r.RefNum = k.RefNum AND r.ItemID = k.ItemID "
    "AND r.SummaryCode = 'PH' AND r.Quantity > 0 AND (r.Senior = 1 OR ((k.Remark IS NULL OR k.Remark = '') AND "
    "r.Remark = 'CF') OR ((k.DiscountRevenueID IS NULL OR k.DiscountRevenueID = '') AND r.DiscountRevenueID = "
    "'CF'))) THEN 1 ELSE 0 END "
    "AS SeniorSale "
    "FROM (%12) k";

// The cash sale of a transcription note keeps its discount as the account number.
const char* const kCashSaleDiscount =
    "k.PatientClass = 'C' AND ISNULL(k.Discount, 0) = 0 AND TRY_CONVERT(DECIMAL(18, 2), k.AcctNum) IS NOT NULL";

// The number of the document the stock-card line s stands on in billing.
const char* const kDocumentNumber = "CASE s.SummaryCode WHEN 'PH' THEN s.RefNum ELSE s.CreditMemoNum END";

// The issue rows of the slip the stock-card line `line` stands on, as `i`.
QString slipIssueRows(const char* line) {
    return QStringLiteral(
               "INVENTORY..tbInvStockCard i WHERE i.RefNum = %1.RefNum AND i.IdNum = %1.IdNum AND i.SummaryCode = 'PH' "
               "AND ISNULL(i.PostOrReturn, 0) <> 3")
        .arg(QLatin1String(line));
}

// What the take-backs of the slip o stands on, those up to o (`upTo`: "<=" or "<"), are worth at
// what the slip charged for their units: an item's charge over the units it issued, taken back
// never beyond them.
QString slipTakenBackWorth(const char* upTo) {
    return QStringLiteral(
               "(SELECT SUM(1.0 * g.Charged * CASE WHEN g.Taken < g.Issued THEN g.Taken ELSE g.Issued END / g.Issued) "
               "FROM (SELECT i.ItemID, SUM(i.Quantity) AS Issued, SUM(ISNULL(i.Amount, 0)) AS Charged, "
               "ISNULL((SELECT SUM(t.Quantity) FROM INVENTORY..tbInvStockCard t WHERE t.RefNum = o.RefNum AND t.IdNum "
               "= o.IdNum AND t.ItemID = i.ItemID AND t.PostOrReturn IN (2, 3) AND t.StockCardID %1 o.StockCardID), 0) "
               "AS Taken FROM %2 GROUP BY i.ItemID) g WHERE g.Issued > 0)")
        .arg(QLatin1String(upTo), slipIssueRows("o"));
}

// A line o of the document that keeps its own part of the credit (its billed row in ld): the document's
// other lines share only what is left of the credit, among themselves.
const char* const kSharingLine =
    " AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbPharmaLineDiscount kept WHERE kept.StockCardID = o.StockCardID "
    "AND kept.Billed = 1)";

// What the lines of s's document weigh in its credit, those that keep no part of their own; `upTo` ("<=", "<"
// or none) keeps those up to s. An issue's slip lines weigh their gross on the stock card. A take-back's lines
// of its memo or adjustment slip weigh what the take-back gave back of its own slip's credit, as the return
// works it out: the credit's part of what the slip's take-backs up to the line are worth less its part of
// those before, each to the centavo (none when the slip was not credited).
QString documentWeight(const char* upTo = nullptr) {
    const QString line = (upTo ? QStringLiteral(" AND o.StockCardID %1 s.StockCardID").arg(QLatin1String(upTo))
                               : QString()) +
                         QLatin1String(kSharingLine);
    return QStringLiteral(
               "CASE s.SummaryCode WHEN 'PH' THEN (SELECT SUM(ISNULL(o.Amount, 0)) FROM INVENTORY..tbInvStockCard o "
               "WHERE o.RefNum = s.RefNum AND o.IdNum = s.IdNum AND o.SummaryCode = 'PH'%1) "
               "ELSE (SELECT SUM(ROUND(1.0 * r.Credit * r.UpTo / r.Charged, 2) - ROUND(1.0 * r.Credit * r.Before / "
               "r.Charged, 2)) FROM (SELECT (SELECT SUM(b.Amount) FROM BILLING..tbBillCharges b WHERE b.RefNum = "
               "o.RefNum AND b.IDNum = o.IdNum AND %2) AS Credit, (SELECT SUM(ISNULL(i.Amount, 0)) FROM %3) AS "
               "Charged, %4 AS UpTo, %5 AS Before FROM INVENTORY..tbInvStockCard o WHERE o.CreditMemoNum = "
               "s.CreditMemoNum AND o.IdNum = s.IdNum AND (o.SummaryCode = 'PC' OR (ISNULL(o.SummaryCode, '') = '' "
               "AND o.PostOrReturn = 3))%1) r WHERE r.Credit <> 0 AND r.Charged <> 0) END")
        .arg(line, billedCreditCondition(QStringLiteral("b")), slipIssueRows("o"), slipTakenBackWorth("<="),
             slipTakenBackWorth("<"));
}

// What the lines of s's document that keep their own part of its credit hold of it, before its sign.
QString keptParts() {
    const QString kept = QStringLiteral(
        "(SELECT SUM(kept.Discount) FROM INVENTORY..tbInvStockCard o JOIN INVENTORY..tbPharmaLineDiscount kept ON "
        "kept.StockCardID = o.StockCardID AND kept.Billed = 1 WHERE o.IdNum = s.IdNum AND %1)");
    return QStringLiteral("CASE s.SummaryCode WHEN 'PH' THEN %1 ELSE %2 END")
        .arg(kept.arg(QStringLiteral("o.RefNum = s.RefNum AND o.SummaryCode = 'PH'")),
             kept.arg(QStringLiteral("o.CreditMemoNum = s.CreditMemoNum AND (o.SummaryCode = 'PC' OR "
                                     "(ISNULL(o.SummaryCode, '') = '' AND o.PostOrReturn = 3))")));
}

// The stock-card line s's share of what billing credited its document, before its sign: of the credit less what
// the lines keeping their own part hold (a memo over a slip saved before they kept one and a slip saved after),
// the part up to and including the line less its part before it, by the other lines' weights, each to the
// centavo, so the shares add up to the credit. The credit is summed once for the line, and the weights read only
// where there is one.
QString billedShare() {
    const QString credit = QStringLiteral(
                               "CASE s.SummaryCode WHEN 'PH' THEN c.Credit ELSE -c.Credit END - ISNULL(%1, 0)")
                               .arg(keptParts());
    const QString part = QStringLiteral("ROUND(1.0 * (%1) * ISNULL(%2, 0) / NULLIF(%3, 0), 2)");
    return QStringLiteral(
               "(SELECT CASE WHEN ISNULL(c.Credit, 0) = 0 THEN 0 ELSE ISNULL(%1 - %2, 0) END FROM (SELECT "
               "SUM(credit.Amount) AS Credit FROM BILLING..tbBillCharges credit WHERE credit.RefNum = %3 AND "
               "credit.IDNum = s.IdNum AND %4) c)")
        .arg(part.arg(credit, documentWeight("<="), documentWeight()),
             part.arg(credit, documentWeight("<"), documentWeight()), QLatin1String(kDocumentNumber),
             billedCreditCondition(QStringLiteral("credit")));
}

// A line's discount and what was charged, before their sign.
QString lineDiscount() {
    return QStringLiteral("CASE WHEN %1 THEN TRY_CONVERT(DECIMAL(18, 2), k.AcctNum) ELSE ISNULL(k.Discount, 0) END")
        .arg(QLatin1String(kCashSaleDiscount));
}
QString lineNet() {
    return QStringLiteral(
               "CASE WHEN k.PatientClass = 'C' AND ISNULL(k.NetAmount, 0) <> 0 THEN k.NetAmount WHEN %1 "
               "THEN ISNULL(k.Amount, 0) ELSE ISNULL(k.Amount, 0) - ISNULL(k.Discount, 0) END")
        .arg(QLatin1String(kCashSaleDiscount));
}

// Issues count as they are; returns and corrections take off; a line a credit advice counts is none.
QString signedBy(const QString& value) {
    return QStringLiteral("k.Charged * CASE k.LineKind WHEN 'ISSUE' THEN 1 ELSE -1 END * (") + value + u')';
}

// "LAST, FIRST" of the row `row` (its last and first name).
QString nameColumns(const char* row) {
    return QStringLiteral("LTRIM(RTRIM(%1))")
        .arg(sqlConcat({QStringLiteral("ISNULL(%1.LastName, '')").arg(QLatin1String(row)), QStringLiteral("', '"),
                        QStringLiteral("ISNULL(%1.FirstName, '')").arg(QLatin1String(row))}));
}

// What the row of `table` (as `row`) whose `key` is `value` gives of `column`; null when there is none.
QString lookedUp(const QString& column, const char* table, const char* row, const char* key, const QString& value) {
    return QStringLiteral("(SELECT %1 FROM %2 %3 WHERE %3.%4 = %5)")
        .arg(column, QLatin1String(table), QLatin1String(row), QLatin1String(key), value);
}
// The line k's item, patient, doctor, encoder and sales invoice.
QString itemsOwn(const QString& column) {
    return lookedUp(column, "INVENTORY..tbInvMaster", "i", "ItemID", QStringLiteral("k.ItemID"));
}
QString patientsName() {
    return lookedUp(nameColumns("m"), "PATIENT_DATA..tbMaster", "m", "HospNum", QStringLiteral("k.HospNum"));
}
// The requesting doctor, else the admission's or visit's.
QString doctorsName() {
    const QString doctor = QStringLiteral("ISNULL(NULLIF(k.RequestByID, ''), ISNULL(%1, %2))")
                               .arg(lookedUp(QStringLiteral("ip.DoctorID"), "PATIENT_DATA..tbPatient", "ip", "IDNum",
                                             QStringLiteral("k.IdNum")),
                                    lookedUp(QStringLiteral("op.DoctorID"), "PATIENT_DATA..tbOutPatient", "op", "IDNum",
                                             QStringLiteral("k.IdNum")));
    return lookedUp(nameColumns("d"), "BUILD_FILE..tbCoDoctor", "d", "doctorid", doctor);
}
QString encodersName() {
    return lookedUp(nameColumns("e"), "PASSWORD..tbPasswordMaster", "e", "EmployeeID", QStringLiteral("k.UserID"));
}
QString salesInvoices(const QString& column) {
    return lookedUp(column, "INVENTORY..tbInvSalesInvoice", "si", "SINumber", QStringLiteral("k.RefNum"));
}

// The cash-line condition of the stock-card line s, its sales invoice looked up by a subquery.
QString referenceCashLineCondition() {
    return QStringLiteral(
        "(ISNULL(s.HospNum, '') = 'CASH' OR ISNULL(s.IdNum, '') = 'CASH' "
        "OR EXISTS (SELECT 1 FROM INVENTORY..tbInvSalesInvoice cashInvoice WHERE cashInvoice.SINumber = s.RefNum) "
        "OR (ISNULL(s.RoomID, '') = 'OPD' AND EXISTS (SELECT 1 FROM BILLING..tbCashAssessment cashReceipt "
        "WHERE cashReceipt.ORNumber = s.RefNum)))");
}

}  // namespace

QString referencePostedLines() {
    const QString drug = QStringLiteral("LTRIM(RTRIM(ISNULL(%1, k.ItemID)))")
                             .arg(itemsOwn(
                                 sqlConcat({QStringLiteral("ISNULL(i.ItemName, i.ItemID)"), QStringLiteral("' '"),
                                            QStringLiteral("ISNULL(i.ItemDesc, '')")})));
    // A cash line's account sent billing nothing, and its own columns hold its discount.
    const QString share = QStringLiteral("CASE WHEN k.PatientClass = 'C' THEN 0 ELSE k.BilledShare END");
    const QString taken = QStringLiteral(" + CASE WHEN k.PatientClass = 'C' THEN 0 ELSE k.TakenDiscount END");
    const QString lines = QString::fromLatin1(kCardLines)
                              .arg(referenceCashLineCondition(), billedShare(),
                                   postedLineCondition(QStringLiteral("s"))) +
                          QStringLiteral(" UNION ALL ") +
                          QString::fromLatin1(kAdviceLines)
                              .arg(refundPlace("LocationID"), refundPlace("Shift"),
                                   receiptIssueLines("a.ORNumber", "a.ItemID"));
    return QString::fromLatin1(kShaped)
        .arg(drug, itemsOwn(QStringLiteral("i.ItemClassificationID")), itemsOwn(QStringLiteral("i.AverageCost")),
             patientsName(), doctorsName(), encodersName(), salesInvoices(QStringLiteral("si.Payee")),
             salesInvoices(QStringLiteral("si.isCancelled")),
             signedBy(lineNet() + QStringLiteral(" + ") + lineDiscount() + taken))
        .arg(signedBy(lineDiscount() + QStringLiteral(" + ") + share + taken),
             signedBy(lineNet() + QStringLiteral(" - (") + share + u')'), lines, incomePlace("LocationID"),
             incomePlace("Shift"));
}

namespace {

// A row as text, its numbers to the centavo: rows the same to the centavo read the same.
QString rowText(const Recordset& rows) {
    QStringList cells;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const QVariant v = rows.value(i);
        const auto type = v.metaType().id();
        const bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
        cells << (v.isNull() ? QStringLiteral("<null>")
                  : number   ? QString::number(std::round(v.toDouble() * 100) / 100, 'f', 2)
                             : v.toString());
    }
    return cells.join(QStringLiteral(" | "));
}

QStringList rowsOf(Database& db, const QString& sql, const QVariantList& values) {
    QStringList rows;
    for (Recordset r = db.open(sql, values); !r.eof(); r.MoveNext()) rows << rowText(r);
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

QString differenceFromReference(Database& db, const QString& reading, const QVariantList& values, qsizetype* rows) {
    const QString source = QStringLiteral("{") + QLatin1String(kPostedLinesSource) + u'}';
    QString today = reading, before = reading;
    today.replace(source, u'(' + postedLinesQuery(reading) + u')', Qt::CaseInsensitive);
    before.replace(source, u'(' + referencePostedLines() + u')', Qt::CaseInsensitive);
    const QStringList now = rowsOf(db, today, values), then = rowsOf(db, before, values);
    if (rows) *rows = then.size();
    for (qsizetype i = 0; i < std::max(now.size(), then.size()); ++i) {
        const QString a = now.value(i, QStringLiteral("<no row>")), b = then.value(i, QStringLiteral("<no row>"));
        if (a != b)
            return QStringLiteral("%1 rows against %2; today \"%3\", before \"%4\"")
                .arg(now.size())
                .arg(then.size())
                .arg(a, b);
    }
    return {};
}

QString differenceFromReference(Database& db, const Report& report, qsizetype* rows) {
    ReportTemplate t = report.definition();
    if (!t.query.contains(QStringLiteral("{") + QLatin1String(kPostedLinesSource) + u'}', Qt::CaseInsensitive))
        return {};
    QStringList locations;
    for (int i = 0; i < report.tableCount(); ++i) locations << report.tableLocation(i);
    // The template's own query, its tables and dates as the report reads them and its posted lines left named.
    t.query.replace(QStringLiteral("{") + QLatin1String(kPostedLinesSource) + u'}', QStringLiteral("{PostedLinesRead}"),
                    Qt::CaseInsensitive);
    QList<int> fields;
    QString sql = boundQuery(t, locations, &fields);
    sql.replace(QStringLiteral("{PostedLinesRead}"), QStringLiteral("{") + QLatin1String(kPostedLinesSource) + u'}');
    QVariantList values;
    for (const int p : fields) values << report.value(p);
    return differenceFromReference(db, sql, values, rows);
}

}  // namespace tablora::test
