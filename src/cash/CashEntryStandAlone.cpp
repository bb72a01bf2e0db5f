// frmCashEntry in stand-alone cash mode: the sales-invoice number in the caption and its advance.
#include "cash/frmCashEntry.h"
#include "cash/frmSISequence.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"

#include <QLineEdit>

namespace tablora {

// Reads the number shared through frmSISequence, so callers must set it first.
void frmCashEntry::setSISequenceNumber() {
    setWindowTitle(QStringLiteral("Assessment Entry - SI") + frmSISequence::SISequenceNumber);
}

void frmCashEntry::mnuChangeSISequenceNum_Click() {
    frmSISequence dialog(this);
    dialog.Form_Load();
    // The dialog's result is not looked at; the caption is rebuilt after either way of closing.
    Prompt::exec(&dialog);
    setSISequenceNumber();
}

SalesInvoice frmCashEntry::salesInvoice(const QString& number, const QString& discountType) const {
    SalesInvoice invoice;
    invoice.number = number;
    // The amounts are taken from the text boxes as they stand, not recalculated here.
    invoice.total = ValOrZero(txtTotal->text());
    invoice.discount = ValOrZero(txtDiscount->text());
    invoice.payee = txtPatName->text().trimmed();
    invoice.discountType = discountType;
    invoice.refund = ValOrZero(txtRefund->text());
    invoice.scPwd = mSCPWDMode;
    return invoice;
}

void frmCashEntry::SaveSI() {
    // Stored before the caption is rebuilt, because setSISequenceNumber takes no argument and
    // reads this value.
    frmSISequence::SISequenceNumber = nextFreeSISequence(getSISequence());
    setSISequenceNumber();
}

}  // namespace tablora
