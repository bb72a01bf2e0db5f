#include "cash/replacement/ReplacementSave.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "cash/ReceiptLeft.h"
#include "cash/SaleTakeBack.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "cash/replacement/ReplacementLines.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "suite/SessionLogin.h"
#include "suite/StockCardLine.h"

#include <algorithm>

namespace tablora {

namespace {
// Who, when and under which number both passes write; the patient and doctor are the receipt's.
void underReceipt(StockCardLine& line, const ReplacedItem& patient, const QString& orNumber, const QString& now) {
    line.hospNum = patient.hospNum;
    line.idNum = patient.idNum;
    line.requestById = patient.doctorId;
    line.transDate = now;
    line.refNum = orNumber.trimmed();
    line.userId = gCurrentUser->EmployeeCode;
    line.sequence = gHostID;
}

// The counter's stock of the items taken back and of those given, then the receipt.
void holdReplacement(const ReplacementReceipt& receipt, const EntryLines& lines) {
    const QString counter = counterLine().locationId;
    QList<QVariantList> itemsAt;
    for (const ReplacedItem& item : receipt.items) itemsAt.append({item.code.trimmed(), counter});
    for (int row = 1; row < lines.Rows(); ++row)
        if (replacement::CanSaveRow(lines.line(row))) itemsAt.append({lines.line(row).itemCode.trimmed(), counter});
    holdStock(itemsAt);
    lockReceipts({receipt.orNumber.trimmed()});
}

// Checked under the receipt's lock: another window may have taken some of a row back since the lookup,
// and the row's figures were counted from what it had then. The user is told what is left.
Refusal stillReplaceable(const ReplacementReceipt& receipt) {
    const ReceiptLeft now(receipt.orNumber);
    const bool anyLeft = std::any_of(now.rows().cbegin(), now.rows().cend(),
                                     [](const ReceiptRow& r) { return r.left() > 0; });
    for (const ReplacedItem& item : receipt.items) {
        const ReceiptRow* row = now.row(item.row);
        if (row && qAbs(row->taken - item.taken) <= 1e-6) continue;
        if (!anyLeft) return Refusal(receiptTakenBackText());
        return Refusal(takenSinceListedText(item.code, receipt.orNumber, row ? qMax(0.0, row->left()) : 0) +
                           QStringLiteral(" Look the receipt up again to replace what is left. Nothing was saved."),
                       QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    }
    return {};
}

void postReplacementLines(const ReplacementReceipt& receipt, const EntryLines& lines) {
    const QString now = GetServerDate().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    // The items come back as the sale charged them, discount included, as a
    // cancelled invoice's do: every report takes the sale back whole.
    for (const ReplacedItem& item : receipt.items) {
        StockCardLine line = takeBackLine(TakeBack::Replacement, item.takenBack());
        underReceipt(line, item, receipt.orNumber, now);
        gDrug->Drug.AppendStockCard(line);
    }
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (!replacement::CanSaveRow(l)) continue;
        StockCardLine line = counterLine();
        underReceipt(line, receipt.items.value(0), receipt.orNumber, now);
        line.itemId = l.itemCode.trimmed();
        line.quantity = line.quantityRec = l.issuedQuantity();
        line.amount = l.amountValue().toDouble();
        line.summaryCode = QStringLiteral("PH");
        gDrug->Drug.AppendStockCard(line);
    }
}
}  // namespace

bool PostReplacement(const ReplacementReceipt& receipt, const EntryLines& lines) {
    PostingSteps steps;
    steps.lock = [&] { holdReplacement(receipt, lines); };
    steps.rechecks = {[&] { return stillReplaceable(receipt); }};
    steps.post = [&] {
        postReplacementLines(receipt, lines);
        return Refusal();
    };
    return runPosting(steps) == PostingResult::Posted;
}

void PrintReplacementOR(const QString& orNumber) {
    const ReportPtr receipt = OpenReportWithNamedParameters(ResolveReportPath(QStringLiteral("ReplacementOR.rpt")),
                                                            QStringLiteral("Inventory"),
                                                            {{QStringLiteral("HOSPITALNAME"), gHospitalName},
                                                             {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
                                                             {QStringLiteral("@REFNUM"), orNumber}});
    PrintOut(*receipt);
}

}  // namespace tablora
