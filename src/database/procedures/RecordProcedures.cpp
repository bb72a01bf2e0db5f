/*
 * Read-only lookups for the pharmacy's screens: patients, paid cash lines, items, room class,
 * Medicare type and charge totals. Most bodies are one query whose recordset goes straight back,
 * so an empty recordset means not found. The patient list is put together from pieces, a search
 * condition and a resume point, whose values must join the parameter list in the order of their
 * placeholders. The master patient lookup rebuilds its rows to turn a birth date into an age.
 */
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/VbDate.h"

namespace tablora {

namespace {

// Whole years from the birth date to the server's today; empty for no date.
QString ageOn(const QVariant& birth, const QDate& today) {
    const QDateTime b = toDateTime(birth);
    if (!b.isValid()) return {};
    return QString::number(yearsOld(b.date(), today));
}

// "LAST, FIRST" searches by the start of both names; digits search by number.
struct PatientSearch {
    // Begins with " AND", so it can only follow an existing condition; empty when there is nothing
    // to search for.
    QString where;
    // One value per placeholder in where, in the same order.
    QVariantList params;
};

PatientSearch patientSearch(const QString& alias, const QString& search) {
    const QString s = search.trimmed().toUpper();
    if (s.isEmpty()) return {};
    // One leading digit is enough to choose the number search, which needs the whole number:
    // "1234" does not find 12345. The value is bound twice because either the visit or the
    // hospital number may match.
    if (s.front().isDigit()) return {QStringLiteral(" AND (%1.IDNum = ? OR %1.HospNum = ?)").arg(alias), {s, s}};
    const int comma = s.indexOf(u',');
    if (comma < 0) return {QStringLiteral(" AND %1.LastName LIKE ?").arg(alias), {s + u'%'}};
    // "dela cruz, ju" becomes "DELA CRUZ%" and "JU%". With nothing after the comma the second
    // pattern is "%", which any first name that is not null matches.
    return {QStringLiteral(" AND %1.LastName LIKE ? AND %1.FirstName LIKE ?").arg(alias),
            {s.left(comma).trimmed() + u'%', s.mid(comma + 1).trimmed() + u'%'}};
}

// The rows after the last one a list showed, in the list's order (by name, then by admission): a list
// read page by page names it by its last name, first name and admission number.
QString afterListed(const ProcArgs& a, QVariantList& params) {
    // The admission number alone decides whether the list resumes; a first page leaves it out, and
    // params stays untouched.
    if (!a.has(QStringLiteral("AFTERIDNUM"))) return {};
    params << a.text(QStringLiteral("AFTERLASTNAME")) << a.text(QStringLiteral("AFTERFIRSTNAME"))
           << a.text(QStringLiteral("AFTERIDNUM"));
    // Compares the three values as one key: last name first, then first name, then admission
    // number. Two patients named CRUZ, ANA are told apart by the number, so none is repeated or
    // skipped between pages. The expressions must stay the same as those in the ORDER BY of
    // cashAssessmentInfo.
    return QStringLiteral(
        " AND (ifnull(ifnull(m.LastName, p.LastName), ''), ifnull(ifnull(m.FirstName, p.FirstName), "
        "''), p.IDNum) > (?, ?, ?)");
}

// Registered in-patients (option 3) or out-patients (any other option) that
// match the search, current (flag "1") or previous confinements.
Recordset cashAssessmentInfo(Database& db, const ProcArgs& a) {
    const bool inPatients = a.number(QStringLiteral("OPTION")) == 3;
    // Any flag but "2" means current, an empty one included.
    const bool current = a.text(QStringLiteral("ISCURRENT")).trimmed() != QLatin1String("2");
    // A missing, zero or negative limit falls back to 500 rows.
    const int maxRows = a.has(QStringLiteral("MAXROWS")) && a.number(QStringLiteral("MAXROWS")) > 0
                            ? int(a.number(QStringLiteral("MAXROWS")))
                            : 500;
    const QString table = inPatients ? QStringLiteral("PATIENT_DATA..tbPatient")
                                     : QStringLiteral("PATIENT_DATA..tbOutPatient");
    const QString discharge = inPatients ? QStringLiteral("p.DCRDate") : QStringLiteral("p.dcrdate");
    // The condition for a discharge date not filled in. Current confinements use it as it is,
    // previous ones with NOT in front.
    const QString open = emptyDate(discharge);
    const PatientSearch search = patientSearch(QStringLiteral("p"), a.text(QStringLiteral("SEARCH")));
    // Placeholders are filled from left to right: the search values, then the three resume values
    // that afterListed appends, then the limit. Changing the order of these steps binds values to
    // the wrong conditions.
    QVariantList params = search.params;
    const QString after = afterListed(a, params);
    params << maxRows;
    return db.open(
        QStringLiteral(
            "SELECT p.IDNum, p.HospNum, ifnull(m.LastName, p.LastName) AS LastName, "
            "ifnull(m.FirstName, p.FirstName) AS FirstName, ifnull(m.MiddleName, p.MiddleName) AS MiddleName, "
            "m.Sex, m.BirthDate, m.CivilStatusID, m.ZipCode, m.Barangay, m.HouseStreet, m.Address "
            "FROM %1 p LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
            "WHERE %2%3%4%5 ORDER BY ifnull(ifnull(m.LastName, p.LastName), ''), "
            "ifnull(ifnull(m.FirstName, p.FirstName), ''), p.IDNum LIMIT ?")
            .arg(table, current ? QString() : QStringLiteral("NOT "), open, search.where, after),
        params);
}

// Paid cash lines of a customer name (or receipt number).
Recordset searchCashTransByName(Database& db, const ProcArgs& a) {
    const QString s = a.text(QStringLiteral("SEARCH")).trimmed().toUpper();
    // Lines without a receipt number are left out as unpaid. The text is tried as the start of a
    // name and as a whole receipt number; an empty search becomes "%" and lists every named line
    // of the revenue.
    return db.open(
        QStringLiteral(
            "SELECT ORNumber AS [OR #], Name AS [Patient Name], ItemID, Description, TransDate, RevenueID AS TransType "
            "FROM BILLING..tbCashAssessment WHERE ORNumber IS NOT NULL AND ORNumber <> '' "
            "AND RevenueID = ? AND (Name LIKE ? OR ORNumber = ?) "
            "ORDER BY Name, TransDate"),
        {a.text(QStringLiteral("REVENUEID")), s + u'%', s});
}

Recordset masterPatientInfo(Database& db, const ProcArgs& a) {
    // A null joined with || makes the whole text null, so first and middle name are replaced by
    // empty text when missing. The outer join keeps a patient without a company account.
    Recordset rs = db.open(
        QStringLiteral(
            "SELECT m.AccountNum AS MasterAccountCode, c.Company AS MasterAccountName, m.HospNum, "
            "m.BirthDate, m.Sex, m.LastName || ', ' || ifnull(m.FirstName, '') || ' ' || ifnull(m.MiddleName, '') AS "
            "PatientName "
            "FROM PATIENT_DATA..tbMaster m LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = m.AccountNum "
            "WHERE m.HospNum = ?"),
        {a.text(QStringLiteral("HOSPNUM"))});
    const QDate today = db.serverNow().date();
    QVector<QVariantList> rows;
    // Read by position: column 3 of the query is the birth date and is replaced by the age. A
    // change to the SELECT must be carried over to these indexes and to the names below.
    for (; !rs.eof(); rs.MoveNext())
        rows << QVariantList{rs.value(0), rs.value(1), rs.value(2), ageOn(rs.value(3), today),
                             rs.value(4), rs.value(5)};
    return Recordset(
        {QStringLiteral("MasterAccountCode"), QStringLiteral("MasterAccountName"), QStringLiteral("HospNum"),
         QStringLiteral("Age"), QStringLiteral("Sex"), QStringLiteral("PatientName")},
        rows);
}

// An item's prices and stock at one location; a true Status marks an inactive item.
Recordset drugMiniInfo(Database& db, const ProcArgs& a) {
    // The mark-up is the in-patient price less the unit cost: 12.00 less 9.50 gives 2.50, a
    // missing value counting as 0. An item with no stock row at the location gives no row. Status
    // is 1 when either the item itself or its entry at the location is marked.
    return db.open(
        QStringLiteral(
            "SELECT ifnull(i.SellingPriceIn, 0) - ifnull(i.UnitCost, 0) AS MarkUpAmount, i.UnitCost, "
            "m.isSeniorDiscounted AS Discounted, m.ItemClassificationID AS ClassID, m.ItemName AS [Drug Name], "
            "m.ItemDesc AS Description, i.OnHand AS Stock, i.SellingPriceIn AS [IP Price], "
            "i.SellingPriceOut AS [OP Price], "
            "CASE WHEN ifnull(m.ItemStatus, 0) = 1 OR ifnull(i.ItemStatus, 0) = 1 THEN 1 ELSE 0 END AS Status "
            "FROM tbInvMaster m JOIN tbInvent i ON i.ItemID = m.ItemID "
            "WHERE m.ItemID = ? AND i.LocationID = ?"),
        {a.text(QStringLiteral("ITEMID")), a.text(QStringLiteral("LOCATIONID"))});
}

Recordset getGeneric(Database& db, const ProcArgs& a) {
    return db.open(QStringLiteral("SELECT g.GenericName AS Generic FROM tbInvMaster m "
                                  "JOIN tbForGeneric g ON g.GenericID = m.GenericID WHERE m.ItemID = ?"),
                   {a.text(QStringLiteral("ITEMID"))});
}

Recordset getRoomClassAndMarkUp(Database& db, const ProcArgs& a) {
    // Inner joins all the way: an admission with no room, or a room with no class, gives no row,
    // and so does an out-patient visit.
    return db.open(QStringLiteral("SELECT rc.MarkUp, rc.RoomClass FROM PATIENT_DATA..tbPatient p "
                                  "JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                                  "JOIN BUILD_FILE..tbCoRoomClass rc ON rc.RoomClassID = r.RoomClassID "
                                  "WHERE p.IDNum = ?"),
                   {a.text(QStringLiteral("IDNUM"))});
}

Recordset getMedicareType(Database& db, const ProcArgs& a) {
    // A type with no entry in the type table still comes back, with a null description; an
    // admission without a type gives no row.
    return db.open(QStringLiteral("SELECT p.MedicareType, t.Description FROM PATIENT_DATA..tbPatient p "
                                  "LEFT JOIN BUILD_FILE..tbCoMedicareType t ON t.MedicareType = p.MedicareType "
                                  "WHERE p.IDNum = ? AND p.MedicareType IS NOT NULL"),
                   {a.text(QStringLiteral("IDNUM"))});
}

// What the pharmacy has charged the admission, returns netted out.
Recordset getPatientTotalCharges(Database& db, const ProcArgs& a) {
    // A sum without GROUP BY would give one row holding null even for a patient with no lines. The
    // HAVING drops that row, so no charges means an empty recordset.
    return db.open(
        QStringLiteral("SELECT sum(Amount) AS TotalAmount FROM tbInvStockCard WHERE IdNum = ? HAVING count(*) > 0"),
        {a.text(QStringLiteral("IDNUM"))});
}

}  // namespace

void registerRecordProcedures(ProcedureRegistry& registry) {
    // OPTION2 is accepted but not read by the body; it keeps its place for callers that bind by
    // position. The three AFTER values belong together and come from the last row of the page
    // before.
    registry.add({QStringLiteral("Pharma_CashAssessmentInfo"),
                  {intParam("@OPTION"), intParam("@OPTION2"), textParam("@SEARCH", 50), textParam("@ISCURRENT", 1),
                   intParam("@MAXROWS"), textParam("@AFTERLASTNAME", 50), textParam("@AFTERFIRSTNAME", 50),
                   textParam("@AFTERIDNUM", 20)},
                  cashAssessmentInfo});
    registry.add({QStringLiteral("Pharma_SearchCashTransbyName"),
                  {textParam("@SEARCH", 50), textParam("@REVENUEID", 10)},
                  searchCashTransByName});
    registry.add({QStringLiteral("Pharma_MasterPatientInfo"), {textParam("@HOSPNUM", 20)}, masterPatientInfo});
    registry.add(
        {QStringLiteral("Drug_MiniInfo"), {textParam("@ITEMID", 20), textParam("@LOCATIONID", 10)}, drugMiniInfo});
    registry.add({QStringLiteral("Pharma_GetGeneric"), {textParam("@ITEMID", 20)}, getGeneric});
    registry.add({QStringLiteral("Pharma_GetRoomClassAndMarkUp"), {textParam("@IDNUM", 20)}, getRoomClassAndMarkUp});
    registry.add({QStringLiteral("Pharma_GetMedicareType"), {textParam("@IDNUM", 20)}, getMedicareType});
    registry.add({QStringLiteral("Pharma_GetPatientTotalCharges"), {textParam("@IDNUM", 20)}, getPatientTotalCharges});
}

}  // namespace tablora
