// frmCashEntry: Save, Save and Print, Preview, the assessment slip and the pre-number (F1).
#include "app/ChargeSlipNumbering.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/PrintBuffers.h"
#include "app/TypedText.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashDiscounts.h"
#include "cash/assessment/frmCashEntry.h"
#include "cash/invoices/frmChangeInvoiceNumber.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "posting/slip/SlipFields.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/SaveChecks.h"
#include "shared/frmChargeslip.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
// The assessment's row of the save checks: its own words for a zero entry.
const SaveChecks kSaveChecks{
    CheckedLines::WithItem, QStringLiteral("Tablora"),
    QStringLiteral("Please check the quantity or amount of the assessed items. Some entries have zero value!")};

// Only trailing white space goes, so "  AB  " becomes "  AB". Text of nothing but spaces, or empty
// text, runs end down to 0 and gives an empty string, and the end > 0 test keeps at() from being
// asked for index -1.
QString trimmedRight(const QString& text) {
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}

}  // namespace

// Leaves in m_user the code the save is stored under: when the approval passes but m_user is still
// empty, the current user's code takes its place. Both saves call this before header(m_user),
// which would otherwise store no user.
bool frmCashEntry::approved(const QString& refusalTitle) {
    if (!approveSave(this, refusalTitle, m_user)) return false;
    if (m_user.isEmpty()) m_user = gUserCode;
    return true;
}

// The name is checked in its typedLine form, the same form nameAsKept starts from, while the other
// boxes are checked as they stand. The cashier hears of a changed name only once every box has
// passed.
bool frmCashEntry::acceptTypedBoxes() const {
    if (!acceptTypedFields({heldField(txtPatName, typedLine(txtPatName->text())), heldField(txtDoctorID),
                            heldField(txtCheckerID), heldField(txtSCNumber), heldField(txtGSISNumber),
                            heldField(txtTovanCard), heldField(txtSCPWDID), heldField(txtS2Number)}))
        return false;
    tellNameAsKept();
    return true;
}

// The checks stop at the first one that fails, and their order is what the cashier sees: boxes,
// percent, quantities, approval, then the empty list, incomplete lines and zero values. Approval
// is therefore asked before the list is known to hold a complete line.
bool frmCashEntry::Validated() {
    if (!acceptTypedBoxes() || !presenter->checkPercent()) return false;
    if (!presenter->ValidateQuantity()) return false;
    if (!approved(kSaveChecks.approvalTitle)) return false;
    if (lines->allBlank()) {
        ShowInfo(QStringLiteral("Item list empty."));
        grdItemList->setFocus();
        return false;
    }
    if (!assessment->canSave()) {
        ShowInfo(QStringLiteral("Incomplete entry in line # ") + assessment->incompleteRows());
        grdItemList->setFocus();
        return false;
    }
    return checkZeroValues(*lines, kSaveChecks);
}

// The one source of the stored name: the header, the audit lines and the notice to the cashier all
// use it, so they agree on what was kept.
QString frmCashEntry::nameAsKept() const {
    return keptByServer(typedLine(txtPatName->text()), heldField(txtPatName).width);
}

void frmCashEntry::tellNameAsKept() const {
    const QString kept = nameAsKept();
    // The comparison is with the typedLine form rather than the raw box, so what typedLine itself
    // changes raises no notice; only what keptByServer alters does.
    if (kept == typedLine(txtPatName->text())) return;
    // The patient record is the hospital's: it is told, never changed here, and the patient is still served.
    Prompt::message(QStringLiteral("The name in the patient record of hospital no. %1 holds what the server cannot "
                                   "keep; the assessment takes it as \"%2\". Please have the record corrected.")
                        .arg(txtHospNum->text().trimmed(), kept.trimmed()),
                    QStringLiteral("Tablora"), Prompt::Icon::Information);
}

// Gathers the header from the boxes as they stand at the call, so it must run before ClearAll.
// Only the right end of the name is trimmed, and the doctor's code and GSIS number go in
// untrimmed. The SC/PWD and S2 numbers are not set here: SaveAssessment adds them when its
// conditions hold.
AssessmentHeader frmCashEntry::header(const QString& userId) const {
    AssessmentHeader h;
    h.name = trimmedRight(nameAsKept());
    h.idNum = txtIdNumber->text().trimmed();
    h.hospNum = txtHospNum->text().trimmed();
    h.doctorId = txtDoctorID->text();
    h.checkerId = txtCheckerID->text().trimmed();
    h.scNumber = txtSCNumber->text().trimmed();
    h.gsisNumber = txtGSISNumber->text();
    h.userId = userId;
    h.shift = QString::number(gShift);
    h.varnelo = assessment->customer.varnelo;
    h.cardNum = txtTovanCard->text().trimmed();
    h.cardTypeId = lblCardTypeID->text().trimmed();
    return h;
}

// An empty prefix means no audit line: a preview passes one, and so does Save and Print, which
// deals with its own line after printing. The text reads mRefNum, so the number must have been set
// by the post step first.
void frmCashEntry::auditAssessment(const QString& auditPrefix) const {
    if (!auditPrefix.isEmpty())
        SaveUserLog(auditPrefix + nameAsKept().trimmed() + QStringLiteral(" | Assessment# : ") + mRefNum);
}

// Shared by the normal and the pre-numbered save, so both follow the same below-zero rule. A
// preview never asks for it, since it moves no stock.
SavedStock frmCashEntry::savedStock() const {
    return {lines, m_locationID, isSaleLine, forbidsBelowZero(StockWindow::CashEntry), /*postSearchesItems*/ false};
}

// Serves Save, Save and Print and Preview along one path: check, recompute discounts, build the
// header, post, then show the number. A preview goes through the same checks but posts without a
// stock step, under the number PREVIEW, and returns before any number is shown. False means the
// window must keep its entries.
bool frmCashEntry::SaveAssessment(bool print, bool preview, const QString& auditPrefix) {
    if (!Validated()) return false;
    // The figures are noted before the recompute, because afterwards there would be nothing to
    // compare with. If a line stood at 100.00 and the discount now makes it 80.00, the save stops
    // so that the cashier sees 80.00 first.
    if (assessment->discountsInForce()) {
        const FiguresShown shown = figuresShown(*lines);
        presenter->ComputeAllDiscounts();
        // A discount typed or chosen without Apply changes the lines now: they are shown before any is stored.
        if (stoppedByChangedLines(shown, *lines, *grdItemList, preview ? LineCommand::Print : LineCommand::Save))
            return false;
    }
    // Built after Validated, which is where m_user gets its value.
    AssessmentHeader h = header(m_user);
    if (print || preview) {
        // The ID goes to the print buffer only when it was typed, the switch is on and the table
        // has the column. The database is asked for the column last, and not at all when an
        // earlier test fails. The S2 number below follows the same rule.
        if (!txtSCPWDID->text().isEmpty() && GetPharmaSwitch(QStringLiteral("200")) &&
            ColumnExists(QStringLiteral("tbPharmaChargePrint"), QStringLiteral("SCPWDID")))
            h.scPwdId = txtSCPWDID->text();
        if (!txtS2Number->text().isEmpty() && GetPharmaSwitch(QStringLiteral("201")) &&
            ColumnExists(QStringLiteral("tbPharmaChargePrint"), QStringLiteral("S2ID")))
            h.s2Id = txtS2Number->text();
    }
    // Taken after ComputeAllDiscounts, so the stored lines carry the same discounts the window
    // shows.
    const QVector<AssessmentLine> saved = assessment->savedLines();
    const bool standAlone = !preview && PharmaSwitches().PharmacyCashStandAlone();
    // Set inside the post step and read after runPosting, since the step can only refuse; this
    // flag tells a used invoice number from other failures.
    bool numberTaken = false;
    PostingSteps steps;
    if (!preview) steps.stock = savedStock();
    // The number comes from one of three places: the fixed word for a preview, the cashier's own
    // invoice number in stand-alone mode, or the next assessment number. The lambda captures by
    // reference, which holds because runPosting is called before this function returns.
    steps.post = [&] {
        if (preview)
            mRefNum = QStringLiteral("PREVIEW");
        else if (standAlone)
            mRefNum = presenter->saleNumber();
        else
            mRefNum = TakeAssessmentNumber(gPreNumberAssessment);
        // The window says so once the save has rolled back.
        if (standAlone) numberTaken = !presenter->postSale(mRefNum, h, saved);
        // Refuses without any text, as the cashier is told by saleNumberTaken below, and leaves
        // before StoreAssessment so that nothing more is written under a used number.
        if (numberTaken) return Refusal(QString());
        // The print buffer after the sale's stock card, as every save changes its buffer last.
        StoreAssessment(mRefNum, h, saved, !preview && !standAlone, true, true);
        return Refusal();
    };
    steps.record = [&] { auditAssessment(auditPrefix); };
    // A preview stores nothing: on files that take no write it is made in the connection's own buffer.
    if (preview) UseOwnPrintBuffer(kChargePrintBuffer);
    const bool posted = runPosting(steps) == PostingResult::Posted;
    // Tested ahead of the general failure, because a used number also leaves the save unposted and
    // would otherwise end without offering the next free one.
    if (numberTaken) {
        presenter->saleNumberTaken();
        return false;
    }
    if (!posted) return false;
    if (preview) return true;
    if (gPreNumberAssessment) txtRefNum->setText(preNumberText(currentPreNumber()));
    frmChargeslip number(this);
    number.Chargeslip = mRefNum;
    Prompt::exec(&number);
    // Moves the invoice number on only after the sale is posted and its number has been shown from
    // mRefNum.
    if (standAlone) presenter->SaveSI();
    return true;
}

// The save for pre-numbered slips: the number comes from the window's own box, and the lines come
// from preNumberedLines instead of savedLines. It shows no number dialog afterwards, as the
// cashier already has the number in front of him.
bool frmCashEntry::SaveAssessmentPreNum(bool print, const QString& auditPrefix) {
    if (!acceptTypedBoxes() || !approved(QStringLiteral("MESSAGE"))) return false;
    bool refused = false;
    if (lines->allBlank()) {
        Prompt::message(QStringLiteral("You have no entries yet."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Exclamation);
        refused = true;
    } else if (!assessment->canSave()) {
        Prompt::message(QStringLiteral("You have incomplete entry in line # ") + assessment->incompleteRows(),
                        QStringLiteral("WARNING"), Prompt::Icon::Critical);
        refused = true;
    }
    if (refused) grdItemList->setFocus();
    // Runs even when an earlier check has refused, so the cashier can hear of zero values in the
    // same attempt; the refusal takes effect only below.
    if (!checkZeroValues(*lines, kSaveChecks)) refused = true;
    if (refused) return false;
    const QVector<AssessmentLine> saved = assessment->preNumberedLines();
    PostingSteps steps;
    steps.stock = savedStock();
    steps.post = [&] {
        // The box is read when the step runs, and what TakeBoxNumber returns, not the typed text,
        // is the number stored and audited.
        mRefNum = TakeBoxNumber(txtRefNum->text().trimmed());
        StoreAssessment(mRefNum, header(m_user), saved, true, false, print);
        return Refusal();
    };
    steps.record = [&] { auditAssessment(auditPrefix); };
    if (runPosting(steps) != PostingResult::Posted) return false;
    // The box moves to the current pre-number only after a posted save; a failed one leaves the
    // typed number in place.
    txtRefNum->setText(preNumberText(currentPreNumber()));
    return true;
}

// The command checks before a save; true when the save may go on.
bool frmCashEntry::entryChecks(bool printing) {
    // Each check that fails ends the command before anything is stored, and most put the focus on
    // the box to mend. The refund comes last, so it is judged only when the rest has passed.
    if (!presenter->checkDiscountType()) return false;
    const QString name = txtPatName->text().trimmed();
    // One client wants a real name on printed slips, so a blank name or the plain word CASH is
    // refused there; a save without printing is not held to this.
    if (printing && clientIs("YUBE") && (name.isEmpty() || name == QLatin1String("CASH"))) {
        Prompt::message(QStringLiteral("Enter Patient's Name"), QStringLiteral("Tablora"));
        txtPatName->setFocus();
        return false;
    }
    if (txtPatName->text().isEmpty() && assessment->customer.isPatient()) {
        Prompt::message(QStringLiteral("Incomplete Data. Please search registered patient."), QStringLiteral("Message"),
                        Prompt::Icon::Information);
        txtIdNumber->setFocus();
        return false;
    }
    if (printing && !checkZeroValues(*lines, kSaveChecks)) return false;
    if (!printing && clientIs("KOVIRA") && txtPatName->text().isEmpty()) {
        Prompt::message(QStringLiteral("Please inser value for Patient/Business Name before saving."),
                        QStringLiteral("MESSAGE"), Prompt::Icon::Information);
        txtPatName->setFocus();
        return false;
    }
    // The same switch number is looked up in two different sets: the pharmacy's when printing, the
    // inventory's for a plain save. The two commands can therefore differ on whether the doctor is
    // checked.
    const bool checkDoctor = printing ? GetPharmaSwitch(QStringLiteral("93")) : GetInvSwitch(QStringLiteral("93"));
    // Rows that hold no line answer with an empty code, so line(row) is never asked for a row that
    // isLine denies.
    if (checkDoctor && !CheckDangerousDrugs(txtDoctorID->text().trimmed(), lines->Rows(), [this](int row) {
            return lines->isLine(row) ? lines->line(row).itemCode : QString();
        })) {
        Prompt::message(QStringLiteral("Please check S2Number and S2 Expiry of doctor: ") + txtDoctor->text() +
                            QStringLiteral(" on build file module. "),
                        QStringLiteral("Tablora"), Prompt::Icon::Information);
        return false;
    }
    // A refund is part of the sale: it is checked once more before it is kept.
    return presenter->refundChecksAtSave();
}

// The window is cleared only after a successful save; a refusal leaves the entries for the cashier
// to correct.
void frmCashEntry::cmdSave_Click() {
    if (!entryChecks(false)) return;
    const QString audit = QStringLiteral("Saved Assessment under Patient : ");
    const bool saved = gPreNumberAssessment ? SaveAssessmentPreNum(false, audit) : SaveAssessment(false, false, audit);
    if (saved) ClearAll(true);
}

// Clearing waits until the slip has been printed, because the slip reads the name, doctor and
// customer from the window. It then happens even if printing failed, since the assessment is
// already stored and a second save would store it again.
void frmCashEntry::cmdPrintSave_Click() {
    if (!entryChecks(true)) return;
    const bool inPatient = assessment->customer.kind == CashCustomer::Kind::InPatient;
    if (clientIs("TRUV")) {
        if (!SaveAssessmentPreNum(true, QString())) return;
    } else if (!SaveAssessment(true, false, QString())) {
        return;
    }
    // The audit line waits for the print: it says printed only when it was.
    const QString name = nameAsKept().trimmed();
    const bool printed = PrintAssessSlip(inPatient);
    if (!clientIs("TRUV"))
        SaveUserLogAlone((printed ? QStringLiteral("Saved and Print Assessment under Patient : ")
                                  : QStringLiteral("Saved Assessment under Patient : ")) +
                             name + QStringLiteral(" | Assessment# : ") + mRefNum,
                         kPrintNotLogged);
    ClearAll(true);
}

void frmCashEntry::cmdPrintPreview_Click() {
    if (!presenter->checkDiscountType()) return;
    // A buffer that was not refilled would show an earlier preview.
    if (!SaveAssessment(false, true, QString())) return;
    frmView& view = frmView::instance();
    view.PatientName = slipName(assessment->slipPlan());
    // The view's hospital number field carries the senior mark here, as the printed slip's does
    // for customers who are not in-patients.
    view.HospNum = assessment->seniorMark();
    view.AdmNum = QStringLiteral("CASH");
    view.vlRefnum = mRefNum;
    view.Doctor = txtDoctor->text().trimmed();
    view.DiscNameAssess = assessment->discountName();
    view.WhatReport = 74;
    Prompt::exec(&view);
    QApplication::restoreOverrideCursor();
}

// The plan's own text is not printed; any non-empty plan just adds the fixed ending, so "CUSTOMER
// A" becomes "CUSTOMER A / Varnelo". The name is the typed one, not the form kept by the server.
QString frmCashEntry::slipName(const QString& plan) const {
    return typedLine(txtPatName->text()).trimmed() + (plan.isEmpty() ? QString() : QStringLiteral(" / Varnelo"));
}

// Runs after the save and needs mRefNum from it. The in-patient slip uses its own report and shows
// the room; the other shows the senior mark and the plan ending instead. The result tells the
// caller whether to log the slip as printed.
bool frmCashEntry::PrintAssessSlip(bool inPatient) {
    cmdPrintSave->setEnabled(false);
    const QString discountName = assessment->discountName();
    // The assessment is stored: a printer fault must not end the program or hide the number.
    return printAfterSave(
        {QStringLiteral("The assessment was saved under ") + mRefNum, QStringLiteral("the list of assessments")}, [&] {
            ErrorScope scope(inPatient ? QStringLiteral("prjTablora.frmCashEntry.PrintAssessSlipInPatient")
                                       : QStringLiteral("prjTablora.frmCashEntry.PrintAssessSlip"));
            try {
                scope.line(100);
                ChargeSlipFields fields = userSlipFields(issuedNow());
                fields.refNum = mRefNum.trimmed();
                fields.inputUserId = gUserCode;
                fields.name = slipName(inPatient ? QString() : assessment->slipPlan());
                fields.admNum = QStringLiteral("CASH");
                fields.hospNum = inPatient ? QString() : assessment->seniorMark();
                fields.room = inPatient ? assessment->customer.roomId : QString();
                fields.doctor = txtDoctor->text().trimmed();
                // The in-patient's assessment slip leaves the position blank.
                if (inPatient) fields.position.clear();
                ReportPtr report;
                SetChargeSlipReport(
                    report, inPatient ? QStringLiteral("AssessSlipInPatient.rpt") : QStringLiteral("AssessSlip.rpt"),
                    fields);
                scope.line(102);
                // Parameters are found by name, trimmed and in upper case, so "@RefNum" matches
                // "@REFNUM". A report that lacks either one is simply printed without it.
                for (int i = 0; i < report->parameterCount(); ++i) {
                    const QString name = report->parameter(i).name.trimmed().toUpper();
                    if (name == QLatin1String("DISCOUNTNAME"))
                        report->setValue(i, discountName);
                    else if (name == QLatin1String("@REFNUM"))
                        report->setValue(i, mRefNum);
                }
                PrintSlipWithPreview(report, GetChargeSlipCopies(false));
            } catch (...) {
                scope.raise();
            }
        });
}

// Works only in pre-number mode, where the box decides the number the next save takes.
void frmCashEntry::mnuEditSequenceNumbers_Click() {
    if (!gPreNumberAssessment) return;
    txtRefNum->setText(frmChangeInvoiceNumber::ask(this, txtRefNum->text().trimmed()));
}

}  // namespace tablora
