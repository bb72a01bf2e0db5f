#pragma once
#include "suite/DrugPicker.h"

namespace tablora {

// The suite's component for drugs by generic name, to pick one: the chosen generic's id.
class GenericDrugPicker : public DrugPickList {
public:
    QString ShowList(const QString& search = {}, const QString& = {}) override {
        const std::optional<QString> like = searchPrefixPattern(search);
        if (!like) return {};
        return pickFromList(
            QStringLiteral("frmGenericDrugList"), QStringLiteral("Generic Drugs"),
            db().open(QStringLiteral("SELECT TOP 200 GenericID, GenericName FROM tbForGeneric "
                                     "WHERE GenericName LIKE ? OR GenericID LIKE ? ORDER BY GenericName"),
                      {*like, *like}),
            QStringLiteral("GenericID"), {QStringLiteral("GenericID"), QStringLiteral("GenericName")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvMaster"); }
};

}  // namespace tablora
