#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/AppError.h"

namespace tablora {

namespace {

constexpr int kAdmissionSize = 10;

// A number longer than the parameter is refused: cut, it would mark another admission.
QString admissionNumber(const ProcArgs& a) {
    QString id = a.text(QStringLiteral("STRIDNUM"));
    if (id.size() > kAdmissionSize)
        throw AppError(-2147217833, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                       QStringLiteral("String or binary data would be truncated."));
    return id;
}

Recordset setRxMark(Database& db, const ProcArgs& a, int on) {
    const QString id = admissionNumber(a);
    const QString now = db.serverNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (db.execute(QStringLiteral("UPDATE tbPharmaRxMark SET RxOn = ?, MarkDate = ? WHERE IDNum = ?"), {on, now, id}) ==
        0)
        db.execute(QStringLiteral("INSERT INTO tbPharmaRxMark (IDNum, RxOn, MarkDate) VALUES (?, ?, ?)"),
                   {id, on, now});
    return Recordset();
}

// The lines of one cash assessment as the reprint fills the print buffer; a revoked one has none.
Recordset cashReprint(Database& db, const ProcArgs& a) {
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
    registry.add(
        {QStringLiteral("Pharma_RxOn"), idNum, [](Database& db, const ProcArgs& a) { return setRxMark(db, a, 1); }});
    registry.add(
        {QStringLiteral("Pharma_RxOff"), idNum, [](Database& db, const ProcArgs& a) { return setRxMark(db, a, 0); }});
    registry.add(
        {QStringLiteral("Pharma_GetCashReprint"), {{QStringLiteral("@REFNUM"), ParamType::Text, 20}}, cashReprint});
}

}  // namespace tablora
