#pragma once
#include "posting/PatientPostedList.h"

namespace tablora {

// Everything posted to one out-patient visit, with totals, senior-citizen
// status, the printed list and reprints.
class frmListPostedOP : public PatientPostedList {
    Q_OBJECT
public:
    explicit frmListPostedOP(QWidget* parent = nullptr);

    // Set by the opener: the visit to list; "" opens the window for a search.
    static QString IDNum;
    static QString ReprintRemarks;
    // Sets IDNum and shows the window modally.
    static void ShowFor(const QString& opdNumber);

protected:
    QString openingId() const override { return IDNum; }
    QString& remarks() const override { return ReprintRemarks; }
    bool loadPatient() override;
};

}  // namespace tablora
