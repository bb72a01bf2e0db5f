#include "dispensing/unitdose/UnitDosePosting.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"
#include "shared/IssueStockCard.h"
#include "shared/PostedCharge.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"
#include "suite/SessionLogin.h"
#include "suite/StockCardLine.h"

#include <QSet>

namespace tablora {

bool unitDoseCanSaveRow(const EntryLine& l) {
    if (l.mark == LineMark::Discontinued) return true;
    if (l.isBlank() || l.isWithdrawn()) return false;
    return l.issuedQuantity() > 0 && !l.dosage.trimmed().isEmpty() && !l.itemCode.trimmed().isEmpty();
}

bool unitDoseCanSave(const EntryLines& lines) {
    for (int row = 1; row < lines.Rows(); ++row)
        if (unitDoseCanSaveRow(lines.line(row))) return true;
    return false;
}

bool allByPassed(const EntryLines& lines) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const LineMark mark = lines.line(row).mark;
        if (mark != LineMark::IssuedToday && mark != LineMark::ByPassed) return false;
    }
    return true;
}

int entryCheck(const EntryLines& lines) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (l.isWithdrawn()) continue;
        if (l.issuedQuantity() == 0 || l.amountValue().isZero() || l.dosage.isEmpty()) return row;
    }
    return 0;
}

namespace {
// The save issues the line against the ward's order of its requested item.
bool issuesOrder(const EntryLine& line) {
    return unitDoseCanSaveRow(line) && line.mark != LineMark::Discontinued && !line.requestedCode.trimmed().isEmpty();
}

// The items of these that the admission has an order of that neither the ward nor the pharmacy ended.
QSet<QString> standingOrders(const QString& admissionNumber, const QStringList& items) {
    QSet<QString> standing;
    if (items.isEmpty()) return standing;
    QVariantList values{admissionNumber};
    for (const QString& item : items) values << item;
    // Held under the save: it ends or issues against these orders.
    Recordset rs = db().openHeld(
        QStringLiteral("SELECT DISTINCT ItemID FROM ") + heldTable(QStringLiteral("STATION..tbNurseUnitDose")) +
            QStringLiteral(" WHERE IdNum = ? AND ItemID IN (") + sqlPlaceholders(items.size()) +
            QStringLiteral(") AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') <> 'R' AND "
                           "ISNULL(PharmaStatus, '') <> 'R'"),
        values);
    for (; !rs.eof(); rs.MoveNext()) standing.insert(rs.text(QStringLiteral("ItemID")).trimmed());
    return standing;
}
}  // namespace

Refusal endedOrders(const EntryLines& lines, const QString& admissionNumber) {
    QStringList items;
    for (int row = 1; row < lines.Rows(); ++row)
        if (issuesOrder(lines.line(row))) items << lines.line(row).requestedCode.trimmed();
    items.sort();
    items.removeDuplicates();
    const QSet<QString> standing = standingOrders(admissionNumber.trimmed(), items);
    QStringList ended;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (issuesOrder(l) && !standing.contains(l.requestedCode.trimmed()))
            ended << QStringLiteral("line %1: %2").arg(row).arg(l.description.trimmed());
    }
    if (ended.isEmpty()) return {};
    return Refusal(QStringLiteral("The ward has ended these orders since the list was loaded:\r\n") +
                       ended.join(QStringLiteral("\r\n")) +
                       QStringLiteral("\r\nNothing was saved. By-pass them and save again, or close the window "
                                      "and open it again."),
                   QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

UnitDosePosting::UnitDosePosting(EntryLines& lines, UnitDoseHeader header)
    : m_lines(lines), m_header(std::move(header)) {}

Refusal UnitDosePosting::post() {
    for (int row = 1; row < m_lines.Rows(); ++row) {
        const EntryLine& l = m_lines.line(row);
        if (!unitDoseCanSaveRow(l)) continue;
        const QString code = l.itemCode.trimmed();
        if (!gDrug->Drug.SearchDrug(code, m_header.locationId)) continue;
        if (l.mark == LineMark::Discontinued) {
            db().call(QStringLiteral("Nurse_UpdateUnitDose"), {m_header.admissionNumber, code, QStringLiteral("R")});
            db().call(QStringLiteral("Drug_UpdateUnitDose"),
                      {m_header.admissionNumber, code, QStringLiteral("R"), gCurrentUser->EmployeeCode});
            continue;
        }
        postLine(row, gDrug->Drug.Invent.SellingPriceIn);
    }
    return {};
}

void UnitDosePosting::postLine(int row, double sellingPriceIn) {
    const EntryLine& l = m_lines.line(row);
    double amount = l.amountValue().toDouble();
    if (amount <= 0) amount = l.issuedQuantity() * sellingPriceIn;
    if (m_number.isEmpty()) {
        DocumentNumber slip(DocumentKind::ChargeSlip, {}, true);
        m_number = slip.take();
    }
    const IssuedTo to{
        m_header.hospitalNumber, m_header.admissionNumber, m_header.roomNumber, {}, {}, m_header.locationId,
        m_header.shift};
    StockCardLine card = issueStockCardLine(to, l, m_number, amount);
    card.clinicId = QStringLiteral("UD");
    card.communication = 2;
    gDrug->Drug.AppendStockCard(card);
    m_lines.setPosted(row, true);
    m_posted << row;
}

void UnitDosePosting::undoMarks() const {
    for (int row : m_posted) m_lines.setPosted(row, false);
}

void UnitDosePosting::fillChargePrint(const QString& owner) const {
    if (m_number.isEmpty()) return;
    ClearChargePrint(owner, m_header.admissionNumber, m_number, false);
    for (int row : m_posted)
        AppendCharge(postedChargeLine(owner, m_number, m_header.admissionNumber, m_lines.line(row)));
}

}  // namespace tablora
