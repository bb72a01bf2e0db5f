// frmCashEntry in stand-alone cash mode: the sales-invoice number in the caption and its advance.
#include "cash/assessment/frmCashEntry.h"
#include "cash/invoices/frmSISequence.h"
#include "platform/Numbers.h"

#include <QLineEdit>

namespace tablora {

void frmCashEntry::setSISequenceNumber(const QString& number) {
    m_siSequenceNumber = number;
    setWindowTitle(QStringLiteral("Assessment Entry - SI") + number);
}

void frmCashEntry::mnuChangeSISequenceNum_Click() {
    setSISequenceNumber(frmSISequence::ask(this).value_or(m_siSequenceNumber));
}

SalesInvoice frmCashEntry::salesInvoice(const QString& number, const QString& discountType) const {
    SalesInvoice invoice;
    invoice.number = number;
    invoice.total = ValOrZero(txtTotal->text());
    invoice.discount = ValOrZero(txtDiscount->text());
    invoice.payee = txtPatName->text().trimmed();
    invoice.discountType = discountType;
    invoice.refund = ValOrZero(txtRefund->text());
    invoice.scPwd = mSCPWDMode;
    return invoice;
}

void frmCashEntry::SaveSI() { setSISequenceNumber(nextFreeSISequence(getSISequence())); }

}  // namespace tablora
