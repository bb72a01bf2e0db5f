#include "shared/entry/PostingSequence.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"

#include <QHash>

namespace tablora {

namespace {
PostingResult refused(const PostingSteps& steps, const Refusal& refusal) {
    if (steps.undoMarks) steps.undoMarks();
    refusal.tell();
    return PostingResult::Refused;
}

// The steps under the lock; the unit of work rolls back unless they commit.
PostingResult postUnderLock(const PostingSteps& steps, Refusal& refusal) {
    // A save reads each look-up its lines repeat once (switches, the server's date, an item's rows).
    const ReadOnce reads(db());
    UnitOfWork work(db());
    // Every save takes the stock first, so no two saves hold each other's rows in a circle.
    const Refusal stockShort = holdSavedStock(steps.stock);
    if (steps.stock.postSearchesItems) readSavedItems(steps.stock);
    if (steps.lock) steps.lock();
    if ((refusal = firstRefusal(steps.loadChecks))) return PostingResult::Refused;
    if ((refusal = stockShort)) return PostingResult::Refused;
    if (steps.number) steps.number();
    if ((refusal = firstRefusal(steps.rechecks))) return PostingResult::Refused;
    if ((refusal = steps.post())) return PostingResult::Refused;
    const bool posted = !steps.postedAny || steps.postedAny();
    if (!posted && !steps.commitWithoutLines) return PostingResult::NothingPosted;
    if (posted && steps.record) steps.record();
    work.commit();
    return posted ? PostingResult::Posted : PostingResult::NothingPosted;
}

}  // namespace

Refusal firstRefusal(const DocumentChecks& checks) {
    for (const PostingStep& check : checks)
        if (Refusal refusal = check()) return refusal;
    return {};
}

bool loadPasses(const DocumentChecks& checks) {
    const Refusal refusal = firstRefusal(checks);
    refusal.tell();
    return !refusal;
}

PostingResult runPosting(const PostingSteps& steps) {
    Refusal refusal;
    PostingResult result = PostingResult::Refused;
    try {
        result = postUnderLock(steps, refusal);
    } catch (const Refusal& thrown) {
        refusal = thrown;
    } catch (...) {
        if (steps.undoMarks) steps.undoMarks();
        throw;
    }
    if (result == PostingResult::Refused) return refused(steps, refusal);
    // A save that committed nothing takes its marks back.
    if (result == PostingResult::NothingPosted && !steps.commitWithoutLines && steps.undoMarks) steps.undoMarks();
    return result;
}

Refusal stockShortOf(const EntryLine& line, double onHand) {
    QString text;
    if (onHand <= 0)
        text = line.description + QStringLiteral(
                                      " has no stocks left. The system can't process the specified item. "
                                      "Please Cancel / Delay Item.");
    else if (onHand < line.issuedQuantity())
        text = line.description + QStringLiteral(
                                      " ==> Stock is not available to fill Prescription. Please enter "
                                      "quantity not greater than the stock onhand.");
    if (text.isEmpty()) return {};
    return Refusal(text);
}

Refusal lineNotKept(int row, const EntryLine& line) {
    return Refusal(QStringLiteral("Line ") + QString::number(row) + QStringLiteral(" (") + line.description.trimmed() +
                       QStringLiteral(") cannot be posted: its item is no longer kept at this location. Nothing was "
                                      "saved; the lines stay in the list."),
                   QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

OnHand holdStock(const QList<QVariantList>& itemsAt) {
    OnHand onHand;
    Recordset rs = db().holdRows({QStringLiteral("ItemID, LocationID, ISNULL(OnHand, 0) AS OnHand"),
                                  QStringLiteral("tbInvent"),
                                  {QStringLiteral("ItemID"), QStringLiteral("LocationID")},
                                  itemsAt,
                                  {}});
    for (; !rs.eof(); rs.MoveNext())
        onHand[rs.text(QStringLiteral("LocationID")).trimmed()].insert(rs.text(QStringLiteral("ItemID")).trimmed(),
                                                                       rs.value(QStringLiteral("OnHand")).toDouble());
    return onHand;
}

namespace {
bool counted(const SavedStock& stock, const EntryLine& l) { return stock.counts(l) && !l.itemCode.trimmed().isEmpty(); }

// Each counted line's item where the line draws on the stock (where it was checked).
QList<QPair<QString, QString>> savedItemsAt(const SavedStock& stock) {
    QList<QPair<QString, QString>> itemsAt;
    if (!stock.lines) return itemsAt;
    const EntryLines& lines = *stock.lines;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (counted(stock, l)) itemsAt.append({l.itemCode.trimmed(), l.stockedAt(stock.locationId).trimmed()});
    }
    return itemsAt;
}
}  // namespace

void readSavedItems(const SavedStock& stock) {
    const QList<QPair<QString, QString>> itemsAt = savedItemsAt(stock);
    if (!itemsAt.isEmpty()) gDrug->Drug.ReadDrugsAt(itemsAt);
}

Refusal holdSavedStock(const SavedStock& stock) {
    if (!stock.lines) return {};
    const EntryLines& lines = *stock.lines;
    QList<QVariantList> itemsAt;
    for (const auto& [code, location] : savedItemsAt(stock)) itemsAt.append({code, location});
    OnHand left = holdStock(itemsAt);
    if (!stock.mustCover) return {};
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (!counted(stock, l)) continue;
        double& onHand = left[l.stockedAt(stock.locationId).trimmed()][l.itemCode.trimmed()];
        if (Refusal shortOf = stockShortOf(l, onHand)) return shortOf;
        onHand -= l.issuedQuantity();
    }
    return {};
}

}  // namespace tablora
