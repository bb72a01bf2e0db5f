/*
 * Numbers, stores, reads back and cancels a cashier's sales invoices. The sequence functions work
 * on bare digits while the tables hold the "SI" form, and salesInvoiceNumber leads from one to the
 * other. PostSalesInvoice refuses a taken number, then writes the header, the stock-card lines and
 * the cashier's sequence in that order, within the caller's unit of work. CancelSalesInvoice takes
 * lines such as invoiceLines reads, and hands its lock, check and write steps to runPosting.
 */
#include "cash/invoices/SalesInvoices.h"
#include "app/GridUtils.h"
#include "app/PriceLookups.h"
#include "app/StockCardWriter.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/SaleTakeBack.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"

#include <QRegularExpression>

namespace tablora {

namespace {
// Without an AM/PM marker Qt's hh counts 24 hours, so 3 in the afternoon is written as 15.
const QString kStamp = QStringLiteral("MM/dd/yyyy hh:mm:ss");

// checkSISequence looks for stock-card lines; this looks for the header, so an invoice number
// stored there without lines counts as taken as well.
bool invoiceStored(const QString& refNum) {
    return !db().openHeld(QStringLiteral("SELECT SINumber FROM ") + heldTable(QStringLiteral("tbInvSalesInvoice")) +
                              QStringLiteral(" WHERE SINumber = CAST(? AS VARCHAR(100))"),
                          {refNum})
                .eof();
}

StockCardLine saleLine(const SalesInvoice& invoice, const AssessmentHeader& h, const AssessmentLine& l,
                       const QDateTime& now) {
    StockCardLine s;
    s.summaryCode = QStringLiteral("PH");
    s.hospNum = h.hospNum;
    s.idNum = h.idNum;
    s.itemId = l.item;
    s.transDate = now.toString(kStamp);
    s.revenueId = QStringLiteral("PH");
    s.refNum = invoice.number;
    s.quantity = ValOrZero(l.quantityText);
    s.quantityRec = s.quantity;
    s.amount = l.amount;
    s.userId = h.userId;
    s.requestById = h.doctorId.trimmed();
    // A sale is booked at the main pharmacy whatever the workstation's location.
    s.locationId = QStringLiteral("20");
    s.remark = l.discountName.left(2);
    s.inOut = QStringLiteral("O");
    s.postOrReturn = 1;
    s.reportDate = now;
    s.shift = qint16(gShift);
    s.discountRevenueId = l.discountType;
    s.discount = l.discount;
    // VAT goes to the stock card only under senior or disability pricing; other sales store 0 even
    // if the line holds a VAT.
    s.vatAmount = invoice.scPwd ? l.vat : 0;
    s.netAmount = l.netAmount;
    return s;
}
// Takes a sold line back at the counter, where the sale took the stock from.
StockCardLine reversalLine(const QString& number, const InvoiceLine& l, const QString& now) {
    // takeBackLine supplies the reversed amounts; what follows sets only the patient number, time,
    // reference and user. The time comes from the caller, so the lines of one cancellation share
    // it.
    StockCardLine s = takeBackLine(TakeBack::Cancellation, l);
    s.idNum = QStringLiteral("CASH");
    s.transDate = now;
    s.refNum = number;
    s.userId = gUserCode;
    return s;
}
}  // namespace

// An empty text, a sign or a space is NotNumber. Length counts leading zeros, so 0000000005 with
// its ten digits is TooLong though its value is small.
SISequenceFault siSequenceFault(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch()) return SISequenceFault::NotNumber;
    return text.size() > kSISequenceDigits ? SISequenceFault::TooLong : SISequenceFault::None;
}

// Going through a number drops leading zeros before padding, so 42 and 000042 both give SI000042.
QString salesInvoiceNumber(const QString& number) {
    return QStringLiteral("SI") + QString::number(qint64(numericValue(number))).rightJustified(6, u'0');
}

QString getSISequence() {
    Recordset rs = db().call(QStringLiteral("sp_Inv_Get_Sequence_Num"), {gUserCode});
    const qint64 n = rs.eof() ? 1 : rs.value(QStringLiteral("SequenceNumber")).toLongLong();
    return QString::number(n).rightJustified(6, u'0');
}

// Takes the bare digits, not the "SI" form, and returns true when the number is taken.
bool checkSISequence(const QString& number) {
    return !db().openHeld(QStringLiteral("SELECT TOP 1 RefNum FROM ") + heldTable(QStringLiteral("tbInvStockCard")) +
                              QStringLiteral(" WHERE RefNum = CAST(? AS VARCHAR(100))"),
                          {salesInvoiceNumber(number)})
                .eof();
}

void saveOrUpdateSISequence(const QString& number) {
    db().call(QStringLiteral("sp_Inv_Save_Update_Sequence_Num"), {gUserCode, number.trimmed()});
}

// Steps before it tests, so the given number itself is never returned. From 000007 with 8 already
// taken it tries 8, then returns 9, without padding.
QString nextFreeSISequence(const QString& number) {
    qint64 n = qint64(numericValue(number));
    do ++n;
    while (checkSISequence(QString::number(n)));
    return QString::number(n);
}

// invoice.number must already carry "SI": mid(2) cuts those two characters, so SI000042 is checked
// and stored in the sequence as 000042.
bool PostSalesInvoice(const SalesInvoice& invoice, const AssessmentHeader& header,
                      const QVector<AssessmentLine>& lines) {
    // The header claims the number before any line is written (its key refuses
    // a second claim, and on the server another cashier's insert waits for
    // this one); a number already sold under is refused first.
    if (checkSISequence(invoice.number.mid(2)) || invoiceStored(invoice.number)) return false;
    // Read once, so the header and the stock-card lines bear the same time.
    const QDateTime now = GetServerDate();
    // A sale without a discount stores an empty discount type, not NULL.
    const QString discountType = invoice.discountType.isNull() ? QStringLiteral("") : invoice.discountType;
    // The program's own row, which its checks and reports read, whatever the suite's procedure keeps.
    db().execute(
        QStringLiteral("INSERT INTO tbInvSalesInvoice (SINumber, Total, Discount, Payee, CashierID, "
                       "TransDate, DiscountType, Refund, isCancelled) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {invoice.number, invoice.total, invoice.discount, invoice.payee, gUserCode, now, discountType, invoice.refund});
    db().call(QStringLiteral("sp_Inv_SI_Save"), {invoice.number, invoice.total, invoice.discount, invoice.payee,
                                                 gUserCode, now.toString(kStamp), discountType, invoice.refund});
    for (const AssessmentLine& l : lines) {
        Drug_AddStockCard(saleLine(invoice, header, l, now));
        // Runs after Drug_AddStockCard, since the UPDATE finds the line by invoice number and
        // item; before that there would be no row to mark.
        if (gInvSwitch106 && IsVATExempt(l.item))
            db().execute(QStringLiteral("UPDATE tbInvStockcard SET VATExempt = 1 WHERE RefNum = CAST(? AS "
                                        "VARCHAR(100)) AND ItemID = CAST(? AS VARCHAR(100))"),
                         {invoice.number, l.item});
    }
    // Last, so an exception in the steps above leaves the sequence unadvanced by this call.
    saveOrUpdateSISequence(invoice.number.mid(2));
    return true;
}

// An invoice without details gives an empty list, not an error.
QVector<InvoiceLine> invoiceLines(const QString& number) {
    QVector<InvoiceLine> lines;
    for (Recordset rs = db().call(QStringLiteral("sp_Inv_SI_Get_Details"), {number.trimmed()}); !rs.eof();
         rs.MoveNext()) {
        InvoiceLine l;
        l.item = rs.text(QStringLiteral("ItemID"));
        l.description = rs.text(QStringLiteral("Description"));
        l.quantity = rs.value(QStringLiteral("Quantity")).toDouble();
        l.amount = rs.value(QStringLiteral("Amount")).toDouble();
        l.discount = rs.value(QStringLiteral("Discount")).toDouble();
        l.netAmount = rs.value(QStringLiteral("NetAmount")).toDouble();
        l.vat = rs.value(QStringLiteral("VATAmount")).toDouble();
        l.marks = {rs.text(QStringLiteral("Remark")), rs.text(QStringLiteral("DiscountRevenueID")),
                   rs.value(QStringLiteral("Senior")).toInt() != 0};
        lines << l;
    }
    return lines;
}

Refusal invoiceStillCancellable(const QString& number) {
    // ISNULL makes a row whose flag is NULL count as not cancelled.
    Recordset invoice = db().openHeld(QStringLiteral("SELECT ISNULL(isCancelled, 0) AS isCancelled FROM ") +
                                          heldTable(QStringLiteral("tbInvSalesInvoice")) +
                                          QStringLiteral(" WHERE SINumber = CAST(? AS VARCHAR(100))"),
                                      {number});
    if (invoice.eof()) return Refusal(QStringLiteral("Sales invoice not found."));
    const QVariant cancelled = invoice.value(QStringLiteral("isCancelled"));
    if (cancelled.toInt() != 0) return Refusal(QStringLiteral("Sales invoice already cancelled."));
    return {};
}

// The lambdas capture number and lines by reference, so runPosting must finish with them before
// this returns. A result other than Posted gives false.
bool CancelSalesInvoice(const QString& number, const QVector<InvoiceLine>& lines) {
    PostingSteps steps;
    // The counter's stock the lines go back into, before the invoice, as every save holds the stock first.
    steps.lock = [&] {
        QList<QVariantList> itemsAt;
        for (const InvoiceLine& l : lines) itemsAt.append({l.item.trimmed(), counterLine().locationId});
        holdStock(itemsAt);
    };
    steps.loadChecks = {[&] { return invoiceStillCancellable(number); }};
    steps.post = [&] {
        const QString now = GetServerDate().toString(kStamp);
        for (const InvoiceLine& l : lines) gDrug->Drug.AppendStockCard(reversalLine(number, l, now));
        db().execute(
            QStringLiteral("UPDATE tbInvSalesInvoice SET isCancelled = 1, CancelDate = GETDATE(), CancelBy = ? "
                           "WHERE SINumber = CAST(? AS VARCHAR(100))"),
            {gUserCode, number});
        db().call(QStringLiteral("sp_Inv_SI_Cancel"), {number, gUserCode});
        // An empty Refusal means nothing stood in the way.
        return Refusal();
    };
    return runPosting(steps) == PostingResult::Posted;
}

}  // namespace tablora
