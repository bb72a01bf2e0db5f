#include "database/PostedLines.h"
#include "database/Dialect.h"

namespace tablora {

namespace {

// Who and what a stock-card line is, from the posting's own marks and the visit tables; %1 is the
// cash-line condition. Charged is 0 on the stock-card line a credit advice wrote (pharmacy switch 23)
// beside its own row: the advice's row counts the refund, once.
const char* const kClassified =
    "SELECT s.StockCardID, s.TransDate, s.ItemID, s.RefNum, s.CreditMemoNum, s.IdNum, s.HospNum, s.LocationID, "
    "s.Shift, s.UserID, s.RequestByID, s.RoomID, s.InOut, s.SummaryCode, s.PostOrReturn, s.DosageID, s.CashName, "
    "s.CashDoctor, s.DispenserCode, s.AcctNum, s.Quantity, s.Amount, s.Discount, s.NetAmount, s.Senior, s.Remark, "
    "s.VATExempt, s.DiscountRevenueID, si.Payee, CASE WHEN ISNULL(si.isCancelled, 0) = 0 THEN 0 ELSE 1 END AS "
    "CancelledSale, m.HospNum AS MasterHospNum, m.LastName, m.FirstName, i.ItemName, i.ItemDesc, "
    "i.ItemClassificationID, i.AverageCost, d.doctorid AS DoctorID, d.LastName AS DoctorLast, "
    "d.FirstName AS DoctorFirst, e.EmployeeID AS EncoderID, e.LastName AS EncoderLast, e.FirstName AS EncoderFirst, "
    "CASE WHEN %1 THEN 'C' "
    "WHEN ip.IDNum IS NOT NULL THEN 'I' WHEN op.IDNum IS NOT NULL THEN 'O' WHEN s.InOut = 'I' THEN 'I' ELSE 'O' END "
    "AS PatientClass, "
    "CASE s.SummaryCode WHEN 'PH' THEN 'ISSUE' WHEN 'PC' THEN 'RETURN' ELSE 'CORRECTION' END AS LineKind, "
    "CASE WHEN s.IdNum = 'CASH' AND s.SummaryCode = 'PC' AND s.PostOrReturn = 2 AND EXISTS (SELECT 1 FROM "
    "BILLING..tbCashCreditAdvise advice WHERE advice.ORNumber = s.RefNum AND advice.ItemID = s.ItemID) "
    "THEN 0 ELSE 1 END AS Charged "
    "FROM INVENTORY..tbInvStockCard s "
    "LEFT JOIN PATIENT_DATA..tbPatient ip ON ip.IDNum = s.IdNum "
    "LEFT JOIN PATIENT_DATA..tbOutPatient op ON op.IDNum = s.IdNum "
    "LEFT JOIN INVENTORY..tbInvSalesInvoice si ON si.SINumber = s.RefNum "
    "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum "
    "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = s.ItemID "
    "LEFT JOIN BUILD_FILE..tbCoDoctor d "
    "ON d.doctorid = ISNULL(NULLIF(s.RequestByID, ''), ISNULL(ip.DoctorID, op.DoctorID)) "
    "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = s.UserID "
    "WHERE s.SummaryCode IN ('PH', 'PC') OR (ISNULL(s.SummaryCode, '') = '' AND s.PostOrReturn = 3) "
    // A credit advice's line: what came back of a paid receipt, at the receipt's location and shift,
    // whatever the stock card holds of it; it keeps its class, its other marks are its sale's (SeniorSale).
    "UNION ALL "
    "SELECT NULL, a.TransDate, a.ItemID, a.ORNumber, a.AdviseNo, 'CASH', 'CASH', "
    "(SELECT MIN(r.LocationID) FROM INVENTORY..tbInvStockCard r WHERE r.RefNum = a.ORNumber AND r.ItemID = a.ItemID "
    "AND r.SummaryCode = 'PH'), "
    "(SELECT MIN(r.Shift) FROM INVENTORY..tbInvStockCard r WHERE r.RefNum = a.ORNumber AND r.ItemID = a.ItemID "
    "AND r.SummaryCode = 'PH'), "
    "a.userid, NULL, 'OPD', 'O', 'PC', 2, NULL, a.Payee, NULL, NULL, NULL, a.Quantity, a.Amount, a.Discount, "
    "ISNULL(a.Amount, 0) - ISNULL(a.Discount, 0), NULL, NULL, a.VATExempt, a.DiscountType, "
    "NULL, 0, NULL, NULL, NULL, "
    "i.ItemName, i.ItemDesc, i.ItemClassificationID, i.AverageCost, NULL, NULL, NULL, e.EmployeeID, e.LastName, "
    "e.FirstName, 'C', 'RETURN', 1 "
    "FROM BILLING..tbCashCreditAdvise a "
    "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = a.ItemID "
    "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = a.userid";

// The classified lines k with what billing credited the document each stands on: an issue's slip,
// a take-back's credit memo or adjustment slip. %1 the document's number, %2 the credit condition.
const char* const kCredited =
    "SELECT k.*, CASE WHEN k.PatientClass = 'C' THEN 0 ELSE ISNULL((SELECT SUM(b.Amount) FROM "
    "BILLING..tbBillCharges b WHERE b.RefNum = %1 AND b.IDNum = k.IdNum AND %2), 0) END AS BilledCredit FROM (%3) k";

// The columns the reports read, over the credited lines k (a credit advice's has no stock-card line
// and moves no stock): %1 the drug's name, %2 to %4 the patient's,
// doctor's and encoder's, %5 to %7 the signed gross, discount and net, %8 the credited lines.
const char* const kShaped =
    "SELECT k.StockCardID, k.TransDate, CONVERT(VARCHAR(10), k.TransDate, 101) AS TransDay, k.ItemID, "
    "LTRIM(RTRIM(%1)) AS Drug, k.ItemClassificationID, ISNULL(k.AverageCost, 0) AS AverageCost, k.RefNum, "
    "k.CreditMemoNum, k.IdNum, k.HospNum, "
    "CASE WHEN k.PatientClass = 'C' THEN ISNULL(NULLIF(LTRIM(RTRIM(k.CashName)), ''), "
    "ISNULL(k.Payee, CASE WHEN k.MasterHospNum IS NULL THEN 'CASH' ELSE %2 END)) ELSE %2 END AS PatientName, "
    "CASE WHEN k.PatientClass = 'C' THEN LTRIM(RTRIM(ISNULL(k.CashDoctor, ''))) ELSE %3 END AS DoctorName, "
    "%4 AS EncoderName, k.PatientClass, k.LineKind, k.LocationID, k.Shift, k.UserID, "
    "CASE WHEN k.PatientClass = 'C' THEN NULL ELSE NULLIF(k.DispenserCode, 0) END AS DispenserCode, "
    "CASE WHEN k.PatientClass = 'C' THEN NULL ELSE NULLIF(k.AcctNum, '') END AS AcctNum, "
    "k.RequestByID, k.RoomID, k.InOut, k.DosageID, k.SummaryCode, k.PostOrReturn, k.VATExempt, k.CancelledSale, "
    "k.Quantity, "
    "k.Charged * CASE k.LineKind WHEN 'ISSUE' THEN k.Quantity ELSE -k.Quantity END AS Qty, "
    "CASE WHEN k.StockCardID IS NULL THEN 0 "
    "ELSE CASE k.LineKind WHEN 'ISSUE' THEN k.Quantity WHEN 'RETURN' THEN -k.Quantity ELSE 0 END END AS StockQty, "
    "%5 AS Gross, %6 AS Discount, %7 AS Net, "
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
    "FROM (%8) k";

// The cash sale of a transcription note keeps its discount as the account number.
const char* const kCashSaleDiscount =
    "k.PatientClass = 'C' AND ISNULL(k.Discount, 0) = 0 AND TRY_CONVERT(DECIMAL(18, 2), k.AcctNum) IS NOT NULL";

// The number of the document a line stands on in billing.
const char* const kDocumentNumber = "CASE k.LineKind WHEN 'ISSUE' THEN k.RefNum ELSE k.CreditMemoNum END";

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

// What the lines of k's document weigh in its credit; `upTo` ("<=", "<" or none) keeps those up to k.
// An issue's slip lines weigh their gross on the stock card. A take-back's lines of its memo or
// adjustment slip weigh what the take-back gave back of its own slip's credit, as the return works
// it out: the credit's part of what the slip's take-backs up to the line are worth less its part of
// those before, each to the centavo (none when the slip was not credited).
QString documentWeight(const char* upTo = nullptr) {
    const QString line = upTo ? QStringLiteral(" AND o.StockCardID %1 k.StockCardID").arg(QLatin1String(upTo))
                              : QString();
    return QStringLiteral(
               "CASE k.LineKind WHEN 'ISSUE' THEN (SELECT SUM(ISNULL(o.Amount, 0)) FROM INVENTORY..tbInvStockCard o "
               "WHERE o.RefNum = k.RefNum AND o.IdNum = k.IdNum AND o.SummaryCode = 'PH'%1) "
               "ELSE (SELECT SUM(ROUND(1.0 * r.Credit * r.UpTo / r.Charged, 2) - ROUND(1.0 * r.Credit * r.Before / "
               "r.Charged, 2)) FROM (SELECT (SELECT SUM(b.Amount) FROM BILLING..tbBillCharges b WHERE b.RefNum = "
               "o.RefNum AND b.IDNum = o.IdNum AND %2) AS Credit, (SELECT SUM(ISNULL(i.Amount, 0)) FROM %3) AS "
               "Charged, %4 AS UpTo, %5 AS Before FROM INVENTORY..tbInvStockCard o WHERE o.CreditMemoNum = "
               "k.CreditMemoNum AND o.IdNum = k.IdNum AND (o.SummaryCode = 'PC' OR (ISNULL(o.SummaryCode, '') = '' "
               "AND o.PostOrReturn = 3))%1) r WHERE r.Credit <> 0 AND r.Charged <> 0) END")
        .arg(line, billedCreditCondition(QStringLiteral("b")), slipIssueRows("o"), slipTakenBackWorth("<="),
             slipTakenBackWorth("<"));
}

// A line's share of its document's credit, before its sign: the credit's part up to and including
// the line less its part before it, by the lines' weights, each to the centavo, so the shares add
// up to the credit. Where billing holds what each take-back gave back, a take-back's share is that.
QString billedShare() {
    const QString credit = QStringLiteral("CASE k.LineKind WHEN 'ISSUE' THEN k.BilledCredit ELSE -k.BilledCredit END");
    const QString part = QStringLiteral("ROUND(1.0 * (%1) * ISNULL(%2, 0) / NULLIF(%3, 0), 2)");
    return QStringLiteral("CASE WHEN k.BilledCredit = 0 THEN 0 ELSE ISNULL(%1 - %2, 0) END")
        .arg(part.arg(credit, documentWeight("<="), documentWeight()),
             part.arg(credit, documentWeight("<"), documentWeight()));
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

// "LAST, FIRST" of a row that was found; empty when none was.
QString personName(const char* key, const char* last, const char* first) {
    return QStringLiteral("CASE WHEN k.%1 IS NULL THEN '' ELSE LTRIM(RTRIM(%2)) END")
        .arg(QLatin1String(key),
             sqlConcat({QStringLiteral("ISNULL(k.%1, '')").arg(QLatin1String(last)), QStringLiteral("', '"),
                        QStringLiteral("ISNULL(k.%1, '')").arg(QLatin1String(first))}));
}

}  // namespace

QString postedLinesQuery() {
    const QString drug = sqlConcat({QStringLiteral("ISNULL(k.ItemName, k.ItemID)"), QStringLiteral("' '"),
                                    QStringLiteral("ISNULL(k.ItemDesc, '')")});
    const QString share = billedShare();
    const QString credited = QString::fromLatin1(kCredited).arg(
        QLatin1String(kDocumentNumber), billedCreditCondition(QStringLiteral("b")),
        QString::fromLatin1(kClassified).arg(cashLineCondition(QStringLiteral("s"))));
    return QString::fromLatin1(kShaped).arg(drug, personName("MasterHospNum", "LastName", "FirstName"),
                                            personName("DoctorID", "DoctorLast", "DoctorFirst"),
                                            personName("EncoderID", "EncoderLast", "EncoderFirst"),
                                            signedBy(lineNet() + QStringLiteral(" + ") + lineDiscount()),
                                            signedBy(lineDiscount() + QStringLiteral(" + ") + share),
                                            signedBy(lineNet() + QStringLiteral(" - (") + share + u')'), credited);
}

QString cashLineCondition(const QString& line) {
    return QStringLiteral(
               "(ISNULL(%1.HospNum, '') = 'CASH' OR ISNULL(%1.IdNum, '') = 'CASH' "
               "OR EXISTS (SELECT 1 FROM INVENTORY..tbInvSalesInvoice cashInvoice WHERE cashInvoice.SINumber = "
               "%1.RefNum) "
               "OR (ISNULL(%1.RoomID, '') = 'OPD' AND EXISTS (SELECT 1 FROM BILLING..tbCashAssessment cashReceipt "
               "WHERE cashReceipt.ORNumber = %1.RefNum)))")
        .arg(line);
}

QString billedCreditCondition(const QString& charge) {
    const QString c = charge.isEmpty() ? QString() : charge + u'.';
    return QStringLiteral(
               "%1DrCr = 'C' AND ISNULL(%1ItemID, '') = '' AND (ISNULL(%1RevenueID, '') = '' OR %1RevenueID IN "
               "(SELECT pharmacyDiscount.DiscountCode FROM INVENTORY..tbPharmaDiscounts pharmacyDiscount))")
        .arg(c);
}

}  // namespace tablora
