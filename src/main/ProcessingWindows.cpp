#include "main/ProcessingWindows.h"
#include "dispensing/frmCommEntry.h"
#include "dispensing/frmCommEntryOP.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryOP.h"
#include "returns/frmListPharmaCommunication.h"
#include "returns/frmPostReturn.h"
#include "returns/frmReturn.h"

namespace tablora {

namespace {
QMap<QString, ProcessingOpener>& openers() {
    static QMap<QString, ProcessingOpener> map{{QStringLiteral("frmCommEntry"), &frmCommEntry::open},
                                               {QStringLiteral("frmCommEntryOP"), &frmCommEntryOP::open},
                                               {QStringLiteral("frmEntry"), &frmEntry::open},
                                               {QStringLiteral("frmEntryOP"), &frmEntryOP::open},
                                               {QStringLiteral("frmReturn"), &frmReturn::openInPatient},
                                               {QStringLiteral("frmReturnOP"), &frmReturn::openOutPatient},
                                               {QStringLiteral("frmPostReturn"), &frmPostReturn::open},
                                               {QStringLiteral("frmListPharmaCommunication"), &frmListPharmaCommunication::open}};
    return map;
}
}  // namespace

void setProcessingWindow(const QString& window, ProcessingOpener opener) {
    if (opener) openers().insert(window, std::move(opener));
    else openers().remove(window);
}

ProcessingOpener processingWindow(const QString& window) { return openers().value(window); }

}  // namespace tablora
