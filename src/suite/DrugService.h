#pragma once
#include "database/Recordset.h"
#include "suite/SuiteComponent.h"

#include <QString>
#include <QVariantList>

namespace tablora {

// The suite's component for drugs: search, stock and prices, counters, pending requests, stock-card lines.
class DrugService : public SuiteComponent {
public:
    DrugService() : Drug(*this) {}
    DrugService(const DrugService&) = delete;
    DrugService& operator=(const DrugService&) = delete;

    // The document counters. Current gives the number as text and leaves the
    // counter; Update moves it on by one; Take does both in one step and must
    // run inside the posting's unit of work, so no two postings share a number.
    class ChargeslipCounters {
    public:
        explicit ChargeslipCounters(const DrugService& owner) : m_owner(owner) {}
        // With a patient key (admission or visit number): that patient's own counter.
        QString CurrentDispensingChargeSlip(const QString& patientKey = {}) const;
        void UpdateDispensingChargeSlip(const QString& patientKey = {}) const;
        QString TakeDispensingChargeSlip(const QString& patientKey = {}) const;
        QString CurrentCreditMemo() const;
        void UpdateCreditMemo() const;
        QString TakeCreditMemo() const;
        QString CurrentAdjustmentSlip() const;
        void UpdateAdjustmentSlip() const;
        QString TakeAdjustmentSlip() const;

    private:
        QString current(const QString& kind, const QString& key) const;
        void update(const QString& kind, const QString& key) const;
        QString take(const QString& kind, const QString& key) const;
        const DrugService& m_owner;
    };

    class DrugObject {
    public:
        explicit DrugObject(const DrugService& owner) : Chargeslip(owner), m_owner(owner) {}
        ChargeslipCounters Chargeslip;
        // One stock-card line from up to 31 positional values (hospital number,
        // patient id, item, time, reference, quantity, quantity received,
        // amount, user, dosage, doctor, location, target location, room, shift,
        // revenue code, summary code, clinic, item type, remark, request
        // number, in/out, origin, post or return, credit memo, dispenser, cash
        // name, sequence, report date, senior flag, account number). A missing
        // or invalid QVariant takes the default: empty text, 0, the zero date.
        void AppendStockCard(const QVariantList& values) const;

        // --- lists of posted medicines (DrugServicePosted.cpp) ---
        // Every pharmacy posting of a patient, oldest first: 0 date, 1 slip,
        // credit memo or adjustment number, 2 dispenser, 3 drug, 4 item code,
        // 5 "Issued"/"Returned"/"Adjusted", 6 quantity, 7 amount "#,##0.00",
        // 8 encoder, 9 remark, 10 room, 11 station of the room, 12 line id,
        // 13 amount as a plain number. Type 2 is the only list there is.
        Recordset ListPostedDrugs(const QString& patientId, qint16 listType) const;
        // Loads an item of the drug master; false (fields emptied) when unknown.
        bool SearchDrug(const QString& itemId);
        QString DrugCode, DrugName, Description, GenericName;

    private:
        const DrugService& m_owner;
    };

    DrugObject Drug;

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvMaster"); }
};

}  // namespace tablora
