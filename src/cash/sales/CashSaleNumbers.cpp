#include "cash/sales/CashSaleNumbers.h"
#include "app/NumberSeries.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/VbDate.h"

namespace tablora {

CashNumbers GetCashNumbers() {
    Recordset rs = db().open(
        QStringLiteral("SELECT CashNumber, DrugNumber, NonDrugNumber FROM tbPharmaCashNumber "
                       "ORDER BY CashNumberID"));
    if (rs.eof()) return {};
    return {rs.value(QStringLiteral("CashNumber")).toLongLong(), rs.value(QStringLiteral("DrugNumber")).toLongLong(),
            rs.value(QStringLiteral("NonDrugNumber")).toLongLong()};
}

CashNumbers TakeCashSlip() {
    qint64 cash = 0;
    NumberSeries series;
    series.reserve = [&cash]() -> std::optional<QString> {
        const std::optional<qint64> n = raiseCounter(
            {QStringLiteral("tbPharmaCashNumber"), QStringLiteral("CashNumber"), {}, {}, {}, {}});
        if (!n) return std::nullopt;
        cash = *n;
        return cash < 1 ? QString() : cashSlipNumber(cash);
    };
    series.used = FoundCISlip;
    series.missingText = QStringLiteral(
        "No cash slip counter is set up. Nothing was saved; please ask the system administrator to add one.");
    takeNumber(series);
    CashNumbers n = GetCashNumbers();
    n.cash = cash;
    return n;
}

void AdvanceGroupNumber(bool drug) {
    db().execute(drug ? QStringLiteral("UPDATE tbPharmaCashNumber SET DrugNumber = DrugNumber + 1")
                      : QStringLiteral("UPDATE tbPharmaCashNumber SET NonDrugNumber = NonDrugNumber + 1"));
}

void UpdateNumberGroup(const QString& cashSlip, const QString& drugSequence, const QString& nonDrugSequence,
                       const QDate& reportDate) {
    db().execute(QStringLiteral("DELETE FROM tbPharmaCashNumberGroup WHERE CashSlip = CAST(? AS VARCHAR(100))"),
                 {cashSlip});
    db().execute(QStringLiteral("INSERT INTO tbPharmaCashNumberGroup (CashSlip, DrugNumber, NonDrugNumber, ReportDate) "
                                "VALUES (?, ?, ?, ?)"),
                 {cashSlip, drugSequence, nonDrugSequence, dateOrNull(reportDate)});
}

QDate CashReportDate() {
    Recordset rs = db().open(QStringLiteral("SELECT ReportDate FROM tbPharmaCashNumber ORDER BY CashNumberID"));
    const QDateTime day = rs.eof() ? QDateTime() : toDateTime(rs.value(QStringLiteral("ReportDate")));
    return (day.isValid() ? day : db().serverNow()).date();
}

QString cashSlipNumber(qint64 cashNumber) {
    return QStringLiteral("PH") + QString::number(cashNumber).rightJustified(8, QLatin1Char('0'));
}

bool FoundCISlip(const QString& cashSlip) {
    return !db().openHeld(QStringLiteral("SELECT CISlip FROM ") + heldTable(QStringLiteral("tbPharmaCashStockCard")) +
                              QStringLiteral(" WHERE CISlip = CAST(? AS VARCHAR(100))"),
                          {cashSlip.trimmed()})
                .eof();
}

}  // namespace tablora
