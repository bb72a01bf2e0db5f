/*
 * Runs the window where a cashier takes back items of one paid receipt and saves them as a credit
 * advice. m_lines holds the data and the grid only shows it: grid row r stands for m_lines[r - 1],
 * so code that changes a line then calls showLine, recomputes the total and calls refreshButtons.
 * Control runs from the receipt lookup, which enables the grid, to the item picker in the code
 * column and the editor laid over the quantity column. SaveCM checks and stores the lines and
 * keeps the advice number in strAdviseNo, which printing and reprinting use.
 */
#include "cash/frmReturnCash.h"
#include "app/Messages.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "cash/CreditAdvice.h"
#include "cash/frmPostedOR.h"
#include "cash/frmUnpostedCreditAdvise.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tablora {

QString frmReturnCash::strAdviseNo;

namespace {
// The order must match the cells list in showLine, and the first eight also the headings and
// widths set in the constructor. From cReturned on, the columns get width 0 and only carry values.
enum Col { cOR, cCode, cDesc, cIssued, cQty, cPrice, cStock, cAmount, cReturned, cDiscType, cDisc, cVat, cExempt, cRate,
           cUnitDisc, cUnitVat, kCols };
constexpr int kLineRows = 30;

QLabel* boxLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(140);
    return l;
}

// The approving supervisor when the site asks for one; false when refused.
bool askAccessCode(QWidget* parent, QString& user) {
    // With no validation configured, the signed-in user is the one the advice is saved under;
    // otherwise the VerifyID of the dialog replaces it.
    user = gUserCode;
    if (!gHasValidation) return true;
    frmDeletePassword dialog(parent);
    dialog.resize(dialog.width(), twips(2400));
    Prompt::exec(&dialog);
    if (!dialog.OKCharge) return false;
    user = dialog.VerifyID;
    return true;
}
}  // namespace

frmReturnCash::frmReturnCash(QWidget* parent) : QDialog(parent), m_lines(kLineRows) {
    setObjectName(QStringLiteral("frmReturnCash"));
    setWindowTitle(QStringLiteral("Credit Advise"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("Patient Information"), this);
    auto* row = new QHBoxLayout(info);
    row->addWidget(new QLabel(QStringLiteral("OR Number:"), info));
    txtORNumber = new QLineEdit(info);
    txtORNumber->setObjectName(QStringLiteral("txtORNumber"));
    row->addWidget(txtORNumber);
    cmdORNumber = new QPushButton(QStringLiteral("..."), info);
    cmdORNumber->setObjectName(QStringLiteral("cmdORNumber"));
    row->addWidget(cmdORNumber);
    row->addWidget(new QLabel(QStringLiteral("Payee Name:"), info));
    lblPayee = boxLabel(info, "lblPayee");
    row->addWidget(lblPayee, 1);
    row->addWidget(new QLabel(QStringLiteral("Total Charges:"), info));
    lblTotal = boxLabel(info, "lblTotal");
    row->addWidget(lblTotal);
    layout->addWidget(info);
    auto* frame = new QGroupBox(QStringLiteral("List Of Posted Medicines for CM"), this);
    auto* inner = new QVBoxLayout(frame);
    flexMSEntry = new FlexGrid(frame);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    inner->addWidget(flexMSEntry);
    // A child of the viewport, not of the window, so the cell rectangle from visualItemRect serves
    // as its geometry without conversion.
    txtEntry = new QLineEdit(flexMSEntry->viewport());
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setStyleSheet(QStringLiteral("background: #FFFFC0"));
    txtEntry->setMaxLength(5);
    txtEntry->hide();
    layout->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    cmdReprint = new QPushButton(QStringLiteral("Reprint CM"), this);
    cmdRemoveLine = new QPushButton(QStringLiteral("Remove Line"), this);
    cmdPrintSave = new QPushButton(QStringLiteral("Print/Save"), this);
    cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setToolTip(QStringLiteral("Save Entry"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setToolTip(QStringLiteral("Close this Window"));
    buttons->addWidget(cmdReprint);
    buttons->addWidget(cmdRemoveLine);
    buttons->addStretch(1);
    for (QPushButton* b : {cmdPrintSave, cmdSave, cmdClose}) buttons->addWidget(b);
    layout->addLayout(buttons);
    const char* names[] = {"cmdReprint", "cmdRemoveLine", "cmdPrintSave", "cmdSave", "cmdClose"};
    int i = 0;
    for (QPushButton* b : {cmdReprint, cmdRemoveLine, cmdPrintSave, cmdSave, cmdClose}) {
        b->setObjectName(QString::fromLatin1(names[i++]));
        // An auto-default button in a QDialog can be clicked by Enter, so these five give that up;
        // Enter belongs to the entry fields and the grid.
        b->setAutoDefault(false);
    }
    resize(twips(11970), twips(6120));

    flexMSEntry->setCols(kCols);
    flexMSEntry->setRows(kLineRows + 1);
    flexMSEntry->setFormatString(QStringLiteral(
        "<OR Number |<Code |<Product Description |<Qty. Issued |<Quantity |<Unit Price |<Stock |<Amount"));
    const int widths[8] = {1500, 800, 3000, 1100, 1000, 1500, 1000, 1500};
    for (int c = 0; c < kCols; ++c) flexMSEntry->setColWidth(c, c < 8 ? widths[c] : 0);
    flexMSEntry->setEnabled(false);
    cmdReprint->setVisible(!strAdviseNo.isEmpty());
    refreshButtons();

    guard(cmdORNumber, "cmdORNumber_Click", &frmReturnCash::cmdORNumber_Click);
    guard(cmdRemoveLine, "cmdRemoveLine_Click", &frmReturnCash::cmdRemoveLine_Click);
    guard(cmdSave, "cmdSave_Click", &frmReturnCash::cmdSave_Click);
    guard(cmdPrintSave, "cmdPrintSave_Click", &frmReturnCash::cmdPrintSave_Click);
    guard(cmdReprint, "cmdReprint_Click", &frmReturnCash::cmdReprint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(flexMSEntry, &FlexGrid::DblClick, this, [this] {
        if (flexMSEntry->Col() == cCode) cmdEntry_Click();
        else if (flexMSEntry->Col() == cQty) editQuantity(flexMSEntry->Text());
    });
    // An editor scrolled away from its cell takes nothing: its quantity is dropped.
    for (QScrollBar* bar : {flexMSEntry->verticalScrollBar(), flexMSEntry->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, txtEntry, &QWidget::hide);
    txtORNumber->installEventFilter(this);
    flexMSEntry->installEventFilter(this);
    txtEntry->installEventFilter(this);
}

// Runs the slot inside reportAndEnd under its qualified name, such as
// prjTablora.frmReturnCash.cmdSave_Click. The Close button is connected directly instead.
void frmReturnCash::guard(QPushButton* button, const char* name, void (frmReturnCash::*slot)()) {
    connect(button, &QPushButton::clicked, this, [this, name, slot] {
        reportAndEnd(QStringLiteral("prjTablora.frmReturnCash.") + QLatin1String(name), [this, slot](ErrorScope& s) {
            s.line(100);
            (this->*slot)();
        });
    });
}

// Returning true swallows the key, so the watched widget never sees it and an Enter can't travel
// on to the dialog's default button. Keys not handled here go on to QDialog.
bool frmReturnCash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == txtORNumber && enter) {
        cmdORNumber->click();
        return true;
    }
    if (watched == txtEntry && enter) {
        txtEntry_Return();
        return true;
    }
    if (watched == txtEntry && key->key() == Qt::Key_Escape) {
        txtEntry->hide();
        return true;
    }
    if (watched == flexMSEntry && flexMSEntry->Row() >= 1) {
        if (enter && flexMSEntry->Col() == cCode) {
            cmdEntry_Click();
            return true;
        }
        const QString typed = key->text();
        if (flexMSEntry->Col() == cQty && (enter || (!typed.isEmpty() && (typed[0].isDigit() || typed == QLatin1String("."))))) {
            // A typed digit or point opens the editor holding that character, so the first
            // keystroke isn't lost; Enter opens it with the present quantity. On a cell showing
            // 12, typing 7 gives "7" and Enter gives "12".
            editQuantity(enter ? flexMSEntry->Text() : typed);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Besides answering whether the receipt is found, it overwrites the receipt box and payee with the
// stored values; when no row comes back both are left as they were.
bool frmReturnCash::GetItemToReplace(const QString& orNumber) {
    Recordset rs = db().call(QStringLiteral("Pharma_GetProductToReplace"), {orNumber});
    if (rs.eof()) return false;
    txtORNumber->setText(rs.text(QStringLiteral("refnum")));
    lblPayee->setText(rs.text(QStringLiteral("PaymentFrom")));
    return true;
}

void frmReturnCash::cmdORNumber_Click() {
    if (GetItemToReplace(txtORNumber->text())) {
        txtORNumber->setEnabled(false);
        lblTotal->setText(TotalCharges(m_lines) + u' ');
    } else {
        Prompt::message(QStringLiteral("Please Enter Valid OR Number."), QStringLiteral("Message"), Prompt::Icon::Information);
    }
    flexMSEntry->setEnabled(true);
    // Sized from the grid and not from kLineRows, as Remove Line may have taken rows away: with 29
    // item rows left, 29 blank lines are made.
    m_lines = QVector<ReturnLine>(flexMSEntry->Rows() - 1);
    for (int r = 1; r < flexMSEntry->Rows(); ++r) showLine(r);
    lblTotal->setText(TotalCharges(m_lines) + u' ');
    txtEntry->clear();
    flexMSEntry->setRow(1);
    flexMSEntry->setCol(cCode);
    flexMSEntry->setFocus();
    refreshButtons();
}

// An item counts as a duplicate only when receipt number and item code both match another line. It
// tells the user itself, so the caller just stops.
bool frmReturnCash::isItemExists(const QString& orNumber, const QString& itemId) const {
    for (int r = 0; r < m_lines.size(); ++r) {
        // The current row is about to be overwritten, so picking its own item again is allowed.
        if (r + 1 == flexMSEntry->Row()) continue;
        if (m_lines[r].item.orNumber == orNumber && m_lines[r].item.itemId == itemId) {
            Prompt::message(QStringLiteral("Item is already on the list!"), QStringLiteral("Tablora"), Prompt::Icon::Information);
            return true;
        }
    }
    return false;
}

void frmReturnCash::cmdEntry_Click() {
    const int row = flexMSEntry->Row();
    if (row < 1 || flexMSEntry->Col() != cCode || !GetItemToReplace(txtORNumber->text().trimmed())) return;
    frmPostedOR picker(txtORNumber->text(), this);
    Prompt::exec(&picker);
    // A reference into the picker, valid as long as the dialog object lives; an empty itemId after
    // it closes means nothing was picked, and the line stays as it was.
    const ReceiptItem& picked = picker.result;
    if (picked.itemId.isEmpty() || isItemExists(picked.orNumber, picked.itemId)) return;
    m_lines[row - 1].pick(picked);
    showLine(row);
    lblTotal->setText(TotalCharges(m_lines) + u' ');
    flexMSEntry->setCol(cQty);
    refreshButtons();
}

void frmReturnCash::editQuantity(const QString& typed) {
    const int row = flexMSEntry->Row();
    if (row < 1 || m_lines[row - 1].item.itemId.isEmpty()) return;
    // item() counts rows without the headings, so grid row 1 is item row 0.
    const QRect cell = flexMSEntry->visualItemRect(flexMSEntry->item(row - 1, cQty));
    txtEntry->setGeometry(cell);
    txtEntry->setText(typed);
    txtEntry->show();
    txtEntry->setFocus();
}

void frmReturnCash::txtEntry_Return() {
    const int row = flexMSEntry->Row();
    if (row < 1 || m_lines[row - 1].item.itemId.isEmpty()) return;
    // enterQuantity answers with the reason for refusal, or an empty text once it has taken the
    // quantity. After a refusal the editor stays open with the typed text, and the steps that
    // refresh the grid and total are skipped.
    const QString refused = m_lines[row - 1].enterQuantity(txtEntry->text());
    if (!refused.isEmpty()) {
        Prompt::message(refused, QStringLiteral("Tablora"), Prompt::Icon::Information);
        txtEntry->setFocus();
        return;
    }
    txtEntry->hide();
    showLine(row);
    lblTotal->setText(TotalCharges(m_lines) + u' ');
    refreshButtons();
    if (row + 1 < flexMSEntry->Rows()) flexMSEntry->setRow(row + 1);
    flexMSEntry->setCol(cCode);
    flexMSEntry->setFocus();
}

// Rewrites one grid row from its line. Most item columns stay blank until an item is picked, and
// those that depend on the returned quantity until it is above zero.
void frmReturnCash::showLine(int row) {
    const ReturnLine& l = m_lines[row - 1];
    const ReceiptItem& it = l.item;
    const bool filled = !it.itemId.isEmpty();
    // Divisor for the per-unit columns, kept from being zero. A receipt line of 4 with a discount
    // of 10 shows 2.5 per unit; a quantity of 0 would divide by 1.
    const double sold = it.quantity > 0 ? it.quantity : 1;
    const QStringList cells{it.orNumber, it.itemId, it.description, filled ? QString::number(it.quantity) : QString(),
                            l.quantity > 0 ? QString::number(l.quantity) : QString(),
                            filled ? plainNumber(it.unitPrice) : QString(), it.balance,
                            l.quantity > 0 ? Money2(l.amount) : QString(), filled ? plainNumber(it.returned) : QString(),
                            it.discountType, l.quantity > 0 ? Money2(l.discount) : QString(),
                            l.quantity > 0 ? Money2(l.vat) : QString(), it.vatExempt ? QStringLiteral("Y") : QString(),
                            filled ? plainNumber(it.discountRate) : QString(),
                            filled ? plainNumber(it.discountAmount / sold) : QString(),
                            filled ? plainNumber(it.vatAmount / sold) : QString()};
    for (int c = 0; c < kCols; ++c) flexMSEntry->setTextMatrix(row, c, cells[c]);
}

void frmReturnCash::cmdRemoveLine_Click() {
    const int row = flexMSEntry->Row();
    // At least one item row must remain: with the headings that makes 2 rows, so removal stops
    // there.
    if (row < 1 || flexMSEntry->Rows() <= 2) return;
    txtEntry->hide();
    // Grid row and line are removed together; doing only one would break the match between row r
    // and m_lines[r - 1] below it.
    flexMSEntry->RemoveItem(row);
    m_lines.removeAt(row - 1);
    lblTotal->setText(TotalCharges(m_lines) + u' ');
    refreshButtons();
}

void frmReturnCash::refreshButtons() {
    const bool ok = canSave(m_lines);
    cmdSave->setEnabled(ok);
    cmdPrintSave->setEnabled(ok);
}

// Returns false when it refused, having stored nothing and kept the lines. The order is access
// code, then an empty list, then incomplete lines, so the user sees one message at a time.
bool frmReturnCash::SaveCM() {
    QString user;
    if (!askAccessCode(this, user)) {
        Prompt::message(QStringLiteral("Invalid Password."), QStringLiteral("MESSAGE"), Prompt::Icon::Information);
        return false;
    }
    const bool none = std::all_of(m_lines.begin(), m_lines.end(), [](const ReturnLine& l) { return l.isBlank(); });
    if (none) {
        Prompt::message(QStringLiteral("You have no entries yet."), QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
        flexMSEntry->setFocus();
        return false;
    }
    // Checked here too, because SaveCM is public and can be called without the buttons that
    // refreshButtons disables.
    if (!canSave(m_lines)) {
        Prompt::message(QStringLiteral("You have incomplete entry in line # ") + NoSaveRows(m_lines),
                        QStringLiteral("WARNING"), Prompt::Icon::Critical);
        flexMSEntry->setFocus();
        return false;
    }
    strAdviseNo = SaveCreditAdvice(lblPayee->text(), user, adviceLines(m_lines));
    cmdReprint->setVisible(true);
    return true;
}

void frmReturnCash::cmdSave_Click() {
    if (SaveCM()) ClearAll();
}

// Prints only what this save wrote; a refused save keeps the lines for correction.
void frmReturnCash::cmdPrintSave_Click() {
    const QString remarks = creditSlipRemarks();
    // Read before ClearAll empties the box, as printCreditSlip needs it afterwards.
    const QString orNumber = txtORNumber->text().trimmed();
    if (!SaveCM()) return;
    ClearAll();
    printCreditSlip(orNumber, strAdviseNo, remarks);
}

void frmReturnCash::cmdReprint_Click() {
    const QString remarks = creditSlipRemarks();
    QString orNumber = txtORNumber->text().trimmed();
    // ClearAll empties the box after a save, so the receipt number then comes from the stored
    // advice.
    if (orNumber.isEmpty())
        orNumber = db().scalar(QStringLiteral("SELECT ORNumber FROM BILLING..tbCashCreditAdvise WHERE AdviseNo = ? LIMIT 1"),
                               {strAdviseNo})
                       .toString();
    if (printCreditSlip(orNumber, strAdviseNo, remarks)) ClearAll();
}

// Empties the entries and unlocks the receipt box, but keeps strAdviseNo, so the advice just saved
// can still be printed. Rows taken away by Remove Line aren't put back.
void frmReturnCash::ClearAll() {
    txtEntry->hide();
    txtORNumber->clear();
    txtORNumber->setEnabled(true);
    lblPayee->clear();
    lblTotal->clear();
    m_lines = QVector<ReturnLine>(flexMSEntry->Rows() - 1);
    for (int r = 1; r < flexMSEntry->Rows(); ++r) showLine(r);
    refreshButtons();
    txtORNumber->setFocus();
}

// Blocks until the window closes and returns true however it was closed; the properties aren't
// used.
bool frmReturnCash::open(const QMap<QString, QString>&) {
    frmReturnCash window;
    Prompt::exec(&window);
    return true;
}

}  // namespace tablora
