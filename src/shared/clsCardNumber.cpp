#include "shared/clsCardNumber.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "shared/frmLookup.h"

namespace tablora {

void clsCardNumber::reset() {
    Code.clear();
    Description.clear();
    Status.clear();
    CardTypeID.clear();
    CardTypeName.clear();
}

bool clsCardNumber::LoadCardNum(const QString& cardNumber, const QString& cardType) {
    if (cardNumber == Code) return true;
    reset();
    if (cardNumber.isEmpty()) return true;
    try {
        Recordset rs = db().call(QStringLiteral("Pharma_LoadCardInfo"), {cardNumber.trimmed(), cardType.trimmed()});
        if (rs.eof()) return false;
        Code = rs.text(QStringLiteral("CardNum"));
        Description = rs.text(QStringLiteral("CardHolder"));
        CardTypeID = rs.text(QStringLiteral("CardTypeID"));
        CardTypeName = rs.text(QStringLiteral("CardTypeName"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

bool clsCardNumber::SearchCardType(const QString& searchText) {
    const frmLookup::Found card = frmLookup::Find(2, searchText);
    if (card.code.isEmpty()) return false;
    return LoadCardNum(card.code, card.cardTypeId);
}

}  // namespace tablora
