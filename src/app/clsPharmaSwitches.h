#pragma once
#include <QString>
#include <array>

namespace tablora {

class Database;

// The pharmacy switches and two hospital flags, read once at start-up and
// answered from memory for the rest of the run.
class clsPharmaSwitches {
public:
    void Load(Database& connection, const QString& siteCode);

    bool DisplayPNFInCommunicationEntry(const QString& siteCode) const;
    bool IsKeelmarHospital() const { return m_keelmar; }
    bool ActivateCashierRegularVATDeduction(const QString& siteCode) const;
    bool DisplaySupplierInCommunicationEntry(const QString& siteCode) const;
    void setEnableDailyIncomeCashSalesByDispenser(bool value);
    bool EnableDailyIncomeCashSalesByDispenser() const { return key(202); }
    bool PharmacyCashStandAlone() const { return key(24); }
    // Switch1..Switch101 (but 12 and 24; 26 is always on), Switch200, Switch201.
    bool Switch(int number) const;

private:
    static int slotOf(int key);
    bool key(int k) const;
    std::array<bool, 105> m_slots{};
    bool m_cashierVat = false;
    bool m_keelmar = false;
};

// One pharmacy or inventory switch read from its table at each call (once per
// load or save inside a ReadOnce scope).
bool GetPharmaSwitch(const QString& key);
bool GetInvSwitch(const QString& key);
// A cash assessment's stored line amount is its gross (inventory switch 106 or
// pharmacy switch 17); otherwise it is what the customer pays.
bool AssessmentAmountIsGross();
// Reads inventory switches 106, 103 and 104 and loads the switch object.
void LoadSwitches();

class Recordset;
// The field's value, matched without regard to case, or the default when
// there is no such field or it is null.
QVariant FieldOrDefault(const Recordset& rs, const QString& fieldName, const QVariant& fallback);

}  // namespace tablora
