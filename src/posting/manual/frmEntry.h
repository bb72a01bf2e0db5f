#pragma once
#include "database/Recordset.h"
#include "posting/manual/ManualEntry.h"
#include "shared/entry/WindowPatient.h"

#include <QMap>
#include <QVector>

class QCheckBox;
class QLabel;
class QTimer;

namespace tablora {

// "Manual Posting ( IN-PATIENT )": charges to an admitted patient without a
// ward request. The window serves any number of patients; each save empties it.
class frmEntry : public ManualEntry {
    Q_OBJECT
public:
    explicit frmEntry(QWidget* parent = nullptr);
    static frmEntry& instance();
    // The main window's opener: nothing is set and nothing read back.
    static bool open(const QMap<QString, QString>& properties);

    QString PatientID;
    // A closed bill or a cash-basis patient was let through: items come from the e-cart location.
    bool UseECartLocation = false;
    // A cash-basis patient: only unrestricted items may be charged.
    bool UnrestrictedOnly = false;
    bool HasUnrestrictedColumn = false;

    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QVector<QLabel*> lblPatInfo;  // 0 to 9
    QLabel* lblExecPackage = nullptr;
    QLabel* lblMarkUp = nullptr;
    QLabel* lblRoomClass = nullptr;
    QLabel* lblSC = nullptr;
    QLabel* lblVarnelo = nullptr;
    QLabel* lblVIP = nullptr;
    QCheckBox* chkDirectTransaction = nullptr;
    FlexGrid* flexMSHPrevious = nullptr;
    QTimer* timerB = nullptr;

    void cmdFind_Click();
    void timerB_Timer();
    void LoadListProfile(const QString& itemCode, int row);
    void ClearAll() override;

protected:
    QString patientKey() const override { return m_patient.patientId; }
    QString patientName() const override;
    QLineEdit* idBox() const override { return txtFind; }
    void setDoctorLabel(const QString& text) override;
    QString doctorLabel() const override;
    PricingContext priceContext() const override;
    ManualPostingHeader postingHeader() const override;
    AdmissionRules admissionRules() const override;
    void showTotal() override;
    void loadHeader() override;
    void PrintChargeSlip(const QString& number, const QString& postedId) override;
    void cmdPosted_Click() override;
    bool ProceedCharge(const DrugService::DrugObject& drug) override;
    void lineVisited(int row) override;
    // The previous orders' columns follow the grid's shown width.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBelow();
    void forgetPatient() override;
    // At the find: a closed bill or a cash-basis admission the pharmacist may still charge.
    Refusal liftAtFind(AdmissionRule rule, const Refusal& refusal);
    Refusal closedBillLifted(const Refusal& refusal);
    Refusal cashBasisLifted(const Refusal& refusal);
    void showPatientsMedTag(const QString& admission);
    void fillHeader();

    WindowPatient m_patient;  // the accepted admission; empty while none
    Recordset m_previous;
};

}  // namespace tablora
