/*
 * Shows the request rows of one credit memo and patient that are still to be posted, and lets the
 * returned quantity be changed, lines be dropped or the whole request be deleted. open() sets the
 * identifiers and then runs Form_Load, whose loads query by them. The rows live in one EntryLines
 * object, which the grid view displays and commitQuantity changes, checking each new quantity
 * against the slip and pricing it again. Dropped rows are only noted in m_removed, while
 * cancelling the request writes to the database at once.
 */
#include "returns/station/frmPostReturn.h"
#include "app/GridUtils.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "platform/WindowFont.h"
#include "returns/return/ReturnCommands.h"
#include "returns/return/ReturnRules.h"
#include "shared/CommandButton.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
QString handler(const char* name) { return QStringLiteral("prjTablora.frmPostReturn.") + QLatin1String(name); }

namespace pcol {
// The numbers are positions in postReturnColumns(), so both lists must keep the same order. The
// editor setup and the brand column's width go by them.
enum : int {
    ChargeSlip = 0,
    Code = 1,
    Description = 2,
    BrandName = 3,
    Issued = 4,
    Returned = 5,
    OnHand = 6,
    Amount = 7,
    Status = 8
};
}

// "Issued" is what the station may give back (the line's requested
// quantity), "Returned" what this return posts, "STATUS" the line's remark.
EntryColumns postReturnColumns() {
    using F = EntryField;
    // Brand Name starts with width 0, which hides it until loadDetails decides.
    return {{"Charge Slip", 1300, F::ChargeSlip}, {"Code", 900, F::Code},        {"Description", 3400, F::Description},
            {"Brand Name", 0, F::BrandName},      {"Issued", 900, F::Requested}, {"Returned", 1000, F::Issued},
            {"On Hand", 1000, F::Stock},          {"Amount", 1200, F::Amount},   {"STATUS", 1200, F::Remarks}};
}

QLineEdit* lockedBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

// What is left of the row's slip line beside what the request's other rows ask back of it.
double leftBesideOthers(const EntryLines& lines, int row, const SlipLine& issued) {
    const EntryLine& line = lines.line(row);
    double left = issued.left();
    for (int other = 1; other < lines.Rows(); ++other)
        if (other != row && lines.line(other).chargeSlip.trimmed() == line.chargeSlip.trimmed() &&
            lines.line(other).itemCode.trimmed() == line.itemCode.trimmed())
            left -= lines.line(other).issuedQuantity();
    // Subtracting doubles leaves tiny remainders, 0.3 - 0.1 giving 0.19999999999999998, and
    // rounding to four places restores 0.2. When the others ask 8 and 4 out of 10, the result is 0
    // and not -2.
    return qMax(0.0, roundHalfAway(left, 4));
}

// What the patient gets back for the line's quantity, as its slip charged it.
Currency lineAmount(const QString& patientId, const EntryLine& l, double quantity) {
    return SlipLine::read(patientId, l.chargeSlip, l.itemCode).takeBack(quantity);
}
}  // namespace

frmPostReturn::frmPostReturn(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPostReturn"));
    setWindowTitle(QStringLiteral("Post Return"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Set before buildLayout(), which copies the window's font to make the large heading.
    setFont(windowFont());
    buildLayout();
    setMinimumWidth(twips(13500));
}

// The order matters: Form_Load queries by the identifiers, so they are set before it runs. A
// property not given comes out as an empty string. The result is false however the window was
// closed.
bool frmPostReturn::open(const QMap<QString, QString>& properties) {
    frmPostReturn w(gMainForm);
    w.IDNum = properties.value(QStringLiteral("IDNum"));
    w.HospNum = properties.value(QStringLiteral("HospNum"));
    w.CMSlip = properties.value(QStringLiteral("CMSlip"));
    w.PatientName = properties.value(QStringLiteral("PatientName"));
    w.Form_Load();
    Prompt::exec(&w);
    return false;
}

QWidget* frmPostReturn::buildHeader() {
    fraPatInfo = new QGroupBox(QStringLiteral("&Patient Information"), this);
    fraPatInfo->setObjectName(QStringLiteral("fraPatInfo"));
    auto* grid = new QGridLayout(fraPatInfo);
    // The labels are reached by index alone: 0 nurse, 1 station, 3 doctor, 4 room, 7 age, 8 sex.
    // loadPatient and getOtherDetails write to these numbers, so a change in the placing below
    // must be made there too.
    for (int i = 0; i <= 8; ++i) {
        auto* l = new QLabel(fraPatInfo);
        l->setObjectName(QStringLiteral("lblPatInfo_%1").arg(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(70);
        lblPatInfo << l;
    }
    txtIDNum = lockedBox(QStringLiteral("txtIDNum"), fraPatInfo);
    txtHospnum = lockedBox(QStringLiteral("txtHospnum"), fraPatInfo);
    txtCMSlip = lockedBox(QStringLiteral("txtCMSlip"), fraPatInfo);
    txtTotal = lockedBox(QStringLiteral("txtTotal"), fraPatInfo);
    txtPatientName = lockedBox(QStringLiteral("txtPatientName"), fraPatInfo);
    auto place = [&](int r, int c, const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption, fraPatInfo), r, c);
        grid->addWidget(field, r, c + 1);
    };
    place(0, 0, QStringLiteral("ID No."), txtIDNum);
    place(0, 2, QStringLiteral("Hospital No."), txtHospnum);
    place(0, 4, QStringLiteral("Credit Memo"), txtCMSlip);
    place(1, 0, QStringLiteral("Name"), txtPatientName);
    place(1, 2, QStringLiteral("Station"), lblPatInfo[1]);
    place(1, 4, QStringLiteral("Total "), txtTotal);
    place(2, 0, QStringLiteral("Doctor"), lblPatInfo[3]);
    place(2, 2, QStringLiteral("Room No."), lblPatInfo[4]);
    place(2, 4, QStringLiteral("Nurse"), lblPatInfo[0]);
    place(3, 0, QStringLiteral("Age"), lblPatInfo[7]);
    place(3, 2, QStringLiteral("Sex"), lblPatInfo[8]);
    return fraPatInfo;
}

void frmPostReturn::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    lblPatientType = new QLabel(this);
    lblPatientType->setObjectName(QStringLiteral("lblPatientType"));
    QFont big = font();
    big.setPointSize(14);
    big.setBold(true);
    lblPatientType->setFont(big);
    layout->addWidget(lblPatientType);
    layout->addWidget(buildHeader());
    Frame1 = requestsFrame(this, flexMSEntry);
    flexMSEntry->setMinimumHeight(twips(3000));
    layout->addWidget(Frame1, 1);

    auto* bottom = new QHBoxLayout;
    cmdRemoveItem = commandButton(QStringLiteral("cmdRemoveItem"), QStringLiteral("Remove Item"), {}, this);
    cmdRemoveItem->setMinimumHeight(45);
    bottom->addWidget(cmdRemoveItem);
    const ReturnCommands commands = returnCommands(this, bottom);
    cmdClearRow = commands.clearRow;
    txtRemarks = commands.remarks;
    cmdPrintSave = commands.printSave;
    cmdSave = commands.save;
    cmdClose = commands.close;
    tabAfter(cmdClose, {cmdRemoveItem, cmdClearRow});
    layout->addLayout(bottom);

    lines = new EntryLines(postReturnColumns(), this);
    // The lambda reads patient and lines when it is run, not now, as neither has been loaded at
    // this point.
    describeSaves(this, [this] { return enteredDocument(partyOf(m_patient), *lines); });
    linesView = new EntryGrid(flexMSEntry, lines, this);
    editor = new GridCellEditor(linesView, QStringLiteral("frmPostReturn"), this);
    txtEntry = editor->txtEntry;
    editor->setQuantityCommit(pcol::Returned, [this](const QString& typed) { commitQuantity(typed); });
    // Close drops the edited lines unasked: Esc only leads to it.
    editor->escapeFocuses(cmdClose);
    editor->setSaveButtons({cmdPrintSave, cmdSave});
    // A click anywhere on a line edits its returned quantity.
    connect(flexMSEntry, &QTableWidget::cellClicked, this, [this](int row) { openEditorOn(row + 1); });
    connect(cmdRemoveItem, &QPushButton::clicked, this, &frmPostReturn::cmdRemoveItem_Click);
    connect(cmdClearRow, &QPushButton::clicked, this, &frmPostReturn::cmdClearRow_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPostReturn::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmPostReturn::cmdPrintSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPostReturn::cmdClose_Click);
}

// An ID that reads as a number belongs to an in-patient; other IDs are looked up as out-patients.
bool frmPostReturn::isInPatient() const { return isNumericText(IDNum.trimmed()); }

void frmPostReturn::Form_Load() {
    reportAndEnd(handler("Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        using Col = GridCellEditor::Column;
        editor->configure({pcol::ChargeSlip, pcol::Code, pcol::Description, pcol::BrandName, pcol::Issued, pcol::OnHand,
                           pcol::Amount, pcol::Status},
                          {Col{pcol::Returned, GridCellEditor::Plain, 0, GridCellEditor::Typing::Number}},
                          pcol::Returned, pcol::Returned);
        editor->FirstFocusPending = false;
        loadPatient();
        s.line(102);
        txtIDNum->setText(IDNum);
        txtHospnum->setText(HospNum);
        txtCMSlip->setText(CMSlip);
        txtPatientName->setText(PatientName);
        lblPatientType->setText(isInPatient() ? QStringLiteral("IN PATIENT") : QStringLiteral("OUT PATIENT"));
        s.line(104);
        loadDetails();
        getOtherDetails();
        computeTotal();
    });
}

// The identifiers from the caller go in first, so they stay known even when the lookup finds
// nobody and returns early. Both services are shared objects, so what the window needs later is
// copied out of them here.
void frmPostReturn::loadPatient() {
    const QString blank = QStringLiteral(" ");
    m_patient = WindowPatient();
    m_patient.patientId = IDNum.trimmed();
    m_patient.hospitalNumber = HospNum.trimmed();
    m_patient.name = PatientName.trimmed();
    if (isInPatient()) {
        PatientService& p = *gPatient;
        if (!p.LoadInfo(IDNum)) return;
        m_patient.station = p.StationID + QStringLiteral(" - ") + p.Station;
        // The bare room code is kept apart from roomShown, which adds the room's name for display.
        m_patient.roomNumber = p.RoomNumber.trimmed();
        m_patient.roomShown = p.RoomNumber + QStringLiteral(" - ") + p.Room;
        lblPatInfo[1]->setText(blank + m_patient.station);
        lblPatInfo[3]->setText(blank + p.Doctor);
        lblPatInfo[4]->setText(blank + m_patient.roomShown);
        lblPatInfo[7]->setText(blank + p.Age);
        lblPatInfo[8]->setText(blank + p.Sex.left(1));
        m_doctorCode = p.DoctorID.trimmed();
        return;
    }
    OutpatientService& op = *gOutpatient;
    if (!op.Search(IDNum)) return;
    m_patient.roomNumber = m_patient.roomShown = QStringLiteral("OP");
    lblPatInfo[3]->setText(blank + op.Doctor);
    lblPatInfo[4]->setText(m_patient.roomShown);
    lblPatInfo[7]->setText(blank + op.Age);
    lblPatInfo[8]->setText(blank + op.Sex.left(1));
    m_doctorCode = op.DoctorCode.trimmed();
}

// Leaves out posted rows and those with status R; rows the confirming window marked C still
// qualify. The location condition stands in the join and not in WHERE, where it would drop an item
// that has no stock row at that location.
void frmPostReturn::loadDetails() {
    ErrorScope scope(handler("loadDetails"));
    try {
        scope.line(100);
        // Items without stock at the main pharmacy, and rows never given a status, are listed too.
        Recordset rs = db().open(
            QStringLiteral("SELECT a.CommunicationID, a.ChargeSlip, a.ItemID, ISNULL(b.ItemName, '') AS ItemName, "
                           "ISNULL(b.ItemDesc, '') AS ItemDesc, b.BrandName, a.qtyi, a.qtyr, c.OnHand "
                           "FROM tbPharmaCommunication a LEFT JOIN tbInvMaster b ON a.ItemID = b.ItemID "
                           "LEFT JOIN tbInvent c ON a.ItemID = c.ItemID AND c.LocationID = '20' "
                           "WHERE a.HospNum = %1 AND a.IDNum = %1 AND a.RevenueID = 'PC' AND a.CreditMemo = %1 "
                           "AND ISNULL(a.RecordStatus, '') <> 'R' AND ISNULL(a.isPosted, 0) = 0 "
                           "ORDER BY ItemName, ItemDesc, a.CommunicationID")
                .arg(textKey()),
            {HospNum.trimmed(), IDNum.trimmed(), CMSlip.trimmed()});
        scope.line(102);
        QVector<EntryLine> loaded;
        for (; !rs.eof(); rs.MoveNext()) {
            EntryLine l;
            l.requestNumber = rs.text(QStringLiteral("CommunicationID"));
            l.chargeSlip = rs.text(QStringLiteral("ChargeSlip"));
            l.itemCode = rs.text(QStringLiteral("ItemID"));
            l.description = rs.text(QStringLiteral("ItemName")) + u' ' + rs.text(QStringLiteral("ItemDesc"));
            l.brandName = rs.text(QStringLiteral("BrandName"));
            // The shared line type has its own names: requested holds the ceiling for a return,
            // and issued holds the quantity coming back, which commitQuantity changes.
            l.requested = rs.value(QStringLiteral("qtyi")).toDouble();
            l.issued = rs.value(QStringLiteral("qtyr")).toDouble();
            if (!rs.value(QStringLiteral("OnHand")).isNull()) l.stock = rs.value(QStringLiteral("OnHand")).toDouble();
            // What the slip charged for what comes back, whatever the station wrote.
            l.amount = lineAmount(IDNum, l, l.issuedQuantity());
            l.sale.plainAmounts = true;
            loaded.append(l);
        }
        // An empty result still gives one blank line. Its empty item code keeps openEditorOn and
        // CanSaveRow from accepting it.
        lines->setLines(loaded.isEmpty() ? QVector<EntryLine>(1) : loaded);
        linesView->setUpColumns(pcol::Status);
        // 3000 shows the brand column where the hospital switch is on; 0 keeps it hidden
        // elsewhere.
        flexMSEntry->setColWidth(pcol::BrandName, PharmaSwitches().IsKeelmarHospital() ? 3000 : 0);
        // The lines were just read afresh, so ids noted against an earlier load no longer apply.
        m_removed.clear();
    } catch (...) {
        scope.raise();
    }
}

// The nurse and remarks of the request's latest line, the one the station filed last.
void frmPostReturn::getOtherDetails() {
    Recordset rs = db().open(
        QStringLiteral("SELECT TOP 1 ISNULL(b.LastName, '') AS LastName, ISNULL(b.FirstName, '') AS "
                       "FirstName, ISNULL(b.MiddleName, '') AS MiddleName, a.Remarks "
                       "FROM tbPharmaCommunication a LEFT JOIN PASSWORD..tbPasswordMaster b "
                       "ON a.userid = b.EmployeeID WHERE a.CreditMemo = %1 AND a.IDNum = %1 "
                       "ORDER BY a.CommunicationID DESC")
            .arg(textKey()),
        {CMSlip.trimmed(), IDNum.trimmed()});
    if (rs.eof()) return;
    lblPatInfo[0]->setText(rs.text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                           rs.text(QStringLiteral("FirstName")) + u' ' + rs.text(QStringLiteral("MiddleName")));
    txtRemarks->setPlainText(rs.text(QStringLiteral("Remarks")));
}

void frmPostReturn::computeTotal() { txtTotal->setText(plainNumber(lines->total().toDouble())); }

// A line can be saved only with a quantity and an amount above zero and with both its item and its
// slip filled in. Two pieces valued at 0 do not qualify.
bool frmPostReturn::CanSaveRow(int row) const {
    const EntryLine& l = lines->line(row);
    return l.issuedQuantity() > 0 && l.amountValue() > Currency() && !l.itemCode.trimmed().isEmpty() &&
           !l.chargeSlip.trimmed().isEmpty();
}

// Lines count from 1 below the heading, table cells from 0, so a click on cell row 0 arrives here
// as row 1 and goes back as 0. Blank lines are ignored.
void frmPostReturn::openEditorOn(int row) {
    if (!lines->isLine(row) || lines->line(row).itemCode.trimmed().isEmpty()) return;
    flexMSEntry->setCurrentCell(row - 1, pcol::Returned);
    editor->openOn(row, pcol::Returned);
}

// Takes the text typed as the returned quantity. An accepted value changes the line, its amount
// and the total, then moves on to the next line; a refused one leaves the line as it was and does
// not move on.
void frmPostReturn::commitQuantity(const QString& typed) {
    const int row = flexMSEntry->Row();
    if (!lines->isLine(row) || lines->line(row).itemCode.trimmed().isEmpty()) {
        editor->hideEditors();
        txtRemarks->setFocus();
        return;
    }
    const EntryLine& line = lines->line(row);
    double quantity = 0;
    const SlipLine issued = SlipLine::read(IDNum, line.chargeSlip, line.itemCode);
    // The limit is the lower of what the line may give back and what its slip has left beside the
    // other rows. With 5 requested, 6 left and another row asking 3, it is min(5, 3) = 3, so 4 is
    // refused. A line without a requested quantity has a limit of 0.
    const ReturnQuantity check = checkReturnQuantity(
        typed, qMin(line.requested.value_or(0), leftBesideOthers(*lines, row, issued)), issued.takesFractions(),
        &quantity);
    if (check != ReturnQuantity::Accepted) {
        Prompt::message(
            check == ReturnQuantity::Fraction ? returnQuantityMessage(check) : QStringLiteral("Invalid Qty"),
            QStringLiteral("Tablora"), Prompt::Icon::Information);
        return;
    }
    // Valued before the edit, so that quantity and amount change together and a failure here
    // leaves the line untouched.
    const Currency amount = issued.takeBack(quantity);
    lines->edit(row, [&](EntryLine& l) {
        l.issued = quantity;
        l.amount = amount;
    });
    computeTotal();
    // Rows() counts the heading: with three lines it is 4, so row 2 opens row 3, and row 3 ends at
    // the remarks.
    if (row + 1 < lines->Rows()) return openEditorOn(row + 1);
    editor->hideEditors();
    txtRemarks->setFocus();
}

// Takes the line off the window only. The request row stays in the table until the posting deletes
// the ids in m_removed, so closing without saving keeps it.
void frmPostReturn::cmdRemoveItem_Click() {
    reportAndEnd(handler("cmdRemoveItem_Click"), [this](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row)) return;
        if (Prompt::askBeforeDestroying(QStringLiteral("Delete this item?"), QStringLiteral("Tablora"),
                                        Prompt::Icon::Question, Prompt::Buttons::OkCancel) != Prompt::Answer::Ok)
            return;
        s.line(102);
        const QString id = lines->line(row).requestNumber;
        if (!id.isEmpty()) m_removed.append(id.toLongLong());
        editor->hideEditors();
        // Two rows mean the heading and the last line; that line is emptied and not removed, so
        // the grid keeps one line.
        if (lines->Rows() == 2)
            lines->setLine(row, EntryLine());
        else
            lines->removeLine(row);
        computeTotal();
    });
}

// Unlike Remove Item this deletes in the database straight away, and for the whole request,
// whatever lines the window still shows.
void frmPostReturn::cmdClearRow_Click() {
    reportAndEnd(handler("cmdClearRow_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (Prompt::askBeforeDestroying(QStringLiteral("Cancel whole request?"), QStringLiteral("Tablora"),
                                        Prompt::Icon::Question, Prompt::Buttons::OkCancel) != Prompt::Answer::Ok)
            return;
        s.line(102);
        const QString memo = txtCMSlip->text().trimmed();
        // With an empty memo the DELETE would match rows of the patient that carry no memo.
        if (memo.isEmpty()) return;
        // Only the rows still waiting go; none left means another workstation posted or cancelled it first.
        // A failure says the request stays, as Save would post it.
        if (!runOwnWrite(handler("cmdClearRow_Click"), kRequestNotCancelled, [&] {
                // The count of deleted rows decides. Zero throws inside the write, so accept() is
                // not reached and the window stays open; one or more lets it close.
                if (db().executeGuarded(
                        QStringLiteral("DELETE FROM tbPharmaCommunication WHERE LTRIM(RTRIM(CreditMemo)) = %1 "
                                       "AND HospNum = %1 AND IDNum = %1 AND RevenueID = 'PC' "
                                       "AND ISNULL(isPosted, 0) = 0 AND ISNULL(RecordStatus, '') IN ('', ' ')")
                            .arg(textKey()),
                        {memo, HospNum.trimmed(), IDNum.trimmed()}) == 0)
                    throw Refusal(
                        QStringLiteral("The request was already posted or cancelled at another workstation. "
                                       "Nothing was cancelled; please close the window and open the "
                                       "request again."));
            }))
            return;
        accept();
    });
}

// Quantities and removals not saved are dropped with the window, and the request rows are not
// touched.
void frmPostReturn::cmdClose_Click() { reject(); }

}  // namespace tablora
