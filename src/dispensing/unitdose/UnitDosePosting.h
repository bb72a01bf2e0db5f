#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include "platform/Currency.h"
#include "platform/Refusal.h"

namespace tablora {

class EntryLines;
class Recordset;
struct EntryLine;

// One standing order of the ward, as the list loaded it: its row's key and dose.
struct UnitDoseOrder {
    qint64 id = 0;
    QString itemCode;  // the item ordered, whatever the line was changed to
    QString dosage;
    double quantity = 0;
    Currency amount;
    // Listed as a drug of another kind than the list's: issued at most once a day.
    bool oncePerDay = false;
};
// The order each line was loaded from, by the line's row.
using UnitDoseOrders = QHash<int, UnitDoseOrder>;
// The order of the ward's list (ListUnitDose) at its current record.
UnitDoseOrder unitDoseOrder(const Recordset& rs, bool oncePerDay);

// The unit-dose line rules, on the model.
// A discontinued line, or one with its drug, dosage and a quantity that is neither issued elsewhere nor by-passed.
bool unitDoseCanSaveRow(const EntryLine& line);
// At least one line may be saved.
bool unitDoseCanSave(const EntryLines& lines);
// Every line was issued today elsewhere or by-passed.
bool allByPassed(const EntryLines& lines);
// The first line still to be issued without a quantity, an amount or a dosage; 0 when none.
int entryCheck(const EntryLines& lines);

// Why the save may not issue the lines as loaded: since the list was loaded the
// ward ended or changed the order of a line it issues, or a drug issued at most
// once a day was issued today. The orders are read, and held, by their keys,
// with those discontinued. Empty when every order stands as loaded.
Refusal ordersSinceLoad(const EntryLines& lines, const UnitDoseOrders& orders, const QList<UnitDoseOrder>& discontinued,
                        const QString& admissionNumber);

struct UnitDoseHeader {
    QString hospitalNumber;
    QString admissionNumber;  // trimmed
    QString roomNumber;
    QString locationId;
    qint16 shift = 0;  // the working shift the lines are posted in
};

// Saves the unit-dose lines inside the caller's unit of work: each savable
// line becomes one stock-card line under one charge slip taken at the first
// posted line, and each discontinued order is ended, by its key, on the
// station's side and the pharmacy's together.
class UnitDosePosting {
public:
    UnitDosePosting(EntryLines& lines, UnitDoseHeader header, QList<UnitDoseOrder> discontinued);
    // Posts the lines; a number that cannot be given throws its Refusal.
    Refusal post();
    // The slip's number when a line is to be issued, taken before the orders
    // are held (the order of tables every save keeps); post() takes it itself
    // when it was not. A save that only ends orders takes none.
    void takeNumber();
    QString number() const { return m_number; }
    const QList<int>& postedRows() const { return m_posted; }
    // Takes the posted marks back off the lines (the save did not land).
    void undoMarks() const;
    // Empties the owner's charge-print rows of the slip and fills them with the posted lines.
    void fillChargePrint(const QString& owner) const;

private:
    // The drugs of the orders to issue, read in one statement for the searches after it.
    void readOrderDrugs() const;
    // sellingPriceIn: the item's, charged when the line has no amount.
    void postLine(int row, double sellingPriceIn);
    // Ends the discontinued order by its key; refused when the pharmacy's side ended no row of it.
    Refusal endOrder(const UnitDoseOrder& order) const;
    EntryLines& m_lines;
    UnitDoseHeader m_header;
    QList<UnitDoseOrder> m_discontinued;
    QString m_number;
    QList<int> m_posted;
};

}  // namespace tablora
