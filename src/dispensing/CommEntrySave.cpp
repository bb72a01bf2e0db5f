// frmCommEntry: the checks before a save and the posting of the request.
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/GridCellEditor.h"
#include "dispensing/RequestGrid.h"
#include "dispensing/RequestPosting.h"
#include "dispensing/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "suite/PatientService.h"

#include <QLabel>
#include <QLineEdit>

namespace tablora {

namespace {
// Checks a request, posts it and closes the window. Both save buttons run saveCommand, which calls
// Validate, then Save, then prints the slip if asked, and closes last. The grid is the working
// data throughout; a line is withdrawn when its amount cell holds the kWithdrawn text. Validate
// leaves the approver's id in m_approverId for Save, so the two belong together in this order.
const QString kTitle = QStringLiteral("Tablora");
const QString kWithdrawn = QStringLiteral("XXX");

// Returns false in every case, so a check can show its message and fail in one statement.
bool refuse(const QString& text, const QString& title = kTitle, Prompt::Icon icon = Prompt::Icon::Information) {
    Prompt::message(text, title, icon);
    return false;
}

// Tests the text of the amount cell, so it has to be asked before the amount is read as a number.
bool live(const FlexGrid& g, int row) { return g.TextMatrix(row, col::Amount) != kWithdrawn; }
}  // namespace

// The checks run in a fixed order and the first failure ends them, so the user sees one refusal at
// a time. Nothing is posted here, but the stock column is brought up to date on the way.
bool frmCommEntry::Validate() {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.Validate"));
    try {
        FlexGrid& g = *grdItemList;
        scope.line(100);
        if (!canSave(g, gCheckBarcode))
            return refuse(QStringLiteral("Entries has incomplete information.  Please check."), kTitle, Prompt::Icon::Exclamation);
        scope.line(102);
        if (txtDocCode->text().isEmpty()) {
            refuse(QStringLiteral("pls add requesting doctor.."), QStringLiteral("Message"));
            if (txtDocCode->isEnabled()) txtDocCode->setFocus();
            return false;
        }
        scope.line(104);
        if (GetPharmaSwitch(QStringLiteral("9")))
            for (int row = 1; row < g.Rows(); ++row) {
                const QString stock = g.TextMatrix(row, col::Stock).trimmed();
                // Works with the stock already in the grid. The "n/a" of a generic line is not a
                // number and is passed over.
                if (isNumericText(stock) && numericValue(stock) < numericValue(g.TextMatrix(row, col::Issued).trimmed()))
                    return refuse(QStringLiteral("Item(s) in the list has insufficient stocks. Unable to process request."));
            }
        scope.line(106);
        for (int row = 1; row < g.Rows(); ++row) {
            // An amount of exactly 30000 raises no question, 30000.01 does.
            if (!live(g, row) || numericValue(g.TextMatrix(row, col::Amount)) <= 30000) continue;
            if (Prompt::message(QStringLiteral("Please verify entered Medicines. Some entries exceeded (P)30000.00. "
                                               "Proceed with transaction?"),
                                kTitle, Prompt::Icon::None, Prompt::Buttons::YesNo) == Prompt::Answer::No)
                return false;
            // One Yes covers the whole request, so further large amounts are not asked about.
            break;
        }
        scope.line(108);
        // Has to run before the next check, which compares the issued quantities with the
        // refreshed stock.
        RecomputeItemStock();
        scope.line(110);
        // Applies only while gAllowZeroOnHand is set. Stock of 0 or less is refused first; after
        // that, stock 5 allows an issue of 5 but not of 6.
        if (gAllowZeroOnHand)
            for (int row = 1; row < g.Rows(); ++row) {
                if (!live(g, row) || g.TextMatrix(row, col::Code).isEmpty()) continue;
                const double stock = numericValue(g.TextMatrix(row, col::Stock));
                if (stock <= 0)
                    return refuse(g.TextMatrix(row, col::Description) +
                                QStringLiteral(" has no stocks left. The system can't process the specified item. "
                                               "Please Cancel / Delay Item."));
                if (stock < numericValue(g.TextMatrix(row, col::Issued)))
                    return refuse(g.TextMatrix(row, col::Description) +
                                QStringLiteral(" ==> Stock is not available to fill Prescription. Please enter quantity "
                                               "not greater than the stock onhand."));
            }
        scope.line(112);
        for (int row = 1; row < g.Rows(); ++row) {
            if (!live(g, row) || g.TextMatrix(row, col::Code).isEmpty()) continue;
            const QString amount = g.TextMatrix(row, col::Amount);
            // The amount must be present and other than zero, and so must the issued quantity;
            // withdrawn lines and lines without a code were passed over above.
            if (numericValue(g.TextMatrix(row, col::Issued)) == 0 || amount.trimmed().isEmpty() || numericValue(amount) == 0)
                return refuse(QStringLiteral("Please check the quantity or amount of the entered items. Some entries have "
                                           "zero value!"),
                            QStringLiteral("WARNING"), Prompt::Icon::Critical);
        }
        scope.line(114);
        if (HasDuplicateGridRows(g, col::Code, col::Amount))
            return refuse(QStringLiteral("There are duplicate items. Please review the list"), kTitle, Prompt::Icon::None);
        scope.line(116);
        // Cleared on each attempt, so that an approval given for an earlier one is not carried
        // into this save.
        m_approverId.clear();
        if (gHasValidation) {
            frmDeletePassword access(this);
            access.setHeightTwips(2400);
            Prompt::exec(&access);
            if (!access.OKCharge) return refuse(QStringLiteral("Invalid Password."));
            // Kept for Save, which hands it to the posting.
            m_approverId = access.VerifyID;
        }
        scope.line(118);
        // The doctor is checked only while switch 93 is on; otherwise CheckDangerousDrugs is not
        // called.
        if (GetPharmaSwitch(QStringLiteral("93")) && !CheckDangerousDrugs(txtDocCode->text().trimmed(), g, col::Code))
            return refuse(QStringLiteral("Please check S2Number and S2 Expiry of doctor: ") + lblPatInfo[3]->text() +
                        QStringLiteral(" on build file module. "));
        scope.line(120);
        // Zero means that no inactive drug was found; any other value is the line number shown in
        // the message.
        if (const int line = InactiveDrugs())
            return refuse(QStringLiteral("Drug in line  %1 was set to inactive.\r\nPlease refer to pharmacy warehouse staff "
                                       "or choose another drug.")
                            .arg(line),
                        kTitle, Prompt::Icon::Exclamation);
        return true;
    } catch (...) {
        scope.raise();
    }
}

void frmCommEntry::RecomputeItemStock() {
    // The qualifier is needed because this method has the same name and would hide the free
    // function.
    tablora::RecomputeItemStock(*grdItemList, m_locationID, admission());
}

int frmCommEntry::InactiveDrugs() {
    return InactiveDrugLine(*grdItemList, m_locationID, admission(), gCheckBarcode);
}

// Posts the grid's lines and reports one of three outcomes. Refused leaves without a commit;
// Posted and NothingPosted both commit, and NothingPosted means that the posting accepted the
// request but no row was posted.
frmCommEntry::SaveOutcome frmCommEntry::Save(QString& chargeSlip, const QString& auditPrefix, bool fillChargePrint) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.Save"));
    PatientService& patient = *gPatient;
    // Created outside the try block, so that the handler can still call undoMarks on it. An
    // approver is passed only while gHasValidation is on.
    RequestPosting posting(*grdItemList,
                           {patient.HospitalNumber, patient.AdmissionNumber, patient.RoomNumber,
                            txtDocCode->text().trimmed(), lblTargetLocationID->text().trimmed(), m_locationID,
                            lblPatInfo[5]->text().trimmed(), gHasValidation ? m_approverId : QString()},
                           gCheckBarcode);
    try {
        scope.line(100);
        UnitOfWork work(db());
        if (!posting.post()) {
            // Called on both exits without a commit, here and in the handler, so that the grid
            // does not go on showing marks of a posting that did not happen.
            posting.undoMarks();
            return SaveOutcome::Refused;
        }
        chargeSlip = posting.number();
        scope.line(102);
        const bool posted = !posting.postedRows().isEmpty();
        if (posted) {
            // The print data and the user log are written before the commit, so they belong to the
            // same unit of work as the posted lines.
            if (fillChargePrint) posting.fillChargePrint(gHostID);
            scope.line(104);
            SaveUserLog(auditPrefix + lblPatInfo[2]->text().trimmed() + QStringLiteral(" |  ChargeSlip# : ") + chargeSlip);
        }
        scope.line(106);
        work.commit();
        // The header takes the number only after the commit has succeeded; if the commit fails, it
        // keeps the old one.
        lblPatInfo[5]->setText(chargeSlip);
        return posted ? SaveOutcome::Posted : SaveOutcome::NothingPosted;
    } catch (...) {
        posting.undoMarks();
        scope.raise();
    }
}

void frmCommEntry::closeAfterSave() {
    CancelledForm = false;
    editor->hideEditors();
    done(QDialog::Accepted);
}

// A failed check or a refused posting leaves the window open for correction, while a posted
// request and one with nothing to post both close it.
void frmCommEntry::saveCommand(bool print) {
    const QString prefix = print ? QStringLiteral("Saved and Print Request Under Patient : ")
                                 : QStringLiteral("Saved Request Under Patient : ");
    reportAndEnd(QStringLiteral("prjTablora.frmCommEntry.") +
                     (print ? QStringLiteral("cmdPrintSave_Click") : QStringLiteral("cmdSave_Click")),
                 [&](ErrorScope& s) {
                     s.line(100);
                     if (!Validate()) return;
                     s.line(102);
                     QString number;
                     // "print" also decides whether Save fills the print data that the slip needs.
                     const SaveOutcome outcome = Save(number, prefix, print);
                     if (outcome == SaveOutcome::Refused) return;
                     s.line(104);
                     if (outcome == SaveOutcome::NothingPosted) {
                         Prompt::message(QStringLiteral("No line of the request was posted: every line is cancelled or "
                                                        "delayed. Nothing was saved and no charge slip was used."),
                                         kTitle, Prompt::Icon::Information);
                         closeAfterSave();
                         return;
                     }
                     s.line(106);
                     // Save has committed by now, so an error while printing does not take the
                     // request back. The owner has to be gHostID, the same value Save gave to
                     // fillChargePrint.
                     if (print) PrintChargeSlip(number, gHostID);
                     s.line(108);
                     Prompt::message(prefix + lblPatInfo[2]->text().trimmed() + QStringLiteral(" |  ChargeSlip# : ") + number,
                                     kTitle, print ? Prompt::Icon::None : Prompt::Icon::Information);
                     closeAfterSave();
                 });
}

void frmCommEntry::cmdSave_Click() { saveCommand(false); }

void frmCommEntry::cmdPrintSave_Click() { saveCommand(true); }

}  // namespace tablora
