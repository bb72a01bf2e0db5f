/*
 * Runs the shared request entry window with the out-patient variant. One window is built on first
 * use and kept, so each opening copies in the station and patient keys before loading, shows it
 * modally and answers CancelledForm.
 */
#include "dispensing/frmCommEntryOP.h"
#include "app/mdlMain.h"
#include "platform/Prompt.h"

namespace tablora {

frmCommEntryOP::frmCommEntryOP(QWidget* parent) : frmCommEntry(RequestVariant::outpatientVisit(), parent) {}

frmCommEntryOP& frmCommEntryOP::instance() {
    static frmCommEntryOP* window = new frmCommEntryOP(gMainForm);
    return *window;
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
