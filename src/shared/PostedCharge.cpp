#include "shared/PostedCharge.h"
#include "platform/Numbers.h"
#include "shared/entry/EntryLine.h"

namespace tablora {

ChargeLine postedChargeLine(const QString& owner, const QString& refNum, const QString& idNum,
                            const EntryLine& posted) {
    ChargeLine line;
    line.owner = owner;
    line.refNum = refNum;
    line.itemId = posted.itemCode.trimmed();
    line.idNum = idNum;
    line.description = posted.description.trimmed();
    const double quantity = posted.issuedQuantity();
    line.quantity = plainNumber(quantity);
    line.amount = posted.amountValue().toDouble();
    line.unitPrice = quantity != 0 ? roundHalfAway(line.amount / quantity, 2) : 0;
    line.discountType = QStringLiteral("0");
    line.dosage = posted.dosage.trimmed();
    line.nurse = posted.nurse.trimmed();
    return line;
}

}  // namespace tablora
