/*
 * Adds a charge or credit line to a patient's bill through one registered procedure. The caller
 * supplies every column except the date, which comes from the server's clock.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/VbDate.h"

namespace tablora {

void registerBillingDiscountProcedures(ProcedureRegistry& registry) {
    // One line on the patient's bill (the pharmacy's discount credits).
    registry.add({QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount"),
                  {{QStringLiteral("@PatientType"), ParamType::Text, 1},
                   {QStringLiteral("@IDNum"), ParamType::Text, 15},
                   {QStringLiteral("@HospNum"), ParamType::Text, 10},
                   {QStringLiteral("@RefNum"), ParamType::Text, 30},
                   {QStringLiteral("@RevenueID"), ParamType::Text, 10},
                   {QStringLiteral("@ItemID"), ParamType::Text, 15},
                   {QStringLiteral("@Quantity"), ParamType::Int, 0},
                   {QStringLiteral("@Amount"), ParamType::Money, 0},
                   {QStringLiteral("@UserID"), ParamType::Text, 15},
                   {QStringLiteral("@RoomID"), ParamType::Text, 15},
                   {QStringLiteral("@DrCr"), ParamType::Text, 1},
                   {QStringLiteral("@ARCode"), ParamType::Text, 10},
                   {QStringLiteral("@RequestDocID"), ParamType::Text, 10}},
                  [](Database& db, const ProcArgs& a) {
                      // Amount is stored with the sign it was passed; DrCr is saved beside it and
                      // does not change it. Pharma_GetChargesAccount later finds these rows by
                      // RefNum and IDNum and adds up their Amount, so a discount credit must carry
                      // its slip's number and patient to be deducted there. Values are bound by
                      // position and must follow the column order.
                      db.execute(
                          QStringLiteral("INSERT INTO BILLING..tbBillCharges (PatientType, IDNum, HospNum, RefNum, "
                                         "RevenueID, ItemID, Quantity, Amount, UserID, RoomID, DrCr, ARCode, "
                                         "RequestDocID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {a.text("PatientType"), a.text("IDNum"), a.text("HospNum"), a.text("RefNum"),
                           a.text("RevenueID"), a.text("ItemID"), a.number("Quantity"), a.number("Amount"),
                           a.text("UserID"), a.text("RoomID"), a.text("DrCr"), a.text("ARCode"), a.text("RequestDocID"),
                           dbDateText(db.serverNow())});
                      // The empty Recordset only says that there are no rows to read; a caller
                      // needing the new line has to query the bill.
                      return Recordset();
                  }});
}

}  // namespace tablora
