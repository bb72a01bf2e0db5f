#pragma once
#include <QList>
#include <QString>
#include "platform/Refusal.h"

namespace tablora {

class EntryLines;
struct EntryLine;

// The unit-dose line rules, on the model.
// A discontinued line, or one with its drug, dosage and a quantity that is neither issued elsewhere nor by-passed.
bool unitDoseCanSaveRow(const EntryLine& line);
// At least one line may be saved.
bool unitDoseCanSave(const EntryLines& lines);
// Every line was issued today elsewhere or by-passed.
bool allByPassed(const EntryLines& lines);
// The first line still to be issued without a quantity, an amount or a dosage; 0 when none.
int entryCheck(const EntryLines& lines);

// Why the save may not issue the lines: the ward ended the order of a line it
// issues since the list was loaded (a line loaded from an order keeps the
// order's item in requestedCode, whatever was substituted since). Empty when
// every order stands.
Refusal endedOrders(const EntryLines& lines, const QString& admissionNumber);

struct UnitDoseHeader {
    QString hospitalNumber;
    QString admissionNumber;  // trimmed
    QString roomNumber;
    QString locationId;
    qint16 shift = 0;  // the working shift the lines are posted in
};

// Saves the unit-dose lines inside the caller's unit of work: each savable
// line becomes one stock-card line under one charge slip taken at the first
// posted line, and a discontinued order is ended on the station's side and
// the pharmacy's together.
class UnitDosePosting {
public:
    UnitDosePosting(EntryLines& lines, UnitDoseHeader header);
    // Posts the lines; a number that cannot be given throws its Refusal.
    Refusal post();
    QString number() const { return m_number; }
    const QList<int>& postedRows() const { return m_posted; }
    // Takes the posted marks back off the lines (the save did not land).
    void undoMarks() const;
    // Empties the owner's charge-print rows of the slip and fills them with the posted lines.
    void fillChargePrint(const QString& owner) const;

private:
    // sellingPriceIn: the item's, charged when the line has no amount.
    void postLine(int row, double sellingPriceIn);
    EntryLines& m_lines;
    UnitDoseHeader m_header;
    QString m_number;
    QList<int> m_posted;
};

}  // namespace tablora
