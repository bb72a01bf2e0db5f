#include "cash/creditadvice/frmReturnCash.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "cash/creditadvice/CreditAdviceLines.h"
#include "cash/creditadvice/frmPostedOR.h"
#include "cash/creditadvice/frmUnpostedCreditAdvise.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "reports/engine/PrintOutcome.h"
#include "shared/CommandButton.h"
#include "shared/ValueLabel.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
// The advice number of the last completed save of this run: it outlives the
// window, so "Reprint CM" reprints it from the next one.
QString strAdviseNo;
const ClearedWithRun g_adviceCleared([] { strAdviseNo.clear(); });
}  // namespace

frmReturnCash::frmReturnCash(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmReturnCash"));
    setWindowTitle(QStringLiteral("Credit Advise"));
    buildLayout();
    resize(twips(11970), twips(6120));
    Form_Load();
}

void frmReturnCash::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("Patient Information"), this);
    // The payee has a row of its own, so a long name shows whole.
    auto* rows = new QGridLayout(info);
    rows->addWidget(new QLabel(QStringLiteral("OR Number:"), info), 0, 0);
    txtORNumber = new QLineEdit(info);
    txtORNumber->setObjectName(QStringLiteral("txtORNumber"));
    rows->addWidget(txtORNumber, 0, 1);
    cmdORNumber = commandButton(QStringLiteral("cmdORNumber"), QStringLiteral("..."), info);
    rows->addWidget(cmdORNumber, 0, 2);
    rows->setColumnStretch(3, 1);
    rows->addWidget(new QLabel(QStringLiteral("Total Charges:"), info), 0, 4);
    lblTotal = valueLabel(QStringLiteral("lblTotal"), info, 140);
    rows->addWidget(lblTotal, 0, 5);
    rows->addWidget(new QLabel(QStringLiteral("Payee Name:"), info), 1, 0);
    lblPayee = valueLabel(QStringLiteral("lblPayee"), info);
    rows->addWidget(lblPayee, 1, 1, 1, 5);
    layout->addWidget(info);
    auto* frame = new QGroupBox(QStringLiteral("List Of Posted Medicines for CM"), this);
    auto* inner = new QVBoxLayout(frame);
    flexMSEntry = new FlexGrid(frame);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    inner->addWidget(flexMSEntry);
    layout->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    cmdReprint = commandButton(QStringLiteral("cmdReprint"), QStringLiteral("Reprint CM"), this);
    cmdRemoveLine = commandButton(QStringLiteral("cmdRemoveLine"), QStringLiteral("Remove Line"), this);
    cmdPrintSave = commandButton(QStringLiteral("cmdPrintSave"), QStringLiteral("Print/Save"),
                                 QStringLiteral("Print/Save Entry"), this);
    cmdSave = commandButton(QStringLiteral("cmdSave"), QStringLiteral("Save"), QStringLiteral("Save Entry"), this);
    cmdClose = commandButton(QStringLiteral("cmdClose"), QStringLiteral("Close"), QStringLiteral("Close this Window"),
                             this);
    buttons->addWidget(cmdReprint);
    buttons->addWidget(cmdRemoveLine);
    buttons->addStretch(1);
    for (QPushButton* b : {cmdPrintSave, cmdSave, cmdClose}) buttons->addWidget(b);
    tabAfter(cmdClose, {cmdRemoveLine});
    layout->addLayout(buttons);

    lines = new EntryLines(creditAdviceColumns(), this);
    describeSaves(this,
                  [this] { return enteredDocument(QStringLiteral("OR ") + txtORNumber->text().trimmed(), *lines); });
    linesView = new EntryGrid(flexMSEntry, lines, this);
    editor = new GridCellEditor(linesView, objectName(), this);
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;
    editor->setQuantityCommit(acol::Quantity, [this](const QString& typed) { commitQuantity(typed); });
    // Close drops the lines unasked: Esc only leads to it.
    editor->escapeFocuses(cmdClose);
    connect(editor, &GridCellEditor::lookupRequested, this, handled("cmdEntry_Click", &frmReturnCash::cmdEntry_Click));
    // The total and the save buttons follow every change of the lines.
    connect(lines, &EntryLines::modelReset, this, &frmReturnCash::linesChanged);
    connect(lines, &EntryLines::dataChanged, this, &frmReturnCash::linesChanged);
    connect(lines, &EntryLines::rowsRemoved, this, &frmReturnCash::linesChanged);

    connect(txtORNumber, &QLineEdit::returnPressed, cmdORNumber, &QPushButton::click);
    connect(cmdORNumber, &QPushButton::clicked, this, handled("cmdORNumber_Click", &frmReturnCash::cmdORNumber_Click));
    connect(cmdRemoveLine, &QPushButton::clicked, this,
            handled("cmdRemoveLine_Click", &frmReturnCash::cmdRemoveLine_Click));
    connect(cmdSave, &QPushButton::clicked, this, handled("cmdSave_Click", &frmReturnCash::cmdSave_Click, true));
    connect(cmdPrintSave, &QPushButton::clicked, this,
            handled("cmdPrintSave_Click", &frmReturnCash::cmdPrintSave_Click, true));
    connect(cmdReprint, &QPushButton::clicked, this, handled("cmdReprint_Click", &frmReturnCash::cmdReprint_Click));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

std::function<void()> frmReturnCash::handled(const char* name, void (frmReturnCash::*slot)(), bool save) {
    return [this, name, slot, save] {
        const QString where = QStringLiteral("prjTablora.frmReturnCash.") + QLatin1String(name);
        const auto body = [this, slot](ErrorScope& s) {
            s.line(100);
            (this->*slot)();
        };
        save ? runEntrySave(*editor, where, body) : reportAndEnd(where, body);
    };
}

void frmReturnCash::Form_Load() {
    QVector<int> exempt;
    for (int c = 0; c < acol::Count; ++c)
        if (c != acol::Code && c != acol::Quantity) exempt << c;
    using Col = GridCellEditor::Column;
    editor->configure(exempt,
                      {Col{acol::Code, GridCellEditor::LookupButton, 0, GridCellEditor::Typing::None},
                       Col{acol::Quantity, GridCellEditor::Spinner, 5, GridCellEditor::Typing::Number}},
                      acol::Code, acol::Quantity);
    lines->reset(kAdviceLines);
    linesView->setUpColumns(acol::Count - 1);
    flexMSEntry->setEnabled(false);
    lblTotal->clear();
    cmdReprint->setVisible(!strAdviseNo.isEmpty());
}

void frmReturnCash::linesChanged() {
    lblTotal->setText(TotalCharges() + u' ');
    const bool ok = canSave(*lines);
    cmdSave->setEnabled(ok);
    cmdPrintSave->setEnabled(ok);
}

QString frmReturnCash::TotalCharges() const { return refundText(*lines); }

bool frmReturnCash::GetItemToReplace(const QString& orNumber) {
    Recordset rs = db().call(QStringLiteral("Pharma_GetProductToReplace"), {orNumber});
    if (rs.eof()) return false;
    txtORNumber->setText(rs.text(QStringLiteral("refnum")));
    lblPayee->setText(rs.text(QStringLiteral("PaymentFrom")));
    return true;
}

void frmReturnCash::cmdORNumber_Click() {
    if (GetItemToReplace(txtORNumber->text()))
        txtORNumber->setEnabled(false);
    else
        Prompt::message(QStringLiteral("Please Enter Valid OR Number."), QStringLiteral("Message"),
                        Prompt::Icon::Information);
    flexMSEntry->setEnabled(true);
    lines->reset(lines->Rows() - 1);
    txtEntry->clear();
    flexMSEntry->setCurrentCell(0, acol::Code);
    flexMSEntry->setFocus();
    // Taking the focus leaves the box closed when the cell did not change.
    editor->openOn(1, acol::Code);
}

bool frmReturnCash::isItemExists(const EntryLine& taken) const {
    if (adviceLineOf(*lines, taken, flexMSEntry->Row()) == 0) return false;
    Prompt::message(QStringLiteral("Item is already on the list!"), QStringLiteral("Tablora"),
                    Prompt::Icon::Information);
    return true;
}

void frmReturnCash::cmdEntry_Click() {
    const int row = flexMSEntry->Row();
    if (!lines->isLine(row) || flexMSEntry->Col() != acol::Code || !GetItemToReplace(txtORNumber->text().trimmed()))
        return;
    const std::optional<EntryLine> picked = frmPostedOR::ask(txtORNumber->text(), this);
    if (!picked || picked->itemCode.isEmpty() || isItemExists(*picked)) {
        if (txtEntry->isVisible()) txtEntry->setFocus();
        return;
    }
    // A new pick replaces the whole line, so nothing of the old item's return is kept.
    lines->setLine(row, *picked);
    editor->acceptAndMoveRight();
}

void frmReturnCash::commitQuantity(const QString& typed) {
    const int row = flexMSEntry->Row();
    if (!lines->isLine(row)) return;
    EntryLine line = lines->line(row);
    const QString refused = enterReturnedQuantity(line, typed);
    if (!refused.isEmpty()) {
        ShowInfo(refused);
        txtEntry->setFocus();
        return;
    }
    lines->setLine(row, line);
    editor->acceptAndMoveRight();
}

void frmReturnCash::cmdRemoveLine_Click() {
    const int row = flexMSEntry->Row();
    if (!lines->isLine(row) || lines->Rows() <= 2) return;
    editor->hideEditors();
    lines->removeLine(row);
}

bool frmReturnCash::SaveCM() {
    QString user;
    if (!approveSave(this, QStringLiteral("MESSAGE"), user)) return false;
    if (user.isEmpty()) user = gUserCode;
    if (lines->allBlank()) {
        Prompt::message(QStringLiteral("You have no entries yet."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Exclamation);
        flexMSEntry->setFocus();
        return false;
    }
    // A line without its quantity is never saved beside complete ones.
    const QString incomplete = NoSaveRows(*lines);
    if (!incomplete.isEmpty()) {
        Prompt::message(QStringLiteral("You have incomplete entry in line # ") + incomplete, QStringLiteral("WARNING"),
                        Prompt::Icon::Critical);
        flexMSEntry->setFocus();
        return false;
    }
    const QString adviseNo = SaveCreditAdvice(lblPayee->text(), user, adviceLines(*lines));
    if (adviseNo.isEmpty()) return false;
    strAdviseNo = adviseNo;
    cmdReprint->setVisible(true);
    return true;
}

void frmReturnCash::cmdSave_Click() {
    if (SaveCM()) ClearAll();
}

// Prints only what this save wrote; a refused save keeps the lines for correction.
void frmReturnCash::cmdPrintSave_Click() {
    const QString remarks = creditSlipRemarks();
    const QString orNumber = txtORNumber->text().trimmed();
    if (!SaveCM()) return;
    ClearAll();
    printAfterSave({QStringLiteral("The credit advice was saved under ") + strAdviseNo,
                    QStringLiteral("Reprint CM or the Unposted Credit Advise list")},
                   [&] { printCreditSlip(orNumber, strAdviseNo, remarks); });
}

void frmReturnCash::cmdReprint_Click() {
    const QString remarks = creditSlipRemarks();
    QString orNumber = txtORNumber->text().trimmed();
    if (orNumber.isEmpty())
        orNumber = db().scalar(
                           QStringLiteral("SELECT TOP 1 ORNumber FROM BILLING..tbCashCreditAdvise WHERE AdviseNo = %1")
                               .arg(textKey()),
                           {strAdviseNo})
                       .toString();
    bool shown = false;
    printOrTell(QStringLiteral("credit advice"), [&] { shown = printCreditSlip(orNumber, strAdviseNo, remarks); });
    if (shown) ClearAll();
}

void frmReturnCash::ClearAll() {
    editor->hideEditors();
    lines->reset(lines->Rows() - 1);
    txtORNumber->clear();
    txtORNumber->setEnabled(true);
    lblPayee->clear();
    lblTotal->clear();
    txtEntry->clear();
    txtORNumber->setFocus();
}

bool frmReturnCash::open(const QMap<QString, QString>&) {
    frmReturnCash window;
    Prompt::exec(&window);
    return true;
}

}  // namespace tablora
