#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

#include <QDateTime>

namespace tablora {

namespace {

// One open advice line: its status stays blank until the cashier refunds it.
Recordset saveCMAdvise(Database& db, const ProcArgs& a) {
    const auto t = [&a](const char* name) { return a.text(QString::fromLatin1(name)); };
    const auto n = [&a](const char* name) { return a.number(QString::fromLatin1(name)); };
    db.execute(QStringLiteral("INSERT INTO BILLING..tbCashCreditAdvise (RevenueID, AdviseNo, ORNumber, Payee, ItemID, "
                              "UnitPrice, Quantity, Amount, userid, DiscountType, Discount, VatAmount, VATExempt, "
                              "DiscountRate, LineNo, TransDate, RecordStatus) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
               {t("REVENUEID"), t("ADVISENO"), t("ORNUMBER"), t("PAYEE"), t("ITEMID"), n("UNITPRICE"), n("QUANTITY"),
                n("AMOUNT"), t("USERID"), t("DISCOUNTTYPE"), n("DISCOUNT"), n("VATAMOUNT"), int(n("VATEXEMPT")),
                n("DISCOUNTRATE"), int(n("LINENO")), db.serverNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
    return Recordset();
}

// The items of a receipt, with its number and payer on every row; no row when
// there is no such receipt: a paid assessment's, or a cash sale's under its cash
// slip (the sale's own ledger, so a replacement posted under the slip is not
// listed again). Last the VAT taken off and whether the row is the cash slip's,
// whose amount is always net of the discount.
Recordset productToReplace(Database& db, const ProcArgs& a) {
    const QString number = a.text(QStringLiteral("ORNUMBER"));
    return db.open(
        QStringLiteral(
            "SELECT Code, [Product Description], [Unit Price], Quantity, Discount, Amount, TransDate, Doctor, "
            "DoctorID, HospNum, IDNum, refnum, PaymentFrom, VatAmount, Ledger AS CashSlip FROM ("
            "SELECT a.ItemID AS Code, TRIM(IFNULL(i.ItemName, '') || ' ' || IFNULL(i.ItemDesc, '')) "
            "AS [Product Description], a.UnitPrice AS [Unit Price], a.Quantity, a.Discount, "
            "a.Amount, a.TransDate, a.Doctor, a.DoctorID, a.HospNum, a.IDNum, a.ORNumber AS refnum, "
            "a.Name AS PaymentFrom, IFNULL(a.VatAmount, 0) AS VatAmount, 0 AS Ledger, a.AssessmentID AS LineID "
            "FROM BILLING..tbCashAssessment a "
            "LEFT JOIN tbInvMaster i ON i.ItemID = a.ItemID "
            "WHERE a.ORNumber = ? AND a.RevenueID = 'PH' "
            "UNION ALL "
            "SELECT c.ItemID, TRIM(IFNULL(i.ItemName, '') || ' ' || IFNULL(i.ItemDesc, '')), "
            "CASE WHEN c.Quantity = 0 THEN 0 ELSE ROUND((c.Amount + c.Discount) / c.Quantity, 2) END, "
            "c.Quantity, c.Discount, c.Amount, c.TransDate, '', '', 'CASH', "
            "CASE WHEN TRIM(c.CashName) = 'CASH' THEN 'CASH' ELSE c.CISlip END, c.CISlip, c.CashName, "
            "0, 1, c.CashStockCardID FROM tbPharmaCashStockCard c "
            "LEFT JOIN tbInvMaster i ON i.ItemID = c.ItemID WHERE c.CISlip = ?"
            ") r ORDER BY Ledger, LineID"),
        {number, number});
}

// The sold lines of a receipt; the balance is what no advice has taken back yet.
Recordset loadORDetails(Database& db, const ProcArgs& a) {
    return db.open(
        QStringLiteral(
            "SELECT a.TransDate, a.ORNumber AS refnum, a.ItemID AS Code, "
            "TRIM(IFNULL(i.ItemName, '') || ' ' || IFNULL(i.ItemDesc, '')) AS [Product Description], "
            "a.UnitPrice, a.Quantity, a.Quantity - IFNULL((SELECT SUM(c.Quantity) FROM "
            "BILLING..tbCashCreditAdvise c WHERE c.ORNumber = a.ORNumber AND c.ItemID = a.ItemID), 0) AS Balance, "
            "a.Amount, a.DiscountType, a.Discount, a.VatAmount, a.VATExempt AS VatExempt, a.DiscountRate "
            "FROM BILLING..tbCashAssessment a LEFT JOIN tbInvMaster i ON i.ItemID = a.ItemID "
            "WHERE a.ORNumber = ? AND a.RevenueID = ? ORDER BY a.AssessmentID"),
        {a.text(QStringLiteral("ORNUMBER")), a.text(QStringLiteral("REVENUEID"))});
}

}  // namespace

void registerCreditAdviceProcedures(ProcedureRegistry& registry) {
    registry.add(
        {QStringLiteral("spCash_SaveCMAdvise"),
         {textParam("@REVENUEID", 10), textParam("@ADVISENO", 20), textParam("@ORNUMBER", 20), textParam("@PAYEE", 100),
          textParam("@ITEMID", 20), numberParam("@UNITPRICE"), numberParam("@QUANTITY"), numberParam("@AMOUNT"),
          textParam("@USERID", 20), textParam("@DISCOUNTTYPE", 20), numberParam("@DISCOUNT"), numberParam("@VATAMOUNT"),
          intParam("@VATEXEMPT"), numberParam("@DISCOUNTRATE"), intParam("@LINENO")},
         saveCMAdvise});
    registry.add({QStringLiteral("Pharma_GetProductToReplace"), {textParam("@ORNUMBER", 20)}, productToReplace});
    registry.add({QStringLiteral("Pharma_LoadORDetails"),
                  {textParam("@ORNUMBER", 20), textParam("@REVENUEID", 10)},
                  loadORDetails});
}

}  // namespace tablora
