/*
 * Looks up a registered pharmacy card by its number, optionally limited to one card type.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

// A registered card with its type; an empty type takes the card's own.
Recordset loadCardInfo(Database& db, const ProcArgs& a) {
    // The type is bound twice: once to test for a blank, once to match. The left join keeps a card
    // whose type is unknown. Each ifnull stops one missing name part from making the whole
    // CardHolder null.
    return db.open(
        QStringLiteral("SELECT c.CardNum, ifnull(c.LastName, '') || ', ' || ifnull(c.FirstName, '') || ' ' || "
                       "ifnull(c.MiddleName, '') AS CardHolder, c.CardTypeID, t.CardTypeName "
                       "FROM tbPharmaCardMaster c LEFT JOIN tbPharmaCardType t ON t.CardTypeID = c.CardTypeID "
                       "WHERE c.CardNum = ? AND (? = '' OR c.CardTypeID = ?)"),
        {a.text(QStringLiteral("CARDNUM")), a.text(QStringLiteral("CARDTYPEID")),
         a.text(QStringLiteral("CARDTYPEID"))});
}

}  // namespace

void registerCardProcedures(ProcedureRegistry& registry) {
    registry.add(
        {QStringLiteral("Pharma_LoadCardInfo"),
         {{QStringLiteral("@CardNum"), ParamType::Text, 30}, {QStringLiteral("@CardTypeID"), ParamType::Text, 10}},
         loadCardInfo});
}

}  // namespace tablora
