#pragma once
#include "posting/manual/ManualEntry.h"
#include "shared/entry/WindowPatient.h"

#include <QMap>
#include <QVector>

class QCheckBox;
class QLabel;
class QTimer;

namespace tablora {

// "Manual Posting ( OUT-PATIENT )": charges to a registered out-patient
// visit, or to a master-file patient without a visit (posted as a walk-in).
class frmEntryOP : public ManualEntry {
    Q_OBJECT
public:
    explicit frmEntryOP(QWidget* parent = nullptr);
    static frmEntryOP& instance();
    // The main window's opener: nothing is set and nothing read back.
    static bool open(const QMap<QString, QString>& properties);

    QString PatientID;
    // The header shows a master-file patient without a registered visit.
    bool IsNewOPD = false;
    // The charge account of the registered visit loaded last.
    QString OPDAccountNumber;

    QLineEdit* txtIDNum = nullptr;
    QPushButton* cmdHospNum = nullptr;
    QVector<QLabel*> lblPatInfo;  // 0 name, 1 hospital number, 2 sex, 3 age
    QLineEdit* txtAcctNum = nullptr;
    QPushButton* cmdAcctNum = nullptr;
    QLabel* lblAccount = nullptr;
    QLabel* lblDoctor = nullptr;
    QLabel* lblChargeSlip = nullptr;
    QLabel* lblNet = nullptr;
    QLabel* lblVarnelo = nullptr;
    QLabel* lblPrice = nullptr;
    QTimer* tmrPrice = nullptr;
    QCheckBox* chkDirectTransaction = nullptr;

    void cmdHospNum_Click();
    void cmdAcctNum_Click();
    void tmrPrice_Timer();
    void ClearAll() override;

protected:
    QString patientKey() const override { return m_patient.patientId; }
    QString patientName() const override;
    QLineEdit* idBox() const override { return txtIDNum; }
    void setDoctorLabel(const QString& text) override;
    QString doctorLabel() const override;
    PricingContext priceContext() const override;
    ManualPostingHeader postingHeader() const override;
    AdmissionRules admissionRules() const override;
    void showTotal() override;
    void loadHeader() override;
    void PrintChargeSlip(const QString& number, const QString& postedId) override;
    void cmdPosted_Click() override;

private:
    QWidget* buildHeader();
    void forgetPatient() override;
    void loadVisit(const QString& id);
    void loadMasterPatient(const QString& hospitalNumber);
    // The account lookup; false when the account belongs to the employee window.
    bool lookUpAccount();
    void showPriceIndicator();
    void takePatient(const WindowPatient& patient);

    // The accepted visit (its number, or "NEW" for a walk-in); empty while none.
    WindowPatient m_patient;
};

}  // namespace tablora
