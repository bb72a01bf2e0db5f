#pragma once
#include "posting/PostedListWindow.h"

namespace tablora {

// Everything posted to one in-patient, with totals, senior-citizen status,
// the patients'-medicine tag, the printed list, the drug profile and reprints.
class frmListPosted : public PostedListWindow {
    Q_OBJECT
public:
    explicit frmListPosted(QWidget* parent = nullptr);

    // Set by the opener: the admission to list; "" opens the window for a search.
    static QString IDNum;
    // Age and sex the last drug profile looked up, kept for the run.
    static QString Age, Sex;
    static QString ReprintRemarks;
    // Sets IDNum and shows the window modally.
    static void ShowFor(const QString& admissionNumber);

    QCheckBox* chkPatientsMed = nullptr;
    QPushButton* cmdPrintSeniorList = nullptr;
    QPushButton* cmdDrugProfile = nullptr;

    void GetParameters(const QString& patientId);
    void cmdDrugProfile_Click();
    void cmdPrintSeniorList_Click();

protected:
    QString& openingId() const override { return IDNum; }
    QString& remarks() const override { return ReprintRemarks; }
    bool loadPatient() override;
    void senior(bool checked) override;
    void afterPrintList() override;
    void afterReprint() override;
};

}  // namespace tablora
