#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/VbDate.h"

#include <QDate>

namespace tablora {

namespace {

// Where stockCardParams() declares the values the body reads or changes before it writes them.
enum StockCardPosition {
    kSummaryCodeAt = 0,
    kIdNumAt = 2,
    kItemIdAt = 3,
    kTransDateAt = 4,
    kQuantityAt = 7,
    kLocationIdAt = 15
};

QVector<ProcParam> stockCardParams() {
    return {textParam("@strSummaryCode", 5),
            textParam("@strHospNum", 15),
            textParam("@strIDNum", 15),
            textParam("@strItemID", 15),
            dateParam("@TransDate"),
            textParam("@strRevenueID", 5),
            textParam("@strRefNum", 30),
            numberParam("@fltQuantity"),
            numberParam("@fltQuantityRec"),
            numberParam("@fltAmount"),
            textParam("@strUserID", 15),
            textParam("@strDosageID", 20),
            textParam("@strClinicID", 10),
            textParam("@strItemType", 5),
            textParam("@strRequestByID", 20),
            textParam("@strLocationID", 10),
            textParam("@strTargetLocationID", 10),
            textParam("@strRoomID", 15),
            textParam("@strRemark", 100),
            textParam("@strRequestNumber", 30),
            textParam("@strInOut", 2),
            intParam("@intCommunication"),
            intParam("@intPostOrReturn"),
            textParam("@strCreditMemoNum", 30),
            intParam("@intDispenserCode"),
            textParam("@strCashName", 100),
            textParam("@strSequence", 30),
            dateParam("@datReportDate"),
            intParam("@intShift"),
            flagParam("@bitSenior"),
            textParam("@strAcctNum", 20),
            textParam("@strCashAddress", 150),
            textParam("@strCashDoctor", 100),
            flagParam("@disCompute"),
            textParam("@PackageID", 20),
            textParam("@strDiscountRevenueID", 5),
            numberParam("@fltDiscount"),
            numberParam("@fltVATAmount"),
            numberParam("@fltNetAmount")};
}

// Registers the visit a walk-in's first line numbered, as the posting names it:
// the patient, the account charged (the patient's own when none), the user.
void registerWalkInVisit(Database& db, const QString& id, const ProcArgs& a) {
    const QString hospNum = a.text("strHospNum");
    const QString account = a.text("strAcctNum").trimmed();
    db.callNamed(QStringLiteral("Patient_Data..sp_aopd_Update_tbOutpatient"),
                 {{QStringLiteral("@HospNum"), hospNum},
                  {QStringLiteral("@IdNum"), id},
                  {QStringLiteral("@AccountNum"), account.isEmpty() ? hospNum : account},
                  {QStringLiteral("@OPDType"), QStringLiteral("C")},
                  {QStringLiteral("@UserID"), a.text("strUserID")},
                  {QStringLiteral("@TransDate"), dbDateText(db.serverNow())}});
}

// A walk-in patient keeps one id across the lines of one document; the first
// line numbers it and registers its visit.
QString walkInId(Database& db, const ProcArgs& a) {
    const QString refNum = a.text("strRefNum");
    const QVariant known = db.scalar(QStringLiteral("SELECT TOP 1 IdNum FROM tbInvStockCard WHERE RefNum = ? "
                                                    "AND IdNum IS NOT NULL AND IdNum NOT IN ('NEW', 'NEWOPD')"),
                                     {refNum});
    if (!known.isNull() && !refNum.isEmpty()) return known.toString();
    db.execute(
        QStringLiteral("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) "
                       "SELECT 'WALKIN', '', 1 WHERE NOT EXISTS (SELECT 1 FROM tbPharmaChargeSlipCounter "
                       "WHERE Kind = 'WALKIN' AND PatientKey = '')"));
    db.execute(
        QStringLiteral("UPDATE tbPharmaChargeSlipCounter SET LastNumber = LastNumber + 1 "
                       "WHERE Kind = 'WALKIN' AND PatientKey = ''"));
    const qlonglong n = db.scalar(QStringLiteral("SELECT LastNumber - 1 FROM tbPharmaChargeSlipCounter "
                                                 "WHERE Kind = 'WALKIN' AND PatientKey = ''"))
                            .toLongLong();
    QString id = QStringLiteral("%1%2W").arg(db.serverNow().date().year()).arg(n, 6, 10, QLatin1Char('0'));
    registerWalkInVisit(db, id, a);
    return id;
}

// Moves the item's on-hand at the location by the line's change. Without a stock record
// there, the balance after the line is the newest line's moved by the change; null with
// one, as the line then reads the on-hand it left.
QVariant balanceWithoutStock(Database& db, const QString& item, const QString& location, double change) {
    if (db.execute(
            QStringLiteral("UPDATE tbInvent SET OnHand = IFNULL(OnHand, 0) + ? WHERE ItemID = ? AND LocationID = ?"),
            {change, item, location}) > 0)
        return QVariant();
    return db.scalar(QStringLiteral("SELECT TOP 1 Balance FROM tbInvStockCard WHERE ItemID = ? AND LocationID = ? "
                                    "ORDER BY TransDate DESC, SequenceNumber DESC"),
                     {item, location})
               .toDouble() +
           change;
}

Recordset addStockCard(Database& db, const ProcArgs& a) {
    // The on-hand moves before the line is written; both land or neither.
    UnitOfWork line(db);
    // The columns follow the declared parameters; the body changes three of them.
    QVariantList values = a.row();
    const QString summary = values[kSummaryCodeAt].toString().trimmed().toUpper();
    const QString item = values[kItemIdAt].toString();
    const QString location = values[kLocationIdAt].toString();
    const double quantity = values[kQuantityAt].toDouble();
    const double change = summary == QLatin1String("PH") ? -quantity : summary == QLatin1String("PC") ? quantity : 0.0;
    // The stock before a walk-in's number, as every save takes the stock first.
    const QVariant balance = balanceWithoutStock(db, item, location, change);
    const QString walkIn = values[kIdNumAt].toString().trimmed().toUpper();
    if (walkIn == QLatin1String("NEW") || walkIn == QLatin1String("NEWOPD")) values[kIdNumAt] = walkInId(db, a);

    values[kSummaryCodeAt] = summary;
    if (values[kTransDateAt].toString().trimmed().isEmpty()) values[kTransDateAt] = dbDateText(db.serverNow());
    values << item << location << balance;
    db.execute(
        QStringLiteral(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, "
            "QuantityRec, Amount, UserID, DosageID, ClinicID, ItemType, RequestByID, LocationID, TargetLocationID, "
            "RoomID, Remark, RequestNumber, InOut, Communication, PostOrReturn, CreditMemoNum, DispenserCode, "
            "CashName, Sequence, ReportDate, Shift, Senior, AcctNum, CashAddress, CashDoctor, DisCompute, PackageID, "
            "DiscountRevenueID, Discount, VATAmount, NetAmount, Balance, SequenceNumber) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, "
            "?, ?, ?, ?, ?, COALESCE((SELECT OnHand FROM tbInvent WHERE ItemID = ? AND LocationID = ?), ?), "
            "(SELECT IFNULL(MAX(StockCardID), 0) + 1 FROM tbInvStockCard))"),
        values);
    line.commit();
    return Recordset();
}

}  // namespace

void registerStockCardProcedures(ProcedureRegistry& registry) {
    // One stock-card line; keeps the running balance and the on-hand of the item at the location.
    registry.add({QStringLiteral("Drug_AddStockCard"), stockCardParams(), addStockCard});
}

}  // namespace tablora
