// The manual posting windows: the checks before a save, the posting and the charge slip.
#include "posting/manual/ManualEntry.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/PrintBuffers.h"
#include "app/SaveFailure.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "reports/engine/PrintOutcome.h"
#include "shared/PostedCharge.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"

#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {

bool refuseSave(const QString& text, const QString& title, Prompt::Icon icon) {
    Prompt::message(text, title, icon);
    return false;
}

// The slip's line of a posted item, as the window's slip names it.
QString slipText(bool outPatient, const QString& itemId, const QString& fallback) {
    if (!gDrug->Drug.SearchDrug(itemId)) return fallback;
    const DrugService::DrugObject& d = gDrug->Drug;
    return outPatient ? OutpatientSlipText(d.DrugName, d.Description, d.GenericName)
                      : InpatientChargeText(d.DrugName, d.Description, d.GenericName);
}
}  // namespace

bool ManualEntry::Validate() {
    ErrorScope scope(handlerName("Validate"));
    try {
        scope.line(100);
        if (!checkZeroValues(*lines, m_variant.saveChecks)) return false;
        scope.line(102);
        if (!approveSave(this, m_variant.saveChecks.approvalTitle, m_approverId)) return false;
        scope.line(103);
        if (!doctorResolved()) return false;
        scope.line(104);
        if (GetPharmaSwitch(QStringLiteral("93")) &&
            !CheckDangerousDrugs(txtDocCode->text().trimmed(), lines->Rows(), [this](int row) {
                return lines->isLine(row) ? lines->line(row).itemCode : QString();
            }))
            return refuseSave(QStringLiteral("Please check S2Number and S2 Expiry of doctor: ") + doctorLabel() +
                                  QStringLiteral(" on build file module. "),
                              kProgramTitle, Prompt::Icon::Information);
        scope.line(106);
        // Every line entered must be postable: none is dropped without a word.
        bool incomplete = !canSave();
        for (int row = 1; row < lines->Rows(); ++row) {
            const EntryLine& l = lines->line(row);
            if (!l.isBlank() && !l.posted && !l.isComplete(false)) incomplete = true;
        }
        if (incomplete)
            return refuseSave(QStringLiteral("Entries has incomplete information.  Please check."), kProgramTitle,
                              Prompt::Icon::Exclamation);
        return true;
    } catch (...) {
        scope.raise();
    }
}

void ManualEntry::fillChargePrint(const ManualPosting& posting) const {
    const QString owner = m_variant.outPatient ? gUserCode : gHostID;
    const QString number = posting.number();
    const QString postedId = posting.postedPatientId();
    ClearChargePrint(owner, postedId, number, false);
    Recordset rs = db().call(QStringLiteral("Pharma_GetChargePrint"), {postedId, number});
    for (; !rs.eof(); rs.MoveNext()) {
        const QString itemId = rs.text(QStringLiteral("ItemID"));
        ChargeLine line;
        line.owner = owner;
        line.refNum = number;
        line.idNum = postedId;
        line.itemId = itemId;
        const int row = lines->findItem(itemId);
        line.description = slipText(m_variant.outPatient, itemId, row ? lines->line(row).description : itemId);
        line.quantity = rs.text(QStringLiteral("Quantity"));
        line.amount = rs.value(QStringLiteral("Amount")).toDouble();
        const double quantity = rs.value(QStringLiteral("Quantity")).toDouble();
        line.unitPrice = slipUnitPrice(quantity, line.amount);
        if (row) line.dosage = lines->line(row).dosage;
        AppendCharge(line);
    }
}

// A code typed without Enter is posted only as a doctor found, whom the slip then names.
bool ManualEntry::doctorResolved() {
    if (txtDocCode->text().trimmed().isEmpty()) return true;
    QString label;
    if (!resolveDoctor(*txtDocCode, label)) return false;
    setDoctorLabel(label);
    return true;
}

DocumentChecks ManualEntry::loadChecks(const RuleLift& lift) const {
    return {
        [this, lift] { return admissionRefusal(patientKey(), patientName(), admissionRules(), m_acceptance, lift); }};
}

bool ManualEntry::loadedPatientPasses(const RuleLift& lift) {
    if (loadPasses(loadChecks(lift))) return true;
    forgetPatient();
    idBox()->clear();
    if (idBox()->isEnabled()) idBox()->setFocus();
    return false;
}

ManualEntry::SaveOutcome ManualEntry::Save(bool print, QString& number, QString& postedId) {
    ErrorScope scope(handlerName("Save"));
    ManualPostingHeader header = postingHeader();
    header.windowName = m_variant.window;
    header.inOut = m_variant.inOut;
    header.approverId = gHasValidation ? m_approverId : QString();
    header.markDirect = gClientCode == QLatin1String("NAZET");
    header.shift = gShift;
    ManualPosting posting(*lines, header);
    PostingSteps steps;
    steps.loadChecks = loadChecks();
    steps.stock = {lines, LocationID(), [](const EntryLine& l) { return !l.posted && l.isComplete(false); },
                   forbidsBelowZero(StockWindow::Manual)};
    steps.post = [&posting] { return posting.post(); };
    steps.postedAny = [&posting] { return !posting.postedRows().isEmpty(); };
    steps.record = [&] {
        fillChargePrint(posting);
        // With the slip to print, the audit line waits for the print (saveCommand).
        if (!print) SaveUserLog(auditLine(false, posting.number()));
    };
    steps.undoMarks = [&posting] { posting.undoMarks(); };
    try {
        scope.line(100);
        if (runPosting(steps) != PostingResult::Posted) return SaveOutcome::Refused;
        number = posting.number();
        postedId = posting.postedPatientId();
        return SaveOutcome::Posted;
    } catch (...) {
        scope.raise();
    }
}

QString ManualEntry::auditLine(bool printed, const QString& number) {
    return (printed ? m_variant.auditPrint : m_variant.auditSave) + patientName() + m_variant.auditNumber + number;
}

bool ManualEntry::printAfterSave(const QString& number, const QString& postedId) {
    return tablora::printAfterSave(
        {QStringLiteral("The charges were saved under charge slip ") + number,
         QStringLiteral("the list of posted medicines"), QStringLiteral("slip"), kProgramTitle},
        [&] { PrintChargeSlip(number, postedId); });
}

void ManualEntry::saveCommand(bool print) {
    runEntrySave(
        *editor, handlerName(print ? "cmdPrintSave_Click" : "cmdSave_Click"),
        [&](ErrorScope& s) {
            s.line(100);
            if (patientKey().isEmpty() || !Validate()) return;
            s.line(102);
            cmdSave->setEnabled(false);
            QString number, postedId;
            if (Save(print, number, postedId) == SaveOutcome::Refused) {
                refreshSaveButtons();
                return;
            }
            s.line(104);
            if (print) SaveUserLogAlone(auditLine(printAfterSave(number, postedId), number), kPrintNotLogged);
            s.line(106);
            ClearAll();
            if (idBox()->isEnabled()) idBox()->setFocus();
        },
        [this] { refreshSaveButtons(); });
}

void ManualEntry::cmdSave_Click() { saveCommand(false); }

void ManualEntry::cmdPrintSave_Click() { saveCommand(true); }

}  // namespace tablora
