/*
 * Registers the query behind the cash reprint and two procedures, on and off, that share one
 * parameter list and are both handed to suiteOwnRecord.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/AppError.h"

namespace tablora {

namespace {

// The lines of one cash assessment as the reprint fills the print buffer; a revoked one has none.
Recordset cashReprint(Database& db, const ProcArgs& a) {
    // The left join keeps a line whose item is missing from the master, with IsMDRP null. ISNULL
    // is needed because a null status compared with 'R' is neither true nor false, and the line
    // would drop out. AssessmentID fixes the order of the lines.
    return db.open(
        QStringLiteral("SELECT a.userid AS UserID, a.Doctor, a.Description, a.Quantity, a.Amount, a.ItemID, "
                       "a.UnitPrice, a.Discount, a.DiscountType, a.DiscountRate AS discountRate, "
                       "a.VATExempt AS isVATExempt, m.isMDRP AS IsMDRP, a.TaxableAmount, a.VatAmount "
                       "FROM BILLING..tbCashAssessment a LEFT JOIN INVENTORY..tbInvMaster m ON m.ItemID = a.ItemID "
                       "WHERE a.RefNum = ? AND ISNULL(a.RecordStatus, '') <> 'R' ORDER BY a.AssessmentID"),
        {a.text(QStringLiteral("REFNUM"))});
}

}  // namespace

void registerMainCommandProcedures(ProcedureRegistry& registry) {
    const QVector<ProcParam> idNum{{QStringLiteral("@strIdNum"), ParamType::Text, 0}};
    registry.add({QStringLiteral("Pharma_RxOn"), idNum, suiteOwnRecord});
    registry.add({QStringLiteral("Pharma_RxOff"), idNum, suiteOwnRecord});
    registry.add(
        {QStringLiteral("Pharma_GetCashReprint"), {{QStringLiteral("@REFNUM"), ParamType::Text, 20}}, cashReprint});
}

}  // namespace tablora
