#include "app/ChargeSlipNumbering.h"
#include "app/NumberSeries.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "suite/DrugService.h"

namespace tablora {

namespace {

QVariant userCounter() {
    Recordset rs = db().open(
        QStringLiteral("SELECT ISNULL(ChargeSlip, 1) AS ChargeSlip FROM tbChargeSlipTerminal WHERE UserID = %1")
            .arg(textKey()),
        {gUserCode});
    return rs.eof() ? QVariant() : rs.value(QStringLiteral("ChargeSlip"));
}

QString sixDigits(const QVariant& counter) {
    return QStringLiteral("%1").arg(counter.toString().trimmed().toLongLong(), 6, 10, QLatin1Char('0'));
}

// Whether the number stands on the stock card; under a save the rows (or the
// gap where the number would go) stay held until it ends.
bool onStockCard(const QString& column, const QString& number) {
    return !db().openHeld(QStringLiteral("SELECT TOP 1 StockCardID FROM ") +
                              heldTable(QStringLiteral("tbInvStockCard")) + QStringLiteral(" WHERE ") + column +
                              QStringLiteral(" = CAST(? AS VARCHAR(100))"),
                          {number.trimmed()})
                .eof();
}

DrugService& drug() {
    if (!gDrug)
        throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.mdlMain"),
                       QStringLiteral("Object variable or With block variable not set"));
    return *gDrug;
}

}  // namespace

QString GetUserChargeSlip() {
    const QVariant counter = userCounter();
    return counter.isNull() ? QStringLiteral("0") : QStringLiteral("C") + sixDigits(counter) + QStringLiteral("M");
}

void AdvanceUserChargeSlip() { db().call(QStringLiteral("UpdateChargeSlip_PerUser"), {gUserCode}); }

QString GetNextChargeSlipNumber() {
    const QVariant counter = userCounter();
    return counter.isNull() ? QStringLiteral("000001") : sixDigits(counter);
}

bool IsChargeSlipUsed(const QString& number) {
    if (gClientCode == QLatin1String("QVX"))
        return !db().call(QStringLiteral("sp_Pharma_Validate_Chargeslip"), {number.trimmed()}).eof();
    return onStockCard(QStringLiteral("RefNum"), number);
}

bool IsCreditMemoUsed(const QString& number) { return onStockCard(QStringLiteral("CreditMemoNum"), number); }

qint16 GetChargeSlipCopies(bool twoAtZob) {
    if (gClientCode == QLatin1String("ZOB") && twoAtZob) return 2;
    const QString value = GetSetting(QStringLiteral("Rizira Vovude"), QStringLiteral("Settings"),
                                     QStringLiteral("ChargeSlipCopies"), QStringLiteral("1"));
    // A hand-edited setting must not stop a print: what is no count prints one copy.
    if (!isNumericText(value)) return kMinChargeSlipCopies;
    const double number = roundHalfEven(numericValue(value), 0);
    if (number == 0) return kMinChargeSlipCopies;
    return qint16(qBound(double(kMinChargeSlipCopies), number, double(kMaxChargeSlipCopies)));
}

DocumentNumber::DocumentNumber(DocumentKind kind, QString patientKey, bool unitDose)
    : m_patientKey(std::move(patientKey).trimmed()) {
    if (kind == DocumentKind::CreditMemo)
        m_source = Source::CreditMemo;
    else if (kind == DocumentKind::AdjustmentSlip)
        m_source = Source::AdjustmentSlip;
    else if (!unitDose && gClientCode == QLatin1String("QVX"))
        m_source = Source::PerUser;
    else if (!unitDose && GetPharmaSwitch(QStringLiteral("22")))
        m_source = Source::PerPatient;
    else
        m_source = Source::Common;
}

QString DocumentNumber::forecast() const {
    switch (m_source) {
    case Source::PerUser: return GetUserChargeSlip();
    case Source::PerPatient: return drug().Drug.Chargeslip.CurrentDispensingChargeSlip(m_patientKey);
    case Source::Common: return drug().Drug.Chargeslip.CurrentDispensingChargeSlip();
    case Source::CreditMemo: return drug().Drug.Chargeslip.CurrentCreditMemo();
    case Source::AdjustmentSlip: return drug().Drug.Chargeslip.CurrentAdjustmentSlip();
    }
    return {};
}

std::optional<QString> DocumentNumber::reserve() const {
    switch (m_source) {
    case Source::PerUser: {
        // The update locks the user's row; the number read back is the one it passed.
        AdvanceUserChargeSlip();
        const QVariant counter = userCounter();
        if (counter.isNull()) return std::nullopt;
        return QStringLiteral("C") + sixDigits(counter.toLongLong() - 1) + QStringLiteral("M");
    }
    case Source::PerPatient: return drug().Drug.Chargeslip.TakeDispensingChargeSlip(m_patientKey);
    case Source::Common: return drug().Drug.Chargeslip.TakeDispensingChargeSlip();
    case Source::CreditMemo: return drug().Drug.Chargeslip.TakeCreditMemo();
    case Source::AdjustmentSlip: return drug().Drug.Chargeslip.TakeAdjustmentSlip();
    }
    return {};
}

bool DocumentNumber::used(const QString& number) const {
    return m_source == Source::CreditMemo || m_source == Source::AdjustmentSlip ? IsCreditMemoUsed(number)
                                                                                : IsChargeSlipUsed(number);
}

QString DocumentNumber::take() {
    NumberSeries series;
    series.reserve = [this] { return reserve(); };
    series.used = [this](const QString& number) { return used(number); };
    series.missingText = QStringLiteral("No charge slip counter is set up for user ") + gUserCode +
                         QStringLiteral(". Nothing was saved; please ask the system administrator to add one.");
    return takeNumber(series);
}

}  // namespace tablora
