/*
 * Lists one day's credit memo rows and marks a memo's open rows as confirmed. The constructor
 * builds the window and sets the starting filter, and the show event runs the first search. After
 * that the option buttons, the search box and its button go through cmdSearch_Click, which hands
 * ShowDetails' rows to showList. Confirming takes patient, memo and item from the selected grid
 * line, checks them before asking the user, then locks, checks again and updates in one posting,
 * prints on success and reads the list again.
 */
#include "returns/station/frmListPharmaCommunication.h"
#include "app/GridUtils.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/DateBox.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/engine/frmView.h"
#include "returns/return/ReturnRules.h"
#include "shared/entry/PostingSequence.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
QString listHandler(const char* name) {
    return QStringLiteral("prjTablora.frmListPharmaCommunication.") + QLatin1String(name);
}

// Fourteen headings split by bars, for the fourteen columns showList fills in the order the
// procedure returns them. cmdConfirm_Click reads columns 0, 3, 4 and 5 by position, so moving a
// column means changing those too.
const QString kFormat = QStringLiteral(
    "<Adm #     |<Patients               |<ChargeSlip |<CreditMemo|<Code  |<Description"
    "               |<Issued|<Returned|<Amount  |<Status|<Returned Date|<ReturnedBy|"
    "<ConfirmedDate|<Confirmed By");

QRadioButton* option(const QString& name, const QString& caption, QWidget* parent) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}
}  // namespace

frmListPharmaCommunication::frmListPharmaCommunication(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmListPharmaCommunication"));
    setWindowTitle(QStringLiteral("List Credit Memo Communication"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    optUnRet = option(QStringLiteral("optUnRet"), QStringLiteral("UnConfirmed"), this);
    optRet = option(QStringLiteral("optRet"), QStringLiteral("Confirmed"), this);
    optAll = option(QStringLiteral("optAll"), QStringLiteral("ALL"), this);
    dtDate = new DateBox(this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setAccessibleName(QStringLiteral("Date"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    for (QWidget* w : {static_cast<QWidget*>(optUnRet), static_cast<QWidget*>(optRet), static_cast<QWidget*>(optAll),
                       static_cast<QWidget*>(dtDate)})
        top->addWidget(w);
    auto* search = new QLabel(QStringLiteral("Search"), this);
    search->setBuddy(txtSearch);
    top->addWidget(search);
    top->addWidget(txtSearch, 1);
    top->addWidget(cmdSearch);
    layout->addLayout(top);
    gdList = new FlexGrid(this);
    gdList->setObjectName(QStringLiteral("gdList"));
    gdList->setFiguresShownWhole();
    gdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdList->setMinimumSize(900, 320);
    layout->addWidget(gdList, 1);
    auto* bottom = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("&Print List"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdConfirm = new QPushButton(QStringLiteral("&Confirm"), this);
    cmdConfirm->setObjectName(QStringLiteral("cmdConfirm"));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    bottom->addStretch();
    for (QPushButton* b : {cmdPrint, cmdConfirm, cmdExit}) {
        // Buttons in a QDialog are auto-default, and Enter in a line edit also reaches the dialog,
        // so without this Enter in the search box could print, confirm or close.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    // clicked, unlike toggled, is not sent by setChecked, so Form_Load can preset a button without
    // starting a search, and a new choice searches once rather than for both buttons that flip.
    for (QRadioButton* o : {optUnRet, optRet, optAll})
        connect(o, &QRadioButton::clicked, this, &frmListPharmaCommunication::cmdSearch_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmListPharmaCommunication::cmdSearch_Click);
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmListPharmaCommunication::cmdSearch_Click);
    connect(cmdConfirm, &QPushButton::clicked, this, &frmListPharmaCommunication::cmdConfirm_Click);
    connect(gdList, &FlexGrid::DblClick, this, &frmListPharmaCommunication::cmdConfirm_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmListPharmaCommunication::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

// Shows the window modally from the stack, so it is gone when the call returns. The properties are
// not read, and the result is false however the window was closed.
bool frmListPharmaCommunication::open(const QMap<QString, QString>&) {
    frmListPharmaCommunication w(gMainForm);
    Prompt::exec(&w);
    return false;
}

// Sets the starting filter only: unconfirmed rows of the server's day, not the workstation's.
// showEvent does the reading.
void frmListPharmaCommunication::Form_Load() {
    reportAndEnd(listHandler("Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        optUnRet->setChecked(true);
        dtDate->setDate(GetServerDate().date());
    });
}

void frmListPharmaCommunication::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    cmdSearch_Click();
}

// 1 is unconfirmed, 2 confirmed and 3 all, also when no button is checked. The same number goes to
// the stored procedure and to the printed list, so a change here affects both.
int frmListPharmaCommunication::listType() const { return optUnRet->isChecked() ? 1 : optRet->isChecked() ? 2 : 3; }

Recordset frmListPharmaCommunication::ShowDetails(int type, const QDate& day, const QString& search) const {
    return db().call(QStringLiteral("Pharma_CreditMemoCommunication"), {QString::number(type), search, day, day});
}

void frmListPharmaCommunication::cmdSearch_Click() {
    reportAndEnd(listHandler("cmdSearch_Click"), [this](ErrorScope& s) {
        s.line(100);
        showList(ShowDetails(listType(), dtDate->date(), txtSearch->text()));
    });
}

// Record r goes to grid row r + 1, as row 0 holds the headings. Five records make six rows; none
// still make two, qMax(2, 0 + 1), and cmdConfirm_Click passes over that blank line because its
// memo is empty.
void frmListPharmaCommunication::showList(const Recordset& rows) {
    gdList->setRowCount(0);
    gdList->setCols(14);
    gdList->setRows(qMax(2, rows.RecordCount() + 1));
    for (int r = 0; r < rows.RecordCount(); ++r)
        for (int c = 0; c < 14 && c < rows.fieldCount(); ++c)
            gdList->setTextMatrix(r + 1, c, rows.rows()[r][c].toString());
    gdList->setFormatString(kFormat);
    if (gdList->Rows() > 1) gdList->setCurrentCell(0, 0);
}

// True while a row of this memo, item and patient has a NULL or blank status. The single arg()
// call fills all three %1 marks, so the values must be bound in the order of the conditions.
bool frmListPharmaCommunication::isValid(const QString& creditMemo, const QString& itemCode,
                                         const QString& patientId) const {
    return !db().open(QStringLiteral(
                          "SELECT TOP 1 CommunicationID FROM tbPharmaCommunication WHERE CreditMemo = %1 "
                          "AND ItemID = %1 AND IDNum = %1 AND RevenueID = 'PC' AND ISNULL(RecordStatus, '') = ''")
                          .arg(textKey()),
                      {creditMemo, itemCode, patientId})
                .eof();
}

// Called once no open row was found, to tell why. It reads the table again: a row with status C
// means confirmed, and anything else, a deleted row included, is told as cancelled.
Refusal frmListPharmaCommunication::closedRefusal(const QString& line, const QString& creditMemo,
                                                  const QString& itemCode, const QString& patientId) const {
    const bool confirmed = !db().open(QStringLiteral("SELECT TOP 1 CommunicationID FROM tbPharmaCommunication WHERE "
                                                     "CreditMemo = %1 AND ItemID = %1 AND IDNum = %1 AND RevenueID = "
                                                     "'PC' AND RecordStatus = 'C'")
                                          .arg(textKey()),
                                      {creditMemo, itemCode, patientId})
                                .eof();
    return Refusal(line + (confirmed ? QStringLiteral(" \r\nis already confirmed.")
                                     : QStringLiteral(" \r\nwas cancelled. Nothing was confirmed.")),
                   QStringLiteral("Message"));
}

// Covers all items of the memo, not just the selected line, since the confirmation marks them all.
// The left join keeps a row whose item is missing from the master, with an empty name, so its
// quantity still counts against the slip.
QList<AskedBack> frmListPharmaCommunication::openRows(const QString& creditMemo, const QString& patientId) const {
    QList<AskedBack> asked;
    for (Recordset rs = db().open(
             QStringLiteral("SELECT a.ChargeSlip, a.ItemID, ISNULL(b.ItemName, '') AS ItemName, "
                            "ISNULL(b.ItemDesc, '') AS ItemDesc, a.qtyr FROM tbPharmaCommunication a "
                            "LEFT JOIN tbInvMaster b ON a.ItemID = b.ItemID WHERE a.CreditMemo = %1 AND a.IDNum = %1 "
                            "AND a.RevenueID = 'PC' AND ISNULL(a.RecordStatus, '') = '' ORDER BY a.CommunicationID")
                 .arg(textKey()),
             {creditMemo, patientId});
         !rs.eof(); rs.MoveNext())
        asked.append({rs.text(QStringLiteral("ChargeSlip")), rs.text(QStringLiteral("ItemID")),
                      rs.text(QStringLiteral("ItemName")) + u' ' + rs.text(QStringLiteral("ItemDesc")),
                      rs.value(QStringLiteral("qtyr")).toDouble()});
    return asked;
}

// The update goes by memo and patient without the item, so confirming one line confirms the memo's
// other open lines too. The status condition settles a race: with three open rows the first
// workstation changes three and gets true, the second changes none and gets false.
bool frmListPharmaCommunication::Confirm_ReturnMeds(const QString& creditMemo, const QString& patientId) {
    return db().executeGuarded(
               QStringLiteral("UPDATE tbPharmaCommunication SET RecordStatus = 'C', ProcessDate = GETDATE(), "
                              "ProcessBy = ? WHERE CreditMemo = CAST(? AS VARCHAR(100)) AND IDNum = CAST(? AS "
                              "VARCHAR(100)) AND RevenueID = 'PC' "
                              "AND ISNULL(RecordStatus, '') = ''"),
               {gUserCode, creditMemo, patientId}) > 0;
}

// Checks the selected memo twice with the same conditions: once before the question, so the user
// is not asked in vain, and once in the posting under locks, since the first answer can be out of
// date by then.
void frmListPharmaCommunication::cmdConfirm_Click() {
    runSave(listHandler("cmdConfirm_Click"), [this](ErrorScope& s) {
        s.line(100);
        const int row = gdList->Row();
        const QString patient = gdList->TextMatrix(row, 0).trimmed();
        const QString memo = gdList->TextMatrix(row, 3).trimmed();
        const QString code = gdList->TextMatrix(row, 4).trimmed();
        const QString description = gdList->TextMatrix(row, 5);
        // A line without a credit memo names nothing to confirm.
        if (memo.isEmpty()) return;
        const QString line = QStringLiteral("(") + memo + QStringLiteral(") ") + code + u'-' + description;
        const auto closed = [=] { return closedRefusal(line, memo, code, patient); };
        // What the counter or another save took back of a slip line is not confirmed as received again.
        const DocumentChecks stillOpen{[=] { return isValid(memo, code, patient) ? Refusal() : closed(); },
                                       [=] {
                                           return beyondWhatIsLeft(patient, openRows(memo, patient),
                                                                   QStringLiteral("Nothing was confirmed."));
                                       }};
        if (!loadPasses(stillOpen)) return;
        // These are the slip lines the lock step holds. The checks call openRows again for
        // themselves, so they compare what the table holds at that moment.
        const QList<AskedBack> asked = openRows(memo, patient);
        s.line(102);
        if (Prompt::message(QStringLiteral("Are you sure you want to confirm this transaction?"),
                            QStringLiteral("Message"), Prompt::Icon::Question,
                            Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return;
        // Another workstation may confirm it meanwhile: the rows marked decide.
        PostingSteps steps;
        // The admission first, as every issue holds it; then the slip lines asked back, re-checked held.
        steps.lock = [&] {
            holdAdmission(patient, isNumericText(patient));
            lockIssuedLines(patient, asked);
        };
        // The same object serves both rounds, because its functions query when run and keep no
        // earlier answer.
        steps.loadChecks = stillOpen;
        // An empty Refusal lets the posting stand. No row changed means the memo was closed
        // meanwhile, and closedRefusal says how.
        steps.post = [&] { return Confirm_ReturnMeds(memo, patient) ? Refusal() : closed(); };
        PostingResult result = PostingResult::Refused;
        // The counters belong to the class, not to one save, and lastFailed() may describe an
        // earlier one. Only a change ties it to this run: 3 before and 4 after means lastFailed()
        // is about this save, 3 and 3 means it is not.
        const int failedBefore = UnitOfWork::failedCount();
        const int unknownBefore = UnitOfWork::unknownCount();
        try {
            result = runPosting(steps);
        } catch (const AppError&) {
            // Another workstation's lock, a lost link and a save the server may have kept are told as such
            // by the save's handler.
            const bool failed = UnitOfWork::failedCount() != failedBefore;
            if ((failed && (UnitOfWork::lastFailed().busy || UnitOfWork::lastFailed().linkLost)) ||
                UnitOfWork::unknownCount() != unknownBefore)
                throw;
            Prompt::message(QStringLiteral("Can't save."), QStringLiteral("Message"), Prompt::Icon::Information);
            return;
        }
        s.line(104);
        if (result == PostingResult::Posted) {
            Prompt::message(QStringLiteral("Transaction successfully confirmed."), QStringLiteral("MESSAGE"),
                            Prompt::Icon::Information);
            frmView& view = frmView::instance();
            view.WhatReport = 57;
            view.CreditMemo = memo;
            Prompt::exec(&view);
        }
        // Reached after a refusal as well as after a posting, so a line closed elsewhere shows its
        // present state.
        cmdSearch_Click();
    });
}

// The list type also picks the title, so type 2 prints as the returned memos. The view gets the
// day from the window, but the search text is not handed over.
void frmListPharmaCommunication::cmdPrint_Click() {
    reportAndEnd(listHandler("cmdPrint_Click"), [this](ErrorScope& s) {
        s.line(100);
        const int type = listType();
        ReportType = QString::number(type);
        ReportTitle = type == 1   ? QStringLiteral("List of Unreturned Credit Memo by Station")
                      : type == 2 ? QStringLiteral("List of Returned Credit Memo by Station")
                                  : QStringLiteral("Daily List of Credit Memo by Station");
        frmView& view = frmView::instance();
        view.WhatReport = 56;
        view.ReportType = qint16(type);
        view.ReportTitle = ReportTitle;
        view.ReportDate = dtDate->date();
        Prompt::exec(&view);
    });
}

}  // namespace tablora
