#include "cash/creditadvice/frmPostedOR.h"
#include "app/Messages.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/ReceiptLeft.h"
#include "cash/SaleTakeBack.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "cash/creditadvice/CreditAdviceLines.h"
#include "cash/creditadvice/frmUnpostedCreditAdvise.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
enum Col {
    cDate,
    cRef,
    cCode,
    cDesc,
    cPrice,
    cQty,
    cBalance,
    cAmount,
    cDiscType,
    cDisc,
    cVat,
    cExempt,
    cRate,
    cReceiptRow,
    kCols
};
}

frmPostedOR::frmPostedOR(const QString& orNumber, QWidget* parent) : QDialog(parent), m_orNumber(orNumber) {
    setObjectName(QStringLiteral("frmPostedOR"));
    setWindowTitle(QStringLiteral("Posted Medicines"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("OR Details"), this);
    auto* inner = new QVBoxLayout(frame);
    flexORDetails = new FlexGrid(frame);
    flexORDetails->setObjectName(QStringLiteral("flexORDetails"));
    flexORDetails->setFiguresShownWhole();
    inner->addWidget(flexORDetails);
    layout->addWidget(frame, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Total Charges:"), this));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblTotal->setMinimumWidth(120);
    bottom->addWidget(lblTotal);
    bottom->addStretch(1);
    cmdSelect = new QPushButton(QStringLiteral("&Select Item"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdSelect, cmdCancel}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    resize(660, 305);
    const auto select = [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmPostedOR.cmdSelect_Click"), [this](ErrorScope& s) {
            s.line(100);
            cmdSelect_Click();
        });
    };
    connect(cmdSelect, &QPushButton::clicked, this, select);
    connect(flexORDetails, &FlexGrid::DblClick, this, select);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    reportAndEnd(QStringLiteral("prjTablora.frmPostedOR.Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        Form_Load();
    });
}

void frmPostedOR::Form_Load() {
    flexORDetails->setCols(kCols);
    flexORDetails->setRows(2);
    flexORDetails->setFormatString(
        QStringLiteral("<TransDate |<Refnum |<Code |<Product Description |<UniPrice |<Quantity |<Balance |<Amount"));
    const int widths[kCols] = {2000, 1500, 1000, 3000, 1500, 1000, 1000, 1500, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < kCols; ++c) flexORDetails->setColWidth(c, widths[c]);
    Recordset rs = db().call(QStringLiteral("Pharma_LoadORDetails"), {m_orNumber, QStringLiteral("PH")});
    ReceiptLeft receipt(m_orNumber);
    double total = 0;
    for (int row = 1; !rs.eof(); rs.MoveNext()) {
        const auto num = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)).toDouble(); };
        const QString refnum = rs.text(QStringLiteral("refnum")), code = rs.text(QStringLiteral("Code"));
        // The total is the receipt's, lines given back in full included.
        total += ValOrZero(Money2(num("Amount")));
        const bool creditMemo = refnum.trimmed().startsWith(QLatin1String("CM"));
        // What a sold row has left once refunds and replacements under the receipt took theirs.
        const ReceiptRow* sold = creditMemo ? nullptr : receipt.nextOf(code);
        const double balance = creditMemo ? num("Balance") : sold ? sold->left() : 0;
        // Only what can still be returned is offered.
        if (!creditMemo && balance <= 0) continue;
        if (row >= flexORDetails->Rows()) flexORDetails->setRows(row + 1);
        const QStringList cells{rs.text(QStringLiteral("TransDate")),
                                refnum,
                                code,
                                rs.text(QStringLiteral("Product Description")),
                                Money2(num("UnitPrice")),
                                plainNumber(num("Quantity")),
                                plainNumber(balance),
                                Money2(num("Amount")),
                                rs.text(QStringLiteral("DiscountType")),
                                plainNumber(num("Discount")),
                                plainNumber(num("VatAmount")),
                                toBool(rs.value(QStringLiteral("VatExempt"))) ? QStringLiteral("Y") : QString(),
                                plainNumber(num("DiscountRate")),
                                sold ? QString::number(sold->id) : QString()};
        for (int c = 0; c < kCols; ++c) flexORDetails->setTextMatrix(row, c, cells[c]);
        ++row;
    }
    flexORDetails->setRow(1);
    lblTotal->setText(Money2(total) + u' ');
    cmdSelect->setEnabled(true);
}

void frmPostedOR::showAdvices(const QString& orNumber, const QString& itemId) {
    frmUnpostedCreditAdvise list(orNumber, itemId, this);
    Prompt::exec(&list);
}

void frmPostedOR::cmdSelect_Click() {
    const int row = flexORDetails->Row();
    const auto cell = [this, row](int c) { return flexORDetails->TextMatrix(row, c); };
    const QString code = cell(cCode).trimmed(), refnum = cell(cRef).trimmed();
    if (row < 1 || code.isEmpty() || refnum.startsWith(QLatin1String("CM"))) return;
    // Read again: another workstation may have taken some of the row since the list was loaded.
    const ReceiptLeft receipt(refnum);
    const ReceiptRow* sold = receipt.row(cell(cReceiptRow).toLongLong());
    if (!sold) return;
    const double returned = sold->taken;
    if (sold->left() <= 0) {
        Prompt::message(QStringLiteral("All quantities have been returned!"), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        if (GetPharmaSwitch(QStringLiteral("30"))) showAdvices(refnum, code);
        return;
    }
    if (CheckPendingCreditAdvise(refnum, code)) {
        Prompt::message(QStringLiteral("There are pending Credit Advises."), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        showAdvices(refnum, code);
    }
    if (ValOrZero(lblTotal->text()) <= 0) {
        Prompt::message(
            QStringLiteral("Can't Process credit advise for the selected item. Total OR Amount is already equal to 0."),
            QStringLiteral("MESSAGE"), Prompt::Icon::Critical);
        return;
    }
    const double discount = ValOrZero(cell(cDisc)), vat = ValOrZero(cell(cVat));
    const double paid = paidFor(ValOrZero(cell(cAmount)), discount, vat, AssessmentAmountIsGross());
    EntryLine line = receiptLine(refnum, code, sold->sold, paid, discount, vat);
    line.sourceRow = sold->id;
    line.description = cell(cDesc).trimmed();
    line.unitPrice = ValOrZero(cell(cPrice));
    line.stock = ValOrZero(cell(cBalance));
    line.returnedBefore = returned;
    line.discountType = cell(cDiscType);
    line.sale.vatExempt = cell(cExempt) == QLatin1String("Y");
    line.discountRate = ValOrZero(cell(cRate));
    m_taken = line;
    accept();
}

std::optional<EntryLine> frmPostedOR::ask(const QString& orNumber, QWidget* parent) {
    frmPostedOR picker(orNumber, parent);
    Prompt::exec(&picker);
    return picker.taken();
}

}  // namespace tablora
