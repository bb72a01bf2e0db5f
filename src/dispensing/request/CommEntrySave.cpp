// frmCommEntry: the checks before a save and the posting of the request.
#include "app/AdmissionRules.h"
#include "app/ChargeSlipNumbering.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/CommEntryPosting.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/SaveChecks.h"
#include "suite/DoctorService.h"
#include "suite/DrugService.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

#include <QLabel>
#include <QLineEdit>

namespace tablora {

// Runs the checks in order and stops at the first one that fails. Only a result of true lets
// saveCommand go on to Save, and an error inside a check is passed on and not taken as a refusal.
bool frmCommEntry::Validate() {
    ErrorScope scope(where("Validate"));
    try {
        scope.line(100);
        if (!lines->canSave(gCheckBarcode))
            return refuse(QStringLiteral("Entries has incomplete information.  Please check."), kProgramTitle,
                          Prompt::Icon::Exclamation);
        scope.line(102);
        if (!doctorGiven()) return false;
        scope.line(104);
        // Withdrawn lines issue nothing and generic lines are left out as well, so neither can
        // hold up the save here.
        if (!stocksCover([](const EntryLine& l) { return !l.isWithdrawn() && !l.generic; })) return false;
        scope.line(106);
        if (!largeAmountsConfirmed(30000, kProgramTitle, [](const EntryLine& l) { return !l.isWithdrawn(); }))
            return false;
        scope.line(108);
        // checkStocks compares against the stock held in each line, so that figure is worked out
        // anew right before it.
        RecomputeItemStock();
        scope.line(110);
        if (!checkStocks()) return false;
        scope.line(112);
        if (!checkZeroValues(*lines, m_variant.saveChecks)) return false;
        scope.line(114);
        if (lines->hasDuplicateItems())
            return refuse(QStringLiteral("There are duplicate items. Please review the list"), kProgramTitle,
                          Prompt::Icon::None);
        scope.line(116);
        // The approver's ID is kept in m_approverId, and Save hands it to the posting only when
        // gHasValidation is set.
        if (!approveSave(this, m_variant.saveChecks.approvalTitle, m_approverId)) return false;
        scope.line(118);
        // The check asks for the item code of each row through the callback, and a row that is no
        // line answers with an empty code.
        if (GetPharmaSwitch(QStringLiteral("93")) &&
            !CheckDangerousDrugs(txtDocCode->text().trimmed(), lines->Rows(), [this](int row) {
                return lines->isLine(row) ? lines->line(row).itemCode : QString();
            }))
            return refuse(QStringLiteral("Please check S2Number and S2 Expiry of doctor: ") + m_patient.doctor +
                          QStringLiteral(" on build file module. "));
        scope.line(120);
        // The result is the number of the offending line and goes into the message as it is; 0
        // means that no inactive drug was found.
        if (const int line = InactiveDrugs())
            return refuse(
                QStringLiteral("Drug in line  %1 was set to inactive.\r\nPlease refer to pharmacy warehouse staff "
                               "or choose another drug.")
                    .arg(line),
                kProgramTitle, Prompt::Icon::Exclamation);
        return true;
    } catch (...) {
        scope.raise();
    }
}

// Looks at every line that is not withdrawn and has an item code. Where stock may not fall below
// zero, a shortage refuses the save outright; elsewhere the user decides for each line, and the
// decision is stored in the line.
bool frmCommEntry::checkStocks() {
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        if (l.isWithdrawn() || l.itemCode.isEmpty()) continue;
        if (forbidsBelowZero(StockWindow::Request)) {
            // A line whose stock is unknown counts as having 0.
            if (const Refusal shortOf = stockShortOf(l, l.stock.value_or(0))) {
                shortOf.tell();
                return false;
            }
            continue;
        }
        // A quantity over the stock that nobody has decided on yet is asked about now.
        if (l.stock.value_or(0) >= l.issuedQuantity() || !l.overStockChoice.isEmpty()) continue;
        grdItemList->setCurrentCell(row - 1, col::Issued);
        EntryLine decided = l;
        // The question works on a copy. With a stock of 5, an issued quantity of 8 and no choice
        // yet, the user is asked; if no choice comes back, the line stays as it was and the save
        // stops. A choice already stored is not asked for again.
        if (!resolveOverStock(decided, l.issuedQuantity(), false) || decided.overStockChoice.isEmpty()) return false;
        lines->setLine(row, decided);
    }
    return true;
}

void frmCommEntry::RecomputeItemStock() { tablora::RecomputeItemStock(*lines, m_locationID, admission()); }

int frmCommEntry::InactiveDrugs() { return InactiveDrugLine(*lines, m_locationID, admission(), gCheckBarcode); }

// The checks are handed over as callbacks, so they look at the state of the moment they are run.
// Loading uses them through loadRefused and Save gives the same pair to the posting, which catches
// a change made while the window was open.
DocumentChecks frmCommEntry::loadChecks() const {
    return {[this] { return stillChargeable(); }, [this] { return stillPending(); }};
}

// Tells the first refusal, if there is one, and gives true when loading has to stop.
bool frmCommEntry::loadRefused() const {
    const Refusal refusal = firstRefusal(loadChecks());
    refusal.tell();
    return bool(refusal);
}

// An empty Refusal means that nothing speaks against charging the patient.
Refusal frmCommEntry::stillChargeable() const {
    // The out-patient visit was not checked for a bill when it was opened.
    if (m_variant.outpatient()) return {};
    // The admission the window opens: the header is filled only once the checks pass.
    return admissionRefusal(PatientID.trimmed(), m_patient.name, admissionRequestRules(), {});
}

// Goes over the lines twice so that the database is asked once for the whole request. The first
// pass gathers the earlier row keys of the lines that would post, leaving out key 0; the second
// finds the first line whose key is among the processed ones and names it in the refusal.
Refusal frmCommEntry::stillPending() const {
    QList<qint64> rows;
    for (int row = 1; row < lines->Rows(); ++row)
        if (postsLine(lines->line(row), gCheckBarcode) && lines->line(row).earlierRowKey != 0)
            rows << lines->line(row).earlierRowKey;
    const QSet<qint64> processed = gDrug->Drug.ProcessedAmong(rows);
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        if (postsLine(l, gCheckBarcode) && processed.contains(l.earlierRowKey)) return takenElsewhere(l);
    }
    return {};
}

// Wires the posting into the steps that runPosting carries out. Apart from a refusal, the caller
// gets the slip number back through chargeSlip.
frmCommEntry::SaveOutcome frmCommEntry::Save(QString& chargeSlip, const QString& auditPrefix, bool fillChargePrint) {
    ErrorScope scope(where("Save"));
    const CommEntryPostingHeader header{m_patient.hospitalNumber,
                                        m_patient.patientId,
                                        m_patient.roomNumber,
                                        txtDocCode->text().trimmed(),
                                        lblTargetLocationID->text().trimmed(),
                                        m_locationID,
                                        m_forecastSlip.trimmed(),
                                        gHasValidation ? m_approverId : QString(),
                                        &m_variant,
                                        gShift};
    // The steps below hold this object by reference, so it has to live until runPosting has
    // returned.
    CommEntryPosting posting(*lines, header, gCheckBarcode);
    PostingSteps steps;
    steps.loadChecks = loadChecks();
    // The stock step covers only lines that can be saved and are neither withdrawn, already posted
    // nor generic.
    steps.stock = {
        lines, m_locationID,
        [](const EntryLine& l) { return l.canSave(gCheckBarcode) && !l.isWithdrawn() && !l.posted && !l.generic; },
        forbidsBelowZero(StockWindow::Request)};
    steps.number = [&posting] { posting.takeNumber(); };
    steps.post = [&posting] { return posting.post(); };
    steps.postedAny = [&posting] { return !posting.postedRows().isEmpty(); };
    // The slip's rows are filled only when a print will follow. An empty prefix means that the
    // caller writes the audit line itself, as saveCommand does when it prints.
    steps.record = [&] {
        if (fillChargePrint) posting.fillChargePrint(slipOwner());
        if (!auditPrefix.isEmpty())
            SaveUserLog(auditPrefix + m_patient.name.trimmed() + QStringLiteral(" |  ChargeSlip# : ") +
                        posting.number());
    };
    steps.undoMarks = [&posting] { posting.undoMarks(); };
    // Cancelled lines are revoked even when no line is issued.
    steps.commitWithoutLines = true;
    try {
        scope.line(100);
        const PostingResult result = runPosting(steps);
        // Returns before the number is handed out, so after a refusal the caller's string and the
        // slip label keep what they had.
        if (result == PostingResult::Refused) return result;
        scope.line(102);
        chargeSlip = posting.number();
        lblPatInfo[5]->setText(chargeSlip);
        return result;
    } catch (...) {
        scope.raise();
    }
}

// Ends the dialog as accepted. It also runs when no line was posted, so open() reports that case
// as not cancelled too.
void frmCommEntry::closeAfterSave() {
    CancelledForm = false;
    editor->hideEditors();
    done(QDialog::Accepted);
}

// Both save buttons come through here and differ only in the flag. The order is check, post,
// print, log and tell; a failed check or a refused posting returns early and leaves the window
// open with its entries.
void frmCommEntry::saveCommand(bool print) {
    const QString saved = QStringLiteral("Saved Request Under Patient : ");
    runEntrySave(*editor, where(print ? "cmdPrintSave_Click" : "cmdSave_Click"), [&](ErrorScope& s) {
        // The checks and the posting read each switch, drug and the time once.
        const ReadOnce reads(db());
        s.line(100);
        if (!Validate()) return;
        s.line(102);
        QString number;
        // With the slip to print, the audit line waits for the print: it says printed only when it was.
        const SaveOutcome outcome = Save(number, print ? QString() : saved, print);
        if (outcome == SaveOutcome::Refused) return;
        s.line(104);
        if (outcome == SaveOutcome::NothingPosted) {
            // A window that loaded no line opened on a request another workstation had processed.
            const QString why = lines->allBlank() ? QStringLiteral(
                                                        "another workstation processed its lines before this window "
                                                        "opened")
                                                  : QStringLiteral("every line is cancelled or delayed");
            Prompt::message(QStringLiteral("No line of the request was posted: ") + why +
                                QStringLiteral(". Nothing was saved and no charge slip was used."),
                            kProgramTitle, Prompt::Icon::Information);
            closeAfterSave();
            return;
        }
        s.line(106);
        // Printing comes after the posting has finished. If the slip does not print, the request
        // stays saved: the wording falls back to the plain saved text and the window still closes.
        const bool printed = print && printPostedSlip(number, [&] { PrintChargeSlip(number, slipOwner()); });
        s.line(108);
        const QString told = (printed ? QStringLiteral("Saved and Print Request Under Patient : ") : saved) +
                             m_patient.name.trimmed() + QStringLiteral(" |  ChargeSlip# : ") + number;
        // Without printing, Save has already written the audit line in its record step, so writing
        // it here as well would log the request twice.
        if (print) SaveUserLogAlone(told, kPrintNotLogged);
        Prompt::message(told, kProgramTitle, printed ? Prompt::Icon::None : Prompt::Icon::Information);
        closeAfterSave();
    });
}

void frmCommEntry::cmdSave_Click() { saveCommand(false); }

void frmCommEntry::cmdPrintSave_Click() { saveCommand(true); }

}  // namespace tablora
