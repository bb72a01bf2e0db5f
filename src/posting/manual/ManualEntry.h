#pragma once
#include "app/AdmissionRules.h"
#include "app/LinePricing.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "posting/manual/ManualPosting.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/SaveChecks.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class EntryGrid;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// The columns both manual posting grids share.
namespace mcol {
enum : int {
    Number = 0,
    Code = 1,
    Description = 2,
    BrandName = 3,
    UOM = 4,
    Dosage = 5,
    Quantity = 6,
    Stock = 7,
    Amount = 8,
    Remarks = 9,
    UnitPrice = 10
};
}

// What differs between the in-patient and the out-patient manual posting windows.
struct ManualVariant {
    bool outPatient = false;
    QString window;  // names the handlers in error reports
    QString caption;
    QString listFrame;
    QString postedCaption;
    EntryColumns columns;
    QVector<int> exempt;
    int exemptSlots = 0;
    int codeMaxLength = 0;
    QString noPatientMessage;
    QString inactiveMessage, inactiveTitle;
    QString substituteNotFound, substituteNotFoundTitle;
    Prompt::Icon substituteNotFoundIcon = Prompt::Icon::Information;
    QString cancelQuestion;
    QString auditSave, auditPrint, auditNumber;  // audit line: prefix + name + auditNumber + slip
    QString inOut;                               // the stock card's in-or-out value
    int antibioticColumns = 1;                   // cells from Code on that show an antibiotic's class
    SaveChecks saveChecks{CheckedLines::NotPosted};
};
const ManualVariant& inpatientManualVariant();
const ManualVariant& outpatientManualVariant();

// The body both manual posting windows share: the request grid with its cell
// editor, item and dosage entry, quantity commit, cancel request, price
// change, the checks before a save and the posting in one unit of work. The
// in-patient and out-patient windows add their patient header.
class ManualEntry : public QDialog {
    Q_OBJECT
public:
    ManualEntry(const ManualVariant& variant, QWidget* parent);

    FlexGrid* grdItemList = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;
    QLineEdit* txtDocCode = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QPushButton* cmdPosted = nullptr;
    QPushButton* cmdClearRow = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QVector<QLabel*> lblColorCoding;  // lblRed, lblBlue, lblGreen, lblOrange

    const ManualVariant& variant() const { return m_variant; }
    // The location this window's lines are stocked and posted from.
    QString LocationID() const { return m_locationID; }

    void Form_Load();
    void cmdEntry_Click();
    void commitQuantity(const QString& typed);
    void commitRemarks(const QString& typed);
    void cmdClearRow_Click();
    void grdItemList_DblClick();
    void cmdDocCode_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdClose_Click();
    // The checks before a save; true when the lines may be posted.
    bool Validate();
    // A line could be posted: the save buttons are offered.
    bool canSave() const;
    QString TotalCharges() const { return lines->totalText(); }
    void refreshSaveButtons();
    // Empties the window for the next patient.
    virtual void ClearAll();

protected:
    // The subclass's header above the lines; called once by its constructor.
    void buildWindow(QWidget* header, QWidget* below);
    void reject() override;

    // The accepted patient's number (admission or visit); empty when none.
    virtual QString patientKey() const = 0;
    virtual QString patientName() const = 0;
    virtual QLineEdit* idBox() const = 0;
    virtual void setDoctorLabel(const QString& text) = 0;
    virtual QString doctorLabel() const = 0;
    virtual PricingContext priceContext() const = 0;
    virtual ManualPostingHeader postingHeader() const = 0;
    // Billing's rules on charging the patient taken (none for a walk-in).
    virtual AdmissionRules admissionRules() const = 0;
    // What the find checks, declared once: the find runs it, letting a broken
    // rule through by `lift`, and the save runs it again under its lock.
    DocumentChecks loadChecks(const RuleLift& lift = {}) const;
    // The end of a find: the checks run on the patient taken; when one refuses
    // it is told and the patient forgotten.
    bool loadedPatientPasses(const RuleLift& lift = {});
    // The charge-print buffer of the posted lines, as the posting stored them.
    void fillChargePrint(const ManualPosting& posting) const;
    virtual void showTotal() = 0;
    virtual void loadHeader() = 0;
    virtual void PrintChargeSlip(const QString& number, const QString& postedId) = 0;
    virtual void cmdPosted_Click() = 0;
    // The found drug may be charged to this patient.
    virtual bool ProceedCharge(const DrugService::DrugObject&) { return true; }
    virtual void lineVisited(int) {}

    // Forgets the lines (a patient switch).
    void clearLines();
    // Nothing of the shown patient stays: header, lines and the accepted patient.
    virtual void forgetPatient() = 0;
    // Lines entered for the shown patient may be dropped for another one.
    bool confirmPatientSwitch();
    // The patient box was typed into: the shown patient goes (after a question
    // when lines were entered), or the box shows the patient again.
    void idBoxEdited(const QString& text);
    // The colour legend of the grid's fonts, filled at load when the site shows it.
    QGroupBox* buildLegend(const QString& title, bool vertical);
    void loadLegend();
    // Copies of the charge slip: asked at site ZOB, the workstation's setting elsewhere.
    int slipCopies();
    static QLabel* boxLabel(const QString& name, QWidget* parent);
    void setLocation(const QString& locationId) { m_locationID = locationId; }
    // What was let through at the find, for the save to read again.
    AdmissionAcceptance m_acceptance;
    // A line is priced where it is stocked.
    LinePricing pricing(const EntryLine& line) const;
    QString handlerName(const char* name) const;

private:
    void lookupDrug(bool& accepted);
    void lookupDosage(bool& accepted);
    // The drug at the location; null when it is not there.
    const DrugService::DrugObject* searchDrug(const QString& code, const QString& locationId);
    void fillFoundDrug(EntryLine& line, const DrugService::DrugObject& drug, double q) const;
    void markAntibiotic(int row);
    bool substitute(EntryLine& line);
    void priceQuantity(EntryLine& line, double q) const;
    LineStep lineStep();
    void saveCommand(bool print);
    bool doctorResolved();
    enum class SaveOutcome { Refused, Posted };
    SaveOutcome Save(bool print, QString& number, QString& postedId);
    // Prints the saved slip; a failure is told after the save. True when it printed.
    bool printAfterSave(const QString& number, const QString& postedId);
    // The save's audit line, naming the print only where the slip printed.
    QString auditLine(bool printed, const QString& number);

    const ManualVariant& m_variant;
    QString m_locationID;
    bool m_allowPriceChange = false;
    QString m_approverId;
};

}  // namespace tablora
