/*
 * Runs the shared mark-up window modally with the out-patient variant; the menu's properties go
 * unused and the result is false however it closes.
 */
#include "posting/company/frmEntryOPMarkUp.h"
#include "app/mdlMain.h"
#include "platform/Prompt.h"

namespace tablora {

frmEntryOPMarkUp::frmEntryOPMarkUp(QWidget* parent) : frmEntryMarkup(MarkupVariant::outpatientVisit(), parent) {}

bool frmEntryOPMarkUp::open(const QMap<QString, QString>&) {
    frmEntryOPMarkUp w(gMainForm);
    Prompt::exec(&w);
    return false;
}

}  // namespace tablora
