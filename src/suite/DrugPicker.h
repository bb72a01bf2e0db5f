#pragma once
#include "database/Database.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// What both drug pick-lists offer: the chosen code, or "" when cancelled.
class DrugPickList : public SuiteComponent {
public:
    // Starts from the search text; with a location, only drugs stocked there.
    virtual QString ShowList(const QString& search = {}, const QString& locationId = {}) = 0;
    // The products of one generic, for a line requested by generic name. They
    // differ in form and price: none is taken unless the user chooses it.
    QString ShowGenericList(const QString& genericId, const QString& locationId) {
        QString sql = QStringLiteral("SELECT TOP 200 m.ItemID, m.ItemName, m.ItemDesc FROM tbInvMaster m ");
        QVariantList params;
        if (!locationId.trimmed().isEmpty()) {
            sql += QStringLiteral("JOIN tbInvent i ON i.ItemID = m.ItemID AND i.LocationID = ? ");
            params << locationId.trimmed();
        }
        // A note may name one product instead of its generic: that product's generic is offered.
        sql += QStringLiteral(
            "WHERE ISNULL(m.ItemStatus, 0) = 0 AND (m.GenericID = ? OR m.ItemID = ? OR m.GenericID = "
            "(SELECT n.GenericID FROM tbInvMaster n WHERE n.ItemID = ?)) ORDER BY m.ItemName, m.ItemDesc");
        params << genericId.trimmed() << genericId.trimmed() << genericId.trimmed();
        return pickFromList(QStringLiteral("frmDrugList"), QStringLiteral("Drugs"), db().open(sql, params),
                            QStringLiteral("ItemID"),
                            {QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("ItemDesc")},
                            PickStart::NothingChosen);
    }
};

// The suite's component for drugs by brand name, to pick one.
class DrugPicker : public DrugPickList {
public:
    QString ShowList(const QString& search = {}, const QString& locationId = {}) override {
        const std::optional<QString> like = searchPrefixPattern(search);
        if (!like) return {};
        // At a location the list says what it holds of each drug.
        const bool located = !locationId.trimmed().isEmpty();
        QString sql = QStringLiteral("SELECT TOP 200 m.ItemID, m.ItemName, m.ItemDesc") +
                      (located ? QStringLiteral(", i.OnHand") : QString()) + QStringLiteral(" FROM tbInvMaster m ");
        QStringList shown{QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("ItemDesc")};
        QVariantList params;
        if (located) {
            sql += QStringLiteral("JOIN tbInvent i ON i.ItemID = m.ItemID AND i.LocationID = ? ");
            params << locationId.trimmed();
            shown << QStringLiteral("OnHand");
        }
        sql += QStringLiteral(
            "WHERE ISNULL(m.ItemStatus, 0) = 0 AND (m.ItemName LIKE ? OR m.ItemID LIKE ?) ORDER BY m.ItemName, "
            "m.ItemDesc");
        params << *like << *like;
        return pickFromList(QStringLiteral("frmDrugList"), QStringLiteral("Drugs"), db().open(sql, params),
                            QStringLiteral("ItemID"), shown);
    }

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvMaster"); }
};

}  // namespace tablora
