#include "main/MenuRights.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"

namespace tablora {

const QStringList& MenuRights::columns() {
    static const QStringList names{
        QStringLiteral("canProcessRequest"), QStringLiteral("canUnitDose"),     QStringLiteral("canManualPosting"),
        QStringLiteral("canReturned"),       QStringLiteral("canCorrection"),   QStringLiteral("canViewPostedMeds"),
        QStringLiteral("canDrugInquiry"),    QStringLiteral("canVerification"), QStringLiteral("canViewReport")};
    return names;
}

MenuRights readMenuRights(const QString& userId, const QString& clientCode) {
    MenuRights result;
    Recordset rs = db().open(QStringLiteral("Select * From tbPharmaUserSettings Where EmployeeID = %1").arg(textKey()),
                             {userId});
    if (rs.eof()) {
        // Without a row the site menus are as the program starts them.
        if (clientCode == QLatin1String("TEZOL")) result.incomeMenus = true;
        if (clientCode == QLatin1String("GUFA")) result.correctedItems = true;
        return result;
    }
    result.found = true;
    for (int i = 0; i < MenuRights::columns().size(); ++i)
        result.rights[size_t(i)] = toBool(FieldOrDefault(rs, MenuRights::columns()[i], false));
    if (clientCode == QLatin1String("TEZOL"))
        result.incomeMenus = toBool(FieldOrDefault(rs, QStringLiteral("canViewIncomeReport"), false));
    if (clientCode == QLatin1String("GUFA"))
        result.correctedItems = toBool(FieldOrDefault(rs, QStringLiteral("canViewListofCorectedReports"), 0));
    return result;
}

}  // namespace tablora
