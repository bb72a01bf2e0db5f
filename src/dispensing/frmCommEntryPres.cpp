/*
 * Lets a pharmacist check, price and post the pending prescription requests of one patient. Each
 * opening stores the keys, then resets the window, loads the patient header, loads the lines, and
 * only then shows it modally. That order matters, because pricing reads the admission number and
 * mark-up back from header labels. EntryLines holds the lines, EntryGrid shows them and
 * GridCellEditor reports cell moves, which refresh the save buttons and the previous orders. The
 * global patient and drug services hold one record at a time, so their values are copied straight
 * after each look-up.
 */
#include "dispensing/frmCommEntryPres.h"
#include "app/AccountChecks.h"
#include "app/GridUtils.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/PatientChecks.h"
#include "app/PriceLookups.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/RequestHeader.h"
#include "dispensing/TakeHomeGrid.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/WindowFont.h"
#include "shared/CommandButton.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/DrugService.h"
#include "suite/PatientService.h"

#include <QApplication>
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
const QString kWindow = QStringLiteral("frmCommEntryPres");
// Builds the full procedure name used in error reports: "cmdClose_Click" becomes
// "prjTablora.frmCommEntryPres.cmdClose_Click".
QString handlerName(const char* name) { return QStringLiteral("prjTablora.frmCommEntryPres.") + QLatin1String(name); }
}  // namespace

frmCommEntryPres::frmCommEntryPres(QWidget* parent) : QDialog(parent) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Communication File Entry"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowFont());
    // The widgets must exist before connectSignals, which connects the pointers that buildLayout
    // fills in.
    buildLayout();
    connectSignals();
    resize(twips(11250), twips(6090));
    timerB = new QTimer(this);
    timerB->setObjectName(QStringLiteral("timerB"));
    // Four ticks a second, from construction on and whether or not a patient is loaded. The tick
    // dereferences lblVIP, so the timer is set up after the layout.
    timerB->setInterval(250);
    connect(timerB, &QTimer::timeout, this, [this] { ignoreErrors([this] { timerB_Timer(); }); });
    timerB->start();
}

frmCommEntryPres& frmCommEntryPres::instance() {
    static RunInstance<frmCommEntryPres> window([] { return new frmCommEntryPres(gMainForm); });
    return window.get();
}

// All three keys are set before Form_Load, which reads them. A missing key yields an empty string,
// and isHomeMed is on only for exactly "True": "true" or "1" count as off.
bool frmCommEntryPres::open(const QMap<QString, QString>& properties) {
    frmCommEntryPres& w = instance();
    w.isHomeMed = properties.value(QStringLiteral("isHomeMed")) == QLatin1String("True");
    w.RequestedStationID = properties.value(QStringLiteral("RequestedStationID")).trimmed();
    w.PatientID = properties.value(QStringLiteral("PatientID")).trimmed();
    w.Form_Load();
    Prompt::exec(&w);
    return w.CancelledForm;
}

// buildRequestHeader creates the widgets and this copies their pointers into members. The labels
// double as storage: admission() and pricing() read their text back, so changing what a label
// shows also changes what later steps work with.
QWidget* frmCommEntryPres::buildHeader() {
    const RequestHeader h = buildRequestHeader(this);
    fraPatInfo = h.fraPatInfo;
    lblPatInfo = h.lblPatInfo;
    txtDocCode = h.txtDocCode;
    cmdDocCode = h.cmdDocCode;
    lblTargetLocationCaption = h.lblTargetLocationCaption;
    lblTargetLocationID = h.lblTargetLocationID;
    lblRoomClass = h.lblRoomClass;
    lblMarkUp = h.lblMarkUp;
    chkSenior = h.chkSenior;
    txtDiscount = h.txtDiscount;
    return fraPatInfo;
}

QWidget* frmCommEntryPres::buildBadges() {
    // Beyond the window's edge: kept up to date but never seen at its size.
    auto* below = new QWidget(this);
    // Qt shows a child only while its parents are shown, so later show() and setVisible(true)
    // calls on the badges don't bring them on screen.
    below->hide();
    auto* row = new QHBoxLayout(below);
    QFont big = font();
    big.setPointSize(12);
    lblExecPackage = new QLabel(QStringLiteral("Executive Package"), below);
    lblExecPackage->setObjectName(QStringLiteral("lblExecPackage"));
    lblVIP = new QLabel(QStringLiteral("VIP"), below);
    lblVIP->setObjectName(QStringLiteral("lblVIP"));
    lblVIP->setAutoFillBackground(true);
    lblVarnelo = new QLabel(QStringLiteral("VARNELO  PATIENT"), below);
    lblVarnelo->setObjectName(QStringLiteral("lblVarnelo"));
    for (QLabel* l : {lblExecPackage, lblVIP, lblVarnelo}) {
        l->setFont(big);
        row->addWidget(l);
    }
    Frame4 = new QGroupBox(QStringLiteral("Grid Font Color"), below);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* fonts = new QGridLayout(Frame4);
    const char* words[] = {"PINK", "BLUE", "GREEN", "ORANGE"};
    for (int i = 0; i < 4; ++i) {
        fonts->addWidget(new QLabel(QLatin1String(words[i]), Frame4), i, 0);
        auto* meaning = new QLabel(Frame4);
        meaning->setObjectName(QStringLiteral("lblColorCoding_%1").arg(i));
        // The position in the vector ties a meaning to its colour word: 0 is PINK, 1 BLUE, 2
        // GREEN, 3 ORANGE. Reordering the words would mislabel the legend.
        lblColorCoding << meaning;
        fonts->addWidget(meaning, i, 1);
    }
    row->addWidget(Frame4);
    // The parent is the window and not the hidden box, because Qt doesn't deliver a shortcut to a
    // button inside a hidden parent.
    cmdPosted = commandButton(QStringLiteral("cmdPosted"), QStringLiteral("&List of Posted Medicines"),
                              QStringLiteral("Posted Mediciines"), this);
    // Out of sight, the button still answers its access key.
    cmdPosted->setFixedSize(0, 0);
    fraPrevious = new QGroupBox(QStringLiteral("&Previous Orders"), below);
    fraPrevious->setObjectName(QStringLiteral("fraPrevious"));
    flexMSHPrevious = new FlexGrid(fraPrevious);
    flexMSHPrevious->setObjectName(QStringLiteral("flexMSHPrevious"));
    flexMSHPrevious->setFixedWidth(twips(11000));
    row->addWidget(fraPrevious);
    return below;
}

void frmCommEntryPres::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    // The returned box is deliberately left out of the layout, so it takes no room. The call is
    // still needed, because Form_Load and clearHeader use the widgets it creates.
    buildBadges();
    Frame1 = new QGroupBox(QStringLiteral("&List of Requests"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* lineBox = new QVBoxLayout(Frame1);
    flexMSEntry = new FlexGrid(Frame1);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    // Without tracking, Qt sends mouse moves only while a button is held, and the remarks tool tip
    // would not follow the pointer. A scroll area gets its mouse events on the viewport, hence the
    // filter there.
    flexMSEntry->setMouseTracking(true);
    flexMSEntry->viewport()->installEventFilter(this);
    lineBox->addWidget(flexMSEntry);
    layout->addWidget(Frame1, 1);
    lines = new EntryLines(takeHomeColumns(), this);
    linesView = new EntryGrid(flexMSEntry, lines, this);
    editor = new GridCellEditor(flexMSEntry, kWindow, this);
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;
    editor->switchColumn = thcol::SCDiscount;
    // The isLine test comes first so that line() is asked only for rows that hold one. The header
    // and empty rows count as unlocked; a cancelled line is locked.
    editor->rowLocked = [this](int row) { return lines->isLine(row) && lines->line(row).isCancelled(); };
    editor->setCommit(thcol::Issued, [this](const QString& typed) { commitQuantity(typed); });

    auto* buttons = new QHBoxLayout;
    cmdCancel = commandButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel Request"),
                              QStringLiteral("Cancel Request"), this);
    cmdPrintPrescription = commandButton(QStringLiteral("cmdPrintPrescription"), QStringLiteral("&Print Prescription"),
                                         QStringLiteral("Print/Save Entry"), this);
    cmdPinrtPresSave = commandButton(QStringLiteral("cmdPinrtPresSave"), QStringLiteral("Print/Save"),
                                     QStringLiteral("Save Entry"), this);
    cmdSave = commandButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), QStringLiteral("Save Entry"), this);
    cmdClose = commandButton(QStringLiteral("cmdClose"), QStringLiteral("E&xit"), QStringLiteral("Close this Window"),
                             this);
    cmdPrintSave = commandButton(QStringLiteral("cmdPrintSave"), QStringLiteral("&Print"),
                                 QStringLiteral("Print/Save Entry"), this);
    cmdPrintBarCode = commandButton(QStringLiteral("cmdPrintBarCode"), QStringLiteral("Print &Barcode"), {}, this);
    // Both buttons start hidden; loadPatientHeader shows cmdPrintBarCode when pharmacy switch 18
    // is on.
    cmdPrintSave->hide();
    cmdPrintBarCode->hide();
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    for (QPushButton* b : {cmdPrintBarCode, cmdPrintSave, cmdPrintPrescription, cmdPinrtPresSave, cmdSave, cmdClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);
}

void frmCommEntryPres::connectSignals() {
    connect(cmdClose, &QPushButton::clicked, this, &frmCommEntryPres::cmdClose_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCommEntryPres::cmdCancel_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCommEntryPres::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmCommEntryPres::cmdPrintSave_Click);
    connect(cmdPinrtPresSave, &QPushButton::clicked, this, &frmCommEntryPres::cmdPrintSave_Click);
    connect(cmdPrintPrescription, &QPushButton::clicked, this, &frmCommEntryPres::cmdPrintPrescription_Click);
    connect(cmdPrintBarCode, &QPushButton::clicked, this, &frmCommEntryPres::cmdPrintBarCode_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &frmCommEntryPres::cmdPosted_Click);
    connect(cmdDocCode, &QPushButton::clicked, this, &frmCommEntryPres::cmdDocCode_Click);
    connect(txtDocCode, &QLineEdit::returnPressed, this, &frmCommEntryPres::cmdDocCode_Click);
    connect(flexMSEntry, &FlexGrid::DblClick, this, &frmCommEntryPres::flexMSEntry_DblClick);
    // Space reaches the double-click handler without a mouse event, so m_mouseCol then still holds
    // the column the pointer last touched, which need not be the current one.
    connect(editor, &GridCellEditor::spacePressed, this, &frmCommEntryPres::flexMSEntry_DblClick);
    connect(editor, &GridCellEditor::lookupRequested, this, &frmCommEntryPres::cmdEntry_Click);
    // Follows the current cell: Cancel is off only on a line already cancelled, and the previous
    // orders are fetched for that line's drug. The save buttons are only ever switched on here;
    // switching them off is left to refreshSaveButtons and Form_Load.
    connect(editor, &GridCellEditor::cellEntered, this, [this] {
        reportAndEnd(handlerName("flexMSEntry_EnterCell"), [this](ErrorScope& s) {
            s.line(100);
            const int row = flexMSEntry->Row();
            cmdCancel->setEnabled(!lines->isLine(row) || !lines->line(row).isCancelled());
            if (m_patientLoaded && canSave()) {
                cmdPrintSave->setEnabled(true);
                cmdSave->setEnabled(true);
            }
            explainSaveButtons();
            s.line(102);
            if (lines->isLine(row)) LoadListProfile(lblPatInfo[7]->text(), lines->line(row).itemCode, qint16(row));
        });
    });
    connect(editor, &GridCellEditor::focusHandled, this, &frmCommEntryPres::refreshSaveButtons);
}

// Decides the save buttons both ways. A patient must be loaded, the lines must allow saving and,
// when barcodes are checked, the current row must hold a verified line. With barcode checking off
// the last condition is met by any row, even an empty one.
void frmCommEntryPres::refreshSaveButtons() {
    const int row = flexMSEntry->Row();
    const bool verified = !gCheckBarcode ||
                          (lines->isLine(row) && lines->line(row).barcodeCheck == BarcodeCheck::Verified);
    const bool on = m_patientLoaded && canSave() && verified;
    cmdSave->setEnabled(on);
    cmdPrintSave->setEnabled(on);
    explainSaveButtons();
}

void frmCommEntryPres::explainSaveButtons() {
    // Without a loaded patient no line is to blame, so the buttons keep their plain tool tips.
    const QString blocked = m_patientLoaded ? lines->saveBlockedText(gCheckBarcode) : QString();
    explainButton(cmdSave, QStringLiteral("Save Entry"), blocked);
    explainButton(cmdPrintSave, QStringLiteral("Print/Save Entry"), blocked);
}

QString frmCommEntryPres::admission() const { return lblPatInfo[7]->text().trimmed(); }

// Built anew on each call, so it follows the mark-up label and location as they stand at that
// moment. Calling it before loadPatientHeader would price with a blank admission number and
// mark-up.
LinePricing frmCommEntryPres::pricing() const {
    return LinePricing(PricingContext::forAdmission(PricedEntry::WardRequest, admission(),
                                                    leadingNumber(lblMarkUp->text()), m_locationID));
}

// Must run before a patient is loaded. The load shows lblVIP and the mark-up labels when they
// apply but doesn't hide them otherwise, so the previous patient's would remain.
void frmCommEntryPres::clearHeader() {
    for (QLabel* l : lblPatInfo) l->clear();
    txtDocCode->clear();
    for (QLabel* l : {lblTargetLocationID, lblRoomClass, lblMarkUp}) l->clear();
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblRoomClass, lblMarkUp, lblExecPackage, lblVIP, lblVarnelo, Frame4})
        w->hide();
    // writeAmount takes its percentage from this text, and the load fills it only for seniors. A
    // leftover value could discount another patient's lines.
    txtDiscount->clear();
    txtDiscount->setEnabled(true);
    chkSenior->setChecked(false);
    for (QLabel* l : lblColorCoding) l->clear();
    flexMSHPrevious->Clear();
    m_previous = Recordset();
}

void frmCommEntryPres::Form_Load() {
    editor->hideEditors();
    editor->restart();
    lines->reset();
    linesView->setUpColumns(thcol::Remarks);
    setTakeHomeHeaders(*flexMSEntry, gClientCode == QLatin1String("KOVIRA"));
    // The list holds 18 columns; resizing to 26 appends eight zeros. Column 0 is already listed,
    // so the padding adds no further column.
    QVector<int> exempt{0, 2, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25};
    exempt.resize(26);
    editor->configure(exempt,
                      {{thcol::Code, GridCellEditor::LookupButton, 0},
                       {thcol::Dosage, GridCellEditor::LookupButton, 8},
                       {thcol::Issued, GridCellEditor::Spinner, 0},
                       {thcol::FixedCharge, GridCellEditor::Plain, 0}},
                      thcol::Code, thcol::Issued, 25);
    editor->barcodeMode = gCheckBarcode;
    clearHeader();
    // m_saved has to fall back to false, or closeGuard would let unsaved lines of the new patient
    // go without asking.
    m_patientLoaded = m_senior = m_saved = m_closing = false;
    m_approverId.clear();
    // Set before the lines load, because the drug search, the pricing and the fixed charge all use
    // this location.
    m_locationID = gLocationID;
    const bool qvx = gClientCode == QLatin1String("QVX");
    lblTargetLocationCaption->setVisible(qvx);
    lblTargetLocationID->setVisible(qvx);
    // An empty key or a failed load leaves an empty window with m_patientLoaded false, which keeps
    // refreshSaveButtons from enabling a save.
    if (!PatientID.isEmpty() && gPatient->LoadInfo(PatientID)) {
        m_patientLoaded = true;
        loadPatientHeader();
        loadPendingLines();
    }
    // Comes after the load because loadPatientHeader sets m_senior. With no patient loaded the
    // column is hidden too.
    if (!m_senior) flexMSEntry->setColWidth(thcol::SCDiscount, 0);
    if (loadAntibioticLegend(Frame4, lblColorCoding)) MarkAntiBiotic();
    if (m_senior) {
        editor->hideEditors();
        cmdCancel->setEnabled(false);
    } else {
        cmdCancel->setEnabled(true);
        // clearHeader left the discount box enabled, so it has to be closed here for patients who
        // are not seniors.
        txtDiscount->setEnabled(false);
    }
    // Saving starts disabled even if the lines would allow it; the editor's cellEntered and
    // focusHandled handlers enable it later.
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    explainSaveButtons();
    Recordset vip = db().open(QStringLiteral("SELECT VIP FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"),
                              {gPatient->AdmissionNumber});
    if (!vip.eof() && toBool(vip.value(QStringLiteral("VIP")))) lblVIP->show();
    if (gCheckBarcode && lines->isLine(1)) {
        flexMSEntry->setCurrentCell(0, thcol::Code);
        editor->openOn(1, thcol::Code);
    }
}

// Copies what LoadInfo left in gPatient, so it may run only after that succeeded. It returns true
// on every path, and Form_Load ignores the result.
bool frmCommEntryPres::loadPatientHeader() {
    PatientService& patient = *gPatient;
    const QString id = patient.AdmissionNumber.trimmed();
    Recordset med = db().open(QStringLiteral("SELECT PatientsMed FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?"), {id});
    if (!med.eof() && toBool(med.value(QStringLiteral("PatientsMed"))))
        Prompt::message(QStringLiteral("This patient is tagged under patients med."), QStringLiteral("Message"),
                        Prompt::Icon::Information);
    const QString package = GetExecutivePackage(id);
    lblExecPackage->setText(package);
    lblExecPackage->setVisible(!package.isEmpty());
    if (gVarneloEnabled) lblVarnelo->setVisible(IsVarneloPatient(id));
    // The label indexes follow the header array and not the order here. Label 7 is the one
    // admission() reads back, and label 6 is left for the total that loadPendingLines writes.
    lblPatInfo[7]->setText(patient.AdmissionNumber);
    lblPatInfo[0]->setText(patient.HospitalNumber);
    lblPatInfo[2]->setText(patient.PatientName);
    txtDocCode->setText(patient.DoctorID);
    lblPatInfo[3]->setText(patient.Doctor);
    lblPatInfo[1]->setText(patient.StationID + QStringLiteral(" - ") + patient.Station);
    lblPatInfo[8]->setText(patient.Company);
    // Station "3W" and room "12" show as "3W (12)". The station is the one that made the request,
    // while label 1 shows the patient's own.
    lblPatInfo[4]->setText(RequestedStationID + QStringLiteral(" (") + patient.RoomNumber + QStringLiteral(")"));
    lblPatInfo[9]->setText(patient.Age);
    lblPatInfo[10]->setText(patient.Sex.left(1));
    cmdPrintBarCode->setVisible(GetPharmaSwitch(QStringLiteral("18")));
    // These labels feed pricing(), so they must be filled before any line is priced. Without this
    // pricing mode, or without a row, the mark-up stays blank.
    if (gSocializePricing) {
        Recordset room = db().call(QStringLiteral("Pharma_GetRoomClassAndMarkUp"), {patient.AdmissionNumber});
        if (!room.eof()) {
            lblMarkUp->setText(room.text(QStringLiteral("MarkUp")));
            lblRoomClass->setText(room.text(QStringLiteral("RoomClass")));
            lblMarkUp->show();
            lblRoomClass->show();
        }
    }
    m_senior = patient.SeniorCitizen;
    chkSenior->setChecked(m_senior);
    if (m_senior) txtDiscount->setText(QString::number(gSeniorDiscountPercent));
    return true;
}

// Gathers the requests in a local list and hands them over in one go, so the grid never holds a
// half-loaded set.
void frmCommEntryPres::loadPendingLines() {
    Recordset rs = db().call(QStringLiteral("Drug_ListPendingPrescription"), {PatientID, isHomeMed ? 1 : 0});
    // Read before the loop, while the recordset still stands on its first row; afterwards it is at
    // the end.
    lblTargetLocationID->setText(
        gClientCode == QLatin1String("QVX") && !rs.eof() ? rs.text(QStringLiteral("TargetLocationID")) : QString());
    QVector<EntryLine> loaded;
    for (; !rs.eof(); rs.MoveNext()) {
        // The search also fills gDrug->Drug, which takeDrug reads below. A request whose drug is
        // not found is skipped without leaving a gap in the numbers: if the second of three fails,
        // the lines are numbered 1 and 2.
        if (!gDrug->Drug.SearchDrug(rs.text(QStringLiteral("Drug Code")), m_locationID)) continue;
        EntryLine line;
        const double q = rs.value(QStringLiteral("Quantity")).toDouble();
        line.number = QString::number(loaded.size() + 1);
        line.dosage = rs.text(QStringLiteral("Dosage"));
        // Both quantities start equal. The issued one drives the amount, so requested can keep
        // what was asked for.
        line.requested = q;
        line.issued = q;
        line.remarks = rs.text(QStringLiteral("Remarks"));
        line.requestNumber = rs.text(QStringLiteral("RequestNumber"));
        line.nurse = rs.text(QStringLiteral("clsCurrentUser"));
        line.requestDate = rs.text(QStringLiteral("Request Date"));
        line.oldAmount = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        takeDrug(line);
        // Copied after takeDrug, which sets itemCode; any earlier it would be blank.
        line.requestedCode = line.itemCode;
        // takeDrug filled in the drug's stock barcode. It is emptied so that the column shows a
        // code only when barcodes are checked, and then the request's own, with the check still
        // open.
        line.barcode.clear();
        if (gCheckBarcode) {
            line.barcode = rs.text(QStringLiteral("Barcode"));
            line.barcodeCheck = BarcodeCheck::Open;
            line.numberPicture = CellPicture::Uncheck;
        }
        writeAmount(line);
        loaded.append(line);
    }
    if (loaded.isEmpty()) return;
    lines->setLines(loaded);
    Mark_FixedPrice();
    lblPatInfo[6]->setText(lines->headerTotalText());
    flexMSEntry->setCurrentCell(0, thcol::Code);
    LoadListProfile(lblPatInfo[7]->text(), lines->line(1).itemCode, 1);
}

// Copies the drug now in gDrug->Drug, so a successful SearchDrug must come directly before;
// another search in between would put a different drug on the line. Quantities and the amount are
// left alone, so writeAmount has to follow.
void frmCommEntryPres::takeDrug(EntryLine& line) const {
    const DrugService::DrugObject& drug = gDrug->Drug;
    line.itemCode = drug.DrugCode;
    line.description = drug.DrugName + u' ' + drug.Description;
    line.stock = drug.Invent.StockOnHand;
    const double unitPrice = pricing().baseUnitPrice(drug.DrugCode, ItemPrices::of(drug));
    line.unitPrice = unitPrice;
    line.lastUnitPrice = unitPrice;
    line.priceInCents = pricing().baseInCents();
    line.sellPriceOut = drug.Invent.SellingPriceOut;
    // Zero stands for no fixed charge. The optional always holds a value after this, which makes
    // the dereference on the next line valid.
    line.fixedCharge = GetFixedCharge(drug.DrugCode, m_locationID).toDouble();
    line.fixedPrice = *line.fixedCharge != 0;
    line.barcode = drug.Invent.Barcode;
}

// Recomputes the amount from the issued quantity, with a fixed charge taking precedence over the
// unit price. Three units at 12.50 give 37.50, but with a fixed charge of 10.00 they give 30.00.
// Call it after a change of quantity, drug or price.
void frmCommEntryPres::writeAmount(EntryLine& line) const {
    const double q = line.issuedQuantity();
    const double price = line.fixedCharge.value_or(0) != 0 ? *line.fixedCharge : line.unitPrice.value_or(0);
    const Currency amount = Currency::fromDouble(roundHalfAway(price * q, 2));
    // A discounted line takes its discount again on the new amount.
    const double percent = leadingNumber(txtDiscount->text());
    // Only a percentage strictly between 0 and 100 counts. oldAmount takes the full new amount, so
    // repeated calls never stack discounts. With a blank, 0 or 100 the line loses its discount
    // mark and is charged in full.
    if (line.discounted && percent > 0 && percent < 100) {
        line.oldAmount = amount;
        line.amount = discountedAmount(amount, percent);
        return;
    }
    line.discounted = false;
    line.amount = amount;
}

void frmCommEntryPres::Mark_FixedPrice() {
    // Takes one busy cursor off Qt's stack; the call does nothing when none is set.
    QApplication::restoreOverrideCursor();
    markFixedPrice(*flexMSEntry, *lines, 23);
}

void frmCommEntryPres::MarkAntiBiotic() { markAntibiotics(*flexMSEntry, *lines, 2); }

bool frmCommEntryPres::IsMedicareItem(const QString& itemCode) { return isMedicareItem(itemCode); }

// Refills the previous orders with redrawing off to avoid flicker. The unnamed row argument has no
// effect on the result.
void frmCommEntryPres::LoadListProfile(const QString& admissionNumber, const QString& itemCode, qint16) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntryPres.LoadListProfile"));
    try {
        scope.line(100);
        flexMSHPrevious->setRedraw(false);
        showPreviousOrders(*flexMSHPrevious, m_previous, admissionNumber, itemCode);
        ColorGrid(*flexMSHPrevious, true);
        flexMSHPrevious->setRedraw(true);
    } catch (...) {
        // Redrawing must come back on before the error is passed on, or the grid would stay
        // frozen.
        flexMSHPrevious->setRedraw(true);
        scope.raise();
    }
}

QString frmCommEntryPres::TotalCharges() const { return lines->totalText(); }

bool frmCommEntryPres::canSave() const { return lines->canSave(gCheckBarcode); }

// True as soon as one line is neither cancelled nor posted and has a code; a code of blanks counts
// as empty. Row 0 is the header, so the scan starts at 1.
bool frmCommEntryPres::checkUnPrinted() const {
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        if (!l.isCancelled() && !l.posted && !l.itemCode.trimmed().isEmpty()) return true;
    }
    return false;
}

// True means the window may close. The question is asked only when nothing was saved and the lines
// could be; lines that can't be saved yet are dropped without asking.
bool frmCommEntryPres::closeGuard() {
    if (m_saved || !canSave()) return true;
    return confirmExitUnsaved(Prompt::Icon::Question);
}

void frmCommEntryPres::cmdClose_Click() {
    reportAndEnd(handlerName("cmdClose_Click"), [this](ErrorScope& s) {
        s.line(100);
        CancelledForm = true;
        if (!closeGuard()) return;
        editor->hideEditors();
        // Calls done() and not reject(), because reject() leads back to this handler and would
        // recurse without end.
        done(QDialog::Rejected);
    });
}

// Qt sends Escape and the title bar's close button through reject(), so both get the same unsaved
// check as the Exit button.
void frmCommEntryPres::reject() { cmdClose_Click(); }

bool frmCommEntryPres::event(QEvent* e) {
    // Activation arrives each time the window regains focus, for instance after a message box, so
    // Form_Activate must bear being repeated.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

// Tints columns 1 to 19 of each line whose item is not a Medicare item; lines without a code are
// passed over. Read as blue, green, red, 0xC0E0FF is red 255, green 224, blue 192, a pale orange.
void frmCommEntryPres::Form_Activate() {
    QApplication::restoreOverrideCursor();
    for (int r = 1; r < lines->Rows(); ++r) {
        if (lines->line(r).itemCode.isEmpty() || IsMedicareItem(lines->line(r).itemCode)) continue;
        for (int c = 1; c <= 19; ++c) flexMSEntry->setCellBackColor(r, c, bgr(0xC0E0FF));
    }
}

void frmCommEntryPres::timerB_Timer() { blinkVipBadge(*lblVIP); }

// Keeps m_mouseCol at the column under the pointer. The tool tip shows the remarks of the current
// row, not of the row being hovered over. Events are only observed and passed on, so the grid
// still handles them.
bool frmCommEntryPres::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexMSEntry->viewport()) {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
            m_mouseCol = flexMSEntry->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        if (t == QEvent::MouseMove && lines->isLine(flexMSEntry->Row()))
            flexMSEntry->setToolTip(QStringLiteral("REMARKS: ") + lines->line(flexMSEntry->Row()).remarks);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
