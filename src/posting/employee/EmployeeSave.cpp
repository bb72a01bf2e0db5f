// frmEmployee: the check before a save, the posting and the printed slip.
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/employee/EmployeePosting.h"
#include "posting/employee/frmEmployee.h"
#include "posting/slip/SlipFields.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/SaveChecks.h"
#include "shared/frmChargeSlipCopies.h"
#include "suite/DrugService.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
const QString kIncomplete = QStringLiteral("Entries has incomplete information.  Please check.");
const SaveChecks kSaveChecks{CheckedLines::WithItem};

bool refuse(const QString& text, const QString& title, Prompt::Icon icon) {
    Prompt::message(text, title, icon);
    return false;
}
}  // namespace

// Goes from what is typed to what is stored: the account, at least one savable line, each filled
// line complete, the account and credit checks, and last the zero values. The first failure ends
// the save. accountResolved comes early because it may take a different account, and the later
// checks read m_account.
bool frmEmployee::IsValidated() {
    ErrorScope scope(employeeWhere("IsValidated"));
    // The lines' checks read each switch once; what the posting relies on it reads again under its lock.
    const ReadOnce reads(db());
    try {
        scope.line(100);
        if (txtAcctNum->text().trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("Invalid Account Number."));
            txtAcctNum->setFocus();
            return false;
        }
        if (!accountResolved()) return false;
        scope.line(102);
        if (!canSave()) return refuse(kIncomplete, kProgramTitle, Prompt::Icon::Exclamation);
        // canSave above is content with one savable line. From here each line that is not blank
        // must be complete and its drug found where the line is stocked, so one unfinished line
        // stops the entry. The items are read together before findDrug asks for them row by row.
        readSavedItems({lines, m_locationID, [](const EntryLine& l) { return !l.isBlank(); }});
        for (int row = 1; row < lines->Rows(); ++row) {
            const EntryLine& l = lines->line(row);
            if (l.isBlank()) continue;
            if (!canSaveEmployeeLine(l) || !findDrug(l.itemCode.trimmed(), l.stockedAt(m_locationID)))
                return refuse(kIncomplete, kProgramTitle, Prompt::Icon::Exclamation);
        }
        scope.line(104);
        if (rules().qvx())
            for (QWidget* w : {lblCreditLimit, lblCredit, lblCreditTotal, lblTotalCredit}) w->show();
        if (!loadPasses(loadChecks())) return false;
        scope.line(106);
        return checkZeroValues(*lines, kSaveChecks);
    } catch (...) {
        scope.raise();
    }
}

DocumentChecks frmEmployee::loadChecks() const {
    // These are functions and not results, so each run reads the account and its charges again:
    // when an account is looked up, in IsValidated, and once more as a step of the posting.
    return {[this] { return accountRefusal(); }, [this] { return creditRefusal(); }};
}

// QVX holds to the credit limit whatever the switch says; the other sites follow gEmpCreditLimit.
bool frmEmployee::creditLimitApplies() const { return rules().qvx() || gEmpCreditLimit; }

Refusal frmEmployee::creditRefusal() const {
    // An empty Refusal means the check passed. Limit and charges are fetched anew instead of using
    // m_creditLimit and m_yearCharges, which date from when the account was taken. The net is
    // compared, as that is what the account is charged.
    if (!creditLimitApplies() ||
        withinCreditLimit(GetCreditLimit(m_account), GetChargesAccount(m_account), totals().net))
        return {};
    return Refusal(QStringLiteral("The Total Medicine Charges (incurred for the current year) + Total Amount of "
                                  "Current Transaction already exceeds the Total Credit Limit of the Employee "
                                  "Account."),
                   QStringLiteral("MESSAGE"), Prompt::Icon::None);
}

// Posts the entry and tells saveCommand how it ended; IsValidated must have passed before. The
// header is filled from the window and handed over by value, so a field set after posting is
// constructed would not reach it. m_slip and m_visit change on Posted alone, so a refused entry
// keeps its visit and can be tried again.
frmEmployee::SaveOutcome frmEmployee::IsSaved(bool print) {
    ErrorScope scope(employeeWhere("IsSaved"));
    try {
        scope.line(100);
        QString approver;
        if (!approveSave(this, kSaveChecks.approvalTitle, approver)) return SaveOutcome::NotApproved;
        scope.line(102);
        cmdSave->setEnabled(false);
        const EmployeeRules r = rules();
        EmployeePostingHeader header;
        header.hospitalNumber = m_patient.hospitalNumber.trimmed();
        // A patient taken from the master list has no visit yet and m_visit is empty. The visit
        // the posting gives is read back through visitNumber() below.
        header.visitNumber = isNewOPD ? QStringLiteral("NEWOPD") : m_visit;
        header.patientKey = m_patient.patientId.trimmed();
        header.accountNumber = m_account;
        header.locationId = m_locationID;
        header.approverId = approver;
        // The billing line needs the code alone: "20% | ED | EMPLOYEE DISCOUNT" gives ED, and the
        // blank entry gives an empty code.
        header.discountCode = TypeADiscount::parse(cmbA->currentText()).code;
        header.discount = totals().discount;
        header.outPrice = gEmpOutPrice;
        header.zeroStays = r.qvx() || r.raqu();
        header.shift = gShift;
        EmployeePosting posting(*lines, header);
        // The steps hold references to posting and other locals, which must therefore live until
        // runPosting returns. The slip number and the posted rows come from post, so postedAny and
        // record ask posting for them when they run and not while the steps are put together.
        PostingSteps steps;
        steps.lock = [this] { lockAccount(m_account); };
        steps.loadChecks = loadChecks();
        steps.stock = {lines, m_locationID, [](const EntryLine& l) { return !l.isBlank() && canSaveEmployeeLine(l); },
                       forbidsBelowZero(StockWindow::Employee)};
        steps.post = [&posting] { return posting.post(); };
        steps.postedAny = [&posting] { return !posting.postedRows().isEmpty(); };
        steps.record = [&] {
            if (print) posting.fillChargePrint(gUserCode);
            // One audit line per save; with the slip to print it waits for the print (saveCommand).
            if (!print) SaveUserLog(auditLine(false, posting.number()));
        };
        scope.line(104);
        const PostingResult result = runPosting(steps);
        if (result == PostingResult::Refused) return SaveOutcome::Refused;
        if (result == PostingResult::NothingPosted) return SaveOutcome::NothingPosted;
        scope.line(108);
        m_slip = posting.number();
        m_visit = posting.visitNumber();
        lblAccount[2]->setText(m_slip + u' ');
        return SaveOutcome::Posted;
    } catch (...) {
        scope.raise();
    }
}

// Both save buttons come here and differ in the print flag. Anything but Posted returns before
// ClearAll, so the entry stays on the window and can be corrected or saved again.
void frmEmployee::saveCommand(bool print) {
    runEntrySave(
        *editor, employeeWhere(print ? "cmdPrintSave_Click" : "cmdSave_Click"),
        [this, print](ErrorScope& s) {
            s.line(100);
            // Without a patient taken there is no one to post to.
            if (!m_patientTaken || !IsValidated()) return;
            s.line(102);
            const SaveOutcome outcome = IsSaved(print);
            if (outcome == SaveOutcome::NotApproved)
                Prompt::message(QStringLiteral("Saving failed. Please try again"), QString(),
                                Prompt::Icon::Information);
            if (outcome == SaveOutcome::NotApproved || outcome == SaveOutcome::Refused) {
                // The account's figures as the refused save read them.
                loadCredit(m_account);
                refreshButtons();
                return;
            }
            if (outcome == SaveOutcome::NothingPosted) return;
            s.line(104);
            Prompt::message(QStringLiteral("Saving completed successfully."), QString(), Prompt::Icon::Information);
            // PrintSave runs first, as an argument, and its result picks the wording: "Saved and
            // Print Request" when it returns true, "Saved Request" when it does not. The audit
            // line is written in both cases.
            if (print) SaveUserLogAlone(auditLine(PrintSave(), m_slip), kPrintNotLogged);
            s.line(106);
            // Clearing has to wait until the slip is printed, because PrintSave takes the patient,
            // the visit and the account from the window.
            ClearAll();
            if (txtIDNum->isEnabled()) txtIDNum->setFocus();
        },
        [this] { refreshButtons(); });
}

void frmEmployee::cmdSave_Click() { saveCommand(false); }

void frmEmployee::cmdPrintSave_Click() { saveCommand(true); }

QString frmEmployee::auditLine(bool printed, const QString& number) const {
    const QString name = m_patient.name.trimmed();
    return printed
               ? QStringLiteral("Saved and Print Request under Patient : ") + name +
                     QStringLiteral("  | Reference# : ") + number
               : QStringLiteral("Saved Request under Patient : ") + name + QStringLiteral(" |  Reference# : ") + number;
}

bool frmEmployee::PrintSave() {
    cmdPrintSave->setEnabled(false);
    // The box still reads NEW for a patient without a visit; m_visit holds the number the save has
    // given.
    if (txtIDNum->text().trimmed() == QLatin1String("NEW")) txtIDNum->setText(m_visit);
    return printAfterSave({QStringLiteral("The entry was saved under charge slip ") + m_slip,
                           QStringLiteral("the list of posted medicines"), QStringLiteral("slip"), kProgramTitle},
                          [&] {
                              // Its template prints no company line or package.
                              ChargeSlipFields fields = patientSlipFields(m_patient, SlipAccount(), issuedNow());
                              fields.admNum = m_visit;  // a new visit is numbered by this save
                              fields.refNum = m_slip.trimmed();
                              fields.transType = QStringLiteral("MP");
                              fields.inputUserId = gUserCode;
                              fields.issuedBy = gUserName;
                              fields.account = QStringLiteral("(") + txtAcctNum->text().trimmed() +
                                               QStringLiteral(")") + lblAccount[0]->text().trimmed();
                              ReportPtr slip;
                              SetChargeSlipReport(slip, QStringLiteral("OPDChargeSlip_Emp.rpt"), fields);
                              int copies = GetChargeSlipCopies(false);
                              // At ZOB the user's answer replaces the number from
                              // GetChargeSlipCopies, and an answer below 1 still prints one copy.
                              if (gClientCode == QLatin1String("ZOB"))
                                  copies = qMax(1, frmChargeSlipCopies::askCopies(this));
                              PrintSlipWithPreview(slip, copies);
                          });
}

}  // namespace tablora
