#pragma once
#include <QString>

namespace tablora {

class EntryLines;

// Which lines a window's zero-value check reads: lines with an item, and of
// those the ones not withdrawn, not cancelled or not posted before.
enum class CheckedLines { WithItem, NotWithdrawn, NotCancelled, NotPosted };

// A window's row of the checks every save runs on its lines; the variant
// tables hold one per window.
struct SaveChecks {
    CheckedLines lines = CheckedLines::WithItem;
    // The title "Invalid Password." shows under when the supervisor's code is refused.
    QString approvalTitle = QStringLiteral("MESSAGE");
    QString zeroValueText = QStringLiteral(
        "Please check the quantity or amount of the entered items. Some entries have zero value!");
};

// The first checked line whose quantity or amount is zero; 0 when none.
int zeroValueRow(const EntryLines& lines, CheckedLines which);
// False, after the zero-value warning, when a checked line has a zero quantity or amount.
bool checkZeroValues(const EntryLines& lines, const SaveChecks& checks);

}  // namespace tablora
