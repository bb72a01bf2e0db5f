/*
 * Serves the sales invoice windows: each user's running number, the lists of invoices, the lines
 * of one invoice and the discount rates. The bodies are plain functions that the registration at
 * the end ties to their procedure names and parameters. Reading bodies return the opened query,
 * while the writing ones return an empty Recordset. Both writers look for an existing row first
 * and insert only when there is none.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

// Shared by the list and the search so that both return the same columns. The blank at the end
// matters, because the callers append their WHERE directly.
const char* const kListColumns =
    "SELECT SINumber, IFNULL(Payee, '') AS Payee, IFNULL(Total, 0) AS Amount, IFNULL(Discount, 0) AS Discount, "
    "IFNULL(TransDate, '') AS TransDate FROM INVENTORY..tbInvSalesInvoice ";

// A user with no saved number gets an empty result, not a zero.
Recordset getSequence(Database& db, const ProcArgs& a) {
    return db.open(QStringLiteral("SELECT SequenceNumber FROM INVENTORY..tbInvSISequence WHERE UserID = ?"),
                   {a.text(QStringLiteral("USERID"))});
}

// The update runs first, and its count of changed rows tells whether the user already has one.
// Only a count of 0 leads to the insert. The two statements name their columns in opposite order,
// and so do their value lists.
Recordset saveSequence(Database& db, const ProcArgs& a) {
    const QString user = a.text(QStringLiteral("USERID"));
    // Text that is not a whole number converts to 0, and 0 is then what gets stored.
    const qint64 n = a.text(QStringLiteral("SEQUENCENUMBER")).trimmed().toLongLong();
    if (db.execute(QStringLiteral("UPDATE INVENTORY..tbInvSISequence SET SequenceNumber = ? WHERE UserID = ?"),
                   {n, user}) == 0)
        db.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvSISequence (UserID, SequenceNumber) VALUES (?, ?)"),
                   {user, n});
    return Recordset();
}

// The cashier's invoices still standing, latest first.
Recordset listInvoices(Database& db, const ProcArgs& a) {
    // A null isCancelled counts as not cancelled.
    return db.open(QLatin1String(kListColumns) +
                       QStringLiteral("WHERE CashierID = ? AND IFNULL(isCancelled, 0) = 0 ORDER BY SINumber DESC"),
                   {a.text(QStringLiteral("USERID"))});
}

// Invoices still standing whose number or payee begins with the text.
Recordset searchInvoices(Database& db, const ProcArgs& a) {
    const QString like = a.text(QStringLiteral("SEARCH")).trimmed() + u'%';
    return db.open(
        QLatin1String(kListColumns) +
            QStringLiteral(
                "WHERE IFNULL(isCancelled, 0) = 0 AND (SINumber LIKE ? OR Payee LIKE ?) ORDER BY SINumber DESC"),
        {like, like});
}

// The sale's own lines: issues under the number, not the lines reversing them.
Recordset invoiceDetails(Database& db, const ProcArgs& a) {
    // The left join keeps a line whose item is missing from the master, with an empty description.
    // StockCardID returns the lines in the order of their ids.
    return db.open(
        QStringLiteral(
            "SELECT s.ItemID, TRIM(IFNULL(m.ItemName, '') || ' ' || IFNULL(m.ItemDesc, '')) AS Description, "
            "s.Quantity, s.Amount, IFNULL(s.Discount, 0) AS Discount, IFNULL(s.NetAmount, 0) AS NetAmount, "
            "IFNULL(s.VATAmount, 0) AS VATAmount, s.Remark, s.DiscountRevenueID, IFNULL(s.Senior, 0) AS Senior "
            "FROM INVENTORY..tbInvStockCard s LEFT JOIN INVENTORY..tbInvMaster m ON m.ItemID = s.ItemID "
            "WHERE s.RefNum = ? AND s.SummaryCode = 'PH' AND s.Quantity > 0 ORDER BY s.StockCardID"),
        {a.text(QStringLiteral("SINUMBER")).trimmed()});
}

// The rates live in the first row, the one a plain read returns.
Recordset insertDiscountType(Database& db, const ProcArgs& a) {
    // Both statements below bind this list as it stands, so its order must match their columns:
    // cash, employee, senior citizen, VAT.
    const QVariantList rates{a.number(QStringLiteral("CASH")), a.number(QStringLiteral("EMPLOYEE")),
                             a.number(QStringLiteral("SENIORCITIZEN")), a.number(QStringLiteral("VAT"))};
    // MIN over an empty table yields null, which is how the first save is recognised. With ids 3
    // and 5 it yields 3, and only that row is updated.
    const QVariant first = db.scalar(QStringLiteral("SELECT MIN(DiscountTypeID) FROM INVENTORY..tbPharmaDiscountType"));
    if (first.isNull()) {
        db.execute(QStringLiteral("INSERT INTO INVENTORY..tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) "
                                  "VALUES (?, ?, ?, ?)"),
                   rates);
        return Recordset();
    }
    // The id goes after the four rates because its question mark stands last, in the WHERE.
    db.execute(
        QStringLiteral("UPDATE INVENTORY..tbPharmaDiscountType SET Cash = ?, Employee = ?, SeniorCitizen = ?, VAT = ? "
                       "WHERE DiscountTypeID = ?"),
        rates + QVariantList{first});
    return Recordset();
}

}  // namespace

void registerSalesInvoiceProcedures(ProcedureRegistry& registry) {
    registry.add({QStringLiteral("sp_Inv_Get_Sequence_Num"), {textParam("@USERID", 20)}, getSequence});
    registry.add({QStringLiteral("sp_Inv_Save_Update_Sequence_Num"),
                  {textParam("@USERID", 20), textParam("@SEQUENCENUMBER", 20)},
                  saveSequence});
    // Saving, like cancelling further down, is handed to suiteOwnRecord instead of a body of its
    // own here.
    registry.add({QStringLiteral("sp_Inv_SI_Save"),
                  {textParam("@SINUMBER", 20), numberParam("@TOTAL"), numberParam("@DISCOUNT"),
                   textParam("@PAYEE", 100), textParam("@CASHIERID", 20), textParam("@TRANSDATE", 30),
                   textParam("@DISCOUNTTYPE", 20), numberParam("@REFUND")},
                  suiteOwnRecord});
    registry.add({QStringLiteral("sp_Inv_SI_List"), {textParam("@USERID", 20)}, listInvoices});
    registry.add({QStringLiteral("sp_Inv_SI_Search"), {textParam("@SEARCH", 100)}, searchInvoices});
    registry.add({QStringLiteral("sp_Inv_SI_Get_Details"), {textParam("@SINUMBER", 20)}, invoiceDetails});
    registry.add(
        {QStringLiteral("sp_Inv_SI_Cancel"), {textParam("@SINUMBER", 20), textParam("@USERID", 20)}, suiteOwnRecord});
    registry.add({QStringLiteral("Pharma_InsertDiscountType"),
                  {numberParam("@CASH"), numberParam("@EMPLOYEE"), numberParam("@SENIORCITIZEN"), numberParam("@VAT")},
                  insertDiscountType});
}

}  // namespace tablora
