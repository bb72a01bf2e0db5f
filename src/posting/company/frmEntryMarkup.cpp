/*
 * Builds the markup entry window and keeps its state from opening to closing, as an inpatient or
 * an outpatient screen depending on m_variant. The constructor creates the widgets and then runs
 * Form_Load(), which leaves the grid closed until setLoaded(true). Line data lives in lines,
 * linesView shows it in the grid and editor changes single cells, with its signals leading back to
 * refreshButtons(). The header widgets of the other variant are not created, so shared code goes
 * through patientBox(), slipLabel() and showDoctor() or tests the pointer. m_patient holds the
 * loaded patient, and ClearAll() resets it together with the lines and the boxes.
 */
#include "posting/company/frmEntryMarkup.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/Messages.h"
#include "app/TypedText.h"
#include "app/UnsettledSave.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"
#include "posting/posted/frmListPosted.h"
#include "posting/posted/frmListPostedOP.h"
#include "shared/CommandButton.h"
#include "shared/ValueLabel.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DrugService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tablora {

namespace {
QLabel* boxLabel(const QString& name, QWidget* parent) { return valueLabel(name, parent, 90); }

QLineEdit* box(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A box with its picture button beside it, upper-casing what is typed.
QWidget* findRow(QLineEdit*& edit, QPushButton*& find, const QString& editName, const QString& findName,
                 QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // edit and find are references to the caller's pointers, so the window's members get their
    // widgets here and can be connected only after the row is built.
    edit = box(editName, row);
    edit->setMaximumWidth(120);
    typeCapitals(edit);
    find = commandButton(findName, QStringLiteral("..."), row);
    find->setFixedWidth(24);
    layout->addWidget(edit);
    layout->addWidget(find);
    return row;
}
}  // namespace

frmEntryMarkup::frmEntryMarkup(QWidget* parent) : frmEntryMarkup(MarkupVariant::inpatient(), parent) {}

// buildLayout() must come before Form_Load(), which uses the grid, the editor and the patient box.
// The timer is only prepared here, not started.
frmEntryMarkup::frmEntryMarkup(const MarkupVariant& variant, QWidget* parent) : QDialog(parent), m_variant(variant) {
    setObjectName(m_variant.window);
    setWindowTitle(QStringLiteral("COMPANY MEDICINES (DIFFERENT MARKUP)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowFont());
    TimerPrice = new QTimer(this);
    TimerPrice->setObjectName(QStringLiteral("TimerPrice"));
    TimerPrice->setInterval(1000);
    connect(TimerPrice, &QTimer::timeout, this, [this] { ignoreErrors([this] { TimerPrice_Timer(); }); });
    buildLayout();
    Form_Load();
}

// Runs the window modally from the stack, so it is destroyed on return, before its parent. The
// result is false whether or not something was posted.
bool frmEntryMarkup::open(const QMap<QString, QString>&) {
    frmEntryMarkup w(gMainForm);
    Prompt::exec(&w);
    return false;
}

// The labels are addressed by index elsewhere: 3 is the doctor, 5 the charge slip and 6 the total.
// Changing the order or number of labels here means changing slipLabel(), showDoctor() and
// refreshTotals() too. In place(), the caption sits in column c and the field starts at c + 1, so
// a field at column 0 with span 3 fills columns 1 to 3 and the next caption goes in column 4.
QWidget* frmEntryMarkup::buildAdmittedHeader() {
    auto* grid = new QGridLayout(fraPatInfo);
    for (int i = 0; i <= 7; ++i) lblPatInfo << boxLabel(QStringLiteral("lblPatInfo_%1").arg(i), fraPatInfo);
    auto place = [&](int r, int c, const QString& caption, QWidget* field, int span = 1) {
        grid->addWidget(new QLabel(caption, fraPatInfo), r, c);
        grid->addWidget(field, r, c + 1, 1, span);
    };
    QWidget* find = findRow(txtFind, cmdFind, QStringLiteral("txtFind"), QStringLiteral("cmdFind"), fraPatInfo);
    // Built by hand because place() sets no buddy in this header, and the Alt+A shortcut needs one
    // to reach txtFind.
    auto* admission = new QLabel(QStringLiteral("&Admission No."), fraPatInfo);
    admission->setBuddy(txtFind);
    grid->addWidget(admission, 0, 0);
    grid->addWidget(find, 0, 1);
    place(0, 2, QStringLiteral("Hospital No."), lblPatInfo[0]);
    place(0, 4, QStringLiteral("Charge Slip"), lblPatInfo[5]);
    place(1, 0, QStringLiteral("Name"), lblPatInfo[2], 3);
    place(1, 4, QStringLiteral("Total Charges"), lblPatInfo[6]);
    auto* doctor = findRow(txtDocCode, cmdDocCode, QStringLiteral("txtDocCode"), QStringLiteral("cmdDocCode"),
                           fraPatInfo);
    doctor->layout()->addWidget(lblPatInfo[3]);
    place(2, 0, QStringLiteral("Doctor"), doctor, 3);
    place(2, 4, QStringLiteral("C/O"), lblPatInfo[7]);
    // Labels 1 and 4 exist to keep the numbering but have no place in the grid. Left visible, they
    // would be drawn over the corner of the frame.
    lblPatInfo[1]->hide();
    lblPatInfo[4]->hide();
    return fraPatInfo;
}

// Here the indexes mean something else: 0 is the name, 1 the hospital number, 2 the sex and 3 the
// age. There is no label 5, so the charge slip, the doctor and the account have labels of their
// own.
QWidget* frmEntryMarkup::buildVisitHeader() {
    auto* grid = new QGridLayout(fraPatInfo);
    for (int i = 0; i <= 3; ++i) lblPatInfo << boxLabel(QStringLiteral("lblPatInfo_%1").arg(i), fraPatInfo);
    auto place = [&](int r, int c, const QString& caption, QWidget* field, int span = 1) {
        auto* label = new QLabel(caption, fraPatInfo);
        // A find row contains a line edit, which becomes the buddy so that the caption's shortcut
        // reaches it. A plain value label has none and is left without a buddy.
        if (auto* edit = field->findChild<QLineEdit*>()) label->setBuddy(edit);
        grid->addWidget(label, r, c);
        grid->addWidget(field, r, c + 1, 1, span);
    };
    place(0, 0, QStringLiteral("&OPD No."),
          findRow(txtHospNum, cmdHospNum, QStringLiteral("txtHospNum"), QStringLiteral("cmdHospNum"), fraPatInfo));
    place(0, 2, QStringLiteral("Name"), lblPatInfo[0], 3);
    place(1, 0, QStringLiteral("Hosp. #"), lblPatInfo[1]);
    place(1, 2, QStringLiteral("Sex"), lblPatInfo[2]);
    place(1, 4, QStringLiteral("Age"), lblPatInfo[3]);
    QWidget* account = findRow(txtAcctNum, cmdAcctNum, QStringLiteral("txtAcctNum"), QStringLiteral("cmdAcctNum"),
                               fraPatInfo);
    lblAccount = boxLabel(QStringLiteral("lblAccount"), fraPatInfo);
    account->layout()->addWidget(lblAccount);
    place(2, 0, QStringLiteral("&Account No."), account, 3);
    lblChargeSlip = boxLabel(QStringLiteral("lblChargeSlip"), fraPatInfo);
    place(2, 4, QStringLiteral("Charge Slip"), lblChargeSlip);
    QWidget* doctor = findRow(txtDocCode, cmdDocCode, QStringLiteral("txtDocCode"), QStringLiteral("cmdDocCode"),
                              fraPatInfo);
    lblDoctor = boxLabel(QStringLiteral("lblDoctor"), fraPatInfo);
    doctor->layout()->addWidget(lblDoctor);
    place(3, 0, QStringLiteral("&Doctor's Code"), doctor, 3);
    lblDiscount = boxLabel(QStringLiteral("lblDiscount"), fraPatInfo);
    place(3, 4, QStringLiteral("Discount"), lblDiscount);
    lblNet = boxLabel(QStringLiteral("lblNet"), fraPatInfo);
    place(4, 4, QStringLiteral("Net Amt."), lblNet);
    lblGross = boxLabel(QStringLiteral("lblGross"), fraPatInfo);
    // Kept out of the grid and hidden, though refreshTotals() still writes the gross into it.
    lblGross->hide();
    connect(txtAcctNum, &QLineEdit::returnPressed, this, &frmEntryMarkup::cmdAcctNum_Click);
    connect(cmdAcctNum, &QPushButton::clicked, this, &frmEntryMarkup::cmdAcctNum_Click);
    return fraPatInfo;
}

// Needs the editor to exist already, because the two save buttons are handed to it at the end.
QWidget* frmEntryMarkup::buildCommands() {
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    cmdClearRow = commandButton(QStringLiteral("cmdClearRow"), QStringLiteral("&Cancel Request"), row);
    cmdPrintSave = commandButton(QStringLiteral("cmdPrintSave"), QStringLiteral("&Print"), row);
    cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    cmdSave = commandButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), row);
    cmdSave->setToolTip(QStringLiteral("Save Entry"));
    cmdClose = commandButton(QStringLiteral("cmdClose"), QStringLiteral("E&xit"), row);
    buttons->addWidget(cmdClearRow);
    buttons->addStretch();
    for (QPushButton* b : {cmdPrintSave, cmdSave, cmdClose}) buttons->addWidget(b);
    tabAfter(cmdClose, {cmdClearRow});
    connect(cmdClearRow, &QPushButton::clicked, this, &frmEntryMarkup::cmdClearRow_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmEntryMarkup::cmdPrintSave_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEntryMarkup::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEntryMarkup::cmdClose_Click);
    editor->setSaveButtons({cmdPrintSave, cmdSave});
    return row;
}

void frmEntryMarkup::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblPrice = new QLabel(QStringLiteral("OUT PATIENT PRICE"), this);
    lblPrice->setObjectName(QStringLiteral("lblPrice"));
    QFont big = font();
    big.setPointSize(12);
    lblPrice->setFont(big);
    lblPrice->setStyleSheet(QStringLiteral("color: red;"));
    lblPrice->hide();
    cmdPosted = commandButton(QStringLiteral("cmdPosted"), QStringLiteral("&List of Posted Medicines"), this);
    cmdPosted->setToolTip(QStringLiteral("Posted Mediciines"));
    top->addWidget(lblPrice);
    top->addStretch();
    top->addWidget(cmdPosted);
    layout->addLayout(top);

    fraPatInfo = new QGroupBox(
        m_variant.outpatient() ? QStringLiteral("&Patient Information") : QStringLiteral("Patient Information"), this);
    fraPatInfo->setObjectName(QStringLiteral("fraPatInfo"));
    // Only the header of the current variant is built. The widgets of the other one stay null,
    // which is why ClearAll() tests its pointers.
    layout->addWidget(m_variant.outpatient() ? buildVisitHeader() : buildAdmittedHeader());
    auto* markUpRow = new QHBoxLayout;
    auto* markUpCaption = new QLabel(QStringLiteral("COMPANY MARKUP:"), this);
    markUpCaption->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    txtMarkUp = box(QStringLiteral("txtMarkUp"), this);
    txtMarkUp->setMaxLength(5);
    txtMarkUp->setAlignment(Qt::AlignCenter);
    txtMarkUp->setMaximumWidth(70);
    markUpRow->addWidget(markUpCaption);
    markUpRow->addWidget(txtMarkUp);
    markUpRow->addStretch();
    layout->addLayout(markUpRow);

    auto* linesFrame = new QGroupBox(QStringLiteral("&List of Requests"), this);
    linesFrame->setObjectName(QStringLiteral("Frame1"));
    auto* lineBox = new QVBoxLayout(linesFrame);
    flexMSEntry = new FlexGrid(linesFrame);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    flexMSEntry->setMinimumSize(700, 300);
    lineBox->addWidget(flexMSEntry);
    layout->addWidget(linesFrame, 1);
    lines = new EntryLines(*m_variant.columns, this);
    // The description is put together when it is asked for, so it reflects the patient and lines
    // of that moment rather than the empty window being built.
    describeSaves(this, [this] { return enteredDocument(partyOf(m_patient.name, m_patient.patientId), *lines); });
    linesView = new EntryGrid(flexMSEntry, lines, this);
    editor = new GridCellEditor(linesView, m_variant.window, this);
    // These three are shortcuts to widgets that the editor creates, so they are valid only from
    // here on.
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;
    connectEditor();
    layout->addWidget(buildCommands());

    fraPrevious = new QGroupBox(QStringLiteral("&Previous Orders"), this);
    fraPrevious->setObjectName(QStringLiteral("fraPrevious"));
    auto* previous = new QVBoxLayout(fraPrevious);
    flexMSHPrevious = new FlexGrid(fraPrevious);
    flexMSHPrevious->setObjectName(QStringLiteral("flexMSHPrevious"));
    flexMSHPrevious->setMinimumHeight(100);
    previous->addWidget(flexMSHPrevious);
    layout->addWidget(fraPrevious);
    // The frame and its grid are created for both variants so the pointers are valid, but only
    // inpatients see them; LoadListProfile() returns at once for outpatients.
    fraPrevious->setVisible(!m_variant.outpatient());

    // Has to follow the header, which creates the box and the button chosen here.
    QLineEdit* patient = patientBox();
    QPushButton* find = m_variant.outpatient() ? cmdHospNum : cmdFind;
    connect(patient, &QLineEdit::returnPressed, this, &frmEntryMarkup::cmdFind_Click);
    connect(find, &QPushButton::clicked, this, &frmEntryMarkup::cmdFind_Click);
    // Typing another id offers the find again.
    connect(patient, &QLineEdit::textChanged, this, [find] { find->setEnabled(true); });
    connect(txtDocCode, &QLineEdit::returnPressed, this, &frmEntryMarkup::cmdDocCode_Click);
    connect(cmdDocCode, &QPushButton::clicked, this, &frmEntryMarkup::cmdDocCode_Click);
    // Enter in the markup box only moves the focus back to the cell editor, and only if that is
    // open; it changes no price itself.
    connect(txtMarkUp, &QLineEdit::returnPressed, this, [this] {
        if (txtEntry->isVisible()) txtEntry->setFocus();
    });
    connect(cmdPosted, &QPushButton::clicked, this, &frmEntryMarkup::cmdPosted_Click);
}

void frmEntryMarkup::connectEditor() {
    editor->setQuantityCommit(cmcol::Quantity, [this](const QString& typed) { commitQuantity(typed); });
    editor->setCommit(cmcol::Remarks, [this](const QString& typed) { commitRemarks(typed); });
    connect(editor, &GridCellEditor::lookupRequested, this, &frmEntryMarkup::cmdEntry_Click);
    connect(flexMSEntry, &FlexGrid::DblClick, this, &frmEntryMarkup::flexMSEntry_DblClick);
    // Entering a cell rechecks the buttons and shows the earlier orders of that row's item. The
    // isLine() test keeps line() from being asked for a row that holds no entry line.
    connect(editor, &GridCellEditor::cellEntered, this, [this] {
        refreshButtons();
        const int row = flexMSEntry->Row();
        if (lines->isLine(row)) LoadListProfile(lines->line(row).itemCode);
    });
    connect(editor, &GridCellEditor::focusHandled, this, &frmEntryMarkup::refreshButtons);
}

QLineEdit* frmEntryMarkup::patientBox() const { return m_variant.outpatient() ? txtHospNum : txtFind; }
QLabel* frmEntryMarkup::slipLabel() const { return m_variant.outpatient() ? lblChargeSlip : lblPatInfo[5]; }
// The label gets the text with its leading blank, while m_patient keeps it trimmed for the slip: "
// DR. X" is shown and "DR. X" is stored.
void frmEntryMarkup::showDoctor(const QString& doctor) {
    m_patient.doctor = doctor.trimmed();
    (m_variant.outpatient() ? lblDoctor : lblPatInfo[3])->setText(doctor);
}

// Replaces all lines with kMarkupLines fresh ones. The index starts at 0 and the number shown at
// 1, so blank[0] is numbered "1".
void frmEntryMarkup::resetLines() {
    QVector<EntryLine> blank(kMarkupLines);
    for (int i = 0; i < kMarkupLines; ++i) blank[i].number = QString::number(i + 1);
    lines->setLines(blank);
}

void frmEntryMarkup::Form_Load() {
    reportAndEnd(where("Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        blnSaved = blnPrinted = blnPrinting = false;
        resetLines();
        linesView->setUpColumns(cmcol::Remarks);
        // The working columns right of Remarks never take the editor.
        editor->configure(
            {0, 2, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15},
            {{cmcol::Code, GridCellEditor::LookupButton, 20},
             {cmcol::Dosage, GridCellEditor::LookupButton, 8},
             {cmcol::Quantity, GridCellEditor::Spinner, 5},
             {cmcol::Remarks, GridCellEditor::Plain,
              columnWidth(QStringLiteral("tbInvStockCard"), QStringLiteral("Remarks")), GridCellEditor::Typing::Text}},
            cmcol::Code, cmcol::Quantity);
        editor->hideEditors();
        s.line(102);
        // Keeps the grid closed until a patient is loaded; the user starts in the patient box.
        setLoaded(false);
        LoadListProfile(QString());
        patientBox()->setFocus();
        // An outpatient id already present in PatientID is loaded straight away. As this runs
        // inside the constructor, the id has to be set before the window is created.
        if (m_variant.outpatient() && !PatientID.trimmed().isEmpty()) showOpeningVisit();
    });
}

// Opens or closes the grid for entry. Closing also hides the cell editor, so that no open cell is
// left over a disabled grid.
void frmEntryMarkup::setLoaded(bool loaded) {
    flexMSEntry->setEnabled(loaded);
    if (!loaded) {
        editor->hideEditors();
        cmdClearRow->setEnabled(false);
    }
    refreshButtons();
}

// One complete line is enough to enable saving, even beside a half-filled one; checkLines() then
// refuses the mixture with a message. Cancel Request needs an open grid and a current row that is
// not blank.
void frmEntryMarkup::refreshButtons() {
    const bool savable = m_patient.valid && canSave();
    cmdSave->setEnabled(savable);
    cmdPrintSave->setEnabled(savable);
    cmdClearRow->setEnabled(flexMSEntry->isEnabled() && !BlankRow(flexMSEntry->Row()));
}

// Inpatients have a single total. Outpatients get gross, discount and net, and since the discount
// is zero the net is the gross under its own mask: a gross of 250 gives a net of 250.
void frmEntryMarkup::refreshTotals(TotalsMoment moment) {
    const QString total = TotalCharges();
    if (!m_variant.outpatient()) {
        lblPatInfo[6]->setText(u' ' + total);
        return;
    }
    // The gross, discount and net masks of each moment; no discount is given here.
    struct Masks {
        const char *gross, *discount, *net;
    };
    // The last case covers the remaining moments. Its null gross mask means that the text of
    // TotalCharges() is shown as it is.
    const Masks masks = moment == TotalsMoment::ItemChosen    ? Masks{"##000.00", "###000.00", "###000.00"}
                        : moment == TotalsMoment::LineCleared ? Masks{"####000.00", "###000.00", "###000.00"}
                                                              : Masks{nullptr, "#######.00", "#######.00"};
    const double gross = lines->total().toDouble();
    lblGross->setText(u' ' + (masks.gross ? formatNumber(gross, QLatin1String(masks.gross)) : total));
    lblDiscount->setText(u' ' + formatNumber(0, QLatin1String(masks.discount)));
    lblNet->setText(u' ' + formatNumber(gross, QLatin1String(masks.net)));
}

QString frmEntryMarkup::TotalCharges() const { return lines->totalText(); }

// A row outside the lines counts as blank, so callers may pass the grid's current row without
// checking it first.
bool frmEntryMarkup::BlankRow(int row) const { return !lines->isLine(row) || lines->line(row).isBlank(); }

// Not the opposite of BlankRow(): a partly filled row is neither blank nor savable, and
// checkLines() relies on that gap to find it.
bool frmEntryMarkup::CanSaveRow(int row) const { return lines->isLine(row) && lines->line(row).isComplete(false); }

bool frmEntryMarkup::canSave() const {
    for (int row = 1; row < lines->Rows(); ++row)
        if (CanSaveRow(row)) return true;
    return false;
}

void frmEntryMarkup::ClearAll() {
    for (QLabel* l : lblPatInfo) l->clear();
    // The inpatient header creates none of these labels, so the pointers are tested. The edits
    // below differ between the variants in the same way.
    for (QLabel* l : {lblAccount, lblDoctor, lblChargeSlip, lblGross, lblDiscount, lblNet})
        if (l) l->clear();
    for (QLineEdit* e : {txtFind, txtHospNum, txtAcctNum, txtDocCode, txtMarkUp})
        if (e) e->clear();
    resetLines();
    editor->hideEditors();
    txtEntry->clear();
    // Resetting m_patient also drops the approvals in its accepted member. Together with clearing
    // the approver id, this keeps one patient's approval from carrying over to the next.
    m_patient = Loaded();
    m_approverId.clear();
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
}

// The client code is tested first and so wins over the switch. With switch 22 on, the number is
// asked for by patient key; otherwise the key plays no part.
QString frmEntryMarkup::chargeSlipShown(const QString& patientKey) const {
    if (gClientCode == QLatin1String("QVX")) return GetUserChargeSlip();
    if (GetPharmaSwitch(QStringLiteral("22")))
        return gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(patientKey.trimmed());
    return gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip();
}

// Fills the list of previous orders for the item given. Without a valid patient an empty id is
// passed. The grid is enabled or disabled by what showPreviousOrders() returns.
void frmEntryMarkup::LoadListProfile(const QString& itemCode) {
    if (m_variant.outpatient()) return;
    ErrorScope scope(where("LoadListProfile"));
    FlexGrid& p = *flexMSHPrevious;
    try {
        scope.line(100);
        // Redrawing is off while the rows change and must be switched on again on both paths; if
        // the catch branch did not do it, an error would leave the grid frozen.
        p.setRedraw(false);
        scope.line(102);
        p.setEnabled(showPreviousOrders(p, m_previous, m_patient.valid ? m_patient.patientId : QString(), itemCode));
        scope.line(104);
        ColorGrid(p, true);
        p.setRedraw(true);
    } catch (...) {
        p.setRedraw(true);
        scope.raise();
    }
}

// Reads whatever record gDoctor holds at the moment, so it must directly follow a successful
// lookup, as it does in post() and cmdDocCode_Click().
void frmEntryMarkup::showFoundDoctor() {
    txtDocCode->setText(gDoctor->DoctorCode);
    showDoctor((m_variant.outpatient() ? QStringLiteral(" ") : QStringLiteral(" DR. ")) + gDoctor->DoctorName);
}

void frmEntryMarkup::cmdDocCode_Click() {
    reportAndEnd(where("cmdDocCode_Click"), [this](ErrorScope& s) {
        s.line(100);
        editor->hideEditors();
        const QString typed = txtDocCode->text().trimmed();
        // A code that is found is used as typed; otherwise the list opens with the typed text and
        // its choice is taken. An empty choice skips the message and just returns to the box.
        const QString code = gDoctor->Search(typed) ? typed : gDoctorList->ShowList(typed);
        s.line(102);
        if (!code.isEmpty()) {
            // Searched again because the code may have come from the list, and showFoundDoctor()
            // needs gDoctor to hold that very record.
            if (gDoctor->Search(code)) {
                showFoundDoctor();
                if (flexMSEntry->isEnabled()) flexMSEntry->setFocus();
                return;
            }
            Prompt::message(QStringLiteral("Doctor's code is not found."), QStringLiteral("Tablora"),
                            Prompt::Icon::Exclamation);
        }
        if (txtDocCode->isEnabled()) txtDocCode->setFocus();
    });
}

void frmEntryMarkup::cmdPosted_Click() {
    reportAndEnd(where("cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        // Uses the text in the box, not the loaded patient, so the list opens for an id that has
        // been typed but not yet found.
        const QString id = patientBox()->text().trimmed();
        if (m_variant.outpatient())
            frmListPostedOP::ShowFor(id);
        else
            frmListPosted::ShowFor(id);
    });
}

// Each tick flips the label. At the interval of 1000 ms it is shown for one second and hidden for
// the next.
void frmEntryMarkup::TimerPrice_Timer() { lblPrice->setVisible(lblPrice->isHidden()); }

void frmEntryMarkup::cmdClose_Click() {
    reportAndEnd(where("cmdClose_Click"), [this](ErrorScope& s) {
        s.line(100);
        // The question is asked only when at least one line could be saved. Declining it leaves
        // the window and its entries as they are.
        if (canSave() && !confirmExitUnsaved()) return;
        editor->hideEditors();
        TimerPrice->stop();
        // done() is called directly because reject() is overridden to come back here; calling
        // reject() would recurse without end.
        done(QDialog::Rejected);
    });
}

// Qt calls this for Escape and for the title bar's close button, so both get the same question
// about unsaved lines as the Exit button.
void frmEntryMarkup::reject() { cmdClose_Click(); }

}  // namespace tablora
