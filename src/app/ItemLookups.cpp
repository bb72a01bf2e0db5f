#include "app/ItemLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "suite/DrugService.h"

namespace tablora {

namespace {
QString itemOrText(const QString& sql, const QString& text) {
    if (text.isEmpty()) return QString();
    Recordset rs = db().open(sql, {text});
    return rs.eof() ? text : rs.text(QStringLiteral("ItemID"));
}

// Reads a number as the old runtime converts a field: a null cannot be converted.
double fieldNumber(const QVariant& value) {
    if (value.isNull()) throw AppError(94, QStringLiteral("Tablora"), QStringLiteral("Invalid use of Null"));
    return numericValue(value.toString());
}
}  // namespace

Recordset ItemMasterRow(Database& connection, const QString& itemId) {
    return connection.openOnce(QStringLiteral("select * from tbInvMaster where ItemID = %1").arg(textKey()), {itemId});
}

ItemFacts ReadItemFacts(const QString& itemId, const QString& locationId) {
    if (gDrug)
        if (const ItemFacts* found = gDrug->Drug.FoundFacts(itemId, locationId)) return *found;
    return itemFactsOf(db().openOnce(QStringLiteral("SELECT ") + itemFactsColumns() +
                                         QStringLiteral(" FROM tbInvMaster m") + itemFactsJoins() +
                                         QStringLiteral("LEFT JOIN tbInvent i ON i.ItemID = m.ItemID AND "
                                                        "i.LocationID = %1 WHERE m.ItemID = %1")
                                             .arg(textKey()),
                                     {locationId, itemId}));
}

QString GetItemByBarcode(const QString& scanned) {
    return itemOrText(
        QStringLiteral("SELECT ISNULL(ItemID, 0) AS ItemID FROM tbInvMaster WHERE Barcode = %1").arg(textKey()),
        scanned);
}

QString GetItemByGeneric(const QString& genericId) {
    return itemOrText(
        QStringLiteral("SELECT ISNULL(ItemID, 0) AS ItemID FROM tbInvMaster WHERE GenericID = %1").arg(textKey()),
        genericId);
}

double CountPurchasedItem(const QString& cardNumber, const QString& itemId, const QString& cardTypeId) {
    Recordset rs = db().call(QStringLiteral("sp_Pharma_CountPurchasedItem"), {cardNumber, itemId, cardTypeId});
    return rs.eof() ? 0.0 : fieldNumber(rs.value(QStringLiteral("Quantity")));
}

bool IsDuplicateBarcode(const QString& itemId, const QString& itemText) {
    Recordset rs = db().call(QStringLiteral("sp_Pharma_DuplicateBarcode"), {itemId.trimmed(), itemText.trimmed()});
    return rs.eof() || fieldNumber(rs.value(QStringLiteral("Duplicate"))) != 0;
}

QString GetAntibioticClassColor(const QString& itemId) {
    Recordset rs = db().call(QStringLiteral("Pharma_GetAntiBioticClass"), {itemId});
    if (rs.eof()) return QString();
    const QString cls = rs.text(QStringLiteral("AntibioticClassID"));
    if (cls == QLatin1String("1")) return QStringLiteral("16711935");
    if (cls == QLatin1String("2")) return QStringLiteral("16711680");
    if (cls == QLatin1String("3")) return QStringLiteral("49152");
    if (cls == QLatin1String("4")) return QStringLiteral("33023");
    if (cls == QLatin1String("5")) return QStringLiteral("12583104");
    return QString();
}

QString GetPDEAQuery() {
    const QString locations = QStringLiteral("('20')");
    Database& d = db();
    const QString server = d.forServer(QStringLiteral("SELECT INVENTORY.dbo.Fn_Inv_PDEASQL(?) AS PDEA"));
    const Recordset rs = [&] {
        if (!d.isEmbedded()) return d.open(server, {locations});
        // The suite's function is an embedded procedure here.
        Database::EmbeddedOnly function(d);
        return d.call(QStringLiteral("Fn_Inv_PDEASQL"), {locations});
    }();
    return rs.eof() ? QString() : rs.text(QStringLiteral("PDEA"));
}

void IsDangerousDrug(const QString& itemId, bool& found) {
    Recordset rs = db().open(
        QStringLiteral("Select b.* from tbinvmaster a "
                       " inner join tbinvclassification b on a.itemclassificationid = b.itemclassificationid "
                       " where a.itemid = %1 "
                       " and b.itemclassificationname like '%Dangerous Drug%'")
            .arg(textKey()),
        {itemId});
    if (!rs.eof()) found = true;
}

void HasValidS2License(const QString& doctorId, bool& valid) {
    Recordset rs = db().open(QStringLiteral(" Select * from build_file..tbcodoctor "
                                            " where doctorid = %1 "
                                            " and isnull(s2number,'') <> '' "
                                            " and s2expiry > getdate() ")
                                 .arg(textKey()),
                             {doctorId});
    if (!rs.eof()) valid = true;
}

bool CheckDangerousDrugs(const QString& doctorId, int rows, const std::function<QString(int row)>& itemOfRow) {
    for (int r = 1; r <= rows - 1; ++r) {
        const QString item = itemOfRow(r);
        if (item.isEmpty()) continue;
        bool dangerous = false;
        IsDangerousDrug(item, dangerous);
        if (!dangerous) continue;
        bool licensed = false;
        HasValidS2License(doctorId, licensed);
        return licensed;
    }
    return true;
}

bool CheckDangerousDrugs(const QString& doctorId, const FlexGrid& grid, qint16 itemColumn) {
    return CheckDangerousDrugs(doctorId, grid.Rows(), [&](int row) { return grid.TextMatrix(row, itemColumn); });
}

}  // namespace tablora
