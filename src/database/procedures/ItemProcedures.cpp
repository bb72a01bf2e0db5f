// Item attributes the windows read only through procedures.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

#include <QRegularExpression>

namespace tablora {

namespace {

// The location ids of a list written "('20','186')"; anything but letters and
// digits is dropped, so the text the function returns holds only safe literals.
QStringList locationIds(const QString& list) {
    static const QRegularExpression id(QStringLiteral("[A-Za-z0-9]+"));
    QStringList ids;
    for (auto it = id.globalMatch(list); it.hasNext();) ids << u'\'' + it.next().captured() + u'\'';
    return ids;
}
}  // namespace

void registerItemProcedures(ProcedureRegistry& registry) {
    registry.add({QStringLiteral("Pharma_GetAntiBioticClass"), {kItemId}, [](Database& db, const ProcArgs& a) {
                      return db.open(QStringLiteral("SELECT AntibioticClassID FROM tbInvMaster WHERE ItemID = ?"),
                                     {a.text(QStringLiteral("ItemID"))});
                  }});

    // Units the card may still buy of the item this month at the manufacturer's
    // discount; an item without a limit for the card type answers 999999.
    registry.add({QStringLiteral("sp_Pharma_CountPurchasedItem"),
                  {{QStringLiteral("@CardNum"), ParamType::Text, 30},
                   kItemId,
                   {QStringLiteral("@CardTypeID"), ParamType::Text, 10}},
                  [](Database& db, const ProcArgs& a) {
                      const QString card = a.text(QStringLiteral("CardNum"));
                      const QString item = a.text(QStringLiteral("ItemID"));
                      return db.open(
                          QStringLiteral(
                              "SELECT CASE WHEN l.MaxQuantity IS NULL THEN 999999 "
                              "WHEN l.MaxQuantity - b.Bought < 0 THEN 0 ELSE l.MaxQuantity - b.Bought END AS Quantity "
                              "FROM (SELECT ISNULL(sum(Quantity), 0) AS Bought FROM BILLING..tbCashAssessment "
                              "      WHERE CardNum = ? AND ItemID = ? AND ISNULL(RecordStatus, '') <> 'R' "
                              "      AND strftime('%Y-%m', TransDate) = strftime('%Y-%m', getdate())) b "
                              "LEFT JOIN (SELECT MaxQuantity FROM tbPharmaCardDiscount "
                              "      WHERE CAST(CardTypeID AS TEXT) = ? AND ItemID = ?) l ON 1 = 1"),
                          {card, item, a.text(QStringLiteral("CardTypeID")), item});
                  }});

    // 1: one label per unit; 0: one label per line. An unknown item gives no row.
    registry.add({QStringLiteral("sp_Pharma_DuplicateBarcode"),
                  {kItemId, {QStringLiteral("@ItemText"), ParamType::Text, 200}},
                  [](Database& db, const ProcArgs& a) {
                      return db.open(QStringLiteral("SELECT ISNULL(DuplicateBarcode, 1) AS Duplicate FROM tbInvMaster "
                                                    "WHERE ItemID = ?"),
                                     {a.text(QStringLiteral("ItemID"))});
                  }});

    // The embedded stand-in of the scalar function: a SELECT over the PDEA
    // items stocked at the listed locations, left open inside its WHERE clause.
    registry.add({QStringLiteral("Fn_Inv_PDEASQL"),
                  {{QStringLiteral("@LocationList"), ParamType::Text, 200}},
                  [](Database&, const ProcArgs& a) {
                      QString sql = QStringLiteral(
                          "SELECT b.ItemID, b.ItemName, b.ItemDesc FROM tbInvMaster b "
                          "INNER JOIN tbInvClassification c ON c.ItemClassificationID = b.ItemClassificationID "
                          "WHERE c.ItemClassificationName LIKE '%Dangerous Drug%'");
                      const QStringList ids = locationIds(a.text(QStringLiteral("LocationList")));
                      if (!ids.isEmpty())
                          sql += QStringLiteral(" AND b.ItemID IN (SELECT ItemID FROM tbInvent WHERE LocationID IN (") +
                                 ids.join(u',') + QStringLiteral("))");
                      return Recordset({QStringLiteral("PDEA")}, {{sql}});
                  }});
}

}  // namespace tablora
