#include "shared/clsBusinessClass.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "shared/frmLookup.h"

namespace tablora {

void clsBusinessClass::reset() {
    Code.clear();
    Description.clear();
    Status.clear();
}

bool clsBusinessClass::LoadBusinessClass(const QString& code) {
    if (code == Code) return true;
    reset();
    if (code.isEmpty()) return true;
    try {
        Recordset rs = db().open(
            QStringLiteral("Select * From Build_File..tbCoBusinessClass Where Code = %1 and isMedicine = 1")
                .arg(textKey()),
            {code.trimmed()});
        if (rs.eof() || rs.value(QStringLiteral("Code")).isNull()) return false;
        Code = rs.text(QStringLiteral("Code"));
        Description = rs.text(QStringLiteral("Description"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

bool clsBusinessClass::SearchBusinessClass(const QString& searchText) {
    const QString code = frmLookup::Find(3, searchText).code;
    if (code.isEmpty()) return false;
    return LoadBusinessClass(code);
}

}  // namespace tablora
