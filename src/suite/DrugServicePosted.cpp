#include "suite/DrugService.h"
#include "database/Database.h"
#include "database/PostedLines.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

#include <cmath>

namespace tablora {

namespace {
// The dispenser's name: from the dispenser list, else the employee master, else the stored code.
QString issuedBy(const Recordset& rs) {
    QString listed = rs.text(QStringLiteral("DispenserName")).trimmed();
    if (!listed.isEmpty()) return listed;
    const QString last = rs.text(QStringLiteral("DispenserLast")).trimmed();
    if (!last.isEmpty()) return last + QStringLiteral(", ") + rs.text(QStringLiteral("DispenserFirst")).trimmed();
    const QString code = rs.text(QStringLiteral("DispenserCode")).trimmed();
    return code == QLatin1String("0") ? QString() : code;
}
}  // namespace

Recordset DrugService::DrugObject::ListPostedDrugs(const QString& patientId, qint16 listType) const {
    Database& db = m_owner.db();
    // Type 6: a person's employee medicines, by hospital number, over every visit.
    const QString filter = listType == kEmployeeList
                               ? QStringLiteral("s.HospNum = %1 AND s.RoomID = 'OPD' AND ISNULL(s.AcctNum, '') <> '' ")
                                     .arg(textKey())
                               : QStringLiteral("s.IdNum = %1 ").arg(textKey());
    Recordset rs = db.open(
        QStringLiteral("SELECT s.StockCardID, s.TransDate, s.SummaryCode, s.PostOrReturn, s.RefNum, s.CreditMemoNum, "
                       "s.ItemID, s.Quantity, s.Amount, s.UserID, s.Remark, s.RoomID, r.StationID, "
                       "ISNULL(d.DispenserName, '') AS DispenserName, s.DispenserCode, x.FirstName AS DispenserFirst, "
                       "x.LastName AS DispenserLast, m.ItemName, m.ItemDesc, "
                       "e.FirstName, e.LastName, CASE WHEN ISNULL(ld.Billed, 0) = 0 THEN ISNULL(ld.Discount, 0) "
                       "ELSE 0 END AS TakenDiscount, (SELECT SUM(CASE WHEN p.Discount IS NULL OR p.Billed = 1 THEN "
                       "p.Amount ELSE 0 END) FROM tbPharmaTakeBackPart p WHERE p.StockCardID = s.StockCardID) AS "
                       "Undiscounted FROM tbInvStockCard s "
                       "LEFT JOIN tbInvMaster m ON m.ItemID = s.ItemID "
                       "LEFT JOIN tbPharmaDispenser d ON d.Code = CAST(s.DispenserCode AS VARCHAR(20)) "
                       "LEFT JOIN PASSWORD..tbPasswordMaster x ON x.EmployeeID = CAST(s.DispenserCode AS VARCHAR(20)) "
                       "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = s.UserID "
                       "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = s.RoomID "
                       "LEFT JOIN tbPharmaLineDiscount ld ON ld.StockCardID = s.StockCardID "
                       "WHERE ") +
            filter + QStringLiteral("AND ") + postedLineCondition(QStringLiteral("s")) + QStringLiteral(" AND NOT ") +
            cashLineCondition(QStringLiteral("s")) + QStringLiteral(" ORDER BY s.TransDate, s.StockCardID"),
        {patientId.trimmed()});
    QVector<QVariantList> rows;
    for (; !rs.eof(); rs.MoveNext()) {
        const bool returned = rs.text(QStringLiteral("SummaryCode")) == QLatin1String("PC");
        const bool adjusted = rs.value(QStringLiteral("PostOrReturn")).toInt() == 3;
        const QString kind = adjusted   ? QStringLiteral("Adjusted")
                             : returned ? QStringLiteral("Returned")
                                        : QStringLiteral("Issued");
        const double amount = rs.value(QStringLiteral("Amount")).toDouble();
        // A line charged less a discount at its posting is before it what it was charged and what it took off.
        const double gross = amount + rs.value(QStringLiteral("TakenDiscount")).toDouble();
        // A take-back that kept where its units came from: the part of them no discount was taken off.
        const QVariant undiscounted = rs.value(QStringLiteral("Undiscounted"));
        const QString drug = (rs.text(QStringLiteral("ItemName")) + u' ' + rs.text(QStringLiteral("ItemDesc")))
                                 .trimmed();
        const QString encoder = (rs.text(QStringLiteral("FirstName")) + u' ' + rs.text(QStringLiteral("LastName")))
                                    .trimmed();
        rows.append(
            {formatDate(toDateTime(rs.value(QStringLiteral("TransDate"))), QStringLiteral("MM/dd/yyyy hh:mm AMPM")),
             returned || adjusted ? rs.text(QStringLiteral("CreditMemoNum")) : rs.text(QStringLiteral("RefNum")),
             issuedBy(rs), drug, rs.text(QStringLiteral("ItemID")), kind,
             formatNumber(std::abs(rs.value(QStringLiteral("Quantity")).toDouble()), QStringLiteral("#,##0.##")),
             formatNumber(amount, QStringLiteral("###,###,##0.00")),
             encoder.isEmpty() ? rs.text(QStringLiteral("UserID")) : encoder, rs.text(QStringLiteral("Remark")),
             rs.text(QStringLiteral("RoomID")), rs.text(QStringLiteral("StationID")),
             rs.text(QStringLiteral("StockCardID")), QString::number(gross, 'f', 2),
             undiscounted.isNull() ? QString() : QString::number(undiscounted.toDouble(), 'f', 2)});
    }
    return Recordset({QStringLiteral("Trans. Date"), QStringLiteral("Ref. #"), QStringLiteral("Issued by"),
                      QStringLiteral("Drug Name"), QStringLiteral("Drug Code"), QStringLiteral("Transaction"),
                      QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("Encoder"),
                      QStringLiteral("Remarks"), QStringLiteral("Room"), QStringLiteral("Station"),
                      QStringLiteral("Line"), QStringLiteral("Gross Amount"), QStringLiteral("Undiscounted Amount")},
                     rows);
}

double DrugService::DrugObject::QuantityIssued(const QString& patientId, const QString& itemCode) const {
    if (itemCode.trimmed().isEmpty()) return 0;
    return m_owner.db()
        .scalar(QStringLiteral("SELECT ISNULL(SUM(s.Quantity), 0) FROM tbInvStockCard s WHERE s.IdNum = %1 "
                               "AND s.ItemID = %1 AND s.SummaryCode = 'PH' AND ISNULL(s.PostOrReturn, 0) <> 3 AND NOT ")
                        .arg(textKey()) +
                    cashLineCondition(QStringLiteral("s")),
                {patientId.trimmed(), itemCode.trimmed()})
        .toDouble();
}

}  // namespace tablora
