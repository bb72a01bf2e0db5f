#pragma once
#include "posting/posted/PostedListWindow.h"

namespace tablora {

// "List of Posted Medicines ( OUT-PATIENT )" of the employee medicines: what
// was charged to employee accounts for one hospital number, with totals and
// the printed list.
class frmListPostedEM : public PostedListWindow {
    Q_OBJECT
public:
    explicit frmListPostedEM(QWidget* parent = nullptr);

    // Set by the opener before showing the window.
    QString HospNum;
    QString PatientName;

    QPushButton* cmdPrintList = nullptr;
    QPushButton* cmdReprint = nullptr;

protected:
    QString openingId() const override { return HospNum; }
    bool loadPatient() override;
    // The employee medicines have no slip of their own to print again.
    void reprint() override {}
};

}  // namespace tablora
