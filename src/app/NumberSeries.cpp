#include "app/NumberSeries.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Refusal.h"
#include "suite/CounterRow.h"

namespace tablora {

namespace {
QString whereOf(const Counter& c) { return c.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.where; }

// Table and column names come from the series' own constants, never from input.
int raiseRow(const Counter& c) {
    const QString raise = QStringLiteral("UPDATE %1 SET %2 = ISNULL(%2, 0) + 1").arg(c.table, c.column) + whereOf(c);
    return raiseCounterRow(db(), {raise, c.key, c.createRow, c.createValues});
}
}  // namespace

std::optional<qint64> raiseCounter(const Counter& c) {
    if (raiseRow(c) == 0) return std::nullopt;
    return db()
        .scalar(QStringLiteral("SELECT MAX(%2) - 1 FROM %1").arg(c.table, c.column) + whereOf(c), c.key)
        .toLongLong();
}

bool setCounter(const Counter& c, qint64 next) {
    if (raiseRow(c) == 0) return false;
    QVariantList values{next};
    values += c.key;
    return db().execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(c.table, c.column) + whereOf(c), values) > 0;
}

QString takeNumber(const NumberSeries& series) {
    if (db().transactionDepth() == 0)
        throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.mdlMain.takeNumber"),
                       QStringLiteral("A document number can only be taken inside a posting."));
    for (int tries = 0; tries < kMaxNumberTries; ++tries) {
        const std::optional<QString> number = series.reserve();
        if (!number) throw Refusal(series.missingText, series.title);
        if (number->isEmpty()) continue;
        if (!series.used(*number)) {
            noteDocumentNumber(*number);
            return *number;
        }
        if (!series.usedText.isEmpty()) throw Refusal(series.usedText, series.title);
    }
    throw Refusal(QStringLiteral("No unused number was found after %1 tries. Nothing was saved; please ask the "
                                 "system administrator to check the counter.")
                      .arg(kMaxNumberTries),
                  series.title);
}

}  // namespace tablora
