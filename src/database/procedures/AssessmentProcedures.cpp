#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/PersonName.h"

namespace tablora {

namespace {

ProcParam text(const char* name, int size) { return {QString::fromLatin1(name), ParamType::Text, size}; }
ProcParam number(const char* name) { return {QString::fromLatin1(name), ParamType::Double, 0}; }

// One assessment line for the cashier, described and dated as the item and the doctor are now.
Recordset globalAssess(Database& db, const ProcArgs& a) {
    const QString item = a.text(QStringLiteral("ITEMID"));
    Recordset master = db.open(
        QStringLiteral("SELECT ISNULL(ItemName, '') AS ItemName, ISNULL(ItemDesc, '') AS ItemDesc "
                       "FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
        {item});
    const QString description = master.eof() ? QString()
                                             : (master.text(QStringLiteral("ItemName")) + u' ' +
                                                master.text(QStringLiteral("ItemDesc")))
                                                   .trimmed();
    Recordset doctor = db.open(
        QStringLiteral("SELECT ISNULL(LastName, '') AS LastName, ISNULL(FirstName, '') AS FirstName "
                       "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
        {a.text(QStringLiteral("DOCTORID")).trimmed()});
    const QString doctorName = doctor.eof()
                                   ? QString()
                                   : QStringLiteral("DR. ") + personName(doctor.text(QStringLiteral("LastName")),
                                                                         doctor.text(QStringLiteral("FirstName")));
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
    return Recordset();
}

// The five mark-ups of the item's mark-up group; no row without a group.
Recordset getMarkUp(Database& db, const ProcArgs& a) {
    return db.open(QStringLiteral("SELECT g.CASH, g.Employee, g.SeniorCitizenIn, g.SeniorCitizenOut, g.VAT "
                                  "FROM INVENTORY..tbInvMaster m JOIN INVENTORY..tbPharmaMarkUpGroup g "
                                  "ON g.MarkUpGroupID = m.MarkUpGroupID WHERE m.ItemID = ?"),
                   {a.text(QStringLiteral("ITEMID"))});
}

}  // namespace

void registerAssessmentProcedures(ProcedureRegistry& registry) {
    registry.add(
        {QStringLiteral("Pharma_GlobalAssess"),
         {text("@REFNUM", 20),       text("@NAME", 80),         text("@ITEMID", 20),
          text("@REVENUEID", 5),     number("@QUANTITY"),       number("@AMOUNT"),
          text("@DEPARTMENTID", 10), text("@USERID", 20),       text("@IDNUM", 20),
          text("@HOSPNUM", 20),      text("@DOCTORID", 80),     number("@UNITPRICE"),
          number("@DISCOUNT"),       text("@DISCOUNTTYPE", 20), text("@DISCOUNTNAME", 100),
          text("@CHECKERID", 80),    text("@SCNUMBER", 50),     text("@CARDNUM", 50),
          text("@SHIFT", 5),         text("@CARDTYPEID", 20),   number("@CARDDISCOUNT"),
          number("@CASHPRICE"),      number("@MDRP"),           {QStringLiteral("@VARNELO"), ParamType::Bool, 0},
          text("@GSISNUMBER", 50),   text("@LOCATIONID", 10),   {QStringLiteral("@DISCOUNTRATE"), ParamType::Int, 0}},
         globalAssess});
    registry.add({QStringLiteral("Pharma_GetMarkUp"), {text("@ITEMID", 20)}, getMarkUp});
    // The discounts the pharmacy gives, each as its code and name in one column.
    registry.add({QStringLiteral("Pharma_LoadDiscount"), {}, [](Database& db, const ProcArgs&) {
                      return db.open(QStringLiteral(
                          "SELECT RevenueID || '-' || ItemName AS Revenue FROM BUILD_FILE..tbCoRevenueCode "
                          "WHERE LGRP = 'D' AND PHActive = 'Y' AND RecordStatus = 'A' ORDER BY ItemName"));
                  }});
}

}  // namespace tablora
