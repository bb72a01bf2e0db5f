#pragma once
#include "posting/PatientPostedList.h"

namespace tablora {

// Everything posted to one in-patient, with totals, senior-citizen status,
// the patients'-medicine tag, the printed list, the drug profile and reprints.
class frmListPosted : public PatientPostedList {
    Q_OBJECT
public:
    explicit frmListPosted(QWidget* parent = nullptr);

    // Set by the opener: the admission to list; "" opens the window for a search.
    static QString IDNum;
    static QString ReprintRemarks;
    // Sets IDNum and shows the window modally.
    static void ShowFor(const QString& admissionNumber);

    QCheckBox* chkPatientsMed = nullptr;

protected:
    QString openingId() const override { return IDNum; }
    QString& remarks() const override { return ReprintRemarks; }
    bool loadPatient() override;
    void afterPrintList() override;
    void afterReprint() override;
};

}  // namespace tablora
