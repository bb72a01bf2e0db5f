// frmCommEntry: barcode labels of the request's lines.
#include "dispensing/request/RequestLabels.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/frmBarcodeSettings.h"

#include <QLabel>

namespace tablora {

void frmCommEntry::cmdPrintBarcode_Click() {
    ErrorScope scope(where("cmdPrintBarcode_Click"));
    try {
        scope.line(100);
        const QList<Label> labels = RequestLabels(*lines, {m_patient.name, m_patient.age, roomText()},
                                                  BarcodeLabelSetup::load());
        scope.line(102);
        QString error;
        if (!PrintLabels(labels, error)) throw AppError(kPassedOnErrorCode, scope.location(), error);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        // Labels already sent stay printed; the window goes on.
        Prompt::message(scope.reportText(describeCurrentException()), QStringLiteral("Application Error"),
                        Prompt::Icon::Exclamation);
    }
}

}  // namespace tablora
