/*
 * Runs a modal cash sale of one patient's transcription note, from loading the note to posting and
 * printing. The static opener hands over the ids, loads the window and answers from EntrySaved.
 * Grid input arrives through the cell editor: a copy of the line is changed, checked through a
 * LineStep and written back to the shared lines, after which showTotals refreshes the amounts, the
 * change and the print button. The discount last applied is kept apart from the one chosen in the
 * lists, and later line pricing uses the applied one. Loading has to come before showing, and the
 * report date before the slip numbers.
 */
#include "cash/sales/frmEntryCash.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/CashSaleNumbers.h"
#include "cash/sales/TranscriptionSale.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/CommandButton.h"
#include "shared/ValueLabel.h"
#include "shared/clsDrugInfo.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/DrugPicker.h"
#include "suite/PatientService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
// The drug record is always read at the pharmacy's own location.
const QString kPharmacy = QStringLiteral("20");
// The grid's designed width; the columns are sixteenths of it.
constexpr int kGridWidthTwips = 11400;
// Rows ClearAll lays out blank; a note that has lines replaces them with its own.
constexpr int kDesignedLines = 30;

// Grouped with two decimals, so 1234.5 shows as "1,234.50".
QString total(Currency value) { return formatNumber(value.toDouble(), QStringLiteral("##,###,##0.00")); }
// Reads back what total() wrote: the commas go first, so "1,250.00" is read as 1250.
double shownAmount(const QString& text) { return leadingNumber(QString(text).remove(QLatin1Char(',')).trimmed()); }

// One pick list under this window's name, shared by the generic choice in cmdEntry_Click and the
// free choice in substitute.
DrugPickList& entryCashDrugs() { return drugPickList(QStringLiteral("frmEntryCash")); }

// Reads the rates while the window is being built, so before Form_Load. A null rate is listed as
// 0%. The ascending order puts the lowest rate at index 0, the entry chooseType goes back to when
// a type is unticked.
QComboBox* rateList(QWidget* parent, const char* name, bool typeA) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(Discount, 0) AS Discount FROM tbPharmaDiscounts WHERE ") +
                             (typeA ? QStringLiteral("TypeA = 1") : QStringLiteral("TypeB = 1")) +
                             QStringLiteral(" ORDER BY Discount"));
    for (; !rs.eof(); rs.MoveNext())
        box->addItem(plainNumber(rs.value(QStringLiteral("Discount")).toDouble()) + QLatin1Char('%'));
    return box;
}

// Numbers the lines as the grid shows them.
QVector<EntryLine> numbered(QVector<EntryLine> lines) {
    // Numbers count from 1 while rows count from 0: row 0 carries "1".
    for (int i = 0; i < lines.size(); ++i) lines[i].number = QString::number(i + 1);
    return lines;
}
}  // namespace

// Builds the controls only. The note is read by Form_Load, because open sets IDNum and RoomID
// after construction.
frmEntryCash::frmEntryCash(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEntryCash"));
    setWindowTitle(QStringLiteral("Pharmacy Cash Sales"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    buildLayout();
}

// True means the note is still unsold, which covers a failed load as well as a window closed
// without posting. False needs EntrySaved, which is set once PostCashSale has answered slip
// numbers.
bool frmEntryCash::open(const QMap<QString, QString>& properties) {
    frmEntryCash w;
    w.IDNum = properties.value(QStringLiteral("IDNum"));
    w.RoomID = properties.value(QStringLiteral("RoomID"));
    if (!w.Form_Load()) return true;
    Prompt::exec(&w);
    return !w.EntrySaved;
}

// The name errors are reported under, such as "prjTablora.frmEntryCash.Form_Load".
QString frmEntryCash::handler(const char* name) const {
    return QStringLiteral("prjTablora.frmEntryCash.") + QLatin1String(name);
}

void frmEntryCash::buildLayout() {
    auto* info = new QGroupBox(QStringLiteral("&1. Transaction Information"), this);
    auto* infoGrid = new QGridLayout(info);
    lblPatName = valueLabel(QStringLiteral("lblPatName"), info, twips(1800));
    lblDoctor = valueLabel(QStringLiteral("lblDoctor"), info, twips(1800));
    lblCSSlip = valueLabel(QStringLiteral("lblCSSlip"), info, twips(1800));
    // Their values cannot take the focus: the captions carry no access key.
    infoGrid->addWidget(new QLabel(QStringLiteral("Name"), info), 0, 0);
    infoGrid->addWidget(lblPatName, 0, 1);
    infoGrid->addWidget(new QLabel(QStringLiteral("Doctor"), info), 1, 0);
    infoGrid->addWidget(lblDoctor, 1, 1);
    infoGrid->addWidget(new QLabel(QStringLiteral("Cash Slip #"), info), 0, 2);
    infoGrid->addWidget(lblCSSlip, 0, 3);
    infoGrid->setColumnStretch(1, 1);

    auto* drugs = new QGroupBox(QStringLiteral("&2. List of Drugs "), this);
    flexMSEntry = new FlexGrid(drugs);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    flexMSEntry->setMinimumSize(twips(kGridWidthTwips), twips(3200));
    (new QVBoxLayout(drugs))->addWidget(flexMSEntry);
    lines = new EntryLines(cashSaleColumns(kGridWidthTwips), this);
    // The patient and the lines are read when the description is asked for, not now, while the
    // label and the grid are still empty.
    describeSaves(this, [this] { return enteredDocument(partyOf(lblPatName->text(), IDNum), *lines); });
    m_view = new EntryGrid(flexMSEntry, lines, this);
    editor = new GridCellEditor(m_view, QStringLiteral("frmEntryCash"), this);
    txtEntry = editor->txtEntry;

    auto* remarks = new QGroupBox(QStringLiteral("Remarks "), this);
    txtRemarks = new QPlainTextEdit(remarks);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    (new QVBoxLayout(remarks))->addWidget(txtRemarks);

    cmdPrintSave = commandButton(QStringLiteral("cmdPrintSave"), QStringLiteral("&Print"),
                                 QStringLiteral("Print/Save Entry"), this);
    cmdClose = commandButton(QStringLiteral("cmdClose"), QStringLiteral("&E&xit"), QStringLiteral("Close this Window"),
                             this);
    // The button has to exist before the editor is told of it, so this follows its creation.
    editor->setSaveButtons({cmdPrintSave});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrintSave);
    buttons->addWidget(cmdClose);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildDiscounts());
    bottom->addWidget(buildCash());
    bottom->addWidget(remarks, 1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(info);
    main->addWidget(drugs, 1);
    main->addLayout(bottom);
    main->addLayout(buttons);

    // From here on all signals lead into this class: the editor hands over typed quantities and
    // lookup requests, and its cell moves recheck the print button.
    editor->setQuantityCommit(salecol::Quantity, [this](const QString& typed) { commitQuantity(typed); });
    connect(editor, &GridCellEditor::lookupRequested, this, [this] {
        reportAndEnd(handler("cmdEntry_Click"), [this](ErrorScope& s) {
            s.line(100);
            cmdEntry_Click();
        });
    });
    connect(editor, &GridCellEditor::cellEntered, this, &frmEntryCash::refreshButtons);
    connect(editor, &GridCellEditor::focusHandled, this, &frmEntryCash::refreshButtons);
    // The discount in force goes along, and the lines may be changed directly, so the totals are
    // worked out again afterwards.
    connect(flexMSEntry, &FlexGrid::DblClick, this, [this] {
        OtherDiscountItems(*lines, m_applied);
        showTotals();
    });
    connect(cmdPrintSave, &QPushButton::clicked, this, [this] {
        runEntrySave(*editor, handler("cmdPrintSave_Click"), [this](ErrorScope& s) {
            s.line(100);
            cmdPrintSave_Click();
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

// Builds the two discount types. They exclude each other through chooseType instead of a button
// group, so both can also be off.
QWidget* frmEntryCash::buildDiscounts() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    chkTypeA = new QCheckBox(QStringLiteral("Discount Type &A"), box);
    chkTypeA->setObjectName(QStringLiteral("chkTypeA"));
    TypeA = new QGroupBox(box);
    cmbA = rateList(TypeA, "cmbA", true);
    (new QHBoxLayout(TypeA))->addWidget(cmbA);
    cmdApplyA = commandButton(QStringLiteral("cmdApplyA"), QStringLiteral("A&pply"), box);
    chkTypeB = new QCheckBox(QStringLiteral("Discount Type &B"), box);
    chkTypeB->setObjectName(QStringLiteral("chkTypeB"));
    TypeB = new QGroupBox(box);
    cmbB1 = rateList(TypeB, "cmbB1", false);
    cmbB2 = rateList(TypeB, "cmbB2", false);
    auto* rowB = new QHBoxLayout(TypeB);
    for (auto [caption, list] : {std::pair{"&1.", cmbB1}, std::pair{"&2.", cmbB2}}) {
        auto* label = new QLabel(QString::fromLatin1(caption), TypeB);
        label->setBuddy(list);
        rowB->addWidget(label);
        rowB->addWidget(list);
    }
    cmdApplyB = commandButton(QStringLiteral("cmdApplyB"), QStringLiteral("App&ly"), box);
    lblDiscountTitle = new QLabel(QStringLiteral("Discount:"), box);
    lblDiscount = valueLabel(QStringLiteral("lblDiscount"), box, twips(1800));
    grid->addWidget(chkTypeA, 0, 0);
    grid->addWidget(TypeA, 0, 1);
    grid->addWidget(cmdApplyA, 0, 2);
    grid->addWidget(chkTypeB, 1, 0);
    grid->addWidget(TypeB, 1, 1);
    grid->addWidget(cmdApplyB, 1, 2);
    grid->addWidget(lblDiscountTitle, 2, 0);
    grid->addWidget(lblDiscount, 2, 1);

    connect(chkTypeA, &QCheckBox::toggled, this, [this](bool on) { chooseType(true, on); });
    connect(chkTypeB, &QCheckBox::toggled, this, [this](bool on) { chooseType(false, on); });
    // Both buttons share one slot, since chosenDiscount finds out from the check boxes which type
    // is meant.
    connect(cmdApplyA, &QPushButton::clicked, this, &frmEntryCash::applyDiscount);
    connect(cmdApplyB, &QPushButton::clicked, this, &frmEntryCash::applyDiscount);
    return box;
}

QWidget* frmEntryCash::buildCash() {
    auto* cash = new QGroupBox(QStringLiteral("&3. Cash Entry"), this);
    auto* grid = new QGridLayout(cash);
    txtCash = new QLineEdit(cash);
    txtCash->setObjectName(QStringLiteral("txtCash"));
    txtCash->setAlignment(Qt::AlignRight);
    lblTotal = valueLabel(QStringLiteral("lblTotal"), cash, twips(1800), Qt::AlignRight);
    lblChange = valueLabel(QStringLiteral("lblChange"), cash, twips(1800), Qt::AlignRight);
    auto* tendered = new QLabel(QStringLiteral("Tendered Cash"), cash);
    tendered->setBuddy(txtCash);
    grid->addWidget(tendered, 0, 0);
    grid->addWidget(txtCash, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total Amount"), cash), 1, 0);
    grid->addWidget(lblTotal, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Change"), cash), 2, 0);
    grid->addWidget(lblChange, 2, 1);
    // Focus changes and Enter in the cash box are handled in eventFilter, with no line edit
    // subclass needed.
    txtCash->installEventFilter(this);
    return cash;
}

// Answers true only when the last step was reached: an error on the way goes to reportAndEnd and
// leaves loaded false, and open then shows nothing.
bool frmEntryCash::Form_Load() {
    bool loaded = false;
    reportAndEnd(handler("Form_Load"), [this, &loaded](ErrorScope& s) {
        s.line(100);
        EntrySaved = false;
        using Col = GridCellEditor::Column;
        editor->configure({0, 2, 3, 5, 6, 18, 19, 20},
                          {Col{salecol::Code, GridCellEditor::LookupButton, 10, GridCellEditor::Typing::Any},
                           Col{salecol::Quantity, GridCellEditor::Spinner, 5, GridCellEditor::Typing::Number}},
                          salecol::Code, salecol::Quantity);
        // Has to be read before ClearAll, which calls showNumbers, and that registers the number
        // group under this date.
        m_reportDate = CashReportDate();
        m_view->setUpColumns(salecol::Description);
        for (int c : {salecol::Dosage, salecol::Remarks}) flexMSEntry->setColAlignment(c, Qt::AlignLeft);
        s.line(102);
        // Comes before the patient is loaded, because it empties the name label and replaces the
        // lines.
        ClearAll(true);
        showCaption();
        if (gPatient->LoadInfo(IDNum)) {
            lblPatName->setText(gPatient->PatientName);
            lblDoctor->setText(gPatient->Doctor);
            // A note without lines leaves the blank rows of ClearAll in place.
            const QVector<EntryLine> note = ListTranscription(IDNum, RoomID);
            if (!note.isEmpty()) lines->setLines(note);
            txtRemarks->setPlainText(TranscriptionOrders(IDNum));
        }
        s.line(104);
        // The check boxes start unticked and have sent no toggled signal yet, so chooseType has
        // not disabled these.
        for (QWidget* w : std::initializer_list<QWidget*>{TypeA, cmdApplyA, TypeB, cmdApplyB}) w->setEnabled(false);
        // Also sets the print button for the lines just loaded.
        showTotals();
        flexMSEntry->setCurrentCell(0, salecol::Code);
        loaded = true;
    });
    return loaded;
}

// Besides emptying the grid this writes to the database, through showNumbers. The doctor, the
// remarks and the applied discount are left as they are. With clearTotals false the total, the
// tendered cash and the change stay on show.
void frmEntryCash::ClearAll(bool clearTotals) {
    QVector<EntryLine> blank(kDesignedLines);
    lines->setLines(numbered(blank));
    editor->hideEditors();
    txtEntry->clear();
    showNumbers();
    if (clearTotals) {
        lblTotal->clear();
        txtCash->clear();
        lblChange->clear();
    }
    flexMSEntry->setCurrentCell(0, salecol::Code);
    lblPatName->clear();
}

void frmEntryCash::showCaption() {
    static const QStringList shifts{QStringLiteral(" (First Shift)"), QStringLiteral(" (Second Shift)"),
                                    QStringLiteral(" (Third Shift)")};
    const int shift = gShift;
    // Shift 1 takes the first text; a shift outside 1 to 3 gives the plain title, which also keeps
    // the index inside the list.
    setWindowTitle(QStringLiteral("Pharmacy Cash Sales") + (shift >= 1 && shift <= 3 ? shifts[shift - 1] : QString()));
}

// Registers the current cash, "PH" and "SC" numbers as one group, then shows the cash slip number.
// That number is a preview: PostCashSale answers the ones really used, which can be several.
void frmEntryCash::showNumbers() {
    // The date is copied into the write, so the write does not reach back into the window.
    runProgramWrite(handler("showNumbers"), QStringLiteral("The cash slip's number group was not registered."),
                    [reportDate = m_reportDate] {
                        const CashNumbers n = GetCashNumbers();
                        UpdateNumberGroup(cashSlipNumber(n.cash), QStringLiteral("PH%1").arg(n.drug),
                                          QStringLiteral("SC%1").arg(n.nonDrug), reportDate);
                    });
    // Read anew, since the numbers above live only inside the write.
    lblCSSlip->setText(QLatin1Char(' ') + cashSlipNumber(GetCashNumbers().cash));
}

bool frmEntryCash::canSave() const { return canSaveSale(*lines); }

QString frmEntryCash::NoSaveRows() const { return unsaveableSaleRows(*lines); }

// Has to follow each change of the lines, or the button would keep the state of the earlier ones.
void frmEntryCash::refreshButtons() { cmdPrintSave->setEnabled(canSave()); }

// Call after any change to the lines or their discounts. The total label is set first because
// ShowChange reads its text.
void frmEntryCash::showTotals() {
    lblTotal->setText(total(totalCharges(*lines)));
    const Currency discount = totalDiscount(*lines);
    const bool discounted = discount > Currency();
    // Without a discount the label is emptied as well as hidden, because its text goes to
    // PostCashSale as the discount label.
    lblDiscount->setText(discounted ? total(discount) : QString());
    lblDiscountTitle->setVisible(discounted);
    lblDiscount->setVisible(discounted);
    ShowChange();
    refreshButtons();
}

// Works on the texts shown: "1,000.00" tendered for "850.00" leaves 150. It runs on Enter and from
// showTotals, not at each keystroke.
void frmEntryCash::ShowChange() { lblChange->setText(changeText(txtCash->text(), lblTotal->text())); }

// Shows the cash plain and left aligned while it is edited, grouped and right aligned otherwise:
// "1,000.00" turns into "1000" on entry and back on leaving.
bool frmEntryCash::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtCash) return QDialog::eventFilter(watched, event);
    const double amount = shownAmount(txtCash->text());
    if (event->type() == QEvent::FocusIn) {
        if (amount > 0) txtCash->setText(plainNumber(amount));
        txtCash->setAlignment(Qt::AlignLeft);
        // Queued because this filter runs before the line edit handles the event itself, and a
        // mouse click that brought the focus would undo a selection made now.
        QMetaObject::invokeMethod(txtCash, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut) {
        // Zero, a negative amount or text without a number empties the box.
        txtCash->setText(amount > 0 ? total(Currency::fromDouble(amount)) : QString());
        txtCash->setAlignment(Qt::AlignRight);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtCash_Return();
            // Enter ends here; passed on, it could reach the dialog, where Qt presses a default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Compares the two amounts as shown. Cash of 500 for a total of 650.00 is refused and keeps the
// focus; cash equal to the total goes on.
void frmEntryCash::txtCash_Return() {
    if (shownAmount(txtCash->text()) < shownAmount(lblTotal->text())) {
        Prompt::message(QStringLiteral("Amount is greater than tendered cash."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Exclamation);
        txtCash->setFocus();
        return;
    }
    ShowChange();
    // A disabled button cannot take the focus, so with unfinished lines the focus stays in the
    // cash box.
    if (cmdPrintSave->isEnabled()) cmdPrintSave->setFocus();
}

// A note's line takes a product chosen from its generic's list, also again
// once resolved, to correct the choice.
void frmEntryCash::cmdEntry_Click() {
    // Only the code column of a real line opens the list; elsewhere the focus goes back to the
    // editor.
    const int row = flexMSEntry->Row();
    if (!lines->isLine(row) || flexMSEntry->Col() != salecol::Code) return txtEntry->setFocus();
    const EntryLine& current = lines->line(row);
    // Stays empty when the line names no generic or nothing was picked; both end in the "not
    // found" message below.
    QString code;
    if (!current.requestedCode.isEmpty())
        code = entryCashDrugs().ShowGenericList(current.requestedCode, kPharmacy).trimmed();
    // Tested before drug.Search, so a repeated medicine is refused without looking up its record.
    if (!code.isEmpty() && lines->findItem(code, row)) {
        Prompt::message(QStringLiteral("The same medicine was already requested"), kProgramTitle,
                        Prompt::Icon::Exclamation);
        return txtEntry->setFocus();
    }
    // One record shared with substitute. takeItem has to use it before quantityStands runs,
    // because a substitution searches again and overwrites it.
    clsDrugInfo& drug = clsDrugInfo::shared();
    if (code.isEmpty() || !drug.Search(code, kPharmacy)) {
        Prompt::message(QStringLiteral("Drug code not found."), kProgramTitle, Prompt::Icon::Information);
        return txtEntry->setFocus();
    }
    if (!drug.Active) {
        Prompt::message(drug.DrugName + QLatin1Char(' ') + drug.Description + QStringLiteral(" was set to inactive."),
                        QStringLiteral("MESSAGE"), Prompt::Icon::Information);
        txtEntry->clear();
        return txtEntry->setFocus();
    }
    // Work goes on in a copy, so any refusal below leaves the line in the grid as it was.
    EntryLine line = lines->line(row);
    takeItem(line, code, drug, m_applied);
    // A quantity already committed is checked again against the new item's stock.
    if (!quantityStands(lineStep().itemChanged(line))) return txtEntry->setFocus();
    // The one point where the choice reaches the grid, after the item and its quantity have both
    // passed.
    lines->setLine(row, line);
    showTotals();
    editor->acceptAndMoveRight();
}

// Takes the quantity typed for the current line. Text that gives no quantity, or a quantity that
// does not stand, leaves the line unchanged and returns the focus to the editor.
void frmEntryCash::commitQuantity(const QString& typed) {
    const int row = flexMSEntry->Row();
    if (!lines->isLine(row)) return;
    const std::optional<double> read = typedQuantity(typed);
    if (!read) return txtEntry->setFocus();
    const double quantity = *read;
    // A copy again: the check may substitute the item and price the line, and both are dropped if
    // it fails.
    EntryLine line = lines->line(row);
    if (!quantityStands(lineStep().quantityChanged(line, quantity))) return txtEntry->setFocus();
    lines->setLine(row, line);
    showTotals();
    editor->acceptAndMoveRight();
}

// Made afresh for each check. The pricing callback reads m_applied when it is called, so a line
// changed after Apply takes the discount in force.
LineStep frmEntryCash::lineStep() {
    LineStep step{this, StockWindow::EntryCash, [this](EntryLine& line) { return substitute(line); },
                  [this](EntryLine& line, double quantity) { priceLine(line, quantity, m_applied); }};
    step.confirmsLargeQuantity = false;
    return step;
}

// Offers the whole drug list instead of one generic's. The line is touched only after the drug was
// found and is active; each false answer leaves it as it came.
bool frmEntryCash::substitute(EntryLine& line) {
    const QString code = entryCashDrugs().ShowList({}, kPharmacy).trimmed();
    if (code.isEmpty()) return false;
    clsDrugInfo& drug = clsDrugInfo::shared();
    if (!drug.Search(code, kPharmacy)) {
        Prompt::message(QStringLiteral("Drug code not found!"), kProgramTitle, Prompt::Icon::Exclamation);
        return false;
    }
    if (!drug.Active) {
        Prompt::message(drug.DrugName + QLatin1Char(' ') + drug.Description + QStringLiteral(" was set to inactive."),
                        QStringLiteral("MESSAGE"), Prompt::Icon::Information);
        return false;
    }
    substituteItem(line, code, drug);
    return true;
}

// Reads all three lists whichever type is ticked; the first value tells whether it is type A.
SaleDiscount frmEntryCash::chosenDiscount() const {
    return {chkTypeA->isChecked(), discountRate(cmbA->currentText()), discountRate(cmbB1->currentText()),
            discountRate(cmbB2->currentText())};
}

void frmEntryCash::applyDiscount() {
    // Kept before the lines are computed, and used again for lines priced later. Picking another
    // rate in a list has no effect until Apply is pressed.
    m_applied = chosenDiscount();
    ComputeAllSaleDiscounts(*lines, *m_applied);
    showTotals();
}

void frmEntryCash::chooseType(bool typeA, bool on) {
    QCheckBox* other = typeA ? chkTypeB : chkTypeA;
    // Unticking the other box calls this method again at once. With A applied and B now ticked,
    // the inner call disables A, resets its list, removes its discount and refreshes the totals
    // before B is enabled here.
    if (on && other->isChecked()) other->setChecked(false);
    (typeA ? TypeA : TypeB)->setEnabled(on);
    (typeA ? cmdApplyA : cmdApplyB)->setEnabled(on);
    // Ticking a type only opens its list; the discount itself waits for Apply.
    if (on) return;
    for (QComboBox* list : typeA ? QVector<QComboBox*>{cmbA} : QVector<QComboBox*>{cmbB1, cmbB2})
        list->setCurrentIndex(list->count() ? 0 : -1);
    // Forgotten along with the discounts on the lines, or the next line priced would bring the
    // withdrawn rate back.
    m_applied.reset();
    RemoveSaleDiscounts(*lines);
    showTotals();
}

void frmEntryCash::cmdPrintSave_Click() {
    // Tested first, so an empty sale gets its own message instead of one about incomplete lines.
    if (lines->allBlank()) {
        Prompt::message(QStringLiteral("You have no entries yet."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Exclamation);
        return flexMSEntry->setFocus();
    }
    if (!canSave()) {
        Prompt::message(QStringLiteral("You have incomplete entry in line # ") + NoSaveRows(),
                        QStringLiteral("WARNING"), Prompt::Icon::Critical);
        return flexMSEntry->setFocus();
    }
    // Asked whenever a type is ticked, even when its rate was applied, because the lists may have
    // been changed since. Any answer but Yes leads to that type's Apply button.
    if ((chkTypeA->isChecked() || chkTypeB->isChecked()) &&
        Prompt::message(
            QStringLiteral("Please make sure than the discount rate was applied to the entries.  You can do "
                           "this by clicking the APPLY button.  Do you wish to save your entries now?"),
            kProgramTitle, Prompt::Icon::Critical, Prompt::Buttons::YesNo) != Prompt::Answer::Yes) {
        return (chkTypeA->isChecked() ? cmdApplyA : cmdApplyB)->setFocus();
    }
    editor->hideEditors();
    // The header is filled by position: patient, doctor, discount label, shift, report date. The
    // shift is the one at this moment, the date the one read at load.
    const QStringList slips = PostCashSale(
        {lblPatName->text(), lblDoctor->text(), lblDiscount->text(), gShift, m_reportDate}, *lines);
    // Nothing was saved and the user has been told, so the window stays open with its lines for
    // another try.
    if (slips.isEmpty()) return;
    // Set before printing, since the sale stays saved even when the receipt cannot be printed.
    EntrySaved = true;
    PrintCashReceipt(slips, receiptRemark(m_applied));
    accept();
}

// Exit, Esc and the window's close box all come here.
void frmEntryCash::reject() {
    // Asks only when a complete sale would be lost: unfinished lines are dropped without a
    // question, and so is everything when the program is exiting.
    if (!EntrySaved && !gExitRequested && canSave() && !confirmExitUnsaved()) return;
    editor->hideEditors();
    QDialog::reject();
}

}  // namespace tablora
