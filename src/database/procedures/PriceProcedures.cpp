// Prices of special payers and the discounts of discount cards.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {
const ProcParam kLocationId{QStringLiteral("@LocationID"), ParamType::Text, 10};

// A column name cannot be bound as a parameter, so it is joined into the SQL text; pass literals,
// as the callers below do. An item not kept at the location gives an empty recordset, not a zero
// price.
Recordset priceAt(Database& db, const QString& column, const ProcArgs& a) {
    return db.open(
        QStringLiteral("SELECT ") + column + QStringLiteral(" FROM tbInvent WHERE ItemID = ? AND LocationID = ?"),
        {a.text(QStringLiteral("ItemID")), a.text(QStringLiteral("LocationID"))});
}
}  // namespace

void registerPriceProcedures(ProcedureRegistry& registry) {
    // The item's discount under the card's type, for an active card of that type.
    registry.add(
        {QStringLiteral("Pharma_GetDiscountInfo"),
         {{QStringLiteral("@CardNum"), ParamType::Text, 30},
          kItemId,
          {QStringLiteral("@CardTypeID"), ParamType::Text, 10}},
         [](Database& db, const ProcArgs& a) {
             // Bound twice: once to check that the card is of this type, once to pick the type's
             // discount for the item. A card with no status counts as active. If the card is
             // unknown, inactive or of another type, the join leaves no row.
             const QString type = a.text(QStringLiteral("CardTypeID"));
             return db.open(
                 QStringLiteral("SELECT d.Discount FROM tbPharmaCardDiscount d "
                                "JOIN tbPharmaCardMaster m ON m.CardNum = ? AND CAST(m.CardTypeID AS TEXT) = ? "
                                "AND ISNULL(m.Status, 'A') = 'A' "
                                "WHERE CAST(d.CardTypeID AS TEXT) = ? AND d.ItemID = ?"),
                 {a.text(QStringLiteral("CardNum")), type, type, a.text(QStringLiteral("ItemID"))});
         }});

    registry.add({QStringLiteral("PharmaCSR_GetVarneloPrice"),
                  {kItemId, kLocationId},
                  [](Database& db, const ProcArgs& a) { return priceAt(db, QStringLiteral("VarneloPrice"), a); }});

    registry.add({QStringLiteral("PharmaCSR_GetHMOPrice"), {kItemId, kLocationId}, [](Database& db, const ProcArgs& a) {
                      return priceAt(db, QStringLiteral("HMOPrice"), a);
                  }});

    // The patient number is declared to keep its place in front of the item and the location, but
    // priceAt does not read it, so the price is the same for every patient.
    registry.add({QStringLiteral("sp_Inv_GetVAPrice"),
                  {{QStringLiteral("@IDNum"), ParamType::Text, 15}, kItemId, kLocationId},
                  [](Database& db, const ProcArgs& a) { return priceAt(db, QStringLiteral("VASellingPrice"), a); }});
}

}  // namespace tablora
