#pragma once
#include "database/Database.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for dispensers, to pick one.
class DispenserPicker : public SuiteComponent {
public:
    // Lists the active dispensers whose code or name starts with the text;
    // the chosen code, or "" when the user cancels.
    QString ShowList(const QString& text) {
        const std::optional<QString> like = searchPrefixPattern(text);
        if (!like) return {};
        return pickFromList(
            QStringLiteral("frmDispenserList"), QStringLiteral("Dispensers"),
            db().open(QStringLiteral("SELECT Code, DispenserName FROM tbPharmaDispenser WHERE Status = 'A' "
                                     "AND (Code LIKE %1 OR DispenserName LIKE %1) ORDER BY DispenserName")
                          .arg(textKey()),
                      {*like, *like}),
            QStringLiteral("Code"), {QStringLiteral("Code"), QStringLiteral("DispenserName")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbPharmaDispenser"); }
};

}  // namespace tablora
