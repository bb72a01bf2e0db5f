#pragma once
#include "posting/posted/PatientPostedList.h"

namespace tablora {

// Everything posted to one out-patient visit, with totals, senior-citizen
// status, the printed list and reprints.
class frmListPostedOP : public PatientPostedList {
    Q_OBJECT
public:
    // The visit to list; "" opens the window for a search.
    explicit frmListPostedOP(const QString& opdNumber = QString(), QWidget* parent = nullptr);
    // Shows the window modally for the visit.
    static void ShowFor(const QString& opdNumber);

protected:
    bool loadPatient() override;
};

}  // namespace tablora
