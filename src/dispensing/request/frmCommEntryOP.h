#pragma once
#include "dispensing/request/frmCommEntry.h"

namespace tablora {

// "Communication File Entry ( OUT-PATIENT )": the request window built with the
// out-patient variant, for out-patient and emergency-room visits.
class frmCommEntryOP : public frmCommEntry {
public:
    explicit frmCommEntryOP(QWidget* parent = nullptr);
    static frmCommEntryOP& instance();
    // The work queue's opener: StationName, RequestedStationID and PatientID,
    // then the window modally; answers CancelledForm.
    static bool open(const QMap<QString, QString>& properties);
};

}  // namespace tablora
