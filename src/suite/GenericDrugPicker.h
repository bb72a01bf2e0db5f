#pragma once
#include "suite/DrugPicker.h"

namespace tablora {

// The suite's component for drugs by generic name, to pick one: the chosen generic's id.
class GenericDrugPicker : public DrugPickList {
public:
    QString ShowList(const QString& search = {}, const QString& = {}) override {
        if (!searchPrefixPattern(search)) return {};
        const PickSearch list{
            search, [this](const QString& like, int maxRows) {
                return db().open(QStringLiteral("SELECT TOP %1 GenericID, GenericName FROM tbForGeneric "
                                                "WHERE GenericName LIKE %2 OR GenericID LIKE %2 ORDER BY GenericName")
                                     .arg(maxRows)
                                     .arg(textKey()),
                                 {like, like});
            }};
        return pickFromList(QStringLiteral("frmGenericDrugList"), QStringLiteral("Generic Drugs"), list,
                            QStringLiteral("GenericID"), {QStringLiteral("GenericID"), QStringLiteral("GenericName")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvMaster"); }
};

}  // namespace tablora
