/*
 * Fills and clears the tables that hold lines waiting to be printed: charges, their preview and
 * credit memos. Rows are keyed by user, patient and reference number, so a caller can erase one
 * such set and append its lines anew without touching another user's. The append procedures add
 * one row per call and do not clear older rows themselves. The charge and preview inserts bind
 * their arguments by position, the credit memo insert by name.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

QString ownerText(const ProcArgs& a, const char* name) { return a.text(QLatin1String(name)); }

// The parameter names are passed in because the procedures name the user differently: strUserID
// for charges, strID for credit memos. The table name becomes part of the SQL text, so it must
// come from a literal.
Recordset eraseRows(Database& db, const QString& table, const ProcArgs& a, const char* owner, const char* id,
                    const char* ref) {
    // All three values must match. Erasing a set that has no rows is no error and returns the same
    // empty recordset.
    db.execute(
        QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE UserID = ? AND Idnum = ? AND RefNum = ?"),
        {ownerText(a, owner), ownerText(a, id), ownerText(a, ref)});
    return Recordset();
}

// The preview buffer's thirteen values, in their positional order.
QVector<ProcParam> dumpParams() {
    // The insert takes these values as one row, so their order is the order of its column list.
    // Moving, adding or dropping one here means the same change to the columns and placeholders;
    // otherwise values land in the wrong column or the count no longer fits.
    return {textParam("@strUserID", 20),    textParam("@strRefNum", 30),  textParam("@strDescription", 200),
            numberParam("@intQuantity"),    numberParam("@monAmount"),    textParam("@strIdNum", 20),
            textParam("@strItemID", 20),    numberParam("@monUnitPrice"), numberParam("@monDiscount"),
            textParam("@DiscountType", 20), textParam("@Dosage", 50),     textParam("@Nurse", 100),
            textParam("@SCNumber", 20)};
}

}  // namespace

void registerPrintBufferProcedures(ProcedureRegistry& registry) {
    // One list for both charge tables, so the print rows and the preview rows are erased by the
    // same key.
    const QVector<ProcParam> eraseParams{textParam("@strUserID", 20), textParam("@strIdNum", 20),
                                         textParam("@strRefNum", 30)};
    // Clears the print table alone; preview rows of the same slip stay until
    // Pharma_EraseCharge_Dump is called.
    registry.add({QStringLiteral("Pharma_EraseCharge"), eraseParams, [](Database& db, const ProcArgs& a) {
                      return eraseRows(db, QStringLiteral("tbPharmaChargePrint"), a, "strUserID", "strIdNum",
                                       "strRefNum");
                  }});
    registry.add({QStringLiteral("Pharma_EraseCharge_Dump"), eraseParams, [](Database& db, const ProcArgs& a) {
                      return eraseRows(db, QStringLiteral("tbPharmaChargePrint_Dump"), a, "strUserID", "strIdNum",
                                       "strRefNum");
                  }});

    // Discount type is text: a caller binds "SC" or "10" as it stands.
    registry.add(
        {QStringLiteral("Pharma_AppendCharge"),
         {textParam("@strUserID", 20),
          textParam("@strRefNum", 30),
          textParam("@strDescription", 200),
          numberParam("@intQuantity"),
          numberParam("@monAmount"),
          textParam("@strIdNum", 20),
          textParam("@strItemID", 20),
          numberParam("@monUnitPrice"),
          numberParam("@monDiscount"),
          textParam("@DiscountType", 20),
          textParam("@Dosage", 50),
          textParam("@Nurse", 100),
          textParam("@SCNumber", 20),
          numberParam("@DiscountPercentage"),
          {QStringLiteral("@isVATExempt"), ParamType::Bool, 0},
          numberParam("@TaxableAmount"),
          numberParam("@VATAmount"),
          numberParam("@OrigUnitPrice"),
          numberParam("@NetAmount")},
         [](Database& db, const ProcArgs& a) {
             // The columns follow the declared parameters.
             db.execute(
                 QStringLiteral("INSERT INTO tbPharmaChargePrint (UserID, RefNum, Description, Quantity, Amount, "
                                "Idnum, ItemID, UnitPrice, Discount, DiscountType, Dosage, Nurse, SCNumber, "
                                "DiscountPercentage, IsVATExempt, TaxableAmount, VATAmount, OrigUnitPrice, NetAmount) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 a.row());
             return Recordset();
         }});

    // Takes the first thirteen values of Pharma_AppendCharge in the same order; the percentage,
    // VAT and net amount columns have no place in the preview table.
    registry.add(
        {QStringLiteral("Pharma_AppendCharge_dump"), dumpParams(), [](Database& db, const ProcArgs& a) {
             // The columns follow the declared parameters.
             db.execute(
                 QStringLiteral("INSERT INTO tbPharmaChargePrint_Dump (UserID, RefNum, Description, Quantity, "
                                "Amount, Idnum, ItemID, UnitPrice, Discount, DiscountType, Dosage, Nurse, SCNumber) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 a.row());
             return Recordset();
         }});

    // Out-patient visit numbers run to eleven characters: the patient id is as wide as the stock card's.
    registry.add({QStringLiteral("Pharma_EraseCM"),
                  {textParam("@strID", 10), textParam("@strIdNum", 15), textParam("@strRefNum", 10)},
                  [](Database& db, const ProcArgs& a) {
                      // The widths of 10, 15 and 10 equal those Pharma_AppendCM declares for the
                      // same three columns. Keep the two in step, so that a key is described alike
                      // when it is written and when it is erased.
                      return eraseRows(db, QStringLiteral("tbPharmaCMPrint"), a, "strID", "strIdNum", "strRefNum");
                  }});

    registry.add({QStringLiteral("Pharma_AppendCM"),
                  {textParam("@strUserID", 10),
                   textParam("@strRefNum", 10),
                   textParam("@strDescription", 90),
                   numberParam("@intQuantity"),
                   {QStringLiteral("@monQuantity"), ParamType::Money, 0},
                   textParam("@strChargeSlip", 30),
                   {QStringLiteral("@intQtyIssued"), ParamType::Int, 0},
                   textParam("@strIdNum", 15)},
                  [](Database& db, const ProcArgs& a) {
                      // Bound by name, since the names do not all tell the column: monQuantity
                      // goes into Amount, while intQuantity fills Quantity. The list must still
                      // follow the order of the columns.
                      db.execute(
                          QStringLiteral("INSERT INTO tbPharmaCMPrint (UserID, RefNum, Description, Quantity, "
                                         "Amount, ChargeSlip, QtyIssued, Idnum) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {a.text("strUserID"), a.text("strRefNum"), a.text("strDescription"), a.number("intQuantity"),
                           a.number("monQuantity"), a.text("strChargeSlip"), a.value("intQtyIssued"),
                           a.text("strIdNum")});
                      return Recordset();
                  }});

    // Registered so that the call succeeds; its body runs no statement and returns an empty
    // recordset. The caller's own statement does the emptying.
    registry.add({QStringLiteral("Pharma_DeleteCashPrint"), {textParam("@strUserID", 10)}, suiteOwnRecord});
}

}  // namespace tablora
