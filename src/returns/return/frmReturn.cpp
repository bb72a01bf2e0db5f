/*
 * Builds the return window and keeps its state in step: which patient is loaded, which lines are
 * entered and which buttons may be pressed. An opener sets ReturnOrAdjustment, runs Form_Load to
 * empty the window, then shows it modally. Until a patient is found the grid stays disabled;
 * readyGrid opens it, and editing the number box after that drops the patient and the lines
 * together. The lines are the shared state: the grid view, the cell editor, the total and the save
 * buttons all work from them. Closing asks first when the lines could still be saved.
 */
#include "returns/return/frmReturn.h"
#include "app/Messages.h"
#include "app/TypedText.h"
#include "app/UnsettledSave.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/WindowFont.h"
#include "returns/return/ReturnCommands.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/ReturnRules.h"
#include "shared/CommandButton.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tablora {

namespace {
QLabel* boxLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: white;"));
    label->setMinimumWidth(70);
    return label;
}

// ReturnOrAdjustment must be set before Form_Load, which chooses the caption by it; a missing
// property counts as 1, a return. The result is false whatever the user did in the window, so it
// tells the caller nothing about a save.
bool openWindow(frmReturn& w, const QMap<QString, QString>& properties) {
    w.ReturnOrAdjustment = qint16(properties.value(QStringLiteral("ReturnOrAdjustment"), QStringLiteral("1")).toInt());
    w.Form_Load();
    Prompt::exec(&w);
    return false;
}
}  // namespace

// The twin is kept by reference and must outlive the window, as the function-local tables of
// ReturnTwin do. It is bound before buildLayout runs, which already reads captions and label
// positions from it.
frmReturn::frmReturn(const ReturnTwin& twin, QWidget* parent) : QDialog(parent), m_twin(twin) {
    setObjectName(twin.windowName);
    setWindowTitle(QStringLiteral("Corvita - Tablora"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowFont());
    buildLayout();
    setMinimumWidth(twips(13500));
}

frmReturn& frmReturn::inPatient() {
    static RunInstance<frmReturn> window([] { return new frmReturn(ReturnTwin::inPatientWindow(), gMainForm); });
    return window.get();
}

frmReturn& frmReturn::outPatient() {
    static RunInstance<frmReturn> window([] { return new frmReturn(ReturnTwin::outPatientWindow(), gMainForm); });
    return window.get();
}

bool frmReturn::openInPatient(const QMap<QString, QString>& properties) { return openWindow(inPatient(), properties); }

bool frmReturn::openOutPatient(const QMap<QString, QString>& properties) {
    return openWindow(outPatient(), properties);
}

// Names the handler for error reports by the twin's own window name, so the shared code can be
// told apart: Form_Load gives prjTablora.frmReturn.Form_Load in-patient and
// prjTablora.frmReturnOP.Form_Load out-patient.
QString frmReturn::handler(const char* name) const {
    return QStringLiteral("prjTablora.") + m_twin.windowName + u'.' + QLatin1String(name);
}

QWidget* frmReturn::buildHeader() {
    fraPatInfo = new QGroupBox(m_twin.frameCaption, this);
    fraPatInfo->setObjectName(QStringLiteral("fraPatInfo"));
    auto* grid = new QGridLayout(fraPatInfo);
    // The labels must exist before the first call of label() below, which looks them up in this
    // list by the twin's position.
    for (int i = 0; i < m_twin.labels.count; ++i)
        lblPatInfo << boxLabel(QStringLiteral("lblPatInfo_%1").arg(i), fraPatInfo);
    auto row = [this](QWidget* a, QWidget* b) {
        auto* w = new QWidget(fraPatInfo);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b);
        return w;
    };
    // A null field leaves out its caption too. Out-patient, label(at.station) and label(at.room)
    // are null because their position is -1, so those two cells of the header stay empty while the
    // rest keep their places.
    auto place = [&](int r, int c, const QString& caption, QWidget* field) {
        if (!field) return;
        auto* text = new QLabel(caption, fraPatInfo);
        text->setBuddy(field);
        grid->addWidget(text, r, c);
        grid->addWidget(field, r, c + 1);
    };
    txtFind = new QLineEdit(fraPatInfo);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    cmdFind = commandButton(QStringLiteral("cmdFind"), QStringLiteral("..."), {}, fraPatInfo);
    cmdFind->setFixedWidth(24);
    txtDocCode = new QLineEdit(fraPatInfo);
    txtDocCode->setObjectName(QStringLiteral("txtDocCode"));
    txtDocCode->setMaximumWidth(90);
    cmdDocCode = commandButton(QStringLiteral("cmdDocCode"), QStringLiteral("..."), {}, fraPatInfo);
    cmdDocCode->setFixedWidth(24);
    const ReturnLabels& at = m_twin.labels;
    place(0, 0, m_twin.idCaption, row(txtFind, cmdFind));
    place(0, 2, QStringLiteral("Hospital No."), label(at.hospitalNumber));
    place(0, 4, QStringLiteral("Credit Memo"), label(at.number));
    place(1, 0, QStringLiteral("Name"), label(at.name));
    place(1, 2, QStringLiteral("Station"), label(at.station));
    place(1, 4, m_twin.totalCaption, label(at.total));
    auto* doctor = row(txtDocCode, cmdDocCode);
    // The doctor's label is used without a null check, here and when it is added to the row, so
    // each twin must give it a position of 0 or more.
    label(at.doctor)->setMinimumWidth(160);
    static_cast<QHBoxLayout*>(doctor->layout())->addWidget(label(at.doctor), 1);
    place(2, 0, QStringLiteral("Doctor"), doctor);
    place(2, 2, QStringLiteral("Room No."), label(at.room));
    place(3, 0, QStringLiteral("Age"), label(at.age));
    place(3, 2, QStringLiteral("Sex"), label(at.sex));
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);
    return fraPatInfo;
}

QWidget* frmReturn::buildButtons() {
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    const ReturnCommands commands = returnCommands(bottom, row);
    cmdClearRow = commands.clearRow;
    Frame3 = commands.reasonFrame;
    txtRemarks = commands.remarks;
    cmdPrintSave = commands.printSave;
    cmdSave = commands.save;
    cmdClose = commands.close;
    tabAfter(cmdClose, {cmdClearRow});
    return bottom;
}

// The order matters: requestsFrame supplies flexMSEntry, the view needs the grid and the lines,
// and the editor needs the view. The members txtEntry, cmdEntry and UpDown are the editor's own
// controls, repeated here for direct use.
void frmReturn::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    cmdPosted = commandButton(QStringLiteral("cmdPosted"), QStringLiteral("&List of Posted Medicines"),
                              QStringLiteral("Posted Mediciines"), this);
    top->addWidget(cmdPosted);
    layout->addLayout(top);
    layout->addWidget(buildHeader());
    Frame1 = requestsFrame(this, flexMSEntry);
    flexMSEntry->setMinimumSize(twips(10425), twips(3195));
    layout->addWidget(Frame1, 1);
    layout->addWidget(buildButtons());

    lines = new EntryLines(returnColumns(m_twin), this);
    // The patient and the lines are read when the description is asked for, not now, so it tells
    // of what is on screen at that moment.
    describeSaves(this, [this] { return enteredDocument(partyOf(m_patient), *lines); });
    linesView = new EntryGrid(flexMSEntry, lines, this);
    editor = new GridCellEditor(linesView, m_twin.windowName, this);
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;
    editor->setQuantityCommit(rcol::Quantity, [this](const QString& typed) { commitQuantity(typed); });
    editor->setSaveButtons({cmdPrintSave, cmdSave});
    connect(editor, &GridCellEditor::lookupRequested, this, &frmReturn::cmdEntry_Click);
    connect(editor, &GridCellEditor::cellEntered, this, &frmReturn::refreshButtons);
    connect(editor, &GridCellEditor::focusHandled, this, &frmReturn::refreshButtons);

    connect(cmdFind, &QPushButton::clicked, this, &frmReturn::cmdFind_Click);
    connect(txtFind, &QLineEdit::returnPressed, this, &frmReturn::cmdFind_Click);
    // textEdited is sent for the user's typing and not for setText or clear. So the upper-case
    // rewrite below does not call this handler again, and clearing the box in ClearAll does not
    // forget the patient from here.
    connect(txtFind, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = typedUpper(text);
        if (upper != text) txtFind->setText(upper);
        cmdFind->setEnabled(true);
        // Lines chosen for one patient never post under another.
        if (!m_patient.patientId.isEmpty()) forgetPatient();
    });
    connect(cmdDocCode, &QPushButton::clicked, this, &frmReturn::cmdDocCode_Click);
    connect(txtDocCode, &QLineEdit::returnPressed, this, &frmReturn::cmdDocCode_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &frmReturn::cmdPosted_Click);
    connect(cmdClearRow, &QPushButton::clicked, this, &frmReturn::cmdClearRow_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmReturn::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmReturn::cmdPrintSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmReturn::cmdClose_Click);
}

// An index of -1 is accepted and writes nothing, so callers need not ask whether the twin shows
// the value. Writing the number label also closes the editor and disables both save buttons, even
// when the text is empty; a caller that wants them enabled must call refreshButtons afterwards.
// Writing the total or another label leaves them alone.
void frmReturn::setLabel(int index, const QString& text) {
    if (QLabel* l = label(index)) l->setText(text);
    // A new number or patient ends what the editor held.
    if (index != m_twin.labels.number) return;
    editor->hideEditors();
    txtEntry->clear();
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
}

// Brings the window to its empty starting state, whatever an earlier opening left in it. The
// editor and columns are set up first, since the clearing that follows works on them.
void frmReturn::Form_Load() {
    reportAndEnd(handler("Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        if (ReturnOrAdjustment == 1)
            setWindowTitle(m_twin.returnCaption);
        else if (ReturnOrAdjustment == 2)
            setWindowTitle(m_twin.adjustCaption);
        using Col = GridCellEditor::Column;
        using Typing = GridCellEditor::Typing;
        // Of the three editable columns, two open a look-up and the quantity has a spinner taking
        // numbers of up to 5 characters. The code cell accepts no typing in either twin; the
        // charge slip cell follows the twin.
        editor->configure({2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 3},
                          {Col{rcol::ChargeSlip, GridCellEditor::LookupButton, 0, m_twin.chargeSlipTyping},
                           Col{rcol::Code, GridCellEditor::LookupButton, m_twin.codeMaxLength, Typing::None},
                           Col{rcol::Quantity, GridCellEditor::Spinner, 5, Typing::Number}},
                          rcol::Code, rcol::Quantity);
        s.line(102);
        lines->reset(kReturnLines);
        linesView->setUpColumns(rcol::Count - 1);
        // Comes after setUpColumns, so that this width is the one that stays. At sites other than
        // Keelmar the column is kept with width 0, and the column numbers in rcol remain the same
        // everywhere.
        flexMSEntry->setColWidth(rcol::BrandName, PharmaSwitches().IsKeelmarHospital() ? m_twin.brandNameWidth : 0);
        s.line(104);
        ClearAll();
        // ClearAll empties what is shown but leaves m_patient as it was; this call drops the
        // patient as well and disables the grid until the next look-up.
        forgetPatient();
        cmdClearRow->setEnabled(false);
    });
}

void frmReturn::ClearAll() {
    // Goes through setLabel rather than clearing the labels directly, so reaching the number label
    // also ends an open cell edit.
    for (int i = 0; i < lblPatInfo.size(); ++i) setLabel(i, QString());
    lines->reset(kReturnLines);
    cmdFind->setEnabled(true);
    txtFind->clear();
    txtDocCode->clear();
    txtEntry->clear();
    txtRemarks->clear();
    txtFind->setEnabled(true);
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    editor->hideEditors();
    // During Form_Load of a window not yet shown this is skipped, and showEvent gives the box the
    // focus instead.
    if (txtFind->isVisible()) txtFind->setFocus();
}

// Drops what belongs to one look-up as a whole: the patient, the verifier, what the supervisor let
// through and the lines. Leaving one of them behind would carry an acceptance or a charge slip
// line over to the next patient.
void frmReturn::forgetPatient() {
    m_patient = WindowPatient();
    m_verifierId.clear();
    m_acceptance = AdmissionAcceptance();
    lines->reset(kReturnLines);
    editor->hideEditors();
    flexMSEntry->setEnabled(false);
    // Comes last, because the button states are worked out from the patient and lines just
    // emptied; both save buttons end up disabled.
    refreshButtons();
}

// The counterpart of forgetPatient, for a patient who has been found: it starts with empty lines,
// enables the grid and puts the user in the first code cell. It relies on m_patient being filled
// already, since refreshButtons reads it.
void frmReturn::readyGrid() {
    lines->reset(kReturnLines);
    flexMSEntry->setEnabled(true);
    editor->hideEditors();
    txtEntry->clear();
    refreshTotal();
    flexMSEntry->setCurrentCell(0, rcol::Code);
    flexMSEntry->setFocus();
    refreshButtons();
}

// Must follow whatever changes the patient, the lines or the current row, as the three buttons
// depend on them. Lines alone are not enough for saving: without a patient both save buttons stay
// disabled even if canSave() is true.
void frmReturn::refreshButtons() {
    const bool savable = !m_patient.patientId.isEmpty() && canSave();
    cmdSave->setEnabled(savable);
    cmdPrintSave->setEnabled(savable);
    const int row = flexMSEntry->Row();
    // isLine is asked first, so line() is not called with a row that holds no line.
    cmdClearRow->setEnabled(lines->isLine(row) && !lines->line(row).isBlank());
}

void frmReturn::refreshTotal() { setLabel(m_twin.labels.total, QStringLiteral(" ") + TotalCharges()); }

QString frmReturn::TotalCharges() const { return lines->totalText(); }

bool frmReturn::canSave() const { return canSaveReturn(*lines); }

qint16 frmReturn::DrugPosition(const QString& itemId, const QString& refNum) const {
    return qint16(returnLinePosition(*lines, itemId, refNum));
}

void frmReturn::cmdClose_Click() { reject(); }

void frmReturn::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // the focus then stays in the cell where the user was working.
    if (!event->spontaneous() && txtFind->isEnabled()) txtFind->setFocus();
}

// Escape, the title bar's close button and cmdClose all arrive here, so the question about unsaved
// lines is asked in one place.
void frmReturn::reject() {
    bool close = true;
    reportAndEnd(handler("Form_QueryUnload"), [&](ErrorScope& s) {
        s.line(100);
        // This leaves the lambda and not the method: close is still true, so a window with nothing
        // to save closes without a question.
        if (!canSave()) return;
        close = confirmExitUnsaved();
    });
    if (!close) return;
    editor->hideEditors();
    QDialog::reject();
}

}  // namespace tablora
