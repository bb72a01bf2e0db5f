// frmCommEntry: barcode labels of the request's lines.
#include "dispensing/RequestLabels.h"
#include "dispensing/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/frmBarcodeSettings.h"

#include <QLabel>

namespace tablora {

// Builds barcode labels from the entry lines and three patient header texts, prints them, and ends
// a failure in a message; ProgramEnded alone is passed on to the caller.
void frmCommEntry::cmdPrintBarcode_Click() {
    ErrorScope scope(where("cmdPrintBarcode_Click"));
    try {
        scope.line(100);
        const QList<Label> labels = RequestLabels(
            *lines, {lblPatInfo[2]->text(), lblPatInfo[9]->text(), lblPatInfo[4]->text()}, BarcodeLabelSetup::load());
        scope.line(102);
        QString error;
        // PrintLabels reports failure through its return value, so it becomes an exception here
        // and ends in the same message as other errors.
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
