#pragma once
#include "posting/posted/PatientPostedList.h"

namespace tablora {

// Everything posted to one in-patient, with totals, senior-citizen status,
// the patients'-medicine tag, the printed list, the drug profile and reprints.
class frmListPosted : public PatientPostedList {
    Q_OBJECT
public:
    // The admission to list; "" opens the window for a search.
    explicit frmListPosted(const QString& admissionNumber = QString(), QWidget* parent = nullptr);
    // Shows the window modally for the admission.
    static void ShowFor(const QString& admissionNumber);

    QCheckBox* chkPatientsMed = nullptr;

protected:
    bool loadPatient() override;
    void afterPrintList() override;
    void afterReprint() override;
};

}  // namespace tablora
