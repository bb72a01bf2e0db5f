#include "database/PostedLines.h"
#include "database/Dialect.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <iterator>

namespace tablora {

namespace {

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

// The tables a line's look-ups read, each joined by its key, on a stock-card line s and on a credit advice's line
// a (none where the advice looks nothing up there).
enum Join : unsigned {
    kLineDiscount = 1,
    kAdmission = 2,
    kVisit = 4,
    kInvoice = 8,
    kItem = 16,
    kPatient = 32,
    kDoctor = 64,
    kEncoder = 128,
};
struct Joined {
    Join join;
    unsigned after;  // the joins its key reads
    const char* card;
    const char* advice;
};
const Joined kJoins[] = {
    {kLineDiscount, 0, "LEFT JOIN INVENTORY..tbPharmaLineDiscount ld ON ld.StockCardID = s.StockCardID", nullptr},
    {kAdmission, 0, "LEFT JOIN PATIENT_DATA..tbPatient ip ON ip.IDNum = s.IdNum", nullptr},
    {kVisit, 0, "LEFT JOIN PATIENT_DATA..tbOutPatient op ON op.IDNum = s.IdNum", nullptr},
    {kInvoice, 0, "LEFT JOIN INVENTORY..tbInvSalesInvoice si ON si.SINumber = s.RefNum",
     "LEFT JOIN INVENTORY..tbInvSalesInvoice si ON si.SINumber = a.ORNumber"},
    {kItem, 0, "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = s.ItemID",
     "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = a.ItemID"},
    {kPatient, 0, "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum",
     "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = 'CASH'"},
    // The requesting doctor, else the admission's or visit's.
    {kDoctor, kAdmission | kVisit,
     "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.doctorid = ISNULL(NULLIF(s.RequestByID, ''), ISNULL(ip.DoctorID, "
     "op.DoctorID))",
     nullptr},
    {kEncoder, 0, "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = s.UserID",
     "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = a.userid"},
};

// A column of the lines k as each of their two readings gives it: a stock-card line s's and a credit advice's
// line a's (grouped by advice), and the tables it looks up.
struct Column {
    QString name, card, advice;
    unsigned joins = 0;
};

// A stock-card line's own columns, and a credit advice line's: what came back of a paid receipt, at the receipt's
// location and shift (of its issue lines r), whatever the stock card holds of it.
QVector<Column> ownColumns() {
    const char* const names[] = {
        "StockCardID",  "TransDate", "ItemID",    "RefNum",      "CreditMemoNum", "IdNum",     "HospNum",
        "LocationID",   "Shift",     "UserID",    "RequestByID", "RoomID",        "InOut",     "SummaryCode",
        "PostOrReturn", "DosageID",  "CashName",  "CashDoctor",  "DispenserCode", "AcctNum",   "Quantity",
        "Amount",       "Discount",  "NetAmount", "Senior",      "Remark",        "VATExempt", "DiscountRevenueID"};
    const char* const advice[] = {
        "NULL",         "a.TransDate", "a.ItemID",    "a.ORNumber",
        "a.AdviseNo",   "'CASH'",      "'CASH'",      "MIN(r.LocationID)",
        "MIN(r.Shift)", "a.userid",    "NULL",        "'OPD'",
        "'O'",          "'PC'",        "2",           "NULL",
        "a.Payee",      "NULL",        "NULL",        "NULL",
        "a.Quantity",   "a.Amount",    "a.Discount",  "ISNULL(a.Amount, 0) - ISNULL(a.Discount, 0)",
        "NULL",         "NULL",        "a.VATExempt", "a.DiscountType"};
    static_assert(std::size(names) == std::size(advice));
    QVector<Column> columns;
    for (size_t i = 0; i < std::size(names); ++i)
        columns.append(
            {QLatin1String(names[i]), QStringLiteral("s.") + QLatin1String(names[i]), QLatin1String(advice[i])});
    return columns;
}

// "LAST, FIRST" of the row `row` found by its key `key`, null when none was.
QString nameOf(const char* row, const char* key) {
    return QStringLiteral("CASE WHEN %1.%2 IS NULL THEN NULL ELSE LTRIM(RTRIM(%3)) END")
        .arg(QLatin1String(row), QLatin1String(key),
             sqlConcat({QStringLiteral("ISNULL(%1.LastName, '')").arg(QLatin1String(row)), QStringLiteral("', '"),
                        QStringLiteral("ISNULL(%1.FirstName, '')").arg(QLatin1String(row))}));
}

// Whether the stock-card line `line` was sold for cash; `invoice` is the sales invoice joined by its number, none
// to look it up.
QString cashMarks(const QString& line, const QString& invoice) {
    const QString sold = invoice.isEmpty() ? QStringLiteral(
                                                 "EXISTS (SELECT 1 FROM INVENTORY..tbInvSalesInvoice cashInvoice WHERE "
                                                 "cashInvoice.SINumber = %1.RefNum)")
                                                 .arg(line)
                                           : invoice + QStringLiteral(".SINumber IS NOT NULL");
    return QStringLiteral(
               "(ISNULL(%1.HospNum, '') = 'CASH' OR ISNULL(%1.IdNum, '') = 'CASH' OR %2 OR (ISNULL(%1.RoomID, "
               "'') = 'OPD' AND EXISTS (SELECT 1 FROM BILLING..tbCashAssessment cashReceipt WHERE "
               "cashReceipt.ORNumber = %1.RefNum)))")
        .arg(line, sold);
}

// What is worked out of a line once, in the lines' own reading, and looked up of it: who and what it is, from the
// posting's own marks and the visit tables, and what it charged. A stock-card line is cash by its marks, else
// in-patient or out-patient by the admission or visit it names, else by its in/out mark. Charged is 0 on the
// stock-card line a credit advice wrote (pharmacy switch 23) beside its own row: the advice's row counts the refund,
// once. A line that kept what it was discounted (ld) reads its own share of the credit, or what its amount is
// already less (TakenDiscount); a document saved without shares its credit out as before, and one billing credited
// nothing is read no further. A credit advice's line is a cash return; it looks up its item, receipt and encoder.
QVector<Column> workedColumns() {
    const auto grouped = [](const QString& expression) { return QStringLiteral("MIN(") + expression + u')'; };
    const QString item = QStringLiteral("CASE WHEN i.ItemID IS NULL THEN NULL ELSE %1 END")
                             .arg(sqlConcat({QStringLiteral("ISNULL(i.ItemName, i.ItemID)"), QStringLiteral("' '"),
                                             QStringLiteral("ISNULL(i.ItemDesc, '')")}));
    const QString credited = QStringLiteral(
                                 "EXISTS (SELECT 1 FROM BILLING..tbBillCharges anyCredit WHERE anyCredit.RefNum = %1 "
                                 "AND anyCredit.IDNum = s.IdNum AND anyCredit.DrCr = 'C')")
                                 .arg(QLatin1String(kDocumentNumber));
    return {
        {QStringLiteral("PatientClass"),
         QStringLiteral("CASE WHEN %1 THEN 'C' WHEN ip.IDNum IS NOT NULL THEN 'I' WHEN op.IDNum IS NOT NULL THEN 'O' "
                        "WHEN s.InOut = 'I' THEN 'I' ELSE 'O' END")
             .arg(cashMarks(QStringLiteral("s"), QStringLiteral("si"))),
         QStringLiteral("'C'"), kAdmission | kVisit | kInvoice},
        {QStringLiteral("LineKind"),
         QStringLiteral("CASE s.SummaryCode WHEN 'PH' THEN 'ISSUE' WHEN 'PC' THEN 'RETURN' ELSE 'CORRECTION' END"),
         QStringLiteral("'RETURN'")},
        {QStringLiteral("Charged"),
         QStringLiteral("CASE WHEN s.IdNum = 'CASH' AND s.SummaryCode = 'PC' AND s.PostOrReturn = 2 AND EXISTS "
                        "(SELECT 1 FROM BILLING..tbCashCreditAdvise advice WHERE advice.ORNumber = s.RefNum AND "
                        "advice.ItemID = s.ItemID) THEN 0 ELSE 1 END"),
         QStringLiteral("1")},
        {QStringLiteral("BilledShare"),
         QStringLiteral("CASE WHEN ld.Billed = 1 THEN ISNULL(ld.Discount, 0) WHEN %1 THEN %2 ELSE 0 END")
             .arg(credited, billedShare()),
         QStringLiteral("0"), kLineDiscount},
        {QStringLiteral("TakenDiscount"),
         QStringLiteral("CASE WHEN ISNULL(ld.Billed, 0) = 0 THEN ISNULL(ld.Discount, 0) ELSE 0 END"),
         QStringLiteral("0"), kLineDiscount},
        {QStringLiteral("ItemText"), item, grouped(item), kItem},
        {QStringLiteral("ItemClassification"), QStringLiteral("i.ItemClassificationID"),
         grouped(QStringLiteral("i.ItemClassificationID")), kItem},
        {QStringLiteral("ItemCost"), QStringLiteral("i.AverageCost"), grouped(QStringLiteral("i.AverageCost")), kItem},
        {QStringLiteral("PatientsName"), nameOf("m", "HospNum"), grouped(nameOf("m", "HospNum")), kPatient},
        {QStringLiteral("InvoicePayee"), QStringLiteral("si.Payee"), grouped(QStringLiteral("si.Payee")), kInvoice},
        {QStringLiteral("InvoiceCancelled"), QStringLiteral("si.isCancelled"),
         grouped(QStringLiteral("si.isCancelled")), kInvoice},
        // A cash line names its buyer's doctor.
        {QStringLiteral("DoctorsName"), nameOf("d", "doctorid"), QStringLiteral("NULL"), kDoctor},
        {QStringLiteral("EncodersName"), nameOf("e", "EmployeeID"), grouped(nameOf("e", "EmployeeID")), kEncoder},
    };
}

// A column of the posted lines as the reports name it, over the lines k.
struct Shaped {
    QString name, expression;
};

// The columns the reports read (a credit advice's line has no stock-card line and moves no stock).
QVector<Shaped> shapedColumns() {
    // A cash line's account sent billing nothing, and its own columns hold its discount.
    const QString share = QStringLiteral("CASE WHEN k.PatientClass = 'C' THEN 0 ELSE k.BilledShare END");
    const QString taken = QStringLiteral(" + CASE WHEN k.PatientClass = 'C' THEN 0 ELSE k.TakenDiscount END");
    QVector<Shaped> shaped;
    const auto own = [&](const char* name) {
        shaped.append({QLatin1String(name), QStringLiteral("k.") + QLatin1String(name)});
    };
    const auto column = [&](const char* name, const QString& expression) {
        shaped.append({QLatin1String(name), expression});
    };
    own("StockCardID");
    own("TransDate");
    column("TransDay", QStringLiteral("CONVERT(VARCHAR(10), k.TransDate, 101)"));
    own("ItemID");
    column("Drug", QStringLiteral("LTRIM(RTRIM(ISNULL(k.ItemText, k.ItemID)))"));
    column("ItemClassificationID", QStringLiteral("k.ItemClassification"));
    column("AverageCost", QStringLiteral("ISNULL(k.ItemCost, 0)"));
    for (const char* name : {"RefNum", "CreditMemoNum", "IdNum", "HospNum"}) own(name);
    column("PatientName", QStringLiteral("CASE WHEN k.PatientClass = 'C' THEN ISNULL(NULLIF(LTRIM(RTRIM(k.CashName)), "
                                         "''), ISNULL(k.InvoicePayee, ISNULL(k.PatientsName, 'CASH'))) ELSE "
                                         "ISNULL(k.PatientsName, '') END"));
    column("DoctorName", QStringLiteral("CASE WHEN k.PatientClass = 'C' THEN LTRIM(RTRIM(ISNULL(k.CashDoctor, ''))) "
                                        "ELSE ISNULL(k.DoctorsName, '') END"));
    column("EncoderName", QStringLiteral("ISNULL(k.EncodersName, '')"));
    for (const char* name : {"PatientClass", "LineKind", "LocationID", "Shift"}) own(name);
    column("IncomeLocationID", incomePlace("LocationID"));
    column("IncomeShift", incomePlace("Shift"));
    own("UserID");
    column("DispenserCode",
           QStringLiteral("CASE WHEN k.PatientClass = 'C' THEN NULL ELSE NULLIF(k.DispenserCode, 0) END"));
    column("AcctNum", QStringLiteral("CASE WHEN k.PatientClass = 'C' THEN NULL ELSE NULLIF(k.AcctNum, '') END"));
    for (const char* name : {"RequestByID", "RoomID", "InOut", "DosageID", "SummaryCode", "PostOrReturn", "VATExempt"})
        own(name);
    column("CancelledSale", QStringLiteral("CASE WHEN ISNULL(k.InvoiceCancelled, 0) = 0 THEN 0 ELSE 1 END"));
    own("Quantity");
    own("Charged");
    column("Qty", QStringLiteral("k.Charged * CASE k.LineKind WHEN 'ISSUE' THEN k.Quantity ELSE -k.Quantity END"));
    column("StockQty", QStringLiteral("CASE WHEN k.StockCardID IS NULL THEN 0 ELSE CASE k.LineKind WHEN 'ISSUE' THEN "
                                      "k.Quantity WHEN 'RETURN' THEN -k.Quantity ELSE 0 END END"));
    column("Gross", signedBy(lineNet() + QStringLiteral(" + ") + lineDiscount() + taken));
    column("Discount", signedBy(lineDiscount() + QStringLiteral(" + ") + share + taken));
    column("Net", signedBy(lineNet() + QStringLiteral(" - (") + share + u')'));
    // A cash line sold with the senior-citizen discount ("CF" as its class or remark, or its senior mark), but one
    // that counts nothing (the stock-card line beside a credit advice's row). A line that takes a sale back (a
    // reversal, a replacement's return, a credit advice) reads each mark it lacks from the sale's own lines of the
    // item under its number: a credit advice's row keeps none but its class, and earlier releases wrote a
    // replacement's return without any.
    column("SeniorSale",
           QStringLiteral(
               "CASE WHEN k.PatientClass <> 'C' OR k.Charged = 0 THEN 0 "
               "WHEN ISNULL(k.Senior, 0) = 1 OR k.Remark = 'CF' OR k.DiscountRevenueID = 'CF' THEN 1 "
               "WHEN k.LineKind = 'ISSUE' AND k.Quantity >= 0 THEN 0 "
               "WHEN EXISTS (SELECT 1 FROM INVENTORY..tbInvStockCard r WHERE r.RefNum = k.RefNum AND r.ItemID = "
               "k.ItemID AND r.SummaryCode = 'PH' AND r.Quantity > 0 AND (r.Senior = 1 OR ((k.Remark IS NULL OR "
               "k.Remark = '') AND r.Remark = 'CF') OR ((k.DiscountRevenueID IS NULL OR k.DiscountRevenueID = '') AND "
               "r.DiscountRevenueID = 'CF'))) THEN 1 ELSE 0 END"));
    return shaped;
}

// The words of a statement, without case.
QSet<QString> wordsOf(const QString& sql) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> words;
    for (auto it = word.globalMatch(sql); it.hasNext();) words.insert(it.next().captured().toLower());
    return words;
}

// Whether the reading takes every column of what it reads ("*", "s.*").
bool readsEveryColumn(const QString& reading) {
    static const QRegularExpression every(QStringLiteral("(\\.|\\bSELECT|\\bDISTINCT|,)\\s*\\*"),
                                          QRegularExpression::CaseInsensitiveOption);
    return reading.isEmpty() || reading.contains(every);
}

}  // namespace

QString postedLinesQuery(const QString& reading) {
    // The columns the reading names, and the lines' columns those read.
    const bool everything = readsEveryColumn(reading);
    const QSet<QString> named = wordsOf(reading);
    QStringList shaped;
    QSet<QString> read;
    for (const Shaped& c : shapedColumns()) {
        // The line's key always: a reading that only counts the lines names none of their columns.
        if (!everything && !named.contains(c.name.toLower()) && c.name != u"StockCardID") continue;
        shaped << c.expression + QStringLiteral(" AS ") + c.name;
        read.unite(wordsOf(c.expression));
    }
    // Each line worked out once, for those only.
    QStringList card, advice;
    unsigned joins = 0;
    for (const Column& c : ownColumns() + workedColumns()) {
        if (!read.contains(c.name.toLower())) continue;
        card << c.card + QStringLiteral(" AS ") + c.name;
        advice << c.advice;
        joins |= c.joins;
    }
    // The tables a join's key reads are joined before it.
    for (const Joined& j : kJoins)
        if ((joins & j.join) != 0) joins |= j.after;
    QString cardJoins, adviceJoins;
    for (const Joined& j : kJoins) {
        if ((joins & j.join) == 0) continue;
        cardJoins += u' ' + QLatin1String(j.card);
        if (j.advice) adviceJoins += u' ' + QLatin1String(j.advice);
    }
    // Grouped by advice, a credit advice's lines are read once as a whole: no reading of the lines above works a
    // line out again for each column that names it.
    return QStringLiteral(
               "SELECT %1 FROM (SELECT %2 FROM INVENTORY..tbInvStockCard s%3 WHERE %4 UNION ALL SELECT %5 FROM "
               "BILLING..tbCashCreditAdvise a LEFT JOIN INVENTORY..tbInvStockCard r ON %6%7 GROUP BY "
               "a.CreditAdviseID, a.TransDate, a.ItemID, a.ORNumber, a.AdviseNo, a.userid, a.Payee, a.Quantity, "
               "a.Amount, a.Discount, a.VATExempt, a.DiscountType) k")
        .arg(shaped.join(QStringLiteral(", ")), card.join(QStringLiteral(", ")), cardJoins,
             postedLineCondition(QStringLiteral("s")), advice.join(QStringLiteral(", ")),
             receiptIssueLines("a.ORNumber", "a.ItemID"), adviceJoins);
}

QString postedLineCondition(const QString& line) {
    // The column itself in each comparison, so an index on it can answer.
    return QStringLiteral(
               "(%1.SummaryCode IN ('PH', 'PC') OR ((%1.SummaryCode IS NULL OR %1.SummaryCode = '') "
               "AND %1.PostOrReturn = 3))")
        .arg(line);
}

QString cashLineCondition(const QString& line) { return cashMarks(line, QString()); }

QString billedCreditCondition(const QString& charge) {
    const QString c = charge.isEmpty() ? QString() : charge + u'.';
    return QStringLiteral(
               "%1DrCr = 'C' AND ISNULL(%1ItemID, '') = '' AND (ISNULL(%1RevenueID, '') = '' OR %1RevenueID IN "
               "(SELECT pharmacyDiscount.DiscountCode FROM INVENTORY..tbPharmaDiscounts pharmacyDiscount))")
        .arg(c);
}

}  // namespace tablora
