#pragma once
#include "returns/return/ReturnPosting.h"
#include "returns/return/ReturnTwin.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/WindowPatient.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QVector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tablora {

class EntryGrid;
class EntryLines;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// "Post Returned Medicines" and "Adjust Posted Medicines", in-patient
// (frmReturn) and out-patient (frmReturnOP): one window with a table of the
// twins' differences. The pharmacist finds the patient, chooses items of the
// patient's charge slips with the quantities to take back, and saves them
// under one credit memo or adjustment slip.
class frmReturn : public QDialog {
    Q_OBJECT
public:
    explicit frmReturn(const ReturnTwin& twin, QWidget* parent = nullptr);
    static frmReturn& inPatient();
    static frmReturn& outPatient();
    // The main window's openers: ReturnOrAdjustment from the properties, shown modally.
    static bool openInPatient(const QMap<QString, QString>& properties);
    static bool openOutPatient(const QMap<QString, QString>& properties);

    const ReturnTwin& twin() const { return m_twin; }
    // 1: return under a credit memo; 2: correction under an adjustment slip.
    qint16 ReturnOrAdjustment = 1;

    QPushButton* cmdPosted = nullptr;
    QGroupBox* fraPatInfo = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QLineEdit* txtDocCode = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QVector<QLabel*> lblPatInfo;
    QGroupBox* Frame1 = nullptr;
    FlexGrid* flexMSEntry = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;
    QPushButton* cmdClearRow = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    // A header label by its meaning; null where the twin has none.
    QLabel* label(int index) const { return index >= 0 ? lblPatInfo.value(index) : nullptr; }
    // The patient the lines belong to; empty until a look-up succeeds.
    QString patientId() const { return m_patient.patientId; }
    // What the find checks of the account (billing's rules: discharged and
    // closed for late charges, billed today, billed without the supervisor,
    // cleared), declared once: the find runs it, letting a closed bill through
    // by `lift`, and the save runs it again under its lock.
    DocumentChecks loadChecks(const RuleLift& lift = {}) const;

    void Form_Load();
    void ClearAll();
    QString TotalCharges() const;
    bool canSave() const;
    qint16 DrugPosition(const QString& itemId, const QString& refNum) const;

    void cmdFind_Click();
    void cmdDocCode_Click();
    void cmdPosted_Click();
    void cmdEntry_Click();
    void commitQuantity(const QString& typed);
    void cmdClearRow_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdClose_Click();

protected:
    void reject() override;
    // The window opens with the focus in the number box, where the user types first.
    void showEvent(QShowEvent* event) override;

private:
    QString handler(const char* name) const;
    void buildLayout();
    QWidget* buildHeader();
    QWidget* buildButtons();
    void setLabel(int index, const QString& text);
    void refreshButtons();
    void refreshTotal();
    void readyGrid();
    void forgetPatient();
    bool findInPatient(const QString& id);
    // At the find: a closed bill the supervisor lets through; a cleared patient's header emptied.
    Refusal liftAtFind(AdmissionRule rule, const Refusal& refusal);
    bool findOutPatient(const QString& typed);
    void lookupChargeSlip();
    void lookupItem();
    // The drug found kept at that location fills the line.
    void fillItem(int row, const QString& slip, double issued, const QString& keptAt);
    void endLookup(bool accepted);
    bool checkEntry();
    void saveCommand(bool print);
    // Posts in one unit of work; nothing lands unless the lines were posted.
    ReturnPosting::Outcome postLines(ReturnPosting& posting, bool print);
    void afterSave(const ReturnPosting& posting);
    // Lines asking back more than is left now show what is left; says why.
    void showWhatIsLeft();
    void printSlip(const QString& number);

    const ReturnTwin& m_twin;
    WindowPatient m_patient;
    QString m_verifierId;
    // What the supervisor let through at this look-up.
    AdmissionAcceptance m_acceptance;
};

}  // namespace tablora
