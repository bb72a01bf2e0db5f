#include "shared/PostedCharge.h"
#include "app/mdlMain.h"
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
    line.unitPrice = slipUnitPrice(quantity, line.amount);
    line.discountType = QStringLiteral("0");
    line.dosage = posted.dosage.trimmed();
    line.nurse = posted.nurse.trimmed();
    return line;
}

double slipUnitPrice(double quantity, double amount) { return quantity != 0 ? roundHalfAway(amount / quantity, 2) : 0; }

QString InpatientChargeText(const QString& drugName, const QString& description, const QString& genericName) {
    if (genericName.length() > 0)
        return drugName.trimmed() + QStringLiteral(" (") + description.trimmed() + QStringLiteral(") ") +
               genericName.trimmed();
    return drugName.trimmed() + u' ' + description.trimmed();
}

QString OutpatientLineText(const QString& drugName, const QString& description, const QString& genericName) {
    if (genericName.length() > 0)
        return genericName.trimmed() + u' ' + description.trimmed() + QStringLiteral(" (") + drugName.trimmed() + u')';
    return drugName.trimmed() + u' ' + description.trimmed();
}

QString OutpatientSlipText(const QString& drugName, const QString& description, const QString& genericName) {
    if (gClientCode == QLatin1String("QVX")) return drugName.trimmed() + u' ' + description.trimmed();
    return OutpatientLineText(drugName, description, genericName);
}

}  // namespace tablora
