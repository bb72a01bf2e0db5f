// frmCommEntryPres: the checks before a save and the posting of the prescription.
#include "app/SaveFailure.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/request/CommEntryPosting.h"
#include "dispensing/takehome/TakeHomeGrid.h"
#include "dispensing/takehome/TakeHomePosting.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {

// A line that counts in the checks: not cancelled and with an item.
bool checked(const EntryLine& l) { return !l.isCancelled() && !l.itemCode.isEmpty(); }
}  // namespace

// Compares the lines with m_homeMedsAtLoad and reads nothing from the database: a row asking 10
// with 4 issued covers a line of 6 and refuses one of 7. Save repeats the check on rows read under
// the lock, since another workstation may have issued some meanwhile.
DocumentChecks frmCommEntryPres::loadChecks() const {
    return {[this] { return homeMedsCover(*lines, m_homeMedsAtLoad, gCheckBarcode); }};
}

// Gives the grid line of an inactive drug, or 0 when there is none, which the caller uses as its
// test.
int frmCommEntryPres::InactiveDrugs() { return InactiveDrugLine(*lines, QString(), admission(), gCheckBarcode); }

// Must run before Save builds the posting's header, because approveSave fills m_approverId and the
// header copies it. The first check that fails ends the save.
bool frmCommEntryPres::checksBeforeSave() {
    if (!doctorGiven() || !stocksCover(checked)) return false;
    // This filter is wider than checked(): a line without an item still counts here as long as it
    // is not cancelled.
    if (!largeAmountsConfirmed(5000, QStringLiteral("MESSAGE"), [](const EntryLine& l) { return !l.isCancelled(); }))
        return false;
    // Uses the stock figure the line already carries, and a line with no figure counts as 0. Row 0
    // is not a line, so the loop starts at 1.
    if (forbidsBelowZero(StockWindow::TakeHome))
        for (int row = 1; row < lines->Rows(); ++row)
            if (const Refusal shortOf = checked(lines->line(row))
                                            ? stockShortOf(lines->line(row), lines->line(row).stock.value_or(0))
                                            : Refusal()) {
                shortOf.tell();
                return false;
            }
    if (!checkZeroValues(*lines, kTakeHomeSaveChecks)) return false;
    if (!approveSave(this, kTakeHomeSaveChecks.approvalTitle, m_approverId)) return false;
    // Disabled only after the questions above were answered, so a refusal up to here does not
    // touch the button.
    cmdSave->setEnabled(false);
    if (!canSave())
        return refuse(QStringLiteral("Entries has incomplete information.  Please check."), kProgramTitle,
                      Prompt::Icon::Exclamation);
    // Each posted line's drug where it is stocked, read once: the checks and the posting answer it from memory.
    for (int row = 1; row < lines->Rows(); ++row)
        if (postsHomeMed(lines->line(row), gCheckBarcode))
            gDrug->Drug.SearchDrug(lines->line(row).itemCode.trimmed(), lines->line(row).stockedAt(m_locationID));
    if (const int line = InactiveDrugs()) {
        refuse(
            QStringLiteral("Drug in line %1 was set to inactive.\r\nPlease refer to pharmacy warehouse staff or choose "
                           "another drug.")
                .arg(line),
            kProgramTitle, Prompt::Icon::Exclamation);
        flexMSEntry->setCol(thcol::Code);
        flexMSEntry->setFocus();
        return false;
    }
    return true;
}

frmCommEntryPres::SaveOutcome frmCommEntryPres::Save(bool print) {
    ErrorScope scope(where("Save"));
    if (!checksBeforeSave()) return SaveOutcome::Refused;
    // The header is filled by position, so these values must follow the field order of
    // TakeHomeHeader; two swapped strings would still compile. The posting keeps a reference to
    // the window's lines and sets its posted marks directly on them.
    TakeHomePosting posting(
        *lines,
        {m_patient.hospitalNumber, admission(), m_patient.roomNumber, txtDocCode->text().trimmed(),
         lblTargetLocationID->text().trimmed(), m_locationID, m_approverId, gMaxReceiptEntry, gShift},
        gCheckBarcode);
    PostingSteps steps;
    // Holds the home-medicine rows before taking slip numbers. post() calls takeNumbers() too, but
    // the second call returns at once.
    steps.lock = [&posting] { posting.takeNumbers(); };
    // The load's check, read once under the lock and kept for the posting.
    steps.loadChecks = {[&posting] { return posting.whatIsLeftCovers(); }};
    // Lines that are withdrawn or already posted are left out, as they issue nothing in this save.
    steps.stock = {
        lines, m_locationID,
        [](const EntryLine& l) { return checked(l) && l.canSave(gCheckBarcode) && !l.isWithdrawn() && !l.posted; },
        forbidsBelowZero(StockWindow::TakeHome)};
    steps.post = [&posting] { return posting.post(); };
    // Both calls walk the passes that post() fills, so this has to come after it. Balances are
    // repaired with or without printing.
    steps.record = [&] {
        if (print) posting.fillChargePrint(gHostID);
        posting.repairBalances();
    };
    // The marks live in the window's lines, out of reach of a database rollback; left set, they
    // would make the next save skip those lines.
    steps.undoMarks = [&posting] { posting.undoMarks(); };
    try {
        scope.line(100);
        if (runPosting(steps) == PostingResult::Refused) return SaveOutcome::Refused;
        // Has to be set before printSlips below, or PrintChargeSlip would return without printing.
        m_saved = true;
        m_lastSlip = posting.lastNumber();
        lblPatInfo[5]->setText(m_lastSlip);
        scope.line(104);
        // These lines were skipped while the others were posted, so the user is told and the save
        // still counts as Posted.
        if (!posting.notFound().isEmpty())
            Prompt::message(QStringLiteral("Lines ") + lineList(posting.notFound()) +
                                QStringLiteral(" were not posted: their drug is no longer found at this location."),
                            QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
        QStringList numbers;
        for (const TakeHomePass& pass : posting.passes()) numbers << pass.number;
        if (print) printSlips(numbers);
        return SaveOutcome::Posted;
    } catch (...) {
        scope.raise();
    }
}

// Saves without filling the charge-print rows or printing slips or prescriptions; a refused save
// leaves the window open.
void frmCommEntryPres::cmdSave_Click() {
    runEntrySave(
        *editor, where("cmdSave_Click"),
        [this](ErrorScope& s) {
            // The checks and the posting read each switch, drug and the time once.
            const ReadOnce reads(db());
            s.line(100);
            if (Save(false) == SaveOutcome::Posted) {
                editor->hideEditors();
                done(QDialog::Accepted);
            }
        },
        [this] { refreshSaveButtons(); });
}

}  // namespace tablora
