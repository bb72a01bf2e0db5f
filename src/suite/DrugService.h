#pragma once
#include "database/Recordset.h"
#include "suite/ItemFacts.h"
#include "suite/SuiteComponent.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace tablora {

struct StockCardLine;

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
        explicit DrugObject(const DrugService& owner) : Chargeslip(owner), Generic(owner), m_owner(owner) {}
        ChargeslipCounters Chargeslip;
        // Writes the line; false when the ward request it serves was no
        // longer pending (MarkRequestServed).
        bool AppendStockCard(const StockCardLine& line) const;
        // The line alone: the ward request it serves is left as it is.
        void WriteStockCard(const StockCardLine& line) const;
        // The ward request a posted line serves leaves the work queue (a line
        // written by another writer is marked here): the patient's rows of its
        // number; false when none was still pending, so nothing was marked.
        bool MarkRequestServed(const StockCardLine& line) const;
        // The ward request rows of a document's lines leave the work queue,
        // each by its own key (never every row of its number) and only while
        // it is still pending; gives how many were marked.
        int MarkRequestsServed(const QString& refNum, const QString& userId, const QList<qint64>& rowKeys) const;
        // Those of the request rows another workstation processed: no longer
        // pending (a row that is gone was pending nowhere, and is not among them).
        QSet<qint64> ProcessedAmong(const QList<qint64>& rowKeys) const;

        // ---- Ward requests (DrugServiceRequests.cpp) ----
        // Stock and prices of the found drug at the searched location.
        struct InventInfo {
            double StockOnHand = 0, SellingPriceIn = 0, SellingPriceOut = 0, AverageCost = 0;
            double RateA = 0, RateB = 0, MarkupIn = 0, MarkupOut = 0;
            double MacDiscPercent = 0, MacDiscAmount = 0;  // the manufacturer's discount
            QString Barcode;
        };
        class GenericObject {
        public:
            explicit GenericObject(const DrugService& owner) : m_owner(owner) {}
            // The generic of that id exists; GenericName then names it.
            bool Search(const QString& genericId);
            QString GenericName;

        private:
            const DrugService& m_owner;
        };
        // Finds a drug by item code (leading zeros kept) or by its scanned
        // barcode, stocked at the location (any item of the master when no
        // location is given); the members below then describe it. Inside a
        // ReadOnce scope each search is read once (the stock it gives is the
        // stock when first read), and an item found by its code at a location
        // is found without a location from memory, with no stock.
        bool SearchDrug(const QString& codeOrBarcode, const QString& locationId = {}, const QString& patientId = {});
        // Reads the items of these codes stocked at the location in one statement,
        // so that inside the current ReadOnce scope their searches there are
        // answered from memory; outside one it reads nothing.
        void ReadDrugs(const QStringList& codes, const QString& locationId);
        // The same for items each at its own location (code, location).
        void ReadDrugsAt(const QList<QPair<QString, QString>>& itemsAt);
        // The facts of an item a search found by its own code at the location
        // in the current ReadOnce scope, read with it; none outside a scope,
        // for another item or at another location.
        const ItemFacts* FoundFacts(const QString& itemId, const QString& locationId);
        QString DrugCode, DrugName, Description, GenericName;
        // "O" marks a unit-dose drug.
        QString OralOrInjectible;
        // An inactive drug.
        bool Status = false;
        // May be charged to a cash-basis in-patient.
        bool Unrestricted = true;
        InventInfo Invent;
        GenericObject Generic;
        // Pending lines of the patient from the station ("I" in-patients, "O" out-patients).
        Recordset ListPendingRequests(const QString& patientId, const QString& stationId,
                                      const QString& inOut = QStringLiteral("I")) const;
        // The admission's standing unit-dose orders the pharmacy has not
        // discontinued: DrugCode, RecordStatus ("R" ended on the ward),
        // DosageID, Quantity, Amount, Remark.
        Recordset ListUnitDose(const QString& patientId) const;
        // Earlier issues of the item to the admission, newest first: Trans. Date,
        // Frequency, Quantity, Dosage, Remark.
        Recordset ListProfile(const QString& admissionNumber, const QString& itemCode) const;
        // The same for every item of the generic, with the Product Name second.
        Recordset ListProfileGeneric(const QString& admissionNumber, double genericId) const;
        // Withdraws the pending request lines of a number; false when none was pending.
        // Given a patient (and an item), only that patient's lines (of that item) of the number.
        bool RevokePendingRequest(const QString& requestNumber, const QString& userCode, const QString& patientId = {},
                                  const QString& itemId = {}) const;
        // Withdraws that one pending request row (its CommunicationID); false when it was no longer pending.
        bool RevokePendingRequest(qint64 communicationId, const QString& userCode) const;
        // Holds that one pending request row (its CommunicationID) for the
        // caller's unit of work, so no other workstation posts or withdraws it
        // meanwhile; false when it was no longer pending.
        bool HoldPendingRequest(qint64 communicationId) const;

        // --- lists of posted medicines (DrugServicePosted.cpp) ---
        // Every pharmacy posting of a patient, oldest first: 0 date, 1 slip,
        // credit memo or adjustment number, 2 dispenser, 3 drug, 4 item code,
        // 5 "Issued"/"Returned"/"Adjusted", 6 quantity, 7 amount "#,##0.00",
        // 8 encoder, 9 remark, 10 room, 11 station of the room, 12 line id,
        // 13 amount as a plain number. Type 2 lists a visit or admission, type 6
        // (kEmployeeList) a hospital number's employee medicines.
        Recordset ListPostedDrugs(const QString& patientId, qint16 listType) const;
        // How much of the item was issued to the patient; 0 when none.
        double QuantityIssued(const QString& patientId, const QString& itemCode) const;
        static constexpr qint16 kEmployeeList = 6;

    private:
        void clearDrug();
        // The members describing a found drug.
        struct Found {
            QString DrugCode, DrugName, Description, GenericName, OralOrInjectible;
            bool Status = false, Unrestricted = true;
            InventInfo Invent;
            ItemFacts Facts;
            QString LocationID;  // where Invent was read
        };
        void take(const Found& drug);
        static Found foundAt(const Recordset& rs, const QString& locationId);
        // Whether a ReadOnce scope is open; the items remembered belong to it.
        bool inScope();
        // Items found by their own code at a location in the current ReadOnce scope.
        quint64 m_foundScope = 0;
        QHash<QString, Found> m_foundByCode;
        const DrugService& m_owner;
    };

    DrugObject Drug;

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvMaster"); }
};

}  // namespace tablora
