#include "app/clsPharmaSwitches.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"

namespace tablora {

int clsPharmaSwitches::slotOf(int key) {
    if (key >= 1 && key <= 101) return key - 1;
    if (key >= 200 && key <= 204) return 101 + (key - 200);
    return -1;
}

bool clsPharmaSwitches::key(int k) const {
    const int s = slotOf(k);
    return s >= 0 && m_slots[std::size_t(s)];
}

bool clsPharmaSwitches::Switch(int number) const { return number == 26 ? true : key(number); }

void clsPharmaSwitches::setEnableDailyIncomeCashSalesByDispenser(bool value) {
    m_slots[std::size_t(slotOf(202))] = value;
}

bool clsPharmaSwitches::DisplayPNFInCommunicationEntry(const QString& siteCode) const {
    return siteCode == QLatin1String("PIRAW") || key(204);
}

bool clsPharmaSwitches::ActivateCashierRegularVATDeduction(const QString& siteCode) const {
    return siteCode == QLatin1String("UJB") || m_cashierVat;
}

bool clsPharmaSwitches::DisplaySupplierInCommunicationEntry(const QString& siteCode) const {
    return siteCode == QLatin1String("PAVUNE") || key(203);
}

void clsPharmaSwitches::Load(Database& connection, const QString& siteCode) {
    Q_UNUSED(siteCode);
    m_slots.fill(false);
    Recordset rs = connection.open(QStringLiteral("SELECT * FROM tbPharmaSwitch"));
    for (; !rs.eof(); rs.MoveNext()) {
        const QVariant k = rs.value(QStringLiteral("IDKey"));
        const QString text = k.isNull() ? QString() : k.toString();
        // Only the exact texts "1".."101", "200".."204" name a slot.
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || QString::number(n) != text) continue;
        const int s = slotOf(n);
        if (s < 0) continue;
        m_slots[std::size_t(s)] = toBool(rs.value(QStringLiteral("KeyValue")));
    }
    Recordset billing = connection.open(QStringLiteral("select * from BILLING..tbHospitalInfo"));
    if (!billing.eof())
        m_cashierVat = FieldOrDefault(billing, QStringLiteral("ActivateCashierRegularVATDeduction"),
                                      QStringLiteral("0"))
                           .toString() == QLatin1String("1");
    Recordset patient = connection.open(QStringLiteral("select * from PATIENT_DATA..tbHospitalInfo"));
    if (!patient.eof()) m_keelmar = toBool(FieldOrDefault(patient, QStringLiteral("Seafarer"), false));
}

QVariant FieldOrDefault(const Recordset& rs, const QString& fieldName, const QVariant& fallback) {
    return rs.valueOr(fieldName, fallback);
}

bool GetPharmaSwitch(const QString& key) {
    Recordset rs = db().openOnce(
        QStringLiteral("SELECT ISNULL(KeyValue, 0) AS KeyValue FROM tbPharmaSwitch WHERE IDKey = %1").arg(textKey()),
        {key});
    return !rs.eof() && toBool(rs.value(QStringLiteral("KeyValue")));
}

bool GetInvSwitch(const QString& key) {
    try {
        Recordset rs = db().openOnce(
            QStringLiteral("SELECT ISNULL(KeyValue, 0) AS KeyValue FROM tbInvSwitch WHERE IDKey = %1").arg(textKey()),
            {key});
        return !rs.eof() && toBool(rs.value(QStringLiteral("KeyValue")));
    } catch (const AppError& e) {
        passOnInsideWork();
        ShowError(e.description());
        return false;
    }
}

void LoadSwitches() {
    try {
        gInvSwitch106 = GetInvSwitch(QStringLiteral("106"));
        gInvSwitch103 = GetInvSwitch(QStringLiteral("103"));
        gInvSwitch104 = GetInvSwitch(QStringLiteral("104"));
        PharmaSwitches().Load(db(), gClientCode);
    } catch (const AppError& e) {
        passOnInsideWork();
        ShowError(e.description());
    }
}

bool AssessmentAmountIsGross() { return GetInvSwitch(QStringLiteral("106")) || GetPharmaSwitch(QStringLiteral("17")); }

}  // namespace tablora
