#include "cash/CashSaleNumbers.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/VbDate.h"

namespace tablora {

CashNumbers GetCashNumbers() {
    Recordset rs = db().open(QStringLiteral("SELECT CashNumber, DrugNumber, NonDrugNumber FROM tbPharmaCashNumber "
                                            "ORDER BY CashNumberID"));
    if (rs.eof()) return {};
    return {rs.value(QStringLiteral("CashNumber")).toLongLong(), rs.value(QStringLiteral("DrugNumber")).toLongLong(),
            rs.value(QStringLiteral("NonDrugNumber")).toLongLong()};
}

void UpdateCashNumbers(int code) {
    const int drug = code == 4 ? 1 : 0;
    const int nonDrug = code == 2 ? 1 : 0;
    db().execute(QStringLiteral("UPDATE tbPharmaCashNumber SET CashNumber = CashNumber + 1, "
                                "DrugNumber = DrugNumber + ?, NonDrugNumber = NonDrugNumber + ?"),
                 {drug, nonDrug});
}

void UpdateNumberGroup(const QString& cashSlip, const QString& drugSequence, const QString& nonDrugSequence,
                       const QString& reportDate) {
    db().execute(QStringLiteral("DELETE FROM tbPharmaCashNumberGroup WHERE CashSlip = ?"), {cashSlip});
    db().execute(QStringLiteral("INSERT INTO tbPharmaCashNumberGroup (CashSlip, DrugNumber, NonDrugNumber, ReportDate) "
                                "VALUES (?, ?, ?, ?)"),
                 {cashSlip, drugSequence, nonDrugSequence, reportDate});
}

QString CashReportDate() {
    Recordset rs = db().open(QStringLiteral("SELECT ReportDate FROM tbPharmaCashNumber ORDER BY CashNumberID"));
    const QDateTime day = rs.eof() ? QDateTime() : toDateTime(rs.value(QStringLiteral("ReportDate")));
    return (day.isValid() ? day : db().serverNow()).toString(QStringLiteral("MM/dd/yyyy"));
}

QString cashSlipNumber(qint64 cashNumber) {
    return QStringLiteral("PH") + QString::number(cashNumber).rightJustified(8, QLatin1Char('0'));
}

bool FoundCISlip(const QString& cashSlip) {
    return !db().open(QStringLiteral("SELECT CISlip FROM tbPharmaCashStockCard WHERE CISlip = ?"), {cashSlip.trimmed()})
                .eof();
}

}  // namespace tablora
