#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

QString ownerText(const ProcArgs& a, const char* name) { return a.text(QLatin1String(name)); }

Recordset eraseRows(Database& db, const QString& table, const ProcArgs& a, const char* owner, const char* id,
                    const char* ref) {
    db.execute(
        QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE UserID = ? AND Idnum = ? AND RefNum = ?"),
        {ownerText(a, owner), ownerText(a, id), ownerText(a, ref)});
    return Recordset();
}

ProcParam text(const char* name, int size) { return {QLatin1String(name), ParamType::Text, size}; }
ProcParam number(const char* name) { return {QLatin1String(name), ParamType::Double, 0}; }

// The preview buffer's thirteen values, in their positional order.
QVector<ProcParam> dumpParams() {
    return {text("@strUserID", 20), text("@strRefNum", 30),    text("@strDescription", 200), number("@intQuantity"),
            number("@monAmount"),   text("@strIdNum", 20),     text("@strItemID", 20),       number("@monUnitPrice"),
            number("@monDiscount"), text("@DiscountType", 20), text("@Dosage", 50),          text("@Nurse", 100),
            text("@SCNumber", 20)};
}

}  // namespace

void registerPrintBufferProcedures(ProcedureRegistry& registry) {
    const QVector<ProcParam> eraseParams{text("@strUserID", 20), text("@strIdNum", 20), text("@strRefNum", 30)};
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
         {text("@strUserID", 20),
          text("@strRefNum", 30),
          text("@strDescription", 200),
          number("@intQuantity"),
          number("@monAmount"),
          text("@strIdNum", 20),
          text("@strItemID", 20),
          number("@monUnitPrice"),
          number("@monDiscount"),
          text("@DiscountType", 20),
          text("@Dosage", 50),
          text("@Nurse", 100),
          text("@SCNumber", 20),
          number("@DiscountPercentage"),
          {QStringLiteral("@isVATExempt"), ParamType::Bool, 0},
          number("@TaxableAmount"),
          number("@VATAmount"),
          number("@OrigUnitPrice"),
          number("@NetAmount")},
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
                  {text("@strID", 10), text("@strIdNum", 15), text("@strRefNum", 10)},
                  [](Database& db, const ProcArgs& a) {
                      return eraseRows(db, QStringLiteral("tbPharmaCMPrint"), a, "strID", "strIdNum", "strRefNum");
                  }});

    registry.add({QStringLiteral("Pharma_AppendCM"),
                  {text("@strUserID", 10),
                   text("@strRefNum", 10),
                   text("@strDescription", 90),
                   number("@intQuantity"),
                   {QStringLiteral("@monQuantity"), ParamType::Money, 0},
                   text("@strChargeSlip", 30),
                   {QStringLiteral("@intQtyIssued"), ParamType::Int, 0},
                   text("@strIdNum", 15)},
                  [](Database& db, const ProcArgs& a) {
                      db.execute(
                          QStringLiteral("INSERT INTO tbPharmaCMPrint (UserID, RefNum, Description, Quantity, "
                                         "Amount, ChargeSlip, QtyIssued, Idnum) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {a.text("strUserID"), a.text("strRefNum"), a.text("strDescription"), a.number("intQuantity"),
                           a.number("monQuantity"), a.text("strChargeSlip"), a.value("intQtyIssued"),
                           a.text("strIdNum")});
                      return Recordset();
                  }});

    registry.add(
        {QStringLiteral("Pharma_DeleteCashPrint"), {text("@strUserID", 10)}, [](Database& db, const ProcArgs& a) {
             db.execute(QStringLiteral("DELETE FROM tbPharmaCashPrint WHERE UserID = ?"), {a.text("strUserID")});
             return Recordset();
         }});
}

}  // namespace tablora
