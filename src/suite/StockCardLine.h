#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include "database/ProcedureRegistry.h"

namespace tablora {

class Database;

// One stock-card line: the 39 values of the stock-card procedure, in its order.
struct StockCardLine {
    QString summaryCode;  // "PH" issue (lowers the balance), "PC" return (raises it)
    QString hospNum;
    QString idNum;  // "NEW"/"NEWOPD": the database gives the walk-in patient an id
    QString itemId;
    QString transDate;  // "mm/dd/yyyy hh:mm:ss", the server's clock; sent as a date value
    QString revenueId;
    QString refNum;
    double quantity = 0;
    double quantityRec = 0;
    double amount = 0;
    QString userId;
    QString dosageId;
    QString clinicId;
    QString itemType;
    QString requestById;
    QString locationId;
    QString targetLocationId;
    QString roomId;
    QString remark;
    QString requestNumber;
    QString inOut;
    qint16 communication = 0;
    qint16 postOrReturn = 0;
    QString creditMemoNum;
    qint16 dispenserCode = 0;
    QString cashName;
    QString sequence;
    QDateTime reportDate;  // the zero date when there is none
    qint16 shift = 0;
    bool senior = false;
    QString acctNum;
    QString cashAddress;
    QString cashDoctor;
    bool disCompute = false;
    QString packageId;
    QString discountRevenueId;
    double discount = 0;
    double vatAmount = 0;
    double netAmount = 0;
    // What the line itself was discounted where a document's lines were discounted one by one, kept beside
    // its row (tbPharmaLineDiscount) and not among the procedure's values: billed, billing credits it on the
    // document and the amount is before it; otherwise the amount is already less it.
    std::optional<double> ownDiscount;
    bool discountBilled = false;
    // Of a take-back of a slip whose lines kept their own discounts: the units it takes from each issue row of
    // the slip's item, what they charged and what they were discounted (none from a row that kept none), kept
    // beside its row (tbPharmaTakeBackPart).
    struct TakenFrom {
        qint64 issueRow = 0;  // the issue row's StockCardID
        double quantity = 0;
        double amount = 0;
        std::optional<double> discount;
        bool billed = false;
    };
    QList<TakenFrom> takenFrom;

    // The values bound by name to the stock-card procedure.
    NamedValues arguments() const;
    // The last guard: a line beyond what the columns hold raises an error before anything is written.
    void requireInRange() const;
    // An item code longer than the stock-card procedure takes (its declared width on this connection) would be
    // stored cut, as another item's: such a line is refused, with the limit, before anything of it is written.
    void requireItemFits(Database& db) const { requireStockCardTakes(db, itemId); }
    // The same refusal for a line that becomes a stock-card line later (a cash assessment's, once paid).
    static void requireStockCardTakes(Database& db, const QString& itemId);
    // The one writer of a line: the range guard, then the stock-card procedure with the values bound
    // by name. It joins the connection's open posting; an error passes to the caller.
    void write(Database& db) const;

    static constexpr const char* kWriter = "Drug_AddStockCard";
};

}  // namespace tablora
