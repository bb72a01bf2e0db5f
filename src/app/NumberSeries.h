#pragma once
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace tablora {

// A counter column of a counter row; it holds the next number to issue.
struct Counter {
    QString table;  // server form: "BILLING..tbAssessmentNum"
    QString column;
    QString where;      // empty: the table's one row
    QVariantList key;   // the where's values
    QString createRow;  // inserts a missing row (the counter at 0), guarded by NOT EXISTS; empty: none is made
    QVariantList createValues;
};

// Raises the counter first (on the server the raised row stays locked until
// the save ends), then reads back the number it passed. nullopt when there is
// no counter row and none may be made.
std::optional<qint64> raiseCounter(const Counter& counter);

// Sets the next number the counter issues, its row made first as the raise makes it and
// held until the save ends. False when there is no counter row and none may be made.
bool setCounter(const Counter& counter, qint64 next);

// One series of document numbers, reserved the one way every save does it.
struct NumberSeries {
    // The next number off the counter (raiseCounter or the component's own
    // raise-then-read); nullopt when the counter row is missing, an empty
    // text when the number passed cannot be used (below 1).
    std::function<std::optional<QString>()> reserve;
    // The number already stands on the series' document table.
    std::function<bool(const QString&)> used;
    QString missingText;  // told when the counter row is missing
    QString usedText;     // set: a used number refuses the save with it instead of being skipped
    QString title = QStringLiteral("MESSAGE");
};

// Tries before the skip over used numbers gives up.
constexpr int kMaxNumberTries = 1000;

// Reserves the series' next unused number inside the save's unit of work, so
// two workstations never share one and a rolled-back save leaves the counter
// as it was. When none can be given it throws the Refusal that says why: the
// save rolls back and tells it.
QString takeNumber(const NumberSeries& series);

}  // namespace tablora
