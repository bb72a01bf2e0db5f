/*
 * Writes cash assessment lines into billing and answers two lookups, an item's mark-ups and the
 * pharmacy's discounts. An assessment line combines the caller's arguments with the item's
 * description and the doctor's name, both looked up first, and the server's time. Those texts are
 * copied into the row, so later changes to the item or doctor do not alter it. The bodies in the
 * unnamed namespace are reached through the registry, and the argument names they read must stay
 * in step with the parameters declared there.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/PersonName.h"

namespace tablora {

namespace {

// One assessment line for the cashier, described and dated as the item and the doctor are now.
Recordset globalAssess(Database& db, const ProcArgs& a) {
    const QString item = a.text(QStringLiteral("ITEMID"));
    // ISNULL matters here because the two columns are joined into one text below.
    Recordset master = db.open(
        QStringLiteral("SELECT ISNULL(ItemName, '') AS ItemName, ISNULL(ItemDesc, '') AS ItemDesc "
                       "FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
        {item});
    // An unknown item does not stop the assessment; its line is written with an empty description.
    // Trimming removes the joining space when either half is blank, so a name "GAUZE" without a
    // description stays "GAUZE".
    const QString description = master.eof() ? QString()
                                             : (master.text(QStringLiteral("ItemName")) + u' ' +
                                                master.text(QStringLiteral("ItemDesc")))
                                                   .trimmed();
    // The id is trimmed for this search only; the insert below stores DOCTORID as it was passed.
    Recordset doctor = db.open(
        QStringLiteral("SELECT ISNULL(LastName, '') AS LastName, ISNULL(FirstName, '') AS FirstName "
                       "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
        {a.text(QStringLiteral("DOCTORID")).trimmed()});
    // The title is added only when a doctor was found, so an unknown id leaves the name empty
    // instead of a bare "DR. ".
    const QString doctorName = doctor.eof()
                                   ? QString()
                                   : QStringLiteral("DR. ") + personName(doctor.text(QStringLiteral("LastName")),
                                                                         doctor.text(QStringLiteral("FirstName")));
    // Values are bound by position, so a new column needs its placeholder and its value at the
    // same place in all three lists. RecordStatus is the literal '' and ORNumber is not set. The
    // open assessment list looks for lines with no ORNumber and a status other than 'R', and the
    // 'PH%' numbers among them appear there. TransDate is written as year-first text with a
    // 24-hour clock, which sorts in time order.
    db.execute(
        QStringLiteral(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, "
            "DepartmentID, userid, IDNum, HospNum, DoctorID, Doctor, Description, UnitPrice, Discount, "
            "DiscountType, DiscountName, DiscountRate, CheckerID, SCNumber, CardNum, Shift, CardTypeID, "
            "CardDiscount, CashPrice, MDRP, Varnelo, GSISNumber, LocationID, TransDate, RecordStatus) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
        {a.value(QStringLiteral("REFNUM")),
         a.value(QStringLiteral("NAME")),
         item,
         a.value(QStringLiteral("REVENUEID")),
         a.number(QStringLiteral("QUANTITY")),
         a.number(QStringLiteral("AMOUNT")),
         a.value(QStringLiteral("DEPARTMENTID")),
         a.value(QStringLiteral("USERID")),
         a.value(QStringLiteral("IDNUM")),
         a.value(QStringLiteral("HOSPNUM")),
         a.value(QStringLiteral("DOCTORID")),
         doctorName,
         description,
         a.number(QStringLiteral("UNITPRICE")),
         a.number(QStringLiteral("DISCOUNT")),
         a.value(QStringLiteral("DISCOUNTTYPE")),
         a.value(QStringLiteral("DISCOUNTNAME")),
         a.number(QStringLiteral("DISCOUNTRATE")),
         a.value(QStringLiteral("CHECKERID")),
         a.value(QStringLiteral("SCNUMBER")),
         a.value(QStringLiteral("CARDNUM")),
         a.value(QStringLiteral("SHIFT")),
         a.value(QStringLiteral("CARDTYPEID")),
         a.number(QStringLiteral("CARDDISCOUNT")),
         a.number(QStringLiteral("CASHPRICE")),
         a.number(QStringLiteral("MDRP")),
         a.flag(QStringLiteral("VARNELO")) ? 1 : 0,
         a.value(QStringLiteral("GSISNUMBER")),
         a.value(QStringLiteral("LOCATIONID")),
         db.serverNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
    // The insert has no rows to give back, so the caller receives an empty Recordset.
    return Recordset();
}

// The five mark-ups of the item's mark-up group; no row without a group.
Recordset getMarkUp(Database& db, const ProcArgs& a) {
    // The inner join also gives no row for an unknown item or a MarkUpGroupID that matches no
    // group, so the caller must check for an empty result before reading a mark-up.
    return db.open(QStringLiteral("SELECT g.CASH, g.Employee, g.SeniorCitizenIn, g.SeniorCitizenOut, g.VAT "
                                  "FROM INVENTORY..tbInvMaster m JOIN INVENTORY..tbPharmaMarkUpGroup g "
                                  "ON g.MarkUpGroupID = m.MarkUpGroupID WHERE m.ItemID = ?"),
                   {a.text(QStringLiteral("ITEMID"))});
}

}  // namespace

void registerAssessmentProcedures(ProcedureRegistry& registry) {
    // A value that globalAssess reads has to be declared here under the same name with "@" in
    // front. DISCOUNTRATE is declared last and as an integer, although the insert places it right
    // after DISCOUNTNAME.
    registry.add({QStringLiteral("Pharma_GlobalAssess"),
                  {textParam("@REFNUM", 20),
                   textParam("@NAME", 80),
                   textParam("@ITEMID", 20),
                   textParam("@REVENUEID", 5),
                   numberParam("@QUANTITY"),
                   numberParam("@AMOUNT"),
                   textParam("@DEPARTMENTID", 10),
                   textParam("@USERID", 20),
                   textParam("@IDNUM", 20),
                   textParam("@HOSPNUM", 20),
                   textParam("@DOCTORID", 80),
                   numberParam("@UNITPRICE"),
                   numberParam("@DISCOUNT"),
                   textParam("@DISCOUNTTYPE", 20),
                   textParam("@DISCOUNTNAME", 100),
                   textParam("@CHECKERID", 80),
                   textParam("@SCNUMBER", 50),
                   textParam("@CARDNUM", 50),
                   textParam("@SHIFT", 5),
                   textParam("@CARDTYPEID", 20),
                   numberParam("@CARDDISCOUNT"),
                   numberParam("@CASHPRICE"),
                   numberParam("@MDRP"),
                   {QStringLiteral("@VARNELO"), ParamType::Bool, 0},
                   textParam("@GSISNUMBER", 50),
                   textParam("@LOCATIONID", 10),
                   {QStringLiteral("@DISCOUNTRATE"), ParamType::Int, 0}},
                  globalAssess});
    registry.add({QStringLiteral("Pharma_GetMarkUp"), {textParam("@ITEMID", 20)}, getMarkUp});
    // The discounts the pharmacy gives, each as its code and name in one column.
    registry.add({QStringLiteral("Pharma_LoadDiscount"), {}, [](Database& db, const ProcArgs&) {
                      // Code D01 with the name SENIOR comes back as "D01-SENIOR". All three
                      // conditions must hold, and a null in any of those columns leaves the
                      // discount out. A null ItemName would make the whole joined text null.
                      return db.open(QStringLiteral(
                          "SELECT RevenueID || '-' || ItemName AS Revenue FROM BUILD_FILE..tbCoRevenueCode "
                          "WHERE LGRP = 'D' AND PHActive = 'Y' AND RecordStatus = 'A' ORDER BY ItemName"));
                  }});
}

}  // namespace tablora
