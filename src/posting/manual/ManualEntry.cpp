/*
 * Runs the grid entry that the in-patient and out-patient manual posting windows have in common. A
 * ManualVariant supplies the texts, columns and limits, and the subclass supplies the patient
 * through virtual methods. The subclass constructor calls buildWindow, which ties the line model,
 * its grid view and the cell editor together; Form_Load needs all three and sets them up for
 * entry. Edits go into the line model, and the save buttons follow from it: they are offered only
 * with an accepted patient and at least one line that can be posted.
 */
#include "posting/manual/ManualEntry.h"
#include "app/ChargeSlipNumbering.h"
#include "app/Messages.h"
#include "app/TypedText.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/WindowFont.h"
#include "shared/CommandButton.h"
#include "shared/ValueLabel.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmChargeSlipCopies.h"
#include "shared/frmPriceInOut.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
// Starting values for both variants; a variant may still replace them, as the out-patient one does
// with the cancel question.
ManualVariant commonVariant() {
    ManualVariant v;
    v.cancelQuestion = QStringLiteral("Are you sure to delete the request?");
    return v;
}
}  // namespace

const ManualVariant& inpatientManualVariant() {
    // Built once, on the first call, and kept until the program ends. ManualEntry holds only a
    // reference to its variant, so the object has to outlive every window.
    static const ManualVariant v = [] {
        using F = EntryField;
        ManualVariant m = commonVariant();
        m.window = QStringLiteral("frmEntry");
        m.caption = QStringLiteral("Manual Posting ( IN-PATIENT )");
        m.listFrame = QStringLiteral("2. Request &List");
        m.postedCaption = QStringLiteral("&List of Posted Medicines");
        // The position in this list is the grid column number, so the first eleven entries must
        // keep the order of mcol. Later entries are free to differ: ActualPrice is column 11 here
        // and column 14 for out-patients. Width 0 keeps a column out of sight while its field
        // still has a place in the grid.
        m.columns = {{"#", 300, F::Number},
                     {"Code", 700, F::Code},
                     {"Product Description", 2000, F::Description},
                     {"Brand Name", 2000, F::BrandName},
                     {"UOM", 700, F::UOM},
                     {"Dosage Frq.", 800, F::Dosage},
                     {"Quantity", 1000, F::Issued},
                     {"Stock", 800, F::Stock},
                     {"Amount", 1000, F::Amount},
                     {"Remarks", 2000, F::Remarks},
                     {" MarkUpIn", 0, F::UnitPrice},
                     {" MarkUpOut", 0, F::ActualPrice},
                     {"", 0, F::None},
                     {"", 0, F::None},
                     {"", 0, F::OverStockChoice},
                     {"", 0, F::FixedCharge},
                     {"", 0, F::Posted}};
        m.exempt = {2, 7, 8, 12, 13, 15, 16, 3, 4, 0, 0, 0, 0, 0, 0};
        m.exemptSlots = 14;
        m.codeMaxLength = 20;
        m.noPatientMessage = QStringLiteral("Please enter Patient's ID Number.");
        m.inactiveMessage = QStringLiteral("Drug is inactive. Change Item Status in Inventory Master file.");
        m.inactiveTitle = QStringLiteral("Tablora");
        m.substituteNotFound = QStringLiteral("Drug code not found!");
        m.substituteNotFoundTitle = QStringLiteral("Tablora");
        m.substituteNotFoundIcon = Prompt::Icon::Exclamation;
        m.auditSave = QStringLiteral("Saved Request Under Patient : ");
        m.auditPrint = QStringLiteral("Saved  and PrintRequest Under Patient : ");
        m.auditNumber = QStringLiteral(" |  ChargeSlip# : ");
        m.inOut = QStringLiteral("I");
        return m;
    }();
    return v;
}

const ManualVariant& outpatientManualVariant() {
    static const ManualVariant v = [] {
        using F = EntryField;
        ManualVariant m = commonVariant();
        m.outPatient = true;
        m.window = QStringLiteral("frmEntryOP");
        m.caption = QStringLiteral("Manual Posting ( OUT-PATIENT )");
        m.listFrame = QStringLiteral("Request &List");
        m.postedCaption = QStringLiteral("&LIST OF POSTED MEDICINES");
        // Column 13, the gross amount, shows the amount: no discount is ever given here.
        m.columns = {{"#", 300, F::Number},
                     {"Code", 813, F::Code},
                     {"Product Description", 2230, F::Description},
                     {"Brand Name  ", 1784, F::BrandName},
                     {"UOM", 446, F::UOM},
                     {"Dosage Frq.", 892, F::Dosage},
                     {"Quantity", 892, F::Issued},
                     {"Stock", 892, F::Stock},
                     {"Amount", 892, F::Amount},
                     {"Remarks", 2230, F::Remarks},
                     {"", 0, F::UnitPrice},
                     {"", 0, F::None},
                     {"", 0, F::None},
                     {"", 0, F::Amount},
                     {"", 0, F::ActualPrice},
                     {"", 0, F::OverStockChoice},
                     {"Fixed Charge", 500, F::FixedCharge},
                     {"Posted Mark", 500, F::Posted}};
        m.exempt = {2, 7, 8, 16, 17, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        m.exemptSlots = 15;
        m.noPatientMessage = QStringLiteral("Please enter patient's ID number.");
        m.inactiveMessage = QStringLiteral("Drug was set to inactive.");
        m.inactiveTitle = QStringLiteral("MESSAGE");
        m.substituteNotFound = QStringLiteral("Drug code not found.");
        m.substituteNotFoundTitle = QStringLiteral("Tablora");
        // Replaces the question set by commonVariant.
        m.cancelQuestion = QStringLiteral("Are you sure to delete this request?");
        m.auditSave = QStringLiteral("Saved Request under Patient : ");
        m.auditPrint = QStringLiteral("Saved and Print Request under Patient : ");
        m.auditNumber = QStringLiteral(" | ChargeSlip# : ");
        m.inOut = QStringLiteral("O");
        // Two cells counted from Code, so Code and Description both show the class; the default of
        // 1 covers Code alone.
        m.antibioticColumns = 2;
        return m;
    }();
    return v;
}

// Only the doctor controls are made here, so that the subclass can place them in the header it
// then passes to buildWindow. The variant is kept by reference and must outlive the window.
ManualEntry::ManualEntry(const ManualVariant& variant, QWidget* parent) : QDialog(parent), m_variant(variant) {
    setObjectName(variant.window);
    setWindowTitle(variant.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowFont());
    txtDocCode = new QLineEdit(this);
    txtDocCode->setObjectName(QStringLiteral("txtDocCode"));
    txtDocCode->setMaximumWidth(90);
    cmdDocCode = commandButton(QStringLiteral("cmdDocCode"), QStringLiteral("..."), this);
    cmdDocCode->setFixedWidth(24);
    typeCapitals(txtDocCode);
    // Enter in the box and the button beside it run the same lookup.
    connect(txtDocCode, &QLineEdit::returnPressed, this, &ManualEntry::cmdDocCode_Click);
    connect(cmdDocCode, &QPushButton::clicked, this, &ManualEntry::cmdDocCode_Click);
}

// Puts the variant's window name into the handler name, so that code shared by both windows is
// still reported separately: Form_Load gives prjTablora.frmEntry.Form_Load or
// prjTablora.frmEntryOP.Form_Load.
QString ManualEntry::handlerName(const char* name) const {
    return QStringLiteral("prjTablora.") + m_variant.window + u'.' + QLatin1String(name);
}

// Order matters here: the grid view needs the grid and the line model, and the editor needs the
// view. below may be null, and nothing is then added under the buttons.
void ManualEntry::buildWindow(QWidget* header, QWidget* below) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    auto* frame = new QGroupBox(m_variant.listFrame, this);
    frame->setObjectName(QStringLiteral("fraRequestList"));
    auto* lineBox = new QVBoxLayout(frame);
    grdItemList = new FlexGrid(frame);
    grdItemList->setObjectName(QStringLiteral("grdItemList"));
    int shown = 0;
    // Hidden columns have width 0 and add nothing; the in-patient columns add up to 11300 twips.
    for (const EntryColumn& c : m_variant.columns) shown += c.widthTwips;
    // Every visible column in sight, with room for the scroll bar.
    grdItemList->setMinimumWidth(twips(shown) + 40);
    lineBox->addWidget(grdItemList);
    layout->addWidget(frame, 1);
    lines = new EntryLines(m_variant.columns, this);
    // Handed over as a function, so patient and lines are read when the document is asked for, not
    // now while both are still empty.
    describeSaves(this, [this] { return enteredDocument(partyOf(patientName(), patientKey()), *lines); });
    linesView = new EntryGrid(grdItemList, lines, this);
    linesView->setItemMarks(colourCodeCell(mcol::Code));
    editor = new GridCellEditor(linesView, m_variant.window, this);
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;
    // Quantity and Remarks go through this window's own commit methods instead of being stored as
    // typed.
    editor->setQuantityCommit(mcol::Quantity, [this](const QString& typed) { commitQuantity(typed); });
    editor->setCommit(mcol::Remarks, [this](const QString& typed) { commitRemarks(typed); });

    auto* buttons = new QHBoxLayout;
    cmdPosted = commandButton(QStringLiteral("cmdPosted"), m_variant.postedCaption, this);
    cmdClearRow = commandButton(QStringLiteral("cmdClearRow"), QStringLiteral("&Cancel Request"), this);
    cmdPrintSave = commandButton(QStringLiteral("cmdPrintSave"), QStringLiteral("&Print && Save"), this);
    cmdSave = commandButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdClose = commandButton(QStringLiteral("cmdClose"), QStringLiteral("E&xit"), this);
    editor->setSaveButtons({cmdPrintSave, cmdSave});
    buttons->addWidget(cmdPosted);
    buttons->addWidget(cmdClearRow);
    buttons->addStretch();
    for (QPushButton* b : {cmdPrintSave, cmdSave, cmdClose}) buttons->addWidget(b);
    layout->addLayout(buttons);
    if (below) layout->addWidget(below);

    connect(cmdPosted, &QPushButton::clicked, this, [this] { cmdPosted_Click(); });
    connect(cmdClearRow, &QPushButton::clicked, this, &ManualEntry::cmdClearRow_Click);
    connect(cmdSave, &QPushButton::clicked, this, &ManualEntry::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &ManualEntry::cmdPrintSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ManualEntry::cmdClose_Click);
    connect(grdItemList, &FlexGrid::DblClick, this, &ManualEntry::grdItemList_DblClick);
    // The space key does the same as a double-click, so a price can be changed without the mouse.
    connect(editor, &GridCellEditor::spacePressed, this, &ManualEntry::grdItemList_DblClick);
    connect(editor, &GridCellEditor::lookupRequested, this, &ManualEntry::cmdEntry_Click);
    // Runs on each move to another cell. Cancel Request is offered only on a line that holds
    // something, the save buttons are checked again, and the subclass then gets its turn through
    // lineVisited.
    connect(editor, &GridCellEditor::cellEntered, this, [this] {
        const int row = grdItemList->Row();
        cmdClearRow->setEnabled(lines->isLine(row) && !lines->line(row).isBlank());
        refreshSaveButtons();
        reportAndEnd(handlerName("grdItemList_EnterCell"), [this, row](ErrorScope& s) {
            s.line(100);
            lineVisited(row);
        });
    });
    connect(editor, &GridCellEditor::focusHandled, this, &ManualEntry::refreshSaveButtons);
}

// Prepares the window for a first patient; buildWindow must have run, since editor, lines and view
// are used at once. The grid and the save and cancel buttons stay disabled at the end, and the
// focus goes to the patient box.
void ManualEntry::Form_Load() {
    reportAndEnd(handlerName("Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        // The window works on its own copies of the global location and price permission, so
        // setLocation and the price rule in grdItemList_DblClick change this window only.
        m_locationID = gLocationID;
        m_allowPriceChange = gAllowPriceChange;
        m_approverId.clear();
        editor->hideEditors();
        clearLines();
        linesView->setUpColumns(mcol::Dosage);
        // Names the columns that can be typed into: Code with a lookup button, Dosage, Quantity
        // and Remarks. The limit for Remarks is read from the stock card table's column, so the
        // typing limit follows the database.
        editor->configure(
            m_variant.exempt,
            {{mcol::Code, GridCellEditor::LookupButton, m_variant.codeMaxLength},
             {mcol::Dosage, GridCellEditor::Plain, 0},
             {mcol::Quantity, GridCellEditor::Plain, 0},
             {mcol::Remarks, GridCellEditor::Plain,
              columnWidth(QStringLiteral("tbInvStockCard"), QStringLiteral("Remarks")), GridCellEditor::Typing::Text}},
            mcol::Code, mcol::Quantity, m_variant.exemptSlots);
        s.line(102);
        // Lines belong to a patient, so the grid is closed until one has been accepted.
        grdItemList->setEnabled(false);
        for (QPushButton* b : {cmdPrintSave, cmdSave, cmdClearRow}) b->setEnabled(false);
        s.line(104);
        loadHeader();
        idBox()->setFocus();
    });
}

QLabel* ManualEntry::boxLabel(const QString& name, QWidget* parent) { return valueLabel(name, parent, 60); }

QGroupBox* ManualEntry::buildLegend(const QString& title, bool vertical) {
    return buildAntibioticLegend(this, title, vertical, lblColorCoding);
}

void ManualEntry::loadLegend() {
    // The frame is found by its object name, so renaming fraLegend would break this lookup;
    // findChild gives null when there is no such child.
    loadAntibioticLegend(findChild<QGroupBox*>(QStringLiteral("fraLegend")), lblColorCoding);
}

int ManualEntry::slipCopies() {
    if (gClientCode != QLatin1String("ZOB")) return GetChargeSlipCopies(false);
    // An answer of zero or less still counts as one copy.
    return qMax(1, frmChargeSlipCopies::askCopies(this));
}

// Asks only when there is something to lose: with no patient shown or only blank lines the switch
// goes ahead at once. Any answer but Yes keeps the patient.
bool ManualEntry::confirmPatientSwitch() {
    if (patientKey().isEmpty() || lines->allBlank()) return true;
    return Prompt::askBeforeDestroying(
               QStringLiteral("The lines entered for ") + patientName() +
                   QStringLiteral(" are not saved and will be cleared. Look up another patient?"),
               QStringLiteral("Tablora"), Prompt::Icon::Question, Prompt::Buttons::YesNo) == Prompt::Answer::Yes;
}

void ManualEntry::idBoxEdited(const QString& text) {
    QLineEdit* box = idBox();
    // The text is replaced only when it differs from its upper-case form, because setText moves
    // the cursor to the end and would disturb typing in the middle.
    if (text != typedUpper(text)) box->setText(typedUpper(text));
    // Taken before anything is cleared, as the box may have to be set back to it. With no patient
    // accepted, typing has nothing to undo.
    const QString shown = patientKey();
    if (shown.isEmpty()) return;
    // The shown patient is no longer the one in the box: nothing may be posted to either.
    if (!confirmPatientSwitch()) {
        // With A1 shown, typing a 2 and then refusing the question puts A1 back, so the box and
        // the entered lines still belong together.
        box->setText(shown);
        return;
    }
    forgetPatient();
}

// Replaces whatever was entered with 30 blank lines numbered from 1 to 30, each number with a
// leading space.
void ManualEntry::clearLines() {
    QVector<EntryLine> blank(30);
    for (int i = 0; i < blank.size(); ++i) blank[i].number = u' ' + QString::number(i + 1);
    lines->setLines(blank);
}

void ManualEntry::ClearAll() {
    // What was let through for one patient must not count for the next, since the save reads it
    // again.
    m_acceptance = AdmissionAcceptance();
    // The editors are hidden before the lines are replaced, so that none stays open over a line
    // that is gone.
    editor->hideEditors();
    txtEntry->clear();
    clearLines();
    txtDocCode->clear();
    grdItemList->setEnabled(false);
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
}

// One line that is complete and not yet posted is enough; posted lines are passed over, so a
// window holding only those offers no save.
bool ManualEntry::canSave() const {
    // Starts at 1 because row 0 is the heading row.
    for (int row = 1; row < lines->Rows(); ++row)
        if (!lines->line(row).posted && lines->line(row).isComplete(false)) return true;
    return false;
}

// Both conditions are needed: complete lines without an accepted patient leave the buttons off,
// and so does a patient without a complete line.
void ManualEntry::refreshSaveButtons() {
    const bool savable = !patientKey().isEmpty() && canSave();
    cmdSave->setEnabled(savable);
    cmdPrintSave->setEnabled(savable);
}

// Exit, Esc and the window's close button all end up here, as QDialog sends a close through
// reject. The question comes only while a line could still be saved.
void ManualEntry::reject() {
    // A return inside the lambda would leave only the lambda, so the decision is carried out in
    // this variable.
    bool close = true;
    reportAndEnd(handlerName("Form_QueryUnload"), [&](ErrorScope& s) {
        s.line(100);
        if (canSave() && !confirmExitUnsaved()) close = false;
    });
    if (!close) return;
    editor->hideEditors();
    QDialog::reject();
}

void ManualEntry::cmdClose_Click() { reject(); }

// Tries the typed code first and opens the doctor list only when it is not found. Either way the
// code ends in the second Search, after which gDoctor supplies the code and name that are shown.
void ManualEntry::cmdDocCode_Click() {
    reportAndEnd(handlerName("cmdDocCode_Click"), [this](ErrorScope& s) {
        s.line(100);
        QString code = txtDocCode->text().trimmed();
        if (!gDoctor->Search(code)) code = gDoctorList->ShowList(txtDocCode->text().trimmed());
        s.line(102);
        // Without a code the box and the doctor label stay as they are, and the focus returns for
        // another try.
        if (code.isEmpty()) {
            if (txtDocCode->isEnabled()) txtDocCode->setFocus();
            return;
        }
        if (gDoctor->Search(code)) {
            txtDocCode->setText(gDoctor->DoctorCode);
            setDoctorLabel(QStringLiteral(" DR. ") + gDoctor->DoctorName);
            // The grid is disabled until a patient is accepted, and a disabled widget cannot take
            // the focus.
            if (grdItemList->isEnabled()) grdItemList->setFocus();
            return;
        }
        Prompt::message(QStringLiteral("Doctor's code is not found."), QStringLiteral("Tablora"),
                        Prompt::Icon::Exclamation);
        if (txtDocCode->isEnabled()) txtDocCode->setFocus();
    });
}

// Changes the price of the current line when the double-click falls on its Amount cell. The new
// price and total are stored in the line model, and the window's total is then shown again.
void ManualEntry::grdItemList_DblClick() {
    reportAndEnd(handlerName("grdItemList_DblClick"), [this](ErrorScope& s) {
        s.line(100);
        const int row = grdItemList->Row();
        if (!lines->isLine(row)) return;
        const EntryLine& line = lines->line(row);
        // The permission is this window's: another window's price change is not affected.
        if (gClientCode == QLatin1String("NAZET")) m_allowPriceChange = line.itemCode == QLatin1String("14004");
        // unitPrice is optional and tested for presence, not value: a line priced at 0 may be
        // changed, a line never priced may not.
        if (!m_allowPriceChange || grdItemList->Col() != mcol::Amount || line.isBlank() || !line.unitPrice) return;
        s.line(102);
        const auto given = askPrice(this, line.description, line.issuedQuantity(), line.actualPrice.value_or(0),
                                    line.unitPrice.value_or(0), line.amountValue().toDouble());
        // Without an answer the line keeps its old price and amount.
        if (!given) return;
        // Halves are rounded away from zero, so 12.125 becomes 12.13.
        const double price = roundHalfAway(given->unitPrice, 2);
        // The total is the one given, not price times quantity. With 3 pieces for 10.00 in all,
        // the price rounds to 3.33 and the total stays 10.00, where multiplying again would give
        // 9.99.
        const Currency total = Currency::fromDouble(roundHalfAway(given->amount, 2));
        // Price, its two-decimal mark and the amount are set in a single edit, so the line is not
        // left with a new price beside an old amount. actualPrice stays as it was.
        lines->edit(row, [&](EntryLine& l) {
            l.unitPrice = price;
            l.priceInCents = true;
            l.amount = total;
        });
        showTotal();
    });
}

// Empties the current line after a question. A heading row or a blank line is ignored, and any
// answer but Yes leaves the line alone.
void ManualEntry::cmdClearRow_Click() {
    reportAndEnd(handlerName("cmdClearRow_Click"), [this](ErrorScope& s) {
        s.line(100);
        const int row = grdItemList->Row();
        if (!lines->isLine(row) || lines->line(row).isBlank()) return;
        if (Prompt::askBeforeDestroying(m_variant.cancelQuestion, QStringLiteral("Tablora"), Prompt::Icon::Question,
                                        Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return;
        s.line(102);
        // The audit entry comes first: when it cannot be saved, the line stays, so no request is
        // cancelled without a record. It also has to read the item code before the line is
        // blanked.
        if (!SaveUserLogAlone(QStringLiteral("Cancelled Request ItemID# : ") + lines->line(row).itemCode.trimmed() +
                                  QStringLiteral(" | Under Patient : ") + patientName(),
                              kRequestNotCancelled))
            return;
        // The line is blanked in place and keeps its number, so the lines below neither move up
        // nor change number.
        EntryLine blank;
        blank.number = lines->line(row).number;
        lines->setLine(row, blank);
        if (grdItemList->isEnabled()) grdItemList->setFocus();
        // The line is blank now, and Cancel Request is offered only for lines that hold something.
        cmdClearRow->setEnabled(false);
        // Hides the editor and clears its text, so nothing typed for the cancelled item remains.
        editor->hideEditors();
        txtEntry->clear();
        showTotal();
        // Ends on Code, ready for another item to be entered on the same line.
        grdItemList->setCol(mcol::Code);
    });
}

}  // namespace tablora
