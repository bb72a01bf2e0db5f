// frmPostReturn: the checks, the posting and the credit memo slip of a station return.
#include "app/PatientChecks.h"
#include "app/PrintBuffers.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "returns/return/ReturnRules.h"
#include "returns/return/ReturnSlip.h"
#include "returns/station/StationReturnPosting.h"
#include "returns/station/frmPostReturn.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/PostingSequence.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tablora {

namespace {
void inform(const QString& text) { Prompt::message(text, QStringLiteral("Tablora"), Prompt::Icon::Information); }

// One wording for two moments: closedLine finds the row closed in its check, and refuse reports it
// when the marking in postRow finds it closed.
QString closedAtAnotherWorkstation(const EntryLine& line) {
    return QStringLiteral("The return of ") + line.description.trimmed() +
           QStringLiteral(
               " was already posted or cancelled at another workstation. Nothing was saved; please close "
               "the window and open the request again.");
}
}  // namespace

// A numeric ID is read as an admission and any other as an out-patient visit. printSlip chooses
// the slip by the same test, so the two must change together.
bool frmPostReturn::checkLateCharge() const {
    const QString id = IDNum.trimmed();
    return isNumericText(id) ? ReadAdmissionBilling(id).openForLateCharges()
                             : ReadVisitBilling(id).openForLateCharges();
}

// Gives one entry per line and does not add up lines that name the same slip and item. The save
// uses this list twice, for the rows to lock and for the check of what is left, so that what is
// checked is what was locked.
QList<AskedBack> frmPostReturn::askedBack() const {
    QList<AskedBack> asked;
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        asked.append({l.chargeSlip, l.itemCode, l.description, l.issuedQuantity()});
    }
    return asked;
}

// An empty Refusal tests as false and means that the account may be charged. The early check and
// the check during posting share it, so the user reads the same words either way.
Refusal frmPostReturn::lateChargeRefusal(bool open) {
    return open ? Refusal()
                : Refusal(QStringLiteral("Account is not available for late charges. Contact PARS section!"));
}

// The flag is taken by reference on purpose: this list is built while it is still false, and the
// lock step sets it later. A copy would refuse every return. The caller's variable must live until
// the checks have run.
DocumentChecks frmPostReturn::heldChecks(const bool& lateChargesOpen) const {
    return {[&lateChargesOpen] { return lateChargeRefusal(lateChargesOpen); }, [this] { return closedLine(); },
            // What the counter or another workstation took back of a slip line is not asked back again.
            [this] { return beyondWhatIsLeft(IDNum.trimmed(), askedBack(), QStringLiteral("Nothing was saved.")); }};
}

// Collects the request numbers, asks for all of them together, then names the first line whose row
// is no longer open. Lines without a request number have no row to compare and are passed over.
Refusal frmPostReturn::closedLine() const {
    QList<qint64> ids;
    for (int row = 1; row < lines->Rows(); ++row)
        if (!lines->line(row).requestNumber.isEmpty()) ids << lines->line(row).requestNumber.toLongLong();
    const QSet<qint64> open = openRequestRows(ids, HospNum, IDNum);
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        if (!l.requestNumber.isEmpty() && !open.contains(l.requestNumber.toLongLong()))
            return Refusal(closedAtAnotherWorkstation(l));
    }
    return {};
}

// Stops at the first line that fails and puts the user on it. A quantity of 0 or less gets its own
// message and an opened editor; a line with quantity 3 that CanSaveRow still rejects gets the
// general warning and no editor.
bool frmPostReturn::checkLines() {
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        const bool zeroQuantity = l.issuedQuantity() <= 0;
        // A line that cannot be posted stops the save; it is never dropped.
        if (!zeroQuantity && CanSaveRow(row)) continue;
        flexMSEntry->setCurrentCell(row - 1, flexMSEntry->Col());
        if (zeroQuantity) {
            inform(QStringLiteral("Invalid quantity!"));
            openEditorOn(row);
        } else {
            Prompt::message(
                QStringLiteral("Please check the quantity or amount of the entered items. Some entries have "
                               "zero value!"),
                QStringLiteral("WARNING"), Prompt::Icon::Critical);
        }
        return false;
    }
    return true;
}

// Returns false when nothing was saved and the window should stay open for the user to correct
// something; true lets the callers close it. The questions and input checks come first, and the
// database work is then handed to runPosting as a set of steps.
bool frmPostReturn::SaveSuccessfull(bool print) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPostReturn.SaveSuccessfull"));
    try {
        scope.line(100);
        if (txtCMSlip->text().trimmed().isEmpty()) {
            inform(QStringLiteral("The request has no credit memo number. Nothing was saved."));
            return false;
        }
        // Asked here to spare the user the rest of the work when the account is closed. It does
        // not replace the check in heldChecks, because billing can change while the remarks and
        // the question below are being answered.
        if (const Refusal refusal = lateChargeRefusal(checkLateCharge())) {
            refusal.tell();
            return false;
        }
        if (txtRemarks->toPlainText().trimmed().isEmpty()) {
            inform(QStringLiteral("Input remarks!"));
            txtRemarks->setFocus();
            return false;
        }
        // Remarks longer than the stock card's column are dealt with before posting starts, where
        // the user can still shorten them, and not by a failing update halfway through.
        if (!acceptTypedText(txtRemarks, QStringLiteral("remarks"),
                             columnWidth(QStringLiteral("tbInvStockCard"), QStringLiteral("Remarks")))) {
            txtRemarks->setFocus();
            return false;
        }
        if (!checkLines()) return false;
        scope.line(102);
        // The header takes its texts from the window at this point, so the number, ID and remarks
        // that are posted are the ones that passed the checks above.
        StationReturnPosting posting(*lines, {IDNum.trimmed(), HospNum.trimmed(), txtCMSlip->text().trimmed(),
                                              m_doctorCode, m_patient.roomNumber, txtRemarks->toPlainText(), gShift});
        // Asked before runPosting, so that no row is held locked while the question waits for an
        // answer.
        if (Prompt::message(QStringLiteral("Save Entries?"), QStringLiteral("Tablora"), Prompt::Icon::Question,
                            Prompt::Buttons::OkCancel) != Prompt::Answer::Ok)
            return false;
        scope.line(104);
        // Starts as Refused so that a save stopped before steps.post has run is not taken for a
        // posted one.
        StationReturnPosting::Outcome outcome = StationReturnPosting::Outcome::Refused;
        PostingSteps steps;
        steps.stock = {lines, QLatin1String(kStationReturnLocation), canSaveReturnLine, /*mustCover*/ false};
        bool lateChargesOpen = false;
        // The admission (its late-charge check reads it held), the number, then the issued lines: every save's order.
        steps.lock = [this, &posting, &lateChargesOpen] {
            lateChargesOpen = checkLateCharge();
            posting.takeNumber();
            lockIssuedLines(IDNum.trimmed(), askedBack());
            holdRequestRows(*lines, m_removed);
        };
        steps.loadChecks = heldChecks(lateChargesOpen);
        // The window says why a return was refused (refuse(posting)).
        steps.post = [&] {
            outcome = posting.post(m_removed);
            return outcome == StationReturnPosting::Outcome::Refused ? Refusal(QString()) : Refusal();
        };
        steps.postedAny = [&] { return outcome == StationReturnPosting::Outcome::Posted; };
        // Lines removed from the request are kept removed even when nothing else was returned.
        steps.commitWithoutLines = true;
        // The print rows are written as a step of the posting and from postedRows(), so blank
        // lines that were skipped do not get on the slip.
        if (print)
            steps.record = [&] {
                fillCreditMemoPrint(gUserCode, IDNum.trimmed(), posting.number(), *lines, posting.postedRows(),
                                    txtRemarks->toPlainText());
            };
        // When one of the load checks refused, the posting has no row to name, and refuse adds no
        // second message.
        if (runPosting(steps) == PostingResult::Refused) return refuse(posting);
        scope.line(106);
        // The number may differ from the one shown before: if the station's credit memo was
        // already used, takeNumber took a new one. The slip below is printed with the same number,
        // and after the posting has finished.
        if (outcome == StationReturnPosting::Outcome::Posted) txtCMSlip->setText(posting.number() + u' ');
        if (print && outcome == StationReturnPosting::Outcome::Posted) printSlip(posting.number());
        return true;
    } catch (...) {
        scope.raise();
    }
}

// A row number of 0 means that the reason does not apply; the others count from 1. postRow stops
// at its first refusal, so at most one of the three is set in a save. Returns false in each case,
// which lets the caller pass it on as its own result.
bool frmPostReturn::refuse(const StationReturnPosting& posting) {
    if (const int notKept = posting.notKeptRow()) {
        flexMSEntry->setCurrentCell(notKept - 1, flexMSEntry->Col());
        inform(lines->line(notKept).description.trimmed() +
               QStringLiteral(" is not kept at this pharmacy and cannot be returned to it. Nothing was saved; remove "
                              "the line to post the others."));
    } else if (const int closed = posting.closedRow()) {
        flexMSEntry->setCurrentCell(closed - 1, flexMSEntry->Col());
        inform(closedAtAnotherWorkstation(lines->line(closed)));
    } else if (const int overLimit = posting.overLimitRow()) {
        flexMSEntry->setCurrentCell(overLimit - 1, flexMSEntry->Col());
        inform(QStringLiteral("Invalid Qty"));
    }
    return false;
}

void frmPostReturn::printSlip(const QString& number) {
    const QList<QPair<QString, QString>> values{{QStringLiteral("NAME"), m_patient.name},
                                                {QStringLiteral("ADMNUM"), m_patient.patientId},
                                                {QStringLiteral("ROOM"), m_patient.roomShown.trimmed()},
                                                {QStringLiteral("HOSPNUM"), m_patient.hospitalNumber},
                                                {QStringLiteral("RECEIVED"), gUserName.trimmed()},
                                                {QStringLiteral("ENCODER"), gUserName.trimmed()},
                                                {QStringLiteral("INPUTUSERID"), shortBufferOwner(gUserCode)},
                                                {QStringLiteral("REFNUM"), number},
                                                {QStringLiteral("HOSPITALNAME"), gHospitalName},
                                                {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
                                                {QStringLiteral("POSITION"), gUserPosition}};
    // The same test of the ID as in checkLateCharge: a numeric one prints the in-patient slip, any
    // other the out-patient slip.
    printReturnSlip(isNumericText(IDNum.trimmed()) ? QStringLiteral("CMSlip.rpt") : QStringLiteral("OPDCMSlip.rpt"),
                    values, number);
}

void frmPostReturn::cmdSave_Click() {
    runEntrySave(*editor, QStringLiteral("prjTablora.frmPostReturn.cmdSave_Click"), [this](ErrorScope& s) {
        s.line(100);
        // The window closes only after a successful save; on false it stays open with its lines,
        // so that the user can correct them and try again.
        if (SaveSuccessfull(false)) accept();
    });
}

void frmPostReturn::cmdPrintSave_Click() {
    runEntrySave(*editor, QStringLiteral("prjTablora.frmPostReturn.cmdPrintSave_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (SaveSuccessfull(true)) accept();
    });
}

}  // namespace tablora
