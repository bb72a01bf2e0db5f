#pragma once
#include "reports/PostedListWindow.h"

namespace tablora {

// The in-patient and out-patient lists of posted medicines: a row's charge
// slip, credit memo or adjustment slip is printed again from the stock card.
class PatientPostedList : public PostedListWindow {
    Q_OBJECT
protected:
    using PostedListWindow::PostedListWindow;
    void reprint() override;
    // The remarks printed on the window's reprints, kept for the run.
    virtual QString& remarks() const = 0;
    virtual void afterReprint() {}
};

}  // namespace tablora
