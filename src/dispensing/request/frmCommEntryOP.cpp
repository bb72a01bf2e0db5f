/*
 * Builds the out-patient request window once per run and opens it modally. The same window serves
 * each opening, so the three properties are set before Form_Load, or it would load while they
 * still held the previous opening's values.
 */
#include "dispensing/request/frmCommEntryOP.h"
#include "app/mdlMain.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"

namespace tablora {

frmCommEntryOP::frmCommEntryOP(QWidget* parent) : frmCommEntry(CommEntryVariant::outpatientVisit(), parent) {}

frmCommEntryOP& frmCommEntryOP::instance() {
    static RunInstance<frmCommEntryOP> window([] { return new frmCommEntryOP(gMainForm); });
    return window.get();
}

bool frmCommEntryOP::open(const QMap<QString, QString>& properties) {
    frmCommEntryOP& w = instance();
    w.StationName = properties.value(QStringLiteral("StationName"));
    w.RequestedStationID = properties.value(QStringLiteral("RequestedStationID"));
    w.PatientID = properties.value(QStringLiteral("PatientID")).trimmed();
    w.Form_Load();
    Prompt::exec(&w);
    return w.CancelledForm;
}

}  // namespace tablora
