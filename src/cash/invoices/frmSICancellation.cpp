#include "cash/invoices/frmSICancellation.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "cash/invoices/InvoiceGrid.h"
#include "cash/invoices/frmSIList.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* amountLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}
}  // namespace

frmSICancellation::frmSICancellation(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSICancellation"));
    setWindowTitle(QStringLiteral("Sales Invoice Cancellation"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* details = new QGroupBox(QStringLiteral("Sales Invoice Details"), this);
    auto* grid = new QGridLayout(details);
    txtSINumber = new QLineEdit(details);
    txtSINumber->setObjectName(QStringLiteral("txtSINumber"));
    cmdFind = namedButton("cmdFind", QStringLiteral("Find"), details);
    lblPayeeName = new QLabel(details);
    lblPayeeName->setObjectName(QStringLiteral("lblPayeeName"));
    grid->addWidget(new QLabel(QStringLiteral("SI Number"), details), 0, 0);
    grid->addWidget(txtSINumber, 0, 1);
    grid->addWidget(cmdFind, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Payee"), details), 1, 0);
    grid->addWidget(lblPayeeName, 1, 1, 1, 2);
    layout->addWidget(details);
    auto* items = new QGroupBox(QStringLiteral("Item List"), this);
    auto* itemsLayout = new QVBoxLayout(items);
    grdItemList = new FlexGrid(items);
    grdItemList->setObjectName(QStringLiteral("grdItemList"));
    itemsLayout->addWidget(grdItemList);
    layout->addWidget(items, 1);
    auto* total = new QGroupBox(QStringLiteral("Total"), this);
    auto* totals = new QGridLayout(total);
    lblTotalAmount = amountLabel("lblTotalAmount", total);
    lblTotalDiscount = amountLabel("lblTotalDiscount", total);
    totals->addWidget(new QLabel(QStringLiteral("Amount"), total), 0, 0);
    totals->addWidget(lblTotalAmount, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Discount"), total), 1, 0);
    totals->addWidget(lblTotalDiscount, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(total);
    bottom->addStretch();
    cmdCancelSI = namedButton("cmdCancelSI", QStringLiteral("Cancel Sales Invoice"), this);
    cmdClose = namedButton("cmdClose", QStringLiteral("Close"), this);
    bottom->addWidget(cmdCancelSI, 0, Qt::AlignBottom);
    bottom->addWidget(cmdClose, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    resize(680, 460);
    txtSINumber->installEventFilter(this);
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmSICancellation.cmdFind_Click"), [this](ErrorScope& s) {
            s.line(100);
            cmdFind_Click();
        });
    });
    connect(cmdCancelSI, &QPushButton::clicked, this, &frmSICancellation::cmdCancelSI_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    ClearCancellation();
}

bool frmSICancellation::open(const QMap<QString, QString>&) {
    frmSICancellation window(gMainForm);
    Prompt::exec(&window);
    return false;
}

void frmSICancellation::ClearCancellation() {
    mLoadedNumber.clear();
    mLines.clear();
    FillItemGrid();
    txtSINumber->clear();
    lblPayeeName->clear();
    lblTotalAmount->clear();
    lblTotalDiscount->clear();
}

void frmSICancellation::FillItemGrid() {
    QVector<QStringList> rows;
    for (const InvoiceLine& l : mLines)
        rows << QStringList{l.item, l.description, plainNumber(l.quantity), Money2(l.amount), Money2(l.discount)};
    showInvoiceRows(*grdItemList, QStringLiteral(">Item ID|Item Description|>Quantity|>Amount|>Discount"),
                    {1500, 3500, 1500, 1500, 1500}, rows);
}

QString frmSICancellation::computeTotal(int column) const {
    double sum = 0;
    for (int row = 1; row < grdItemList->Rows(); ++row) sum += leadingNumber(grdItemList->TextMatrix(row, column));
    return formatNumber(sum, QStringLiteral("#,##0.00"));
}

void frmSICancellation::cmdFind_Click() {
    const frmSIList::Row chosen = frmSIList::ask(this);
    txtSINumber->setText(chosen.refnum);
    lblPayeeName->setText(chosen.payee);
    mLoadedNumber = txtSINumber->text().trimmed();
    mLines = mLoadedNumber.isEmpty() ? QVector<InvoiceLine>() : invoiceLines(mLoadedNumber);
    FillItemGrid();
    lblTotalAmount->setText(computeTotal(3));
    lblTotalDiscount->setText(computeTotal(4));
}

void frmSICancellation::cmdCancelSI_Click() {
    if (mLines.isEmpty()) {
        ShowInfo(QStringLiteral("Please find the sales invoice to cancel."));
        return;
    }
    if (txtSINumber->text().trimmed() != mLoadedNumber) {
        ShowInfo(QStringLiteral(
            "The SI number was changed after its lines were loaded. Please find the sales invoice again."));
        return;
    }
    runSave(QStringLiteral("prjTablora.frmSICancellation.cmdCancelSI_Click"), [this](ErrorScope&) {
        if (!CancelSalesInvoice(mLoadedNumber, mLines)) return;
        ShowInfo(QStringLiteral("Sales invoice cancelled."));
        ClearCancellation();
    });
}

bool frmSICancellation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSINumber && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdFind->click();
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isLower()) {
            txtSINumber->insert(typedUpper(text));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
