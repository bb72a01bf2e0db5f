// frmUDEntry: the cell look-ups and entries, by-pass and discontinue, the save and the slip.
#include "app/AccountChecks.h"
#include "app/AdmissionRules.h"
#include "app/ItemLookups.h"
#include "app/PatientChecks.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/unitdose/UnitDoseGrid.h"
#include "dispensing/unitdose/UnitDosePosting.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "posting/posted/frmListPosted.h"
#include "posting/slip/SlipFields.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {

// The code cell and the substitute choice in lineStep both use the pick list kept under this one
// name.
DrugPickList& unitDoseDrugs() { return drugPickList(QStringLiteral("frmUDEntry")); }

// Copies the drug that the last successful SearchDrug left in gDrug->Drug, so the caller must
// search first. Quantity and amount stay as they were, and the amount is out of date until the
// line step or amountOf works it out from the new price.
void takeDrug(EntryLine& line) {
    const DrugService::DrugObject& drug = gDrug->Drug;
    line.itemCode = drug.DrugCode;
    line.description = drug.DrugName + u' ' + drug.Description;
    line.stock = drug.Invent.StockOnHand;
    line.unitPrice = drug.Invent.SellingPriceIn;
}

// Multiplies the price by the issued quantity and rounds to two decimals, halves away from zero:
// one unit at 0.125 gives 0.13. A line without a price amounts to 0.
Currency amountOf(const EntryLine& line) {
    return Currency::fromDouble(roundProductHalfAway(line.unitPrice.value_or(0), line.issuedQuantity(), 2));
}
}  // namespace

// Sends the look-up to the column the cursor is in. In any other column accepted stays false, so
// nothing is committed and the focus goes back to the box.
void frmUDEntry::cmdEntry_Click() {
    reportAndEnd(udEntryHandler("cmdEntry_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (!lines->isLine(flexMSEntry->Row())) return;
        const QString before = txtEntry->text();
        bool accepted = false;
        if (flexMSEntry->Col() == udcol::Code)
            lookupDrug(accepted);
        else if (flexMSEntry->Col() == udcol::Dosage)
            lookupDosage(accepted);
        s.line(102);
        if (accepted) {
            lblPatInfo[6]->setText(QStringLiteral(" ") + TotalCharges());
            editor->acceptAndMoveRight();
            return;
        }
        // The look-up may have overwritten the box with a picked code that was then refused, so
        // the earlier text is put back. If the box is empty, as after a list closed without a
        // choice, it is left empty.
        if (!txtEntry->text().isEmpty()) txtEntry->setText(before);
        if (txtEntry->isVisible()) txtEntry->setFocus();
    });
}

// Text that is not a number opens the pick list, and the chosen code replaces it in the box. The
// code must then pass four tests in turn: not already on another line, known at this location,
// active, and accepted by the quantity check. A refusal at any of them leaves the stored line as
// it was.
void frmUDEntry::lookupDrug(bool& accepted) {
    const int row = flexMSEntry->Row();
    if (!isNumericText(txtEntry->text())) txtEntry->setText(unitDoseDrugs().ShowList(txtEntry->text(), gLocationID));
    const QString code = txtEntry->text().trimmed();
    if (lines->findItem(code, row)) {
        Prompt::message(QStringLiteral("The same medicine was already requested"), kProgramTitle,
                        Prompt::Icon::Exclamation);
        return;
    }
    if (!gDrug->Drug.SearchDrug(code, gLocationID)) {
        if (!code.isEmpty())
            Prompt::message(QStringLiteral("Drug code not found."), kProgramTitle, Prompt::Icon::Information);
        return;
    }
    if (gDrug->Drug.Status) {
        Prompt::message(QStringLiteral("Drug was set to inactive."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Information);
        return;
    }
    // A quantity already committed is checked again against the new item's stock.
    EntryLine line = lines->line(row);
    takeDrug(line);
    // The new item is tried on a copy of the line. Only when its quantity stands is the copy
    // stored, so a refusal here keeps the old item, unlike in commitQuantity.
    if (!quantityStands(lineStep().itemChanged(line))) return;
    lines->setLine(row, line);
    accepted = true;
}

// The dosage found also sets the requested quantity from its frequency: a dosage with frequency 3
// requests 3 units. The frequency is read only after the look-up succeeded, since gDosage then
// holds the chosen dosage.
void frmUDEntry::lookupDosage(bool& accepted) {
    accepted = lookUpDosage(*txtEntry);
    if (!accepted) return;
    const double frequency = gDosage->Frequency;
    lines->edit(flexMSEntry->Row(), [frequency](EntryLine& line) {
        line.dosage = gDosage->DosageID;
        // A line without an item takes no quantity.
        if (line.hasItem()) line.requested = frequency;
    });
}

// Supplies the shared quantity check with the two things particular to this window: how a
// substitute drug is chosen and how an amount is worked out. The chooser answers false, with the
// line unchanged, when nothing is picked or the code is not found. The amount function ignores its
// number because amountOf reads the issued quantity from the line.
LineStep frmUDEntry::lineStep() {
    return {this, StockWindow::UnitDose,
            [](EntryLine& line) {
                const QString code = unitDoseDrugs().ShowList({}, gLocationID);
                if (code.trimmed().isEmpty()) return false;
                if (!gDrug->Drug.SearchDrug(code, gLocationID)) {
                    Prompt::message(QStringLiteral("Drug not found!"), kProgramTitle, Prompt::Icon::Information);
                    return false;
                }
                takeDrug(line);
                return true;
            },
            [](EntryLine& line, double) { line.amount = amountOf(line); }};
}

// Takes the typed quantity through the same line step as an item change. Unreadable text leaves
// the line untouched; a readable quantity that is refused still writes the line back. In both
// cases the editor does not move on and the total is not refreshed, so the user can correct the
// entry.
void frmUDEntry::commitQuantity(const QString& typed) {
    reportAndEnd(udEntryHandler("txtEntry_DblClick"), [this, &typed](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row)) return;
        // A refusal is told here: the save takes what stands in the box through this commit.
        const std::optional<double> read = typedQuantity(typed);
        if (!read) {
            if (txtEntry->isEnabled()) txtEntry->setFocus();
            return;
        }
        const double q = *read;
        EntryLine line = lines->line(row);
        s.line(102);
        const bool accepted = quantityStands(lineStep().quantityChanged(line, q));
        // A substitute chosen before a refusal stays on the line.
        lines->setLine(row, line);
        if (!accepted) {
            if (txtEntry->isEnabled()) txtEntry->setFocus();
            return;
        }
        lblPatInfo[6]->setText(QStringLiteral(" ") + TotalCharges());
        editor->acceptAndMoveRight();
    });
}

// Stores the remark exactly as typed. No amount depends on it, so the total is not refreshed.
void frmUDEntry::commitRemark(const QString& typed) {
    lines->edit(flexMSEntry->Row(), [&typed](EntryLine& line) { line.remarks = typed; });
    editor->acceptAndMoveRight();
}

// Shared by by-pass and discontinue. A blank line or any answer but Yes changes nothing. Nothing
// is written to the database here: the mark and m_discontinued only record what Save is to do.
void frmUDEntry::markLine(const QString& question, LineMark mark, QPushButton* button) {
    const int row = flexMSEntry->Row();
    if (!lines->isLine(row) || lines->line(row).isBlank()) return;
    if (Prompt::askBeforeDestroying(question, kProgramTitle, Prompt::Icon::Question, Prompt::Buttons::YesNo) !=
        Prompt::Answer::Yes)
        return;
    lines->edit(row, [mark](EntryLine& line) { line.mark = mark; });
    // m_orders is keyed by grid row and m_discontinued by order id, so rows must keep the
    // positions they had when the orders were loaded. The last mark wins: a line discontinued and
    // then by-passed has its order taken out of m_discontinued again. A line without an order gets
    // the mark alone.
    if (m_orders.contains(row)) {
        // Only a line still marked discontinued ends its order at the save.
        const UnitDoseOrder order = m_orders.value(row);
        if (mark == LineMark::Discontinued)
            m_discontinued.insert(order.id, order);
        else
            m_discontinued.remove(order.id);
    }
    editor->hideEditors();
    if (flexMSEntry->isEnabled()) flexMSEntry->setFocus();
    lblPatInfo[6]->setText(TotalCharges());
    button->setEnabled(false);
}

void frmUDEntry::cmdCancel_Click() {
    reportAndEnd(udEntryHandler("cmdCancel_Click"), [this](ErrorScope& s) {
        s.line(100);
        markLine(QStringLiteral("Are you sure to by pass the request?"), LineMark::ByPassed, cmdCancel);
    });
}

void frmUDEntry::cmdDiscontinue_Click() {
    reportAndEnd(udEntryHandler("cmdDiscontinue_Click"), [this](ErrorScope& s) {
        s.line(100);
        // Both sides of the discontinue are written by the save, together.
        markLine(QStringLiteral("Are you sure to discontinue the drug?"), LineMark::Discontinued, cmdDiscontinue);
    });
}

// The checks are functions, not results: each reads the admission, the lines and the discontinued
// orders when it is called. The posting can therefore run them again under its lock and see the
// state of that moment. They hold this window's pointer and must not outlive it.
DocumentChecks frmUDEntry::loadChecks() const {
    return {[this] { return admissionRefusal(admission(), m_patient.name, unitDoseRules(), {}); },
            [this] { return ordersSinceLoad(*lines, m_orders, m_discontinued.values(), admission()); }};
}

// Answers Refused when nothing was saved and the user has been told, and Done when the save
// stands. posted tells whether any line was issued, and number is filled only by the call that
// does the saving.
frmUDEntry::SaveOutcome frmUDEntry::Save(bool print, QString& number, bool& posted) {
    ErrorScope scope(QStringLiteral("prjTablora.frmUDEntry.cmdSave_Click"));
    posted = false;
    // EntryCheck answers the row of an incomplete line, or 0 when there is none, so the test and
    // the line number in the message come from one call.
    if (const int row = EntryCheck()) {
        Prompt::message(QStringLiteral("There is incomplete entry in line # %1. Please the following information:  "
                                       "Dosage, Quantity, Amount.")
                            .arg(row),
                        QStringLiteral("OOOPS!"), Prompt::Icon::Information);
        return SaveOutcome::Refused;
    }
    // A further call after a completed save answers Done with posted false and number unchanged,
    // so nothing is posted twice and the caller prints no second slip.
    if (isSaveDone) return SaveOutcome::Done;
    if (!canSave()) {
        Prompt::message(QStringLiteral("Entries has incomplete information.  Please check."), kProgramTitle,
                        Prompt::Icon::Exclamation);
        return SaveOutcome::Refused;
    }
    // The steps below hold references to this posting, so it has to live until runPosting returns.
    // It receives the discontinued orders as they stand now.
    UnitDosePosting posting(*lines, {m_patient.hospitalNumber, admission(), m_patient.roomNumber, gLocationID, gShift},
                            m_discontinued.values());
    PostingSteps steps;
    steps.stock = {lines, gLocationID, unitDoseCanSaveRow, /*mustCover*/ false};
    // The admission's row, then the number, before the orders and the stock-card lines are held: every
    // save's order (Database.h). The load checks read the row again, as held.
    steps.lock = [this, &posting] {
        ReadAdmissionBilling(admission());
        posting.takeNumber();
    };
    steps.loadChecks = loadChecks();
    steps.post = [&posting] { return posting.post(); };
    steps.postedAny = [&posting] { return !posting.postedRows().isEmpty(); };
    // The rows for the printed slip are prepared only when the caller is going to print, and as a
    // step of the posting.
    steps.record = [&] {
        if (print) posting.fillChargePrint(gHostID);
    };
    steps.undoMarks = [&posting] { posting.undoMarks(); };
    // Discontinued orders are ended even when no line is issued.
    steps.commitWithoutLines = true;
    try {
        scope.line(100);
        if (runPosting(steps) == PostingResult::Refused) return SaveOutcome::Refused;
    } catch (...) {
        scope.raise();
    }
    // Reached only when the posting was neither refused nor broken off by an error. In those cases
    // the flags stay as they were and the user can save again.
    isSaved = isSaveDone = true;
    posted = !posting.postedRows().isEmpty();
    number = posting.number();
    // A save that only ended discontinued orders has issued nothing, so no slip number is shown
    // and the one shown before stays.
    if (posted) {
        m_slipShown = number;
        lblPatInfo[5]->setText(QStringLiteral(" ") + m_slipShown);
    }
    return SaveOutcome::Done;
}

// Saves without preparing a slip. A refusal leaves the window open with its entries; otherwise it
// closes as accepted, even when no line was issued.
void frmUDEntry::cmdSave_Click() {
    runEntrySave(
        *editor, udEntryHandler("cmdSave_Click"),
        [this](ErrorScope& s) {
            s.line(100);
            QString number;
            bool posted = false;
            if (Save(false, number, posted) == SaveOutcome::Refused) return;
            editor->hideEditors();
            done(QDialog::Accepted);
        },
        [this] { refreshButtons(); });
}

void frmUDEntry::cmdPrintSave_Click() {
    runEntrySave(
        *editor, udEntryHandler("cmdPrintSave_Click"),
        [this](ErrorScope& s) {
            s.line(100);
            // isPrinted is set only after the save and the printing attempt. A refused save can
            // therefore be tried again with this button, while a press after a finished one goes
            // straight to closing.
            if (!isPrinted) {
                isPrintRequested = true;
                QString number;
                bool posted = false;
                if (Save(true, number, posted) == SaveOutcome::Refused) return;
                s.line(102);
                // The posting has landed: a printer fault is told, and the window closes as saved.
                if (posted)
                    printAfterSave(
                        {QStringLiteral("The unit doses were saved under charge slip ") + number,
                         QStringLiteral("the list of posted medicines"), QStringLiteral("slip"), kProgramTitle},
                        [this] { PrintChargeSlip(); });
                isPrinted = true;
            }
            s.line(104);
            cmdClose_Click();
        },
        [this] { refreshButtons(); });
}

void frmUDEntry::cmdPrintBarcode_Click() {
    reportAndEnd(udEntryHandler("cmdPrintBarcode_Click"), [this](ErrorScope& s) {
        s.line(100);
        // A slip that cannot be printed is told, and the window stays for another try.
        if (!printOrTell(QStringLiteral("slip"), [this] { PrintChargeSlip(); })) return;
        s.line(102);
        cmdClose_Click();
    });
}

// Prints one copy for the slip number in m_slipShown, so Save has to set that first. The host id
// given here is the one under which Save had the print rows filled.
void frmUDEntry::PrintChargeSlip() {
    ChargeSlipFields fields = patientSlipFields(m_patient, slipAccount(m_patient.patientId), issuedUndated());
    fields.room = m_patient.roomShown.trimmed();
    fields.refNum = m_slipShown.trimmed();
    fields.transType = QStringLiteral("UD");
    fields.inputUserId = gHostID.trimmed();
    ReportPtr slip;
    SetChargeSlipReport(slip, QStringLiteral("ChargeSlip.rpt"), fields);
    PrintCopies(*slip, 1);
}

// Opens the drug profile for the current admission from the patient details already loaded; the
// last two fields are left empty.
void frmUDEntry::cmdDrugProfile_Click() {
    reportAndEnd(udEntryHandler("cmdDrugProfile_Click"), [this](ErrorScope& s) {
        s.line(100);
        frmView::showDrugProfile({m_patient.name,
                                  m_patient.doctor,
                                  admission(),
                                  m_patient.roomShown,
                                  m_patient.hospitalNumber,
                                  m_patient.station,
                                  {},
                                  {}});
    });
}

void frmUDEntry::cmdPosted_Click() {
    reportAndEnd(udEntryHandler("cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        frmListPosted::ShowFor(admission());
    });
}

}  // namespace tablora
