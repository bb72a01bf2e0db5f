/*
 * Builds and runs the common frame of the communication entry windows: patient header, request
 * grid with its cell editor, command buttons and hidden badges, with names, captions and columns
 * taken from a CommEntryShape. The constructor creates the widgets first and connects them last.
 * After that the grid and the editor drive the window: entering a cell or finishing a lookup
 * updates the order history and the save buttons from the shared EntryLines. An opening is
 * expected to clear the frame, fill the header from gPatient and then settle the commands. The
 * checks before a save return false once they have told the user why, and the slip fields are
 * taken from the same patient record the header shows.
 */
#include "dispensing/request/CommEntryFrame.h"
#include "app/AccountChecks.h"
#include "app/GridUtils.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/UserRights.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "platform/WindowFont.h"
#include "posting/slip/SlipFields.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportService.h"
#include "shared/CommandButton.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/PatientService.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tablora {

namespace {
// Hands the label back so that creating, naming and storing it fit in one expression.
QLabel* named(QLabel* label, const QString& name) {
    label->setObjectName(name);
    return label;
}

QLabel* boxLabel(QWidget* parent, const QString& name) {
    auto* label = named(new QLabel(parent), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(60);
    return label;
}
}  // namespace

// The order of the build steps matters. The badges create cmdPosted and the line box creates
// m_grid, and both must exist before the tab order is set. The signals come after buildCommands
// because they connect its buttons and the editor. The VIP badge timer ticks every 250 ms, four
// times a second, and its errors are ignored so that a failing tick cannot interrupt the
// pharmacist's work.
CommEntryFrame::CommEntryFrame(const CommEntryShape& shape, QWidget* parent) : QDialog(parent), m_shape(shape) {
    setObjectName(m_shape.window);
    setWindowTitle(m_shape.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowFont());
    m_layout = new QVBoxLayout(this);
    buildBadges();
    m_layout->addWidget(buildHeader());
    buildLineBox();
    m_layout->addWidget(Frame1, 1);
    buildCommands();
    // The header's doctor, then the list's own row and its lines, as they read from the top.
    setTabOrder(cmdDocCode, cmdPosted);
    setTabOrder(cmdPosted, m_grid);
    connectFrame();
    timerB = new QTimer(this);
    timerB->setObjectName(QStringLiteral("timerB"));
    timerB->setInterval(250);
    connect(timerB, &QTimer::timeout, this, [this] { ignoreErrors([this] { timerB_Timer(); }); });
    timerB->start();
}

void CommEntryFrame::buildBadges() {
    // Below the client area: a badge no window places is kept up to date but never seen.
    auto* below = new QWidget(this);
    // Calling show() on a child of a hidden widget does not bring it on screen. A window that
    // wants one of these badges seen has to move it into its own layout.
    below->hide();
    cmdPosted = commandButton(QStringLiteral("cmdPosted"), QStringLiteral("&List of Posted Medicines"),
                              QStringLiteral("Posted Mediciines"), this);
    QFont big = font();
    big.setPointSize(12);
    lblExecPackage = named(new QLabel(QStringLiteral("Executive Package"), below), QStringLiteral("lblExecPackage"));
    lblVIP = named(new QLabel(QStringLiteral("VIP"), below), QStringLiteral("lblVIP"));
    lblVIP->setAutoFillBackground(true);
    QPalette vip = lblVIP->palette();
    vip.setColor(QPalette::Window, bgr(0xC0C0FF));
    lblVIP->setPalette(vip);
    lblVarnelo = named(new QLabel(QStringLiteral("VARNELO  PATIENT"), below), QStringLiteral("lblVarnelo"));
    for (QLabel* l : {lblExecPackage, lblVIP, lblVarnelo}) {
        l->setFont(big);
        l->hide();
    }

    Frame4 = new QGroupBox(QStringLiteral("Grid Font Color"), below);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* fonts = new QGridLayout(Frame4);
    // The colours hold blue in the high byte and red in the low one. 0x80FF is red FF, green 80
    // and blue 00, which is the orange its word names, and 0xFF0000 is pure blue.
    const QList<QPair<QString, unsigned>> words{{QStringLiteral("PINK"), 0xFF00FF},
                                                {QStringLiteral("BLUE"), 0xFF0000},
                                                {QStringLiteral("GREEN"), 0xC000},
                                                {QStringLiteral("ORANGE"), 0x80FF}};
    for (int i = 0; i < words.size(); ++i) {
        auto* word = new QLabel(words[i].first, Frame4);
        word->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(bgr(words[i].second).name()));
        auto* meaning = named(new QLabel(Frame4), QStringLiteral("lblColorCoding_%1").arg(i));
        lblColorCoding << meaning;
        // Two pairs go on a row, each taking two columns. ORANGE, at index 3, gets row 1 and
        // column 2, with its meaning in column 3.
        fonts->addWidget(word, i / 2, (i % 2) * 2);
        fonts->addWidget(meaning, i / 2, (i % 2) * 2 + 1);
    }
    Frame4->hide();

    fraPrevious = new QGroupBox(QStringLiteral("&Previous Orders"), below);
    fraPrevious->setObjectName(QStringLiteral("fraPrevious"));
    flexMSHPrevious = new FlexGrid(fraPrevious);
    flexMSHPrevious->setObjectName(QStringLiteral("flexMSHPrevious"));
    flexMSHPrevious->setFixedWidth(twips(m_shape.previousWidth));
}

// Runs once per window, since it appends to lblPatInfo. The header and the code that fills it
// share the fixed indices 0 to 10, so a label added in the middle would shift the meaning of those
// after it.
QWidget* CommEntryFrame::buildHeader() {
    fraPatInfo = new QGroupBox(QStringLiteral("Patient Information"), this);
    fraPatInfo->setObjectName(QStringLiteral("fraPatInfo"));
    auto* grid = new QGridLayout(fraPatInfo);
    for (int i = 0; i <= 10; ++i) lblPatInfo << boxLabel(fraPatInfo, QStringLiteral("lblPatInfo_%1").arg(i));
    auto caption = [this](const QString& text) { return new QLabel(text, fraPatInfo); };
    // The caption goes in column c and the field in c + 1, over span columns. The name, placed at
    // column 0 with span 3, covers columns 1 to 3, so the next caption on that row starts at 4.
    auto place = [&](int r, int c, const QString& text, QWidget* field, int span = 1) {
        grid->addWidget(caption(text), r, c);
        grid->addWidget(field, r, c + 1, 1, span);
    };
    auto* admissionCaption = caption(QStringLiteral("&Admission No."));
    // With a buddy the access key is underlined instead of shown as "&".
    admissionCaption->setBuddy(lblPatInfo[7]);
    grid->addWidget(admissionCaption, 0, 0);
    grid->addWidget(lblPatInfo[7], 0, 1);
    place(0, 2, QStringLiteral("Hospital No."), lblPatInfo[0]);
    place(0, 4, QStringLiteral("Charge Slip"), lblPatInfo[5]);
    place(0, 6, QStringLiteral("Total Charges"), lblPatInfo[6]);
    place(1, 0, QStringLiteral("Name"), lblPatInfo[2], 3);
    place(1, 4, QStringLiteral("Station"), lblPatInfo[1], 3);
    // doctorRow moves lblPatInfo[3] into its own row, so it can only be called once the loop above
    // has created the labels.
    place(2, 0, QStringLiteral("Doctor"), doctorRow(), 3);
    place(2, 4, QStringLiteral("Room No."), lblPatInfo[4]);
    place(2, 6, QStringLiteral("C/O"), lblPatInfo[8]);
    place(3, 0, QStringLiteral("Age"), lblPatInfo[9]);
    place(3, 2, QStringLiteral("Sex"), lblPatInfo[10]);
    lblTargetLocationCaption = named(caption(QStringLiteral("LocationID:")),
                                     QStringLiteral("lblTargetLocationCaption"));
    lblTargetLocationID = boxLabel(fraPatInfo, QStringLiteral("lblTargetLocationID"));
    grid->addWidget(lblTargetLocationCaption, 3, 4);
    grid->addWidget(lblTargetLocationID, 3, 5);
    lblRoomClass = named(new QLabel(fraPatInfo), QStringLiteral("lblRoomClass"));
    lblMarkUp = named(new QLabel(fraPatInfo), QStringLiteral("lblMarkUp"));
    for (QLabel* l : {lblRoomClass, lblMarkUp}) l->setStyleSheet(QStringLiteral("color: red;"));
    grid->addWidget(lblRoomClass, 3, 6);
    grid->addWidget(lblMarkUp, 3, 7);
    // The senior-citizen state is kept here, never shown.
    chkSenior = new QCheckBox(QStringLiteral("&Senior Citizen"), fraPatInfo);
    chkSenior->setObjectName(QStringLiteral("chkSenior"));
    chkSenior->hide();
    txtDiscount = new QLineEdit(fraPatInfo);
    txtDiscount->setObjectName(QStringLiteral("txtDiscount"));
    // Three characters leave room for a percent up to 100.
    txtDiscount->setMaxLength(3);
    txtDiscount->hide();
    return fraPatInfo;
}

QWidget* CommEntryFrame::doctorRow() {
    auto* doctor = new QWidget(fraPatInfo);
    auto* row = new QHBoxLayout(doctor);
    row->setContentsMargins(0, 0, 0, 0);
    txtDocCode = new QLineEdit(doctor);
    txtDocCode->setObjectName(QStringLiteral("txtDocCode"));
    txtDocCode->setMaximumWidth(80);
    cmdDocCode = new QPushButton(QStringLiteral("..."), doctor);
    cmdDocCode->setObjectName(QStringLiteral("cmdDocCode"));
    // A push button in a dialog is an auto-default button unless told otherwise, and Enter in a
    // text field could then press it and open the doctor search.
    cmdDocCode->setAutoDefault(false);
    cmdDocCode->setFixedWidth(24);
    row->addWidget(txtDocCode);
    row->addWidget(cmdDocCode);
    row->addWidget(lblPatInfo[3], 1);
    return doctor;
}

void CommEntryFrame::buildLineBox() {
    Frame1 = new QGroupBox(QStringLiteral("&List of Requests"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    m_lineBox = new QVBoxLayout(Frame1);
    m_grid = new FlexGrid(Frame1);
    m_grid->setObjectName(m_shape.gridName);
    // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter would
    // miss the column under a resting pointer. The filter sits on the viewport because that is the
    // widget receiving a scroll area's mouse events.
    m_grid->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);
    m_lineBox->addWidget(m_grid);
    lines = new EntryLines(*m_shape.columns, this);
    // Passed as a function and not as a finished document, so it reads the patient and the lines
    // as they stand when it is called.
    describeSaves(this, [this] { return enteredDocument(partyOf(m_patient), *lines); });
    // The model, its view and the editor are built in this order because each takes the one before
    // it. The public txtEntry, cmdEntry and UpDown only point at controls the editor holds.
    linesView = new EntryGrid(m_grid, lines, this);
    linesView->setItemMarks(fixedPriceText(m_shape.lastFixedPriceColumn, m_shape.mdrpColumn));
    editor = new GridCellEditor(linesView, m_shape.window, this);
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;
    editor->switchColumn = m_shape.discountColumn;
    // The row is checked first because the current row need not be a line. A cancelled line is
    // locked, since its request is already withdrawn.
    editor->rowLocked = [this](int row) { return lines->isLine(row) && lines->line(row).isCancelled(); };
    editor->setQuantityCommit(m_shape.issuedColumn, [this](const QString& typed) { commitQuantity(typed); });
}

void CommEntryFrame::buildCommands() {
    cmdCancel = commandButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel Request"),
                              QStringLiteral("Cancel Request"), this);
    cmdPrintPrescription = commandButton(QStringLiteral("cmdPrintPrescription"), QStringLiteral("&Print Prescription"),
                                         QStringLiteral("Print/Save Entry"), this);
    cmdPrintSave = commandButton(QStringLiteral("cmdPrintSave"), m_shape.printSaveCaption,
                                 QStringLiteral("Print/Save Entry"), this);
    cmdSave = commandButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), QStringLiteral("Save Entry"), this);
    cmdClose = commandButton(QStringLiteral("cmdClose"), QStringLiteral("E&xit"), QStringLiteral("Close this Window"),
                             this);
    // The editor is built before these buttons, so it receives them only here. While no patient is
    // loaded the blocked text is empty, and the buttons then give no reason.
    editor->setSaveButtons({cmdPrintSave, cmdSave});
    editor->saveBlocked = [this] { return m_patientLoaded ? lines->saveBlockedText(gCheckBarcode) : QString(); };
}

void CommEntryFrame::addCommandRow(const QList<QPushButton*>& left, const QList<QPushButton*>& right) {
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : left) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : right) buttons->addWidget(b);
    m_layout->addLayout(buttons);
}

// Links each button to the next, so three buttons need two links, and a list of one or none sets
// nothing.
void CommEntryFrame::chainTab(const QList<QPushButton*>& buttons) {
    for (int i = 1; i < buttons.size(); ++i) setTabOrder(buttons[i - 1], buttons[i]);
}

void CommEntryFrame::connectFrame() {
    connect(cmdClose, &QPushButton::clicked, this, &CommEntryFrame::cmdClose_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &CommEntryFrame::cmdCancel_Click);
    connect(cmdSave, &QPushButton::clicked, this, &CommEntryFrame::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &CommEntryFrame::cmdPrintSave_Click);
    connect(cmdPrintPrescription, &QPushButton::clicked, this, &CommEntryFrame::cmdPrintPrescription_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &CommEntryFrame::cmdPosted_Click);
    connect(cmdDocCode, &QPushButton::clicked, this, &CommEntryFrame::cmdDocCode_Click);
    connect(editor, &GridCellEditor::lookupRequested, this, &CommEntryFrame::cmdEntry_Click);
    connect(editor, &GridCellEditor::cellEntered, this, &CommEntryFrame::cellEntered);
    connect(editor, &GridCellEditor::focusHandled, this, &CommEntryFrame::refreshSaveButtons);
}

// Error reports name a procedure as project, window and procedure, joined by dots. The window part
// comes from the shape, so code shared by several windows still reports the one it ran in.
QString CommEntryFrame::where(const QString& procedure) const {
    return QStringLiteral("prjTablora.") + m_shape.window + u'.' + procedure;
}

// Keeps the patient record and the label in step. The charge slip takes its patient fields from
// m_patient, so setting the label alone would let the two name different doctors.
void CommEntryFrame::showDoctor(const QString& doctor) {
    m_patient.doctor = doctor;
    lblPatInfo[3]->setText(doctor);
}

// Station 3E and room 301 give "3E (301)". The header and the charge slip both use this text.
QString CommEntryFrame::roomText() const {
    return RequestedStationID + QStringLiteral(" (") + m_patient.roomNumber + QStringLiteral(")");
}

QString CommEntryFrame::admission() const { return m_patient.patientId.trimmed(); }

void CommEntryFrame::cellEntered() {
    reportAndEnd(where(m_shape.gridName + QStringLiteral("_EnterCell")), [this](ErrorScope& s) {
        s.line(100);
        const int row = m_grid->Row();
        // Off the lines the button stays enabled, and withdrawCurrentLine then returns without
        // doing anything. On a line it is disabled only when that line is already cancelled.
        cmdCancel->setEnabled(!lines->isLine(row) || !lines->line(row).isCancelled());
        if (m_patientLoaded && lines->canSave(gCheckBarcode)) {
            cmdPrintSave->setEnabled(true);
            cmdSave->setEnabled(true);
        }
        explainSaveButtons();
        s.line(102);
        if (!lines->isLine(row)) return;
        showProfileOf(row);
    });
}

// Loading goes to the database only when the key differs from m_previousOf, so moving between the
// cells of one unchanged line does not fetch its orders again.
void CommEntryFrame::showProfileOf(int row) {
    const QString item = lines->line(row).itemCode;
    if (previousKey(admission(), item, qint16(row)) != m_previousOf) LoadListProfile(admission(), item, qint16(row));
}

QString CommEntryFrame::previousKey(const QString& admissionNumber, const QString& itemCode, qint16 row) const {
    // The line's remarks and dosage mark a discontinued order under its orders.
    const EntryLine& line = lines->isLine(row) ? lines->line(row) : EntryLine();
    // The row is part of the key because the same item may stand on two lines. The unit separator
    // keeps neighbouring fields apart: without it "12" and "3" would join to the same text as "1"
    // and "23".
    return QStringList{admissionNumber,
                       itemCode,
                       QString::number(row),
                       QString::number(int(line.generic)),
                       line.text(EntryField::Remarks),
                       line.text(EntryField::Dosage)}
        .join(u'\x1f');
}

// Saving needs a loaded patient and lines that can be saved. Where barcodes are checked and the
// shape ties saving to the scan, the current line must also be verified, so the answer depends on
// the selected row and is false when that row is no line.
void CommEntryFrame::refreshSaveButtons() {
    const int row = m_grid->Row();
    const bool verified = !gCheckBarcode || !m_shape.scanGatesSave ||
                          (lines->isLine(row) && lines->line(row).barcodeCheck == BarcodeCheck::Verified);
    const bool on = m_patientLoaded && lines->canSave(gCheckBarcode) && verified;
    cmdSave->setEnabled(on);
    cmdPrintSave->setEnabled(on);
    explainSaveButtons();
}

void CommEntryFrame::explainSaveButtons() {
    const QString blocked = editor->saveBlocked();
    explainButton(cmdPrintSave, QStringLiteral("Print/Save Entry"), blocked);
    explainButton(cmdSave, QStringLiteral("Save Entry"), blocked);
}

void CommEntryFrame::cmdEntry_Click() {
    reportAndEnd(where(QStringLiteral("cmdEntry_Click")), [this](ErrorScope& s) {
        s.line(100);
        // Stays false unless a lookup sets it, so a click in a column other than the code or the
        // dosage ends as not accepted and leaves the save buttons alone.
        bool accepted = false;
        if (!lines->isLine(m_grid->Row())) return;
        const int c = m_grid->Col();
        if (c == m_shape.codeColumn)
            lookupDrug(accepted);
        else if (c == m_shape.dosageColumn)
            lookupDosage(accepted);
        s.line(102);
        // A line just completed may be the last that kept the save back.
        if (finishLookup(*editor, accepted)) refreshSaveButtons();
    });
}

// A typed code that exists is taken without opening the list. A code picked from the list is
// searched again because the header is filled from gDoctor, which holds the doctor found and not
// merely the one picked.
void CommEntryFrame::cmdDocCode_Click() {
    reportAndEnd(where(QStringLiteral("cmdDocCode_Click")), [this](ErrorScope& s) {
        s.line(100);
        QString code = txtDocCode->text();
        if (!gDoctor->Search(code)) code = gDoctorList->ShowList(txtDocCode->text());
        s.line(102);
        // Nothing was picked: the doctor shown stays, and the focus goes back to the code. It is
        // asked for only when the box is enabled, as a disabled widget cannot take it.
        if (code.isEmpty()) {
            if (txtDocCode->isEnabled()) txtDocCode->setFocus();
            return;
        }
        s.line(104);
        if (gDoctor->Search(code)) {
            txtDocCode->setText(gDoctor->DoctorCode);
            showDoctor(QStringLiteral(" DR. ") + gDoctor->DoctorName);
            m_grid->setFocus();
            return;
        }
        Prompt::message(QStringLiteral("Doctor's code is not found."), QStringLiteral("Tablora"),
                        Prompt::Icon::Exclamation);
        if (txtDocCode->isEnabled()) txtDocCode->setFocus();
    });
}

// Shared by cancelling and delaying: the caller supplies the question, the mark and the database
// work. Returns true only when the user agreed, the write succeeded and the line was marked, so
// the caller can refresh the total on that answer. A blank or posted line is passed over without a
// question.
bool CommEntryFrame::withdrawCurrentLine(const QString& question, LineMark mark,
                                         const std::function<Refusal(const EntryLine&)>& takeBack) {
    const int row = m_grid->Row();
    if (!lines->isLine(row) || lines->line(row).isBlank() || lines->line(row).posted) return false;
    if (Prompt::askBeforeDestroying(question, QStringLiteral("Tablora"), Prompt::Icon::Question,
                                    Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
        return false;
    // The request's change and its audit line land together or not at all; a failure leaves the line as it
    // was and says so, as Save would post it.
    const QString notDone = mark == LineMark::Delayed ? QStringLiteral("The request was not delayed.")
                                                      : kRequestNotCancelled;
    if (!runOwnWrite(where(QStringLiteral("withdrawCurrentLine")), notDone, [&] {
            // Thrown and not returned, so a refusal leaves the write as a failure and the line
            // below that sets the mark is not reached.
            if (Refusal refusal = takeBack(lines->line(row))) throw refusal;
        }))
        return false;
    // The mark follows the write. Set earlier, it would show a line as withdrawn whose request
    // might still be pending.
    lines->edit(row, [mark](EntryLine& line) { line.mark = mark; });
    editor->hideEditors();
    if (m_grid->isEnabled()) m_grid->setFocus();
    return true;
}

// Empties the header and hides the badges, which fillPatientHeader and showVipBadge turn on again
// only where they apply. Without it the badges of the last patient would remain. The lines,
// m_patientLoaded and m_senior are not touched here.
void CommEntryFrame::clearFrame() {
    m_patient = WindowPatient();
    m_vip = false;
    // Each opening asks afresh: the hospital may change an item's Medicare type during the run.
    m_medicare = MedicareItems();
    for (QLabel* l : lblPatInfo) l->clear();
    txtDocCode->clear();
    for (QLabel* l : {lblTargetLocationID, lblRoomClass, lblMarkUp}) l->clear();
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblRoomClass, lblMarkUp, lblExecPackage, lblVIP, lblVarnelo, Frame4})
        w->hide();
    txtDiscount->clear();
    chkSenior->setChecked(false);
}

void CommEntryFrame::showTargetLocation(bool shown) {
    lblTargetLocationCaption->setVisible(shown);
    lblTargetLocationID->setVisible(shown);
}

// Expects gPatient to hold the patient of this id already: only the tags, package and room data
// are fetched here. The VIP tag is just remembered in m_vip and shown later by showVipBadge. A
// patient without a row in the tag table counts as neither VIP nor patients med.
void CommEntryFrame::fillPatientHeader(const QString& id, const QString& doctorPrefix) {
    PatientService& patient = *gPatient;
    Recordset tags = db().open(
        QStringLiteral("SELECT PatientsMed, VIP FROM PATIENT_DATA..tbPatient2 WHERE IdNum = %1").arg(textKey()), {id});
    m_vip = !tags.eof() && toBool(tags.value(QStringLiteral("VIP")));
    if (!tags.eof() && toBool(tags.value(QStringLiteral("PatientsMed"))))
        Prompt::message(QStringLiteral("This patient is tagged under patients med."), QStringLiteral("Message"),
                        Prompt::Icon::Information);
    const QString package = GetExecutivePackage(id);
    lblExecPackage->setText(package);
    lblExecPackage->setVisible(!package.isEmpty());
    if (gVarneloEnabled) lblVarnelo->setVisible(IsVarneloPatient(id));

    // Replaces the whole record, so it must come before showDoctor, which writes the doctor into
    // it, and before the labels and roomText, which read from it.
    m_patient = admittedPatient(patient, QString());
    lblPatInfo[7]->setText(patient.AdmissionNumber);
    lblPatInfo[0]->setText(patient.HospitalNumber);
    lblPatInfo[2]->setText(patient.PatientName);
    txtDocCode->setText(patient.DoctorID);
    showDoctor(doctorPrefix + patient.Doctor);
    lblPatInfo[1]->setText(m_patient.station);
    lblPatInfo[4]->setText(roomText());
    lblPatInfo[8]->setText(m_patient.accountName);
    lblPatInfo[9]->setText(patient.Age);
    lblPatInfo[10]->setText(patient.Sex.left(1));
    // Room class and mark-up come last, so returning early skips nothing else. The two labels then
    // stay hidden as clearFrame left them.
    if (!gSocializePricing) return;
    Recordset room = db().call(QStringLiteral("Pharma_GetRoomClassAndMarkUp"), {patient.AdmissionNumber});
    if (room.eof()) return;
    lblMarkUp->setText(room.text(QStringLiteral("MarkUp")));
    lblRoomClass->setText(room.text(QStringLiteral("RoomClass")));
    lblMarkUp->show();
    lblRoomClass->show();
}

void CommEntryFrame::showVipBadge() {
    if (m_vip) lblVIP->show();
}

// For a senior patient, entry starts closed: the editors are hidden and cancelling is off until
// the discount box is dealt with. For the others cancelling is on and the discount box is
// disabled. Run it after the lines are loaded, because the save buttons are judged from them.
void CommEntryFrame::settleCommands() {
    if (m_senior) {
        editor->hideEditors();
        cmdCancel->setEnabled(false);
    } else {
        cmdCancel->setEnabled(true);
        txtDiscount->setEnabled(false);
    }
    // By the rule the grid's focus applies: a kept window shown again may not
    // give the grid the focus, and lines loaded complete are ready to save.
    refreshSaveButtons();
}

ChargeSlipFields CommEntryFrame::slipFields(const QString& number, const QString& owner) const {
    // The first line, row 1, speaks for the whole slip. Without lines the nurse is empty.
    const QString nurse = lines->isLine(1) ? lines->line(1).nurse.trimmed() : QString();
    // Fills the general fields first. The assignments after it replace some of them, so moving
    // this call down would undo the room, the number and the cleared station.
    ChargeSlipFields fields = patientSlipFields(m_patient, slipAccount(m_patient.patientId), issuedNow());
    fields.room = roomText().trimmed();
    fields.refNum = number.trimmed();
    fields.transType = QStringLiteral("CF");
    fields.inputUserId = owner;
    // The slip names the nurse who filed the request, not her employee number.
    fields.issuedBy = EmployeeName(nurse);
    // The ward that filed the request is the buffer's station.
    fields.station.clear();
    return fields;
}

// When no doctor is accepted the header stays as it was and the save should not go on. Otherwise
// the label is brought in line with the code before anything is posted.
bool CommEntryFrame::doctorGiven() {
    // The posted line and the slip name the doctor the code finds, whatever the label shows.
    QString label;
    if (!requestingDoctor(*txtDocCode, label)) return false;
    showDoctor(label);
    return true;
}

// Applies only with the pharmacy switch on. A line whose stock is unknown does not hold the save
// back. With 5 in stock, issuing 5 passes and 6 is refused, and the first line short of stock ends
// the check.
bool CommEntryFrame::stocksCover(const LineFilter& counts) const {
    if (!GetPharmaSwitch(QStringLiteral("9"))) return true;
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        if (counts(l) && l.stock && *l.stock < l.issuedQuantity())
            return refuse(QStringLiteral("Item(s) in the list has insufficient stocks. Unable to process request."));
    }
    return true;
}

// Asks at most once, at the first counted line above the limit, and the answer holds for the whole
// list. With a limit of 5000, an amount of exactly 5000.00 raises no question. Only an answer of
// No stops the save.
bool CommEntryFrame::largeAmountsConfirmed(double limit, const QString& title, const LineFilter& counts) const {
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        if (!counts(l) || l.amountValue() <= Currency::fromDouble(limit)) continue;
        return Prompt::message(QStringLiteral("Please verify entered Medicines. Some entries exceeded (P)%1. Proceed "
                                              "with transaction?")
                                   .arg(limit, 0, 'f', 2),
                               title, Prompt::Icon::None, Prompt::Buttons::YesNo) != Prompt::Answer::No;
    }
    return true;
}

// Returns false every time, so a check can show its message and fail in one return statement.
bool CommEntryFrame::refuse(const QString& text, const QString& title, Prompt::Icon icon) {
    Prompt::message(text, title, icon);
    return false;
}

// Called when the slip is already saved. The text tells the user the number it was saved under and
// where it can be found, so a failed print is not mistaken for a failed save and entered twice.
bool CommEntryFrame::printPostedSlip(const QString& number, const std::function<void()>& print) {
    return printAfterSave(
        {QStringLiteral("The ") + m_shape.postedWhat + QStringLiteral(" was saved under charge slip ") + number,
         QStringLiteral("the list of posted medicines")},
        print);
}

// Qt sends both Escape and the title bar's close button through reject, so they end in the same
// handler as the Exit button and cannot bypass it.
void CommEntryFrame::reject() { cmdClose_Click(); }

// Activation comes again whenever the window regains the focus, for instance after a message box
// closes, so Form_Activate has to bear repeated calls and not just the first showing.
bool CommEntryFrame::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

void CommEntryFrame::timerB_Timer() { blinkVipBadge(*lblVIP); }

// Notes the column before the event reaches the grid, so a double-click handler reading m_mouseCol
// already sees the column that was clicked. The event is only observed: the base class's answer is
// returned and the grid still handles it.
bool CommEntryFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport()) {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
            m_mouseCol = m_grid->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        const int row = m_grid->Row();
        if (t == QEvent::MouseMove && lines->isLine(row)) {
            const EntryLine& line = lines->line(row);
            m_grid->setToolTip(QStringLiteral("REMARKS: ") +
                               (m_shape.tipShowsMark ? line.text(EntryField::Remarks) : line.remarks));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
