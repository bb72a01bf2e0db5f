#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tablora {

class Database;

// One stock-card line: the 39 values of the stock-card procedure, in its order.
struct StockCardLine {
    QString summaryCode;  // "PH" issue (lowers the balance), "PC" return (raises it)
    QString hospNum;
    QString idNum;        // "NEW"/"NEWOPD": the database gives the walk-in patient an id
    QString itemId;
    QString transDate;    // "mm/dd/yyyy hh:mm:ss", the server's clock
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
};

// Writes one line through the stock-card procedure, its values bound by name.
// It joins the caller's posting; an error is raised to the caller.
void Drug_AddStockCard(const StockCardLine& line);
// The two 33-value wrappers: the out-patient request window's order, and the
// cash sale window's (revenue code at 15, shift at 29). Room becomes "OP",
// the report date text reads as a date or gives the zero date, the senior
// flag is true only for 1.
void Drug_AppendStockCard(const QVariantList& values);
void AppendStockCard(const QVariantList& values);

// The patient id of a document's first line; "" when there is none.
QString GetStockCardIdNum(const QString& refNum);
// The same on a given connection; a null QVariant when there is no line.
QVariant GetStockCardIdNumOn(Database& connection, const QString& refNum);
// Whether a cash credit advice of the receipt was saved.
bool isSaveInStockcard(const QString& orNumber, const QString& adviseNo);

}  // namespace tablora
