#include "cash/replacement/frmCashReplace.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/ReplacementSave.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/engine/PrintOutcome.h"
#include "shared/CommandButton.h"
#include "shared/ValueLabel.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmPriceInOut.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
// Items are looked up at the main pharmacy, where a replacement is posted.
const QString kPharmacyLocation = QStringLiteral("20");

DrugPickList& cashReplaceDrugs() { return drugPickList(QStringLiteral("frmCashReplace")); }

void tellReplace(const QString& text, Prompt::Icon icon = Prompt::Icon::Information) {
    Prompt::message(text, kProgramTitle, icon);
}

// The line takes the found item at its out-patient price; a quantity it
// already holds is priced again.
void takeItem(EntryLine& line, const QString& typed) {
    const DrugService::DrugObject& drug = gDrug->Drug;
    line.itemCode = drug.DrugCode.isEmpty() ? typed.trimmed() : drug.DrugCode;
    line.description = drug.DrugName + u' ' + drug.Description;
    line.unitPrice = line.actualPrice = line.sellPriceOut = drug.Invent.SellingPriceOut;
    line.sellPriceIn = drug.Invent.SellingPriceIn;
    line.stock = drug.Invent.StockOnHand;
    if (line.issuedQuantity() > 0) priceReplacementLine(line, line.issuedQuantity());
}

}  // namespace

frmCashReplace::frmCashReplace(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCashReplace"));
    setWindowTitle(QStringLiteral("Replace Medicine"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildLayout();
    connectHandlers();
}

bool frmCashReplace::open(const QMap<QString, QString>&) {
    frmCashReplace w;
    w.Form_Load();
    Prompt::exec(&w);
    return true;
}

void frmCashReplace::buildLayout() {
    Frame4 = new QGroupBox(QStringLiteral("&1. List of Drug to Replace"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* receiptBox = new QVBoxLayout(Frame4);
    auto* numberRow = new QHBoxLayout;
    txtORNumber = new QLineEdit(Frame4);
    txtORNumber->setObjectName(QStringLiteral("txtORNumber"));
    txtORNumber->setMaxLength(80);
    txtORNumber->setStyleSheet(QStringLiteral("QLineEdit:enabled { background-color: #FFFFC0; }"));
    cmdORNumber = commandButton(QStringLiteral("cmdORNumber"), QStringLiteral("..."), Frame4);
    txtPatName = new QLineEdit(Frame4);
    txtPatName->setObjectName(QStringLiteral("txtPatName"));
    txtPatName->setMaxLength(80);
    txtPatName->setReadOnly(true);
    txtPatName->setEnabled(false);
    numberRow->addWidget(new QLabel(QStringLiteral("OR NUMBER"), Frame4));
    numberRow->addWidget(txtORNumber);
    numberRow->addWidget(cmdORNumber);
    numberRow->addStretch(1);
    receiptBox->addLayout(numberRow);
    // The payee has a row of its own, so a long name shows whole.
    auto* payeeRow = new QHBoxLayout;
    payeeRow->addWidget(new QLabel(QStringLiteral("Patient/Business Name"), Frame4));
    payeeRow->addWidget(txtPatName, 1);
    receiptBox->addLayout(payeeRow);
    flexGrdReplace = new FlexGrid(Frame4);
    flexGrdReplace->setObjectName(QStringLiteral("flexGrdReplace"));
    flexGrdReplace->setMinimumSize(twips(10155), twips(1875));
    receiptBox->addWidget(flexGrdReplace);
    auto* receiptTotal = new QHBoxLayout;
    lblTotalReplace = valueLabel(QStringLiteral("lblTotalReplace"), Frame4, twips(2000), Qt::AlignRight);
    receiptTotal->addStretch();
    receiptTotal->addWidget(new QLabel(QStringLiteral("Total Amount"), Frame4));
    receiptTotal->addWidget(lblTotalReplace);
    receiptBox->addLayout(receiptTotal);

    Frame1 = new QGroupBox(QStringLiteral("&2. List of Drugs "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    flexMSEntry = new FlexGrid(Frame1);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    flexMSEntry->setMinimumSize(twips(10155), twips(2535));
    (new QVBoxLayout(Frame1))->addWidget(flexMSEntry);
    lines = new EntryLines(replacementColumns(), this);
    describeSaves(this, [this] {
        return enteredDocument(partyOf(txtPatName->text(), QStringLiteral("OR ") + txtORNumber->text().trimmed()),
                               *lines);
    });
    linesView = new EntryGrid(flexMSEntry, lines, this);
    editor = new GridCellEditor(linesView, QStringLiteral("frmCashReplace"), this);
    editor->halfEvenSpin = true;
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;

    auto* Frame3 = new QGroupBox(QStringLiteral("&3. Amount"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* amountRow = new QHBoxLayout(Frame3);
    lblTotal = valueLabel(QStringLiteral("lblTotal"), Frame3, twips(2000), Qt::AlignRight);
    amountRow->addWidget(new QLabel(QStringLiteral("Total Amount"), Frame3));
    amountRow->addWidget(lblTotal);

    cmdClearRow = commandButton(QStringLiteral("cmdClearRow"), QStringLiteral("C&ancel "),
                                QStringLiteral("Cancel Request"), this);
    cmdClearAll = commandButton(QStringLiteral("cmdClearAll"), QStringLiteral("Clear &All"),
                                QStringLiteral("Clear all entries"), this);
    cmdPrintSave = commandButton(QStringLiteral("cmdPrintSave"), QStringLiteral("&Print"),
                                 QStringLiteral("Print/Save Entry"), this);
    cmdSave = commandButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), QStringLiteral("Save Entry"), this);
    cmdClose = commandButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"), QStringLiteral("Close this Window"),
                             this);
    editor->setSaveButtons({cmdPrintSave, cmdSave});
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame3);
    bottom->addStretch();
    for (QPushButton* b : {cmdClearRow, cmdClearAll, cmdPrintSave, cmdSave, cmdClose}) bottom->addWidget(b);
    tabAfter(cmdClose, {cmdClearRow, cmdClearAll});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame4);
    layout->addWidget(Frame1, 1);
    layout->addLayout(bottom);
    resize(twips(10500), twips(7755));
}

void frmCashReplace::connectHandlers() {
    // A save command (save) keeps the lines when the save fails.
    const auto on = [this](QPushButton* button, void (frmCashReplace::*slot)(), bool save = false) {
        connect(button, &QPushButton::clicked, this, [this, slot, save] {
            runUnhandled([this, slot, save] {
                if (save) {
                    if (editor->commitTypedEntry()) keepWorkOnFailure([this, slot] { (this->*slot)(); });
                } else
                    (this->*slot)();
            });
        });
    };
    on(cmdORNumber, &frmCashReplace::cmdORNumber_Click);
    on(cmdClearRow, &frmCashReplace::cmdClearRow_Click);
    on(cmdClearAll, &frmCashReplace::cmdClearAll_Click);
    on(cmdSave, &frmCashReplace::cmdSave_Click, true);
    on(cmdPrintSave, &frmCashReplace::cmdPrintSave_Click, true);
    connect(cmdClose, &QPushButton::clicked, this, &frmCashReplace::reject);
    connect(editor, &GridCellEditor::lookupRequested, this, [this] { runUnhandled([this] { cmdEntry_Click(); }); });
    editor->setQuantityCommit(repcol::Quantity, [this](const QString& typed) { commitQuantity(typed); });
    editor->setCommit(repcol::Amount, [this](const QString&) { editor->acceptAndMoveRight(); });
    connect(flexMSEntry, &FlexGrid::DblClick, this, [this] { runUnhandled([this] { flexMSEntry_DblClick(); }); });
    connect(editor, &GridCellEditor::cellEntered, this, &frmCashReplace::refreshClearRow);
    connect(editor, &GridCellEditor::focusHandled, this, &frmCashReplace::refreshClearRow);
    txtORNumber->installEventFilter(this);
}

bool frmCashReplace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtORNumber && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runUnhandled([this] { cmdORNumber_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCashReplace::Form_Load() {
    flexGrdReplace->Clear();
    flexGrdReplace->setCols(7);
    flexGrdReplace->setRows(31);
    flexGrdReplace->setFormatString(QStringLiteral("|<Code|<Product Description|>Unit Price|>Quantity|>Stock|>Amount"));
    flexGrdReplace->setColWidth(0, 400);
    flexGrdReplace->setColWidth(2, 3375);
    linesView->setUpColumns(repcol::Description);
    editor->configure({0, 2, 3, 5, 7},
                      {{repcol::Code, GridCellEditor::LookupButton, 10},
                       {repcol::Quantity, GridCellEditor::Spinner, 5, GridCellEditor::Typing::Number},
                       {repcol::Amount, GridCellEditor::Plain, 0, GridCellEditor::Typing::ReadOnly}},
                      repcol::Code, repcol::Amount);
    ClearAll(true);
}

void frmCashReplace::ClearAll(bool clearTotal) {
    clearReplacementLines(*lines);
    editor->hideEditors();
    txtEntry->clear();
    if (clearTotal) lblTotal->clear();
    flexMSEntry->setCurrentCell(0, repcol::Code);
    txtPatName->setText(QStringLiteral("CASH"));
    refreshClearRow();
}

void frmCashReplace::refreshClearRow() {
    const int row = flexMSEntry->Row();
    cmdClearRow->setEnabled(lines->isLine(row) && !lines->line(row).isBlank());
}

// A receipt that is not found, or has nothing left to give back, leaves the listed one, and its number, in place.
ReceiptLookup frmCashReplace::GetItemToReplace(const QString& orNumber) {
    ReplacementReceipt found;
    const ReceiptLookup lookup = findReceiptToReplace(orNumber, found);
    if (lookup != ReceiptLookup::Found) {
        if (m_receipt.isListed()) txtORNumber->setText(m_receipt.orNumber);
        return lookup;
    }
    m_receipt = found;
    txtORNumber->setText(m_receipt.orNumber);
    txtPatName->setText(m_receipt.payer);
    showReceipt();
    return lookup;
}

void frmCashReplace::showReceipt() {
    const Recordset& rs = m_receipt.rows;
    flexGrdReplace->Clear();
    flexGrdReplace->setCols(rs.fieldCount() + 1);
    flexGrdReplace->setRows(rs.RecordCount() + 1);
    for (int c = 0; c < rs.fieldCount(); ++c) flexGrdReplace->setTextMatrix(0, c + 1, rs.fieldNames()[c]);
    for (int r = 0; r < rs.RecordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            flexGrdReplace->setTextMatrix(r + 1, c + 1, rs.rows()[r][c].toString());
    flexGrdReplace->setColWidth(0, 400);
    flexGrdReplace->setColWidth(2, 3375);
}

void frmCashReplace::TotalToReplace() { lblTotalReplace->setText(m_receipt.totalText()); }

// The listed receipt is the one posted under: its number stays locked until "Clear All".
void frmCashReplace::cmdORNumber_Click() {
    const ReceiptLookup lookup = GetItemToReplace(txtORNumber->text());
    if (lookup == ReceiptLookup::TakenBack) return tellReplace(receiptTakenBackText());
    if (lookup == ReceiptLookup::NotFound) {
        Prompt::message(QStringLiteral("Pls Input valid ornumber to replace.."), QStringLiteral("Message"),
                        Prompt::Icon::Information);
        return;
    }
    TotalToReplace();
    txtORNumber->setEnabled(false);
    cmdORNumber->setEnabled(false);
    // The locked box gives the focus up: the entry goes on in the grid.
    flexMSEntry->setFocus();
    editor->openOn(flexMSEntry->Row(), flexMSEntry->Col());
}

void frmCashReplace::cmdEntry_Click() {
    const int row = flexMSEntry->Row();
    if (flexMSEntry->Col() != repcol::Code || !lines->isLine(row)) {
        if (txtEntry->isVisible()) txtEntry->setFocus();
        return;
    }
    QString code = txtEntry->text();
    if (!isNumericText(code)) {
        code = cashReplaceDrugs().ShowList(code);
        txtEntry->setText(code);
    }
    const bool taken = !code.trimmed().isEmpty() && lines->findItem(code, row);
    if (code.trimmed().isEmpty() || taken) {
        if (taken) tellReplace(QStringLiteral("The same item was already requested"), Prompt::Icon::Exclamation);
        txtEntry->setFocus();
        return;
    }
    if (!gDrug->Drug.SearchDrug(code, kPharmacyLocation)) {
        tellReplace(QStringLiteral("Item code not found."));
        txtEntry->setFocus();
        return;
    }
    if (gDrug->Drug.Status) {
        Prompt::message(gDrug->Drug.DrugName + u' ' + gDrug->Drug.Description + QStringLiteral(" was set to inactive."),
                        QStringLiteral("MESSAGE"), Prompt::Icon::Information);
        txtEntry->clear();
        txtEntry->setFocus();
        return;
    }
    EntryLine line = lines->line(row);
    takeItem(line, code);
    // A quantity already committed is checked again against the new item's stock.
    if (!quantityStands(lineStep().itemChanged(line))) {
        txtEntry->setFocus();
        return;
    }
    lines->setLine(row, line);
    if (line.issuedQuantity() > 0) lblTotal->setText(replacement::TotalCharges(*lines));
    editor->acceptAndMoveRight();
}

void frmCashReplace::commitQuantity(const QString& typed) {
    const int row = flexMSEntry->Row();
    const std::optional<double> read = typedQuantity(typed);
    if (!read) {
        txtEntry->setFocus();
        return;
    }
    const double quantity = *read;
    EntryLine line = lines->line(row);
    if (!quantityStands(lineStep().quantityChanged(line, quantity))) {
        txtEntry->setFocus();
        return;
    }
    lines->setLine(row, line);
    lblTotal->setText(replacement::TotalCharges(*lines));
    editor->acceptAndMoveRight();
}

LineStep frmCashReplace::lineStep() {
    LineStep step{this, StockWindow::CashReplace, [](EntryLine& line) { return takeSubstitute(line); },
                  [](EntryLine& line, double quantity) { priceReplacementLine(line, quantity); }};
    step.confirmsLargeQuantity = false;
    return step;
}

// The substitute takes the line whatever its own stock.
bool frmCashReplace::takeSubstitute(EntryLine& line) {
    const QString code = cashReplaceDrugs().ShowList({}, kPharmacyLocation);
    if (code.isEmpty()) return false;
    if (!gDrug->Drug.SearchDrug(code, kPharmacyLocation)) {
        tellReplace(QStringLiteral("Drug code not found!"), Prompt::Icon::Exclamation);
        return false;
    }
    takeItem(line, code);
    return true;
}

// A changed price is kept as given: the amount is not rounded to a quarter.
void frmCashReplace::flexMSEntry_DblClick() {
    if (!gAllowPriceChange) return;
    const int row = flexMSEntry->Row();
    if (flexMSEntry->Col() == repcol::UnitPrice && lines->isLine(row) && !lines->line(row).isBlank()) {
        const EntryLine& line = lines->line(row);
        const auto given = askPrice(this, line.description, line.issuedQuantity(), line.actualPrice.value_or(0),
                                    line.unitPrice.value_or(0), line.amountValue().toDouble());
        if (given)
            lines->edit(row, [&given](EntryLine& l) {
                l.unitPrice = roundHalfAway(given->unitPrice, 2);
                l.amount = Currency::fromDouble(roundHalfAway(given->amount, 2));
                l.sale.plainAmounts = false;
            });
    }
    lblTotal->setText(replacement::TotalCharges(*lines));
}

void frmCashReplace::cmdClearRow_Click() {
    const int row = flexMSEntry->Row();
    if (!lines->isLine(row) || lines->line(row).isBlank()) return;
    if (Prompt::askBeforeDestroying(QStringLiteral("Are you sure to delete the request?"), kProgramTitle,
                                    Prompt::Icon::Question, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
        return;
    const int col = flexMSEntry->Col();
    removeReplacementLine(*lines, row);
    flexMSEntry->setCurrentCell(row - 1, col);
    cmdClearRow->setEnabled(false);
    editor->hideEditors();
    if (col == repcol::Code || col == repcol::Quantity) txtEntry->setText(flexMSEntry->Text());
    if (flexMSEntry->isEnabled()) flexMSEntry->setFocus();
    lblTotal->setText(replacement::TotalCharges(*lines));
}

void frmCashReplace::cmdClearAll_Click() {
    ClearAll(true);
    txtORNumber->setEnabled(true);
    cmdORNumber->setEnabled(true);
}

// Checks stop at the first refusal; nothing is posted when one refuses.
bool frmCashReplace::refused() {
    if (replacement::BlankRows(*lines) == kReplacementLines) {
        Prompt::message(QStringLiteral("You have no entries yet."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Exclamation);
        flexMSEntry->setFocus();
        return true;
    }
    const QString incomplete = replacement::NoSaveRows(*lines);
    if (!incomplete.isEmpty()) {
        Prompt::message(QStringLiteral("You have incomplete entry in line # ") + incomplete, QStringLiteral("WARNING"),
                        Prompt::Icon::Critical);
        flexMSEntry->setFocus();
        return true;
    }
    if (!m_receipt.isListed()) {
        Prompt::message(QStringLiteral("Pls Input valid ornumber to replace.."), QStringLiteral("Message"),
                        Prompt::Icon::Information);
        txtORNumber->setFocus();
        return true;
    }
    if (m_receipt.total() < lines->total()) {
        Prompt::message(QStringLiteral("Total amount must be equal or lesser to the amount of receipts listed on top."),
                        QStringLiteral("WARNING"), Prompt::Icon::Critical);
        return true;
    }
    return false;
}

bool frmCashReplace::SaveReplacement() {
    if (refused()) return false;
    return PostReplacement(m_receipt, *lines);
}

void frmCashReplace::cmdSave_Click() {
    if (!SaveReplacement()) return;
    ClearAll(true);
    accept();
}

// The receipt prints after the save is committed; a failed print leaves the save done.
void frmCashReplace::cmdPrintSave_Click() {
    if (!SaveReplacement()) return;
    cmdPrintSave->setEnabled(false);
    printAfterSave({QStringLiteral("The replacement was saved under ") + m_receipt.orNumber, QString(),
                    QStringLiteral("receipt"), kProgramTitle},
                   [this] { PrintReplacementOR(m_receipt.orNumber); });
    ClearAll(true);
    accept();
}

void frmCashReplace::reject() {
    if (!gExitRequested && replacement::canSave(*lines) && !confirmExitUnsaved()) return;
    editor->hideEditors();
    QDialog::reject();
}

}  // namespace tablora
