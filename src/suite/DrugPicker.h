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
    // differ in form and price: none is taken unless the user chooses it. The
    // list narrows by the start of the product's name or code.
    QString ShowGenericList(const QString& genericId, const QString& locationId) {
        QString from = QStringLiteral(" FROM tbInvMaster m ");
        QVariantList params;
        if (!locationId.trimmed().isEmpty()) {
            from += QStringLiteral("JOIN tbInvent i ON i.ItemID = m.ItemID AND i.LocationID = %1 ").arg(textKey());
            params << locationId.trimmed();
        }
        // A note may name one product instead of its generic: that product's generic is offered.
        from += QStringLiteral(
                    "WHERE ISNULL(m.ItemStatus, 0) = 0 AND (m.GenericID = %1 OR m.ItemID = %1 OR m.GenericID = "
                    "(SELECT n.GenericID FROM tbInvMaster n WHERE n.ItemID = %1)) AND (m.ItemName LIKE %1 OR m.ItemID "
                    "LIKE %1) "
                    "ORDER BY m.ItemName, m.ItemDesc")
                    .arg(textKey());
        params << genericId.trimmed() << genericId.trimmed() << genericId.trimmed();
        const PickSearch search{
            {}, [this, from, params](const QString& like, int maxRows) {
                return db().open(QStringLiteral("SELECT TOP %1 m.ItemID, m.ItemName, m.ItemDesc").arg(maxRows) + from,
                                 QVariantList(params) << like << like);
            }};
        return pickFromList(QStringLiteral("frmDrugList"), QStringLiteral("Drugs"), search, QStringLiteral("ItemID"),
                            {QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("ItemDesc")},
                            PickStart::NothingChosen);
    }
};

// The suite's component for drugs by brand name, to pick one.
class DrugPicker : public DrugPickList {
public:
    QString ShowList(const QString& search = {}, const QString& locationId = {}) override {
        if (!searchPrefixPattern(search)) return {};
        // At a location the list holds the drugs stocked there and says what it holds of each.
        const bool located = !locationId.trimmed().isEmpty();
        QString select = QStringLiteral("SELECT TOP %1 m.ItemID, m.ItemName, m.ItemDesc") +
                         (located ? QStringLiteral(", i.OnHand") : QString()) + QStringLiteral(" FROM tbInvMaster m ");
        QStringList shown{QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("ItemDesc")};
        QVariantList params;
        if (located) {
            select += QStringLiteral("JOIN tbInvent i ON i.ItemID = m.ItemID AND i.LocationID = %1 ").arg(textKey());
            params << locationId.trimmed();
            shown << QStringLiteral("OnHand");
        }
        select +=
            QStringLiteral(
                "WHERE ISNULL(m.ItemStatus, 0) = 0 AND (m.ItemName LIKE %1 OR m.ItemID LIKE %1) ORDER BY m.ItemName, "
                "m.ItemDesc")
                .arg(textKey());
        const PickSearch list{search, [this, select, params](const QString& like, int maxRows) {
                                  return db().open(select.arg(maxRows), QVariantList(params) << like << like);
                              }};
        return pickFromList(QStringLiteral("frmDrugList"), QStringLiteral("Drugs"), list, QStringLiteral("ItemID"),
                            shown);
    }

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvMaster"); }
};

}  // namespace tablora
