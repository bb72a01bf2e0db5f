// frmReturn: the checks, the posting and the credit memo or adjustment slip.
#include "app/Messages.h"
#include "app/PrintBuffers.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/ReturnPosting.h"
#include "returns/return/ReturnRules.h"
#include "returns/return/ReturnSlip.h"
#include "returns/return/frmReturn.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/SaveChecks.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tablora {

namespace {
// Gives back false every time, so a check can show its message and fail in one return statement.
bool refuse(const QString& text, const QString& title, Prompt::Icon icon = Prompt::Icon::Information) {
    Prompt::message(text, title, icon);
    return false;
}
}  // namespace

// Runs the doctor, remarks, row and zero-value checks in turn and stops at the first that fails,
// so the user gets one thing to put right at a time.
bool frmReturn::checkEntry() {
    const bool remarksWaived = m_twin.remarksWaivedAtKej && gClientCode == QLatin1String("KEJ");
    // With the remarks waived, an empty text skips the first refusal but still goes through
    // acceptTypedText, so whatever was typed is held to the width of the Remarks column.
    auto remarks = [&] {
        if (!remarksWaived && txtRemarks->toPlainText().isEmpty())
            refuse(QStringLiteral("Please enter reason/remarks for returning the Medicine(s)."),
                   QStringLiteral("MESSAGE"));
        else if (acceptTypedText(txtRemarks, QStringLiteral("remarks"),
                                 columnWidth(QStringLiteral("tbInvStockCard"), QStringLiteral("Remarks"))))
            return true;
        // Both refusals end here, which puts the cursor back in the field to be corrected.
        txtRemarks->setFocus();
        return false;
    };
    auto doctor = [&] {
        // A code typed without Enter is posted only as a doctor found, whom the slip then names.
        QString label;
        if (!requestingDoctor(*txtDocCode, label)) return false;
        setLabel(m_twin.labels.doctor, label);
        return true;
    };
    // The window's setting decides only which of the two is asked first. The short-circuit keeps
    // the second from running after the first has failed.
    if (m_twin.remarksFirst ? !(remarks() && doctor()) : !(doctor() && remarks())) return false;
    if (m_twin.checksInvalidRow && invalidReturnRow(*lines))
        return refuse(QStringLiteral("Pls. correct the invalid row."), QStringLiteral("Message"));
    return checkZeroValues(*lines, m_twin.saveChecks);
}

// Hands the posting to runPosting as steps and reports how it ended. The outcome starts as Refused
// and only the post step changes it, so a save stopped before that step also comes back as
// Refused.
ReturnPosting::Outcome frmReturn::postLines(ReturnPosting& posting, bool print) {
    // Anything short of a posting leaves nothing behind.
    ReturnPosting::Outcome outcome = ReturnPosting::Outcome::Refused;
    PostingSteps steps;
    steps.stock = {lines, gLocationID, canSaveReturnLine, /*mustCover*/ false};
    steps.lock = [&posting] { posting.holdInOrder(); };
    steps.loadChecks = loadChecks();
    // The window says why a return did not post.
    steps.post = [&] {
        // Anything but Posted becomes a refusal without text. The reason travels in the captured
        // outcome, which saveCommand turns into the message.
        return (outcome = posting.post()) == ReturnPosting::Outcome::Posted ? Refusal() : Refusal(QString());
    };
    // Without printing the record step stays unset, so a plain save fills no print rows.
    if (print) steps.record = [&] { posting.fillCreditMemoPrint(gHostID); };
    runPosting(steps);
    return outcome;
}

// Expects a posting that ended as Posted. With no missing rows the window is emptied. Otherwise
// the posted rows are blanked in place and the missing ones keep their row: with rows 1 and 3
// posted and 2 missing, only row 2 still holds an item, and a further save cannot post the other
// two again.
void frmReturn::afterSave(const ReturnPosting& posting) {
    if (posting.missingRows().isEmpty()) {
        ClearAll();
        forgetPatient();
        return;
    }
    // The lines not kept at their location stay for the pharmacist to see to.
    QStringList codes;
    for (int row : posting.missingRows()) codes << lines->line(row).itemCode.trimmed();
    for (int row : posting.postedRows()) lines->setLine(row, EntryLine());
    // The label moves on to the number for the next save, while the message below names the one
    // just used.
    const QString next = ReturnOrAdjustment == 2 ? gDrug->Drug.Chargeslip.CurrentAdjustmentSlip()
                                                 : gDrug->Drug.Chargeslip.CurrentCreditMemo();
    setLabel(m_twin.labels.number, QStringLiteral(" ") + next);
    refreshTotal();
    refreshButtons();
    Prompt::message(QStringLiteral("Saved under ") + posting.number() +
                        QStringLiteral(". These items are not kept at the location and were not saved: ") +
                        codes.join(QStringLiteral(", ")) + QStringLiteral("."),
                    QStringLiteral("Message"), Prompt::Icon::Exclamation);
}

// Reads each postable line's slip again and lowers those that ask for more than is left, quantity
// and amount together. With 10 asked and 6 left the line becomes 6 and is listed in the message; a
// line asking for 4 is left as typed. Only the window changes, so the user has to save again.
void frmReturn::showWhatIsLeft() {
    QStringList left;
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        if (!canSaveReturnLine(l)) continue;
        const SlipLine issuedLine = SlipLine::read(m_patient.patientId, l.chargeSlip, l.itemCode);
        const double returnable = issuedLine.left();
        if (l.issuedQuantity() <= returnable) continue;
        left << l.description.trimmed() + QStringLiteral(" (") + l.chargeSlip.trimmed() + QStringLiteral(") ") +
                    plainNumber(returnable);
        // Asking for all that is left gives the rest of the line's charge rather than a rounded
        // price times quantity. With nothing left the quantity becomes 0, and canSaveReturnLine no
        // longer lets the line post.
        const Currency amount = issuedLine.takeBack(returnable);
        lines->edit(row, [returnable, amount](EntryLine& line) {
            line.issued = returnable;
            line.amount = amount;
        });
    }
    refreshTotal();
    refreshButtons();
    ShowInfo(returnQuantityMessage(ReturnQuantity::AboveIssued) +
             QStringLiteral("\r\nAnother workstation returned or corrected some since the list was read. Left to "
                            "take back, as the window now shows: ") +
             left.join(QStringLiteral("; ")) + QStringLiteral(". Nothing was saved."));
}

// Gathers the slip's parameters from m_patient, so it has to run while the patient is still
// loaded. INPUTUSERID takes the shortened owner, the same form by which fillCreditMemoPrint finds
// its rows.
void frmReturn::printSlip(const QString& number) {
    QList<QPair<QString, QString>> values{{QStringLiteral("NAME"), m_patient.name},
                                          {QStringLiteral("ADMNUM"), m_patient.patientId},
                                          {QStringLiteral("HOSPNUM"), m_patient.hospitalNumber},
                                          {QStringLiteral("RECEIVED"), gUserName.trimmed()},
                                          {QStringLiteral("ENCODER"), gUserName.trimmed()},
                                          {QStringLiteral("INPUTUSERID"), shortBufferOwner(gHostID)},
                                          {QStringLiteral("REFNUM"), number},
                                          {QStringLiteral("HOSPITALNAME"), gHospitalName},
                                          {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
                                          {QStringLiteral("POSITION"), gUserPosition}};
    if (m_twin.roomOnSlip) values.append({QStringLiteral("ROOM"), m_patient.roomShown.trimmed()});
    printReturnSlip(ReturnOrAdjustment == 2 ? m_twin.adjustmentSlip : m_twin.creditMemoSlip, values, number);
}

void frmReturn::cmdSave_Click() { saveCommand(false); }

void frmReturn::cmdPrintSave_Click() { saveCommand(true); }

// Both save buttons come through here; they differ only in whether print rows are filled and a
// slip is printed. The order is approval, checks, header, posting, printing, then clearing the
// window.
void frmReturn::saveCommand(bool print) {
    runEntrySave(
        *editor, handler(print ? "cmdPrintSave_Click" : "cmdSave_Click"),
        [&](ErrorScope& s) {
            s.line(100);
            if (m_patient.patientId.isEmpty() || !canSave()) return;
            QString approver;
            if (!approveSave(this, m_twin.saveChecks.approvalTitle, approver) || !checkEntry()) return;
            // The supervisor of this save approves its lines; without one, whoever opened a closed bill does.
            if (!approver.isEmpty()) m_verifierId = approver;
            s.line(102);
            ReturnHeader header;
            header.correction = ReturnOrAdjustment == 2;
            header.patientId = m_patient.patientId;
            header.hospitalNumber = m_patient.hospitalNumber;
            header.roomNumber = m_patient.roomNumber;
            header.doctorCode = txtDocCode->text().trimmed();
            header.locationId = gLocationID;
            header.remarks = txtRemarks->toPlainText();
            header.verifierId = m_verifierId;
            header.shift = gShift;
            ReturnPosting posting(*lines, m_twin, header);
            // Both buttons go off before posting, so a second click cannot start the same save
            // again. The failure path below turns to refreshButtons to set them anew.
            cmdSave->setEnabled(false);
            cmdPrintSave->setEnabled(false);
            s.line(104);
            const ReturnPosting::Outcome outcome = postLines(posting, print);
            if (outcome != ReturnPosting::Outcome::Posted) {
                if (const int row = posting.overLimitRow()) {
                    flexMSEntry->setCurrentCell(row - 1, rcol::Quantity);
                    showWhatIsLeft();
                } else if (outcome == ReturnPosting::Outcome::NothingPosted) {
                    Prompt::message(QStringLiteral("Not successfully saved. pls check the encoded data."),
                                    QStringLiteral("Message"), Prompt::Icon::Critical);
                }
                refreshButtons();
                return;
            }
            s.line(106);
            // Has to come before afterSave, which may forget the patient whose name and numbers
            // the slip shows.
            if (print) printSlip(posting.number());
            s.line(108);
            afterSave(posting);
        },
        [this] { refreshButtons(); });
}

}  // namespace tablora
