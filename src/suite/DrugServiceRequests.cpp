// The drug component's ward-request members: drug search, stock and prices,
// generics, pending request lines, profile and revoking.
#include "suite/DrugService.h"

#include <QMap>
#include "database/Database.h"
#include "database/Dialect.h"
#include "suite/ItemFacts.h"

namespace tablora {

namespace {
double number(const Recordset& rs, const QString& field) { return rs.value(field).toDouble(); }

// A line stays pending while its status is null, '' or ' '.
const QString kPending = QStringLiteral("ISNULL(LTRIM(RTRIM(c.RecordStatus)), '') = ''");
// A request row still pending, unaliased.
const QString kPendingRow = QStringLiteral("ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''");
// The pending request lines of a number; given a patient (and an item), that patient's line (of that item) only.
QString pendingRequestOf(const QString& requestNumber, const QString& patientId, const QString& itemId,
                         QVariantList& values) {
    QString where = QStringLiteral(" WHERE RequestNumber = ") + textKey() + QStringLiteral(" AND ") + kPendingRow;
    values << requestNumber.trimmed();
    if (!patientId.trimmed().isEmpty()) {
        where += QStringLiteral(" AND IDNum = CAST(? AS VARCHAR(100))");
        values << patientId.trimmed();
    }
    if (!itemId.trimmed().isEmpty()) {
        where += QStringLiteral(" AND ItemID = CAST(? AS VARCHAR(100))");
        values << itemId.trimmed();
    }
    return where;
}

// What a search reads of an item and of its stock record at a location, its facts with them.
const QString kDrugColumns =
    QStringLiteral(
        "m.ItemID, m.ItemName, m.ItemDesc, m.Barcode, ISNULL(m.ItemStatus, 0) AS ItemStatus, "
        "ISNULL(m.OralOrInjectible, '') AS OralOrInjectible, ISNULL(m.AverageCost, 0) AS AverageCost, "
        "ISNULL(m.Unrestricted, 1) AS Unrestricted, g.GenericName, ISNULL(i.OnHand, 0) AS OnHand, "
        "ISNULL(i.SellingPriceIn, 0) AS SellingPriceIn, ISNULL(i.SellingPriceOut, 0) AS SellingPriceOut, "
        "ISNULL(i.RateA, 0) AS RateA, ISNULL(i.RateB, 0) AS RateB, ISNULL(i.MarkupIn, 0) AS MarkupIn, "
        "ISNULL(i.MarkupOut, 0) AS MarkupOut, ISNULL(i.MacDiscPercent, 0) AS MacDiscPercent, "
        "ISNULL(i.MacDiscAmount, 0) AS MacDiscAmount, ") +
    itemFactsColumns();
}  // namespace

void DrugService::DrugObject::clearDrug() {
    DrugCode = DrugName = Description = GenericName = OralOrInjectible = QString();
    Status = false;
    Unrestricted = true;
    Invent = InventInfo();
}

void DrugService::DrugObject::take(const Found& drug) {
    DrugCode = drug.DrugCode;
    DrugName = drug.DrugName;
    Description = drug.Description;
    GenericName = drug.GenericName;
    OralOrInjectible = drug.OralOrInjectible;
    Status = drug.Status;
    Unrestricted = drug.Unrestricted;
    Invent = drug.Invent;
}

DrugService::DrugObject::Found DrugService::DrugObject::foundAt(const Recordset& rs, const QString& locationId) {
    Found f;
    f.DrugCode = rs.text(QStringLiteral("ItemID"));
    f.DrugName = rs.text(QStringLiteral("ItemName"));
    f.Description = rs.text(QStringLiteral("ItemDesc"));
    f.GenericName = rs.text(QStringLiteral("GenericName"));
    f.OralOrInjectible = rs.text(QStringLiteral("OralOrInjectible"));
    f.Status = number(rs, QStringLiteral("ItemStatus")) != 0;
    f.Unrestricted = number(rs, QStringLiteral("Unrestricted")) != 0;
    f.Invent.StockOnHand = number(rs, QStringLiteral("OnHand"));
    f.Invent.SellingPriceIn = number(rs, QStringLiteral("SellingPriceIn"));
    f.Invent.SellingPriceOut = number(rs, QStringLiteral("SellingPriceOut"));
    f.Invent.AverageCost = number(rs, QStringLiteral("AverageCost"));
    f.Invent.RateA = number(rs, QStringLiteral("RateA"));
    f.Invent.RateB = number(rs, QStringLiteral("RateB"));
    f.Invent.MarkupIn = number(rs, QStringLiteral("MarkupIn"));
    f.Invent.MarkupOut = number(rs, QStringLiteral("MarkupOut"));
    f.Invent.MacDiscPercent = number(rs, QStringLiteral("MacDiscPercent"));
    f.Invent.MacDiscAmount = number(rs, QStringLiteral("MacDiscAmount"));
    f.Invent.Barcode = rs.text(QStringLiteral("Barcode"));
    f.Facts = itemFactsOf(rs);
    f.LocationID = locationId;
    return f;
}

bool DrugService::DrugObject::inScope() {
    const quint64 scope = m_owner.db().readOnceScope();
    if (scope != m_foundScope) {
        m_foundByCode.clear();
        m_foundScope = scope;
    }
    return scope != 0;
}

bool DrugService::DrugObject::SearchDrug(const QString& codeOrBarcode, const QString& locationId, const QString&) {
    clearDrug();
    const QString code = codeOrBarcode.trimmed();
    if (code.isEmpty()) return false;
    const bool remembered = inScope() && m_foundByCode.contains(code);
    const QString location = locationId.trimmed();
    if (remembered && m_foundByCode.value(code).LocationID == location) {
        take(m_foundByCode.value(code));
        return true;
    }
    if (remembered && location.isEmpty()) {
        // The item's own master values; without a location it has no stock or prices.
        Found master = m_foundByCode.value(code);
        master.Invent = InventInfo();
        master.Invent.AverageCost = m_foundByCode.value(code).Invent.AverageCost;
        master.Invent.Barcode = m_foundByCode.value(code).Invent.Barcode;
        take(master);
        return true;
    }
    // An item code wins over a barcode that happens to read the same.
    Recordset rs = m_owner.db().openOnce(
        QStringLiteral("SELECT TOP 1 ") + kDrugColumns +
            QStringLiteral(", CASE WHEN m.ItemID = %1 THEN 0 ELSE 1 END AS ByBarcode FROM tbInvMaster m ")
                .arg(textKey()) +
            // Without a location any item of the master is found, with no stock.
            (location.isEmpty() ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN")) +
            QStringLiteral(" tbInvent i ON i.ItemID = m.ItemID AND i.LocationID = %1").arg(textKey()) +
            itemFactsJoins() +
            QStringLiteral(
                // The code's own item and the items scanned under it, each found by its index:
                // the search reads one or two items whatever the number at the location.
                "WHERE m.ItemID IN (SELECT ItemID FROM tbInvMaster WHERE ItemID = %1 "
                "UNION ALL SELECT ItemID FROM tbInvMaster WHERE Barcode = %1) ORDER BY ByBarcode")
                .arg(textKey()),
        {code, location, code, code});
    if (rs.eof()) return false;
    const Found f = foundAt(rs, location);
    take(f);
    if (m_foundScope != 0 && !location.isEmpty() && f.DrugCode == code) m_foundByCode.insert(code, f);
    return true;
}

const ItemFacts* DrugService::DrugObject::FoundFacts(const QString& itemId, const QString& locationId) {
    if (!inScope()) return nullptr;
    const auto found = m_foundByCode.constFind(itemId.trimmed());
    if (found == m_foundByCode.constEnd()) return nullptr;
    if (found->LocationID != locationId.trimmed()) return nullptr;
    return &found->Facts;
}

void DrugService::DrugObject::ReadDrugs(const QStringList& codes, const QString& locationId) {
    const QString location = locationId.trimmed();
    if (!inScope() || location.isEmpty()) return;
    QStringList unread;
    for (const QString& c : codes) {
        const QString code = c.trimmed();
        if (!code.isEmpty() && !unread.contains(code) &&
            !(m_foundByCode.contains(code) && m_foundByCode.value(code).LocationID == location))
            unread << code;
    }
    inKeyParts(unread, [&](const QStringList& part) {
        QVariantList values{location};
        for (const QString& code : part) values << code;
        Recordset rs = m_owner.db().open(
            QStringLiteral("SELECT ") + kDrugColumns +
                QStringLiteral(" FROM tbInvMaster m JOIN tbInvent i ON i.ItemID = m.ItemID AND i.LocationID = %1")
                    .arg(textKey()) +
                itemFactsJoins() + QStringLiteral("WHERE m.ItemID IN (") + textKeys(part.size()) + QStringLiteral(")"),
            values);
        for (; !rs.eof(); rs.MoveNext()) {
            const Found f = foundAt(rs, location);
            m_foundByCode.insert(f.DrugCode, f);
        }
    });
}

void DrugService::DrugObject::ReadDrugsAt(const QList<QPair<QString, QString>>& itemsAt) {
    QMap<QString, QStringList> codesAt;
    for (const auto& [code, location] : itemsAt) codesAt[location.trimmed()] << code.trimmed();
    for (auto at = codesAt.cbegin(); at != codesAt.cend(); ++at) ReadDrugs(at.value(), at.key());
}

bool DrugService::DrugObject::GenericObject::Search(const QString& genericId) {
    Recordset rs = m_owner.db().open(
        QStringLiteral("SELECT GenericName FROM tbForGeneric WHERE GenericID = %1").arg(textKey()),
        {genericId.trimmed()});
    if (rs.eof()) return false;
    GenericName = rs.text(QStringLiteral("GenericName"));
    return true;
}

Recordset DrugService::DrugObject::ListPendingRequests(const QString& patientId, const QString& stationId,
                                                       const QString& inOut) const {
    Database& d = m_owner.db();
    // "LIM" for a doctor without a first name, not "LIM, ".
    const QString firstName = QStringLiteral("CASE WHEN ISNULL(d.FirstName, '') = '' THEN '' ELSE ") +
                              sqlConcat({QStringLiteral("', '"), QStringLiteral("d.FirstName")}) +
                              QStringLiteral(" END");
    const QString doctor = sqlConcat({QStringLiteral("d.LastName"), firstName});
    return d.open(
        QStringLiteral("SELECT c.CommunicationID, c.DoctorID, CASE WHEN d.LastName IS NULL THEN '' ELSE ") + doctor +
            QStringLiteral(" END AS Doctor, c.ItemID AS [Drug Code], ISNULL(c.IsGeneric, 0) AS IsGeneric, "
                           "ISNULL(c.DosageID, '') AS Dosage, ISNULL(c.Quantity, 0) AS Quantity, "
                           "ISNULL(c.Remarks, '') AS Remarks, c.RequestNumber, ISNULL(c.UserID, '') AS [user], "
                           "ISNULL(c.UserID, '') AS clsCurrentUser, ISNULL(c.RequestDate, '') AS [Request Date], "
                           "ISNULL(m.Barcode, '') AS Barcode, ISNULL(c.Amount, 0) AS Amount, "
                           "ISNULL(c.TargetLocationID, '') AS TargetLocationID "
                           "FROM STATION..tbNurseCommunicationFile c "
                           "LEFT JOIN tbInvMaster m ON m.ItemID = c.ItemID AND ISNULL(c.IsGeneric, 0) = 0 "
                           "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.doctorid = c.DoctorID "
                           "WHERE c.IDNum = %1 AND c.StationID = %1 AND c.InOut = %1 AND c.RevenueID = 'PH' AND ")
                .arg(textKey()) +
            kPending + QStringLiteral(" ORDER BY c.CommunicationID"),
        {patientId.trimmed(), stationId.trimmed(), inOut});
}

Recordset DrugService::DrugObject::ListUnitDose(const QString& patientId) const {
    return m_owner.db().open(
        QStringLiteral("SELECT UnitDoseID, ItemID AS DrugCode, ISNULL(RecordStatus, '') AS RecordStatus, "
                       "ISNULL(DosageID, '') AS DosageID, ISNULL(Quantity, 0) AS Quantity, "
                       "ISNULL(Amount, 0) AS Amount, ISNULL(Remarks, '') AS Remark "
                       "FROM STATION..tbNurseUnitDose WHERE IdNum = %1 AND ISNULL(PharmaStatus, '') <> 'R' "
                       "ORDER BY UnitDoseID")
            .arg(textKey()),
        {patientId.trimmed()});
}

Recordset DrugService::DrugObject::ListProfile(const QString& admissionNumber, const QString& itemCode) const {
    return m_owner.db().open(
        QStringLiteral("SELECT s.TransDate AS [Trans. Date], ISNULL(s.DosageID, '') AS Frequency, "
                       "s.Quantity, ISNULL(d.Description, '') AS Dosage, ISNULL(s.Remark, '') AS Remark "
                       "FROM tbInvStockCard s LEFT JOIN BUILD_FILE..tbCoDosage d ON d.DosageID = s.DosageID "
                       "WHERE s.IdNum = %1 AND s.ItemID = %1 AND s.SummaryCode = 'PH' "
                       "ORDER BY s.TransDate DESC, s.StockCardID DESC")
            .arg(textKey()),
        {admissionNumber.trimmed(), itemCode.trimmed()});
}

Recordset DrugService::DrugObject::ListProfileGeneric(const QString& admissionNumber, double genericId) const {
    Database& d = m_owner.db();
    const QString product = sqlConcat(
        {QStringLiteral("m.ItemName"), QStringLiteral("' '"), QStringLiteral("ISNULL(m.ItemDesc, '')")});
    return d.open(QStringLiteral("SELECT s.TransDate AS [Trans. Date], ") + product +
                      QStringLiteral(" AS [Product Name], ISNULL(s.DosageID, '') AS Frequency, s.Quantity, "
                                     "ISNULL(d.Description, '') AS Dosage, ISNULL(s.Remark, '') AS Remark "
                                     "FROM tbInvStockCard s JOIN tbInvMaster m ON m.ItemID = s.ItemID "
                                     "LEFT JOIN BUILD_FILE..tbCoDosage d ON d.DosageID = s.DosageID "
                                     "WHERE s.IdNum = %1 AND m.GenericID = %1 AND s.SummaryCode = 'PH' "
                                     "ORDER BY s.TransDate DESC, s.StockCardID DESC")
                          .arg(textKey()),
                  {admissionNumber.trimmed(), QString::number(genericId, 'g', 15)});
}

bool DrugService::DrugObject::RevokePendingRequest(const QString& requestNumber, const QString& userCode,
                                                   const QString& patientId, const QString& itemId) const {
    if (requestNumber.trimmed().isEmpty()) return false;
    QVariantList values{userCode};
    const QString where = pendingRequestOf(requestNumber, patientId, itemId, values);
    return m_owner.db().executeGuarded(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = "
                                                      "'R', ProcessBy = ?, ProcessDate = getdate()") +
                                           where,
                                       values) > 0;
}

bool DrugService::DrugObject::RevokePendingRequest(qint64 communicationId, const QString& userCode) const {
    return m_owner.db().executeGuarded(
               QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R', ProcessBy = ?, "
                              "ProcessDate = getdate() WHERE CommunicationID = ? AND ") +
                   kPendingRow,
               {userCode, communicationId}) > 0;
}

bool DrugService::DrugObject::HoldPendingRequest(qint64 communicationId) const {
    return !m_owner.db()
                .openHeld(QStringLiteral("SELECT CommunicationID FROM ") +
                              heldTable(QStringLiteral("STATION..tbNurseCommunicationFile")) +
                              QStringLiteral(" WHERE CommunicationID = ? AND ") + kPendingRow,
                          {communicationId})
                .eof();
}

}  // namespace tablora
