// CashEntryPresenter in stand-alone cash mode: the sale as a sales invoice, its number and its advance.
#include "app/mdlMain.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashEntryPresenter.h"
#include "cash/assessment/CashEntryView.h"
#include "cash/invoices/SalesInvoices.h"
#include "cash/invoices/frmSISequence.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"

namespace tablora {

void CashEntryPresenter::mnuChangeSISequenceNum_Click() {
    v.setSISequenceNumber(frmSISequence::ask(v.asWidget()).value_or(v.siSequenceNumber()));
}

QString CashEntryPresenter::saleNumber() const { return salesInvoiceNumber(v.siSequenceNumber()); }

bool CashEntryPresenter::postSale(const QString& number, const AssessmentHeader& header,
                                  const QVector<AssessmentLine>& saved) {
    const SalesInvoice sale = m_model.salesInvoice(number, v.payee(), typedRefund());
    return PostSalesInvoice(sale, header, saved);
}

void CashEntryPresenter::saleNumberTaken() {
    // Another cashier sold under it meanwhile: nothing was written.
    Prompt::message(QStringLiteral("SI Sequence Number already used."), QStringLiteral("Tablora"));
    v.setSISequenceNumber(nextFreeSISequence(v.siSequenceNumber()));
}

void CashEntryPresenter::SaveSI() {
    // The sale is stored: a failed look-up of the next number keeps this one, which the next sale checks again.
    try {
        v.setSISequenceNumber(nextFreeSISequence(getSISequence()));
    } catch (const AppError&) {
        showLookUpError();
    }
}

}  // namespace tablora
