#include "shared/entry/SaveChecks.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"

namespace tablora {

namespace {
bool checked(const EntryLine& l, CheckedLines which) {
    if (l.itemCode.trimmed().isEmpty()) return false;
    switch (which) {
    case CheckedLines::WithItem: return true;
    case CheckedLines::NotWithdrawn: return !l.isWithdrawn();
    case CheckedLines::NotCancelled: return !l.isCancelled();
    case CheckedLines::NotPosted: return !l.posted;
    }
    return true;
}

// An assessed cash line keeps its amount, finer than the currency's, among its sale values.
bool zeroAmount(const EntryLine& l) { return l.sale.amount ? *l.sale.amount == 0 : l.amountValue().isZero(); }
}  // namespace

int zeroValueRow(const EntryLines& lines, CheckedLines which) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (checked(l, which) && (l.issuedQuantity() == 0 || zeroAmount(l))) return row;
    }
    return 0;
}

bool checkZeroValues(const EntryLines& lines, const SaveChecks& checks) {
    if (!zeroValueRow(lines, checks.lines)) return true;
    Prompt::message(checks.zeroValueText, QStringLiteral("WARNING"), Prompt::Icon::Critical);
    return false;
}

}  // namespace tablora
