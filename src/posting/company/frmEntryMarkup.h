#pragma once
#include "database/Recordset.h"
#include "posting/company/CompanyMarkupVariant.h"
#include "posting/company/CompanyPricing.h"
#include "shared/entry/EntryLine.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QVector>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tablora {

struct ChargeSlipFields;
class EntryGrid;
class EntryLines;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// "COMPANY MEDICINES (DIFFERENT MARKUP)": medicines charged to an admitted
// patient at each item's list cost plus a company mark-up typed for the slip.
// The out-patient window (frmEntryOPMarkUp) is the same window built with the
// out-patient variant: a visit or a records patient, a charge account that may
// take out-patient prices, and its own slip.
class frmEntryMarkup : public QDialog {
    Q_OBJECT
public:
    explicit frmEntryMarkup(QWidget* parent = nullptr);
    frmEntryMarkup(const MarkupVariant& variant, QWidget* parent);
    const MarkupVariant& variant() const { return m_variant; }
    // The menu's opener: a fresh window, shown modally.
    static bool open(const QMap<QString, QString>& properties);

    // An out-patient visit an opener may show first (out-patient window only).
    QString PatientID;

    // Header. The in-patient window finds by admission number (txtFind), the
    // out-patient one by OPD number (txtHospNum) with a charge account.
    QGroupBox* fraPatInfo = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QPushButton* cmdHospNum = nullptr;
    QVector<QLabel*> lblPatInfo;
    QLineEdit* txtAcctNum = nullptr;
    QPushButton* cmdAcctNum = nullptr;
    QLabel* lblAccount = nullptr;
    QLineEdit* txtDocCode = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QLabel* lblDoctor = nullptr;
    QLabel* lblChargeSlip = nullptr;
    QLabel* lblGross = nullptr;
    QLabel* lblDiscount = nullptr;
    QLabel* lblNet = nullptr;
    QLineEdit* txtMarkUp = nullptr;
    QLabel* lblPrice = nullptr;
    QTimer* TimerPrice = nullptr;
    QPushButton* cmdPosted = nullptr;

    // Lines.
    FlexGrid* flexMSEntry = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;
    QGroupBox* fraPrevious = nullptr;
    FlexGrid* flexMSHPrevious = nullptr;

    // Commands.
    QPushButton* cmdClearRow = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    bool blnSaved = false;
    bool blnPrinted = false;
    bool blnPrinting = false;

    // Grid rules.
    QString TotalCharges() const;
    bool CanSaveRow(int row) const;
    bool canSave() const;
    bool BlankRow(int row) const;
    void ClearAll();

    // Handlers.
    void Form_Load();
    void cmdFind_Click();
    void cmdAcctNum_Click();
    void cmdDocCode_Click();
    void cmdEntry_Click();
    void commitQuantity(const QString& typed);
    void commitRemarks(const QString& typed);
    void flexMSEntry_DblClick();
    void cmdClearRow_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdPosted_Click();
    void cmdClose_Click();
    void TimerPrice_Timer();
    void LoadListProfile(const QString& itemCode);

protected:
    void reject() override;

private:
    QString where(const char* procedure) const { return m_variant.where(procedure); }
    void buildLayout();
    QWidget* buildAdmittedHeader();
    QWidget* buildVisitHeader();
    QWidget* buildCommands();
    void connectEditor();
    QLineEdit* patientBox() const;
    QLabel* slipLabel() const;
    // Shows the doctor in the header and keeps it for the slip.
    void showDoctor(const QString& doctor);
    // The doctor the doctor component found goes into the box and its label.
    void showFoundDoctor();
    void resetLines();
    void refreshButtons();
    // When the out-patient header amounts are written; each moment has its formats.
    enum class TotalsMoment { ItemChosen, QuantityCommitted, LineCleared };
    void refreshTotals(TotalsMoment moment = TotalsMoment::QuantityCommitted);
    void setLoaded(bool loaded);
    QString chargeSlipShown(const QString& patientKey) const;

    // The finds (EntryMarkupFind.cpp).
    bool keepOrClearLines();
    bool findAdmission();
    bool findVisit();
    bool loadVisit(const QString& id);
    void showVisit();
    void showOpeningVisit();
    bool loadRecordsPatient(const QString& id);
    bool approvedBySupervisor();
    // A closed bill or visit the supervisor lets through; else its refusal stands.
    Refusal approvedClosedBill(AdmissionRule rule, const Refusal& refusal);
    // At the find: the supervisor's approval of a closed bill, the end of a cash-basis admission.
    Refusal liftAtFind(AdmissionRule rule, const Refusal& refusal);
    // A bill or visit closed since the find is the supervisor's to let through, asked before the lock.
    bool closedSinceFindApproved();
    void showPatientsMedTag(const QString& admission);
    void refuseEmployeeAccount();
    bool lookUpAccount();
    void takeAccount(const QString& code, const QString& name);
    // The account box as it stands at the save, typed with or without Enter;
    // false after saying why it cannot be charged.
    bool accountResolved();
    // The account the company component found is taken, unless it is an employee's.
    bool takeFoundAccount();
    // The accepted account may be charged here (an employee's may not).
    Refusal accountRefusal() const;

    // Line entry (EntryMarkupLines.cpp).
    // The mark-up percentage typed, read as a quantity is: none while the box holds no such number.
    std::optional<double> typedMarkUp() const;
    bool markUpGiven();
    bool chooseItem(EntryLine& line);
    bool chooseDosage(EntryLine& line);
    bool takeSubstitute(EntryLine& line);
    LineStep lineStep();
    void fillItem(EntryLine& line);
    // What a line is priced from: the mark-up given, and the accepted account's rule.
    CompanyPriceBasis priceBasis(double markUp) const;
    // Every line with an item priced again by the account's rule, each at its own mark-up.
    void repriceLines();

    // Save and print (EntryMarkupSave.cpp).
    // The lines, and an out-patient's account box, may be saved; false after saying why not.
    bool checkLines();
    using SaveOutcome = PostingResult;
    // One unit of work: the lines, their records and (printing) the slip's buffer.
    SaveOutcome Save(QString& number, QString& patientId);
    // Posts once per find; false when nothing was posted (the user has been told why).
    bool post(QString& number, QString& patientId);
    // Clears the window for the next patient.
    void afterPosting();
    // A save that did not land leaves the window ready for Save again.
    void keepAfterFailedSave();
    void printSlip(const QString& number, const QString& patientId, const QString& area);
    // What the find checks, declared once: the find runs it, letting a broken
    // rule through by `lift`, and the save runs it again under its lock.
    DocumentChecks loadChecks(const RuleLift& lift = {}) const;
    // Billing's rules on charging the patient found.
    AdmissionRules admissionRules() const;
    void fillSlipFields(ChargeSlipFields& fields, const QString& number, const QString& patientId,
                        const QString& area) const;

    const MarkupVariant& m_variant;
    // The patient a successful find loaded; the only one lines are posted to.
    struct Loaded {
        bool valid = false;
        QString patientId, hospitalNumber, name, roomNumber;
        bool walkIn = false;
        QString account;               // the accepted charge account (out-patients)
        bool outPrice = false;         // that account takes out-patient selling prices
        AdmissionAcceptance accepted;  // what the supervisor let through
        struct Ward {
            QString stationId, station, age, sex;
        } ward;               // an admitted patient's station and room; age and sex of every patient, for the slip
        QString doctor;       // as the header shows it
        QString accountName;  // the accepted account's name as the header shows it
    } m_patient;
    // The supervisor who approved this find; stamped on its posted lines.
    QString m_approverId;
    Recordset m_previous;
};

}  // namespace tablora
