/*
 * Keeps the table that turns a window's name into the function that opens it. A fresh table of the
 * program's own openers is built on demand, and one live copy of it serves lookups and takes
 * replacements or removals. The list of names is read from a fresh table, so changes to the live
 * copy do not show in it.
 */
#include "main/ProcessingWindows.h"
#include "cash/assessment/frmCashEntry.h"
#include "cash/builddiscount/frmBuildDiscount.h"
#include "cash/cardtransactions/frmCardTransactions.h"
#include "cash/cashreport/frmCashReport.h"
#include "cash/creditadvice/frmReturnCash.h"
#include "cash/creditadvice/frmUnpostedCreditAdvise.h"
#include "cash/invoices/frmSICancellation.h"
#include "cash/invoices/frmSIRange.h"
#include "cash/invoices/frmSISequence.h"
#include "cash/posted/frmListPostedCash.h"
#include "cash/replacement/frmCashReplace.h"
#include "cash/sales/frmEntryCash.h"
#include "cash/surcharge/frmSurcharge.h"
#include "dispensing/request/frmCommEntry.h"
#include "dispensing/request/frmCommEntryOP.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "platform/RunState.h"
#include "posting/company/frmEntryMarkup.h"
#include "posting/company/frmEntryOPMarkUp.h"
#include "posting/employee/frmEmployee.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "posting/posted/frmListPosted.h"
#include "posting/posted/frmListPostedOP.h"
#include "reports/dialogs/ReportWindows.h"
#include "returns/return/frmReturn.h"
#include "returns/station/frmListPharmaCommunication.h"
#include "returns/station/frmPostReturn.h"

namespace tablora {

namespace {
QMap<QString, ProcessingOpener> programOpeners() {
    // Entries whose open function already fits ProcessingOpener are stored directly; the lambdas
    // adapt those with other parameters or results. frmReturn and frmReturnOP lead to the same
    // class through different entry points.
    QMap<QString, ProcessingOpener> all{
        {QStringLiteral("frmCommEntry"), &frmCommEntry::open},
        {QStringLiteral("frmCommEntryOP"), &frmCommEntryOP::open},
        {QStringLiteral("frmCommEntryPres"), &frmCommEntryPres::open},
        {QStringLiteral("frmUDEntry"), &frmUDEntry::open},
        {QStringLiteral("frmEntry"), &frmEntry::open},
        {QStringLiteral("frmEntryOP"), &frmEntryOP::open},
        {QStringLiteral("frmCashEntry"), &frmCashEntry::open},
        {QStringLiteral("frmEntryCash"), &frmEntryCash::open},
        {QStringLiteral("frmSISequence"), &frmSISequence::open},
        {QStringLiteral("frmSICancellation"), &frmSICancellation::open},
        {QStringLiteral("frmSIRange"), &frmSIRange::open},
        {QStringLiteral("frmCardTransactions"), &frmCardTransactions::open},
        {QStringLiteral("frmBuildDiscount"), &frmBuildDiscount::open},
        {QStringLiteral("frmListPostedCash"), &frmListPostedCash::open},
        {QStringLiteral("frmCashReport"), &frmCashReport::open},
        {QStringLiteral("frmReturnCash"), &frmReturnCash::open},
        {QStringLiteral("frmCashReplace"), &frmCashReplace::open},
        {QStringLiteral("frmUnpostedCreditAdvise"), &frmUnpostedCreditAdvise::open},
        {QStringLiteral("frmSurcharge"), &frmSurcharge::open},
        {QStringLiteral("frmReturn"), &frmReturn::openInPatient},
        {QStringLiteral("frmReturnOP"), &frmReturn::openOutPatient},
        {QStringLiteral("frmPostReturn"), &frmPostReturn::open},
        {QStringLiteral("frmListPharmaCommunication"), &frmListPharmaCommunication::open},
        {QStringLiteral("frmEntryMarkup"), &frmEntryMarkup::open},
        {QStringLiteral("frmEntryOPMarkUp"), &frmEntryOPMarkUp::open},
        {QStringLiteral("frmEmployee"), [](const QMap<QString, QString>&) { return frmEmployee::openWindow(); }},
        {QStringLiteral("frmListPosted"),
         [](const QMap<QString, QString>& p) {
             // A missing IDNum arrives as an empty string. The fixed false means this window never
             // reports being left without processing.
             frmListPosted::ShowFor(p.value(QStringLiteral("IDNum")));
             return false;
         }},
        {QStringLiteral("frmListPostedOP"), [](const QMap<QString, QString>& p) {
             frmListPostedOP::ShowFor(p.value(QStringLiteral("IDNum")));
             return false;
         }}};
    // Held in a local so that begin and end belong to the same map. Being inserted last, a report
    // opener would replace an entry above that has the same name.
    const QMap<QString, ReportWindowOpener> reports = reportWindowOpeners();
    for (auto it = reports.begin(); it != reports.end(); ++it) all.insert(it.key(), it.value());
    return all;
}

// The openers in use; a run's reset brings back the program's own, whatever was replaced.
QMap<QString, ProcessingOpener>& openers() {
    static QMap<QString, ProcessingOpener> map = programOpeners();
    // Registered once, on the first call. The reset assigns into the same static map, so
    // references from openers() stay valid, but iterators into it do not.
    static const ClearedWithRun restored([] { map = programOpeners(); });
    return map;
}
}  // namespace

// An empty opener removes the entry: after setProcessingWindow("frmEntry", {}),
// processingWindow("frmEntry") is empty while processingWindowNames() still lists frmEntry.
void setProcessingWindow(const QString& window, const ProcessingOpener& opener) {
    if (opener)
        openers().insert(window, opener);
    else
        openers().remove(window);
}

// Returns a copy, so a later replacement does not affect an opener already fetched. Test it before
// calling, since an empty std::function throws when invoked.
ProcessingOpener processingWindow(const QString& window) { return openers().value(window); }

// QMap keeps its keys sorted, so the names come in ascending order, not in the order of the table.
QStringList processingWindowNames() { return programOpeners().keys(); }

}  // namespace tablora
