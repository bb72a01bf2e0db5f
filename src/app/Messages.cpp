#include "app/Messages.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"

namespace tablora {

void ShowInfo(const QString& text) {
    Prompt::message(text, QStringLiteral("Tablora"), Prompt::Icon::Information);
}

void ShowError(const QString& text) {
    Prompt::message(QStringLiteral("An error has occured. Please contact IT Personnel for assistance.\r\n") + text,
                    QStringLiteral("Tablora"), Prompt::Icon::Critical);
}

void SaveUserLog(const QString& text) {
    db().call(QStringLiteral("sp_Inv_SaveUserLog"), {gUserCode, QStringLiteral("Pharmacy"), text});
}

}  // namespace tablora
