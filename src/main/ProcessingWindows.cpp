#include "main/ProcessingWindows.h"
#include "cash/frmCashEntry.h"
#include "dispensing/frmCommEntry.h"
#include "dispensing/frmCommEntryOP.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryOP.h"
#include "posting/frmEntryMarkup.h"
#include "posting/frmEntryOPMarkUp.h"

namespace tablora {

namespace {
QMap<QString, ProcessingOpener>& openers() {
    static QMap<QString, ProcessingOpener> map{{QStringLiteral("frmCommEntry"), &frmCommEntry::open},
                                               {QStringLiteral("frmCommEntryOP"), &frmCommEntryOP::open},
                                               {QStringLiteral("frmEntry"), &frmEntry::open},
                                               {QStringLiteral("frmEntryOP"), &frmEntryOP::open},
                                               {QStringLiteral("frmCashEntry"), &frmCashEntry::open},
                                               {QStringLiteral("frmEntryMarkup"), &frmEntryMarkup::open},
                                               {QStringLiteral("frmEntryOPMarkUp"), &frmEntryOPMarkUp::open}};
    return map;
}
}  // namespace

void setProcessingWindow(const QString& window, ProcessingOpener opener) {
    if (opener) openers().insert(window, std::move(opener));
    else openers().remove(window);
}

ProcessingOpener processingWindow(const QString& window) { return openers().value(window); }

}  // namespace tablora
