#include "suite/IssuedMedsService.h"
#include "database/Database.h"
#include "database/PostedLines.h"
#include "suite/SuitePickList.h"

namespace tablora {

Recordset IssuedMedsService::IssuedLines(const QString& patientId, const QString& chargeSlip) const {
    // Bound as an empty text, never null, so that no slip lists them all.
    const QString slip = QString::fromLatin1("") + chargeSlip.trimmed();
    // Issue lines only: corrections also carry "PH" but take nothing out for the patient;
    // what the patient bought for cash is not returned as a charge.
    return db().open(
        QStringLiteral("SELECT s.RefNum, s.ItemID, ISNULL(m.ItemName, '') AS ItemName, "
                       "ISNULL(m.ItemDesc, '') AS ItemDesc, SUM(s.Quantity) AS Issued, "
                       "MIN(s.StockCardID) AS PickKey FROM tbInvStockCard s "
                       "LEFT JOIN tbInvMaster m ON m.ItemID = s.ItemID "
                       "WHERE s.IdNum = %1 AND s.SummaryCode = 'PH' AND ISNULL(s.PostOrReturn, 0) <> 3 "
                       "AND (? = '' OR s.RefNum = %1) AND NOT ")
                .arg(textKey()) +
            cashLineCondition(QStringLiteral("s")) +
            QStringLiteral(" GROUP BY s.RefNum, s.ItemID, m.ItemName, m.ItemDesc ORDER BY s.RefNum, m.ItemName"),
        {patientId.trimmed(), slip, slip});
}

QString IssuedMedsService::choose(const QString& title, Recordset rows) {
    const QString key = pickFromList(QStringLiteral("frmIssuedMeds"), title, rows, QStringLiteral("PickKey"),
                                     {QStringLiteral("RefNum"), QStringLiteral("ItemID"), QStringLiteral("ItemName"),
                                      QStringLiteral("ItemDesc"), QStringLiteral("Issued")});
    if (key.isEmpty()) return {};
    for (rows.MoveFirst(); !rows.eof(); rows.MoveNext()) {
        if (rows.text(QStringLiteral("PickKey")) != key) continue;
        Chargeslip = rows.text(QStringLiteral("RefNum"));
        IssuedQuantity = rows.value(QStringLiteral("Issued")).toDouble();
        return rows.text(QStringLiteral("ItemID"));
    }
    return {};
}

QString IssuedMedsService::ListIssuedbyDrugs(const QString& patientId) {
    return choose(QStringLiteral("Issued Medicines"), IssuedLines(patientId, {}));
}

QString IssuedMedsService::ShowList(const QString& patientId, const QString& chargeSlip, const QString& patientName) {
    return choose(QStringLiteral("Issued Medicines") +
                      (patientName.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + patientName.trimmed()),
                  IssuedLines(patientId, chargeSlip));
}

}  // namespace tablora
