/*
 * Decides which unit-dose lines may be saved, checks them against the ward's orders as the
 * database now has them, and posts them to the stock card under one charge slip. The line rules
 * read the entry lines alone, while ordersSinceLoad compares the order behind each line to issue
 * with its row today. The calls belong in one unit of work: takeNumber, then ordersSinceLoad, then
 * post, so that the rows held by the check are still held when they are written. After a failed
 * save undoMarks clears what post marked; fillChargePrint works from the number and rows post
 * left.
 */
#include "dispensing/unitdose/UnitDosePosting.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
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
    // Tested first, because saving such a line ends its order and issues nothing, so a missing
    // quantity or dosage must not stop it.
    if (l.mark == LineMark::Discontinued) return true;
    if (l.isBlank() || l.isWithdrawn()) return false;
    return l.issuedQuantity() > 0 && !l.dosage.trimmed().isEmpty() && !l.itemCode.trimmed().isEmpty();
}

bool unitDoseCanSave(const EntryLines& lines) {
    // Lines start at row 1 and Rows() is one past the last of them, so a list without lines runs
    // no pass and gives false.
    for (int row = 1; row < lines.Rows(); ++row)
        if (unitDoseCanSaveRow(lines.line(row))) return true;
    return false;
}

// Gives true for a list without lines, which keeps the form's save buttons off. One line with
// another mark, Discontinued included, makes it false.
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
        // A withdrawn line is not going to be issued, so what it lacks must not hold up the
        // others.
        if (l.isWithdrawn()) continue;
        if (l.issuedQuantity() == 0 || l.amountValue().isZero() || l.dosage.isEmpty()) return row;
    }
    // Row 0 is no line, which leaves 0 free to mean that nothing is lacking.
    return 0;
}

// Reads both the ward's list and the rows of standingOrders, whose query renames ItemID to
// DrugCode to fit. The item code is trimmed here, so later comparisons and lookups by it need no
// trimming of their own.
UnitDoseOrder unitDoseOrder(const Recordset& rs, bool oncePerDay) {
    UnitDoseOrder order;
    order.id = rs.value(QStringLiteral("UnitDoseID")).toLongLong();
    order.itemCode = rs.text(QStringLiteral("DrugCode")).trimmed();
    order.dosage = rs.text(QStringLiteral("DosageID"));
    order.quantity = rs.value(QStringLiteral("Quantity")).toDouble();
    order.amount = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
    order.oncePerDay = oncePerDay;
    return order;
}

namespace {
// The save issues the line against the ward's order it was loaded from.
bool issuesOrder(const EntryLine& line) { return unitDoseCanSaveRow(line) && line.mark != LineMark::Discontinued; }

// What the ward holds of each order now, by key; an order no longer standing is left out.
QHash<qint64, UnitDoseOrder> standingOrders(const QString& admissionNumber, const QList<UnitDoseOrder>& orders) {
    QHash<qint64, UnitDoseOrder> standing;
    QList<QVariantList> keys;
    for (const UnitDoseOrder& order : orders) keys << QVariantList{order.id};
    // Without keys there is no row to hold, so the database is not asked.
    if (keys.isEmpty()) return standing;
    // Held under the save: it ends or issues against these orders.
    for (Recordset rs =
             db().holdRows({QStringLiteral("UnitDoseID, IdNum, ItemID AS DrugCode, ISNULL(DosageID, '') AS DosageID, "
                                           "ISNULL(Quantity, 0) AS Quantity, ISNULL(Amount, 0) AS Amount, "
                                           "ISNULL(LTRIM(RTRIM(RecordStatus)), '') AS RecordStatus, "
                                           "ISNULL(PharmaStatus, '') AS PharmaStatus"),
                            QStringLiteral("STATION..tbNurseUnitDose"),
                            {QStringLiteral("UnitDoseID")},
                            keys,
                            {}});
         !rs.eof(); rs.MoveNext()) {
        // Another patient's order, or one with status R on either side, is skipped after it was
        // read and held. The caller takes the missing key to mean that the ward ended the order.
        if (rs.text(QStringLiteral("IdNum")).trimmed() != admissionNumber ||
            rs.text(QStringLiteral("RecordStatus")) == QLatin1String("R") ||
            rs.text(QStringLiteral("PharmaStatus")).trimmed() == QLatin1String("R"))
            continue;
        // The row does not tell whether the item is limited to once a day; that flag stays with
        // the loaded order, and sameDose leaves it out.
        const UnitDoseOrder now = unitDoseOrder(rs, false);
        standing.insert(now.id, now);
    }
    return standing;
}

// Compares order with order, not with what was typed in the line. If the ward ordered 4 and the
// user issues 2, it is still 4 against 4 and the same; if the ward now asks for 3, it has changed.
bool sameDose(const UnitDoseOrder& loaded, const UnitDoseOrder& now) {
    return loaded.itemCode == now.itemCode && loaded.dosage == now.dosage && loaded.quantity == now.quantity &&
           loaded.amount == now.amount;
}

// The items of these the admission was issued today, held: a save of the same item waits for this one.
QSet<QString> issuedToday(const QString& admissionNumber, QStringList items) {
    QSet<QString> issued;
    // Sorting makes two saves of the same items ask for them in the same order, and a repeated
    // item is asked for once.
    items.sort();
    items.removeDuplicates();
    if (items.isEmpty()) return issued;
    // Runs once for each part of the items and gathers the finds of all parts in issued. The
    // values must follow the order of the placeholders: the admission first, then the items, so a
    // part of three items binds four values.
    inKeyParts(items, [&](const QStringList& part) {
        QVariantList values{admissionNumber};
        for (const QString& item : part) values << item;
        // Style 120 cut to ten characters is yyyy-mm-dd, so the time of day drops out and today is
        // the database server's day. Rows with a quantity of zero or less do not count as an
        // issue.
        Recordset rs = db().openHeld(
            QStringLiteral("SELECT DISTINCT ItemID FROM ") + heldTable(QStringLiteral("tbInvStockCard")) +
                QStringLiteral(" WHERE IdNum = ") + textKey() + QStringLiteral(" AND ItemID IN (") +
                textKeys(part.size()) +
                QStringLiteral(") AND RevenueID = 'PH' AND Quantity > 0 AND "
                               "CONVERT(VARCHAR(10), TransDate, 120) = CONVERT(VARCHAR(10), GETDATE(), 120)"),
            values);
        for (; !rs.eof(); rs.MoveNext()) issued.insert(rs.text(QStringLiteral("ItemID")).trimmed());
    });
    return issued;
}

QString named(int row, const EntryLine& line) {
    return QStringLiteral("line %1: %2").arg(row).arg(line.description.trimmed());
}
}  // namespace

// Works in two passes, so that the orders and today's issues are each read for all lines together:
// the first collects the keys, the second puts each line under at most one heading. Discontinued
// orders are held here too but not reported; endOrder judges those.
Refusal ordersSinceLoad(const EntryLines& lines, const UnitDoseOrders& orders, const QList<UnitDoseOrder>& discontinued,
                        const QString& admissionNumber) {
    QList<UnitDoseOrder> held = discontinued;
    QStringList onceADay;
    for (int row = 1; row < lines.Rows(); ++row) {
        if (!issuesOrder(lines.line(row)) || !orders.contains(row)) continue;
        held << orders.value(row);
        // Takes the item of the order, not of the line, since the user may have changed the line
        // to another drug.
        if (orders.value(row).oncePerDay) onceADay << orders.value(row).itemCode;
    }
    const QHash<qint64, UnitDoseOrder> standing = standingOrders(admissionNumber.trimmed(), held);
    const QSet<QString> issued = issuedToday(admissionNumber.trimmed(), onceADay);
    QStringList ended, changed, issuedAgain;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (!issuesOrder(l) || !orders.contains(row)) continue;
        const UnitDoseOrder& loaded = orders[row];
        // The order of the tests matters: value() on a missing key would give a default order,
        // which sameDose would report as changed instead of ended.
        if (!standing.contains(loaded.id))
            ended << named(row, l);
        else if (!sameDose(loaded, standing.value(loaded.id)))
            changed << named(row, l);
        else if (loaded.oncePerDay && issued.contains(loaded.itemCode))
            issuedAgain << named(row, l) + QStringLiteral(" --Issued--");
    }
    QStringList said;
    if (!ended.isEmpty())
        said << QStringLiteral("The ward has ended these orders since the list was loaded:\r\n") +
                    ended.join(QStringLiteral("\r\n"));
    if (!changed.isEmpty())
        said << QStringLiteral("The ward has changed these orders since the list was loaded:\r\n") +
                    changed.join(QStringLiteral("\r\n"));
    if (!issuedAgain.isEmpty())
        said << QStringLiteral("These medicines were issued to the patient today since the list was loaded:\r\n") +
                    issuedAgain.join(QStringLiteral("\r\n"));
    // An empty Refusal tests as false, which is how callers read that the save may go on.
    if (said.isEmpty()) return {};
    return Refusal(said.join(QStringLiteral("\r\n")) +
                       QStringLiteral("\r\nNothing was saved. By-pass them and save again, or close the window "
                                      "and open it again."),
                   QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

UnitDosePosting::UnitDosePosting(EntryLines& lines, UnitDoseHeader header, QList<UnitDoseOrder> discontinued)
    : m_lines(lines), m_header(std::move(header)), m_discontinued(std::move(discontinued)) {}

void UnitDosePosting::readOrderDrugs() const {
    QStringList codes;
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (issuesOrder(m_lines.line(row))) codes << m_lines.line(row).itemCode;
    gDrug->Drug.ReadDrugs(codes, m_header.locationId);
}

// Applies the same test as post, so a number is taken just when some line has a drug that can be
// found. A second call keeps the number already taken.
void UnitDosePosting::takeNumber() {
    if (!m_number.isEmpty()) return;
    // The orders' drugs in one statement; each line's search is then answered from it.
    readOrderDrugs();
    for (int row = 1; row < m_lines.Rows(); ++row) {
        const EntryLine& l = m_lines.line(row);
        if (issuesOrder(l) && gDrug->Drug.SearchDrug(l.itemCode.trimmed(), m_header.locationId)) {
            m_number = DocumentNumber(DocumentKind::ChargeSlip, {}, true).take();
            return;
        }
    }
}

// Posts the lines before ending the orders. When endOrder refuses, stock-card lines have already
// been written and marked, so the caller must roll back its unit of work and call undoMarks.
Refusal UnitDosePosting::post() {
    readOrderDrugs();
    for (int row = 1; row < m_lines.Rows(); ++row) {
        const EntryLine& l = m_lines.line(row);
        // The search has to come right before postLine: the price passed on is that of the drug
        // found last.
        if (!issuesOrder(l) || !gDrug->Drug.SearchDrug(l.itemCode.trimmed(), m_header.locationId)) continue;
        postLine(row, gDrug->Drug.Invent.SellingPriceIn);
    }
    for (const UnitDoseOrder& order : m_discontinued)
        if (Refusal notEnded = endOrder(order)) return notEnded;
    return {};
}

namespace {
// Whether the pharmacy's side ended the order: its count of rows, or, from a procedure that answers
// none, the order's row as it now stands.
bool orderEnded(Recordset& answer, qint64 unitDoseId) {
    if (answer.hasField(QStringLiteral("Ended"))) return answer.value(QStringLiteral("Ended")).toInt() > 0;
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseUnitDose WHERE UnitDoseID = ? AND "
                                      "ISNULL(LTRIM(RTRIM(PharmaStatus)), '') = 'R'"),
                       {unitDoseId})
               .toInt() > 0;
}
}  // namespace

// Updates the station's side first, then the pharmacy's, both by the order's key. The answer of
// the second call decides whether the order counts as ended.
Refusal UnitDosePosting::endOrder(const UnitDoseOrder& order) const {
    const QString status = QStringLiteral("R");
    db().call(QStringLiteral("Nurse_UpdateUnitDose"), {m_header.admissionNumber, order.itemCode, status, order.id});
    Recordset answer = db().call(QStringLiteral("Drug_UpdateUnitDose"), {m_header.admissionNumber, order.itemCode,
                                                                         status, gCurrentUser->EmployeeCode, order.id});
    if (orderEnded(answer, order.id)) return {};
    return Refusal(QStringLiteral("The unit-dose order of ") + order.itemCode +
                       QStringLiteral(" was already discontinued at another workstation. Nothing was saved; please "
                                      "close the window and open it again."),
                   QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

void UnitDosePosting::postLine(int row, double sellingPriceIn) {
    const EntryLine& l = m_lines.line(row);
    double amount = l.amountValue().toDouble();
    // A line without an amount is charged by quantity and price: 3 issued at 12.50 gives 37.50. An
    // amount above zero is kept as it is.
    if (amount <= 0) amount = l.issuedQuantity() * sellingPriceIn;
    // The first line posted takes the number if takeNumber has not, and the lines after it find it
    // set and share the slip.
    if (m_number.isEmpty()) m_number = DocumentNumber(DocumentKind::ChargeSlip, {}, true).take();
    const IssuedTo to{
        m_header.hospitalNumber, m_header.admissionNumber, m_header.roomNumber, {}, {}, m_header.locationId,
        m_header.shift};
    StockCardLine card = issueStockCardLine(to, l, m_number, amount);
    card.clinicId = QStringLiteral("UD");
    card.communication = 2;
    gDrug->Drug.AppendStockCard(card);
    m_lines.setPosted(row, true);
    // Kept in step with setPosted, because undoMarks and fillChargePrint know the posted lines by
    // this list alone.
    m_posted << row;
}

// Can be const because m_lines is a reference to the caller's lines. The list of rows and the
// number stay as they were.
void UnitDosePosting::undoMarks() const {
    for (int row : m_posted) m_lines.setPosted(row, false);
}

void UnitDosePosting::fillChargePrint(const QString& owner) const {
    // Without a number no line was posted, so there is no slip to print.
    if (m_number.isEmpty()) return;
    ClearChargePrint(owner, m_header.admissionNumber, m_number, false);
    // Reads the lines as they are now, so this has to run before the caller resets or reloads
    // them.
    for (int row : m_posted)
        AppendCharge(postedChargeLine(owner, m_number, m_header.admissionNumber, m_lines.line(row)));
}

}  // namespace tablora
