// frmCashEntry in stand-alone cash mode: the sales-invoice number in the caption and its advance.
#include "cash/assessment/frmCashEntry.h"
#include "cash/invoices/frmSISequence.h"

namespace tablora {

void frmCashEntry::setSISequenceNumber(const QString& number) {
    m_siSequenceNumber = number;
    setWindowTitle(QStringLiteral("Assessment Entry - SI") + number);
}

void frmCashEntry::mnuChangeSISequenceNum_Click() {
    setSISequenceNumber(frmSISequence::ask(this).value_or(m_siSequenceNumber));
}

void frmCashEntry::SaveSI() { setSISequenceNumber(nextFreeSISequence(getSISequence())); }

}  // namespace tablora
