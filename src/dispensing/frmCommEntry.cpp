/*
 * Runs the window where a patient's pending medicine requests are shown, edited and made ready to
 * save, for in-patients or out-patients according to the RequestVariant it is given. The widgets
 * are built once in the constructor, and open() then sets the patient and station before Form_Load
 * clears the previous patient and loads the new one. The header loaders set m_patientLoaded, on
 * which the save buttons and the unsaved-edit check depend. Form_Load ends by copying the lines
 * and the doctor, and closing the window compares the current entries with that copy.
 */
#include "dispensing/frmCommEntry.h"
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/Messages.h"
#include "app/PatientChecks.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/RequestGrid.h"
#include "dispensing/RequestHeader.h"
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
#include "suite/OutpatientService.h"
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
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace tablora {

namespace {
// Returns the label it was given, so a label can be created, named and assigned in one expression.
QLabel* named(QLabel* label, const QString& name) {
    label->setObjectName(name);
    return label;
}
}  // namespace

// Without an explicit variant the window is the in-patient one, which is also what instance()
// creates.
frmCommEntry::frmCommEntry(QWidget* parent) : frmCommEntry(RequestVariant::inpatient(), parent) {}

// The order matters: buildLayout reads the variant's columns and window name, and
// applyVariantLayout hides widgets and stops timerB, so both must exist by then. TimerPrice is
// only prepared here; loadVisitHeader starts it when the account has the out-patient price.
frmCommEntry::frmCommEntry(const RequestVariant& variant, QWidget* parent) : QDialog(parent), m_variant(variant) {
    setObjectName(m_variant.window);
    setWindowTitle(m_variant.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowFont());
    buildLayout();
    timerB = new QTimer(this);
    timerB->setObjectName(QStringLiteral("timerB"));
    timerB->setInterval(250);
    // A failing tick is swallowed, since an error here would otherwise return four times a second.
    connect(timerB, &QTimer::timeout, this, [this] { ignoreErrors([this] { timerB_Timer(); }); });
    timerB->start();
    TimerPrice = new QTimer(this);
    TimerPrice->setObjectName(QStringLiteral("TimerPrice"));
    TimerPrice->setInterval(1000);
    connect(TimerPrice, &QTimer::timeout, this, [this] { ignoreErrors([this] { TimerPrice_Timer(); }); });
    applyVariantLayout();
}

void frmCommEntry::applyVariantLayout() {
    if (!m_variant.outpatient()) return;
    // The out-patient window has no bill, room-class, package or label controls.
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Frame3, lblExecPackage, lblVIP, cmdPrintBarcode,
                                                      cmdDrugProfile, lblTargetLocationCaption, lblTargetLocationID})
        w->hide();
    timerB->stop();
}

frmCommEntry& frmCommEntry::instance() {
    static RunInstance<frmCommEntry> window([] { return new frmCommEntry(gMainForm); });
    return window.get();
}

// Sets the properties before Form_Load, which reads them, and then blocks until the window closes.
// A missing key gives an empty string, and an empty PatientID leads to a read-only window. The
// result is true after an exit through cmdClose_Click.
bool frmCommEntry::open(const QMap<QString, QString>& properties) {
    frmCommEntry& w = instance();
    w.RequestedStationID = properties.value(QStringLiteral("RequestedStationID"));
    w.PatientID = properties.value(QStringLiteral("PatientID"));
    w.Form_Load();
    Prompt::exec(&w);
    return w.CancelledForm;
}

// The package, VIP and price labels and the font colour box start hidden, because they apply only
// to some patients; loading a patient decides which of them appear.
QWidget* frmCommEntry::buildLegends() {
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    Label2 = named(new QLabel(QStringLiteral("Legend :"), top), QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(Label2);

    Frame3 = new QGroupBox(QStringLiteral("Grid Cell Color"), top);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* cells = new QHBoxLayout(Frame3);
    auto* medicare = new QLabel(QStringLiteral("Medicare Items"), Frame3);
    medicare->setAutoFillBackground(true);
    medicare->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(systemColor(SystemColor::InfoBackground).name()));
    auto* nonMedicare = new QLabel(QStringLiteral("Non Medicare Items"), Frame3);
    nonMedicare->setStyleSheet(QStringLiteral("background-color: %1;").arg(nonMedicareColor().name()));
    cells->addWidget(medicare);
    cells->addWidget(nonMedicare);
    row->addWidget(Frame3);

    Frame4 = new QGroupBox(QStringLiteral("Grid Font Color"), top);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* fonts = new QGridLayout(Frame4);
    // Colours are written as blue, green, red from the high byte down, so 0xFF0000 is blue and
    // 0x80FF, with green 80 and red FF, is orange.
    const QList<QPair<QString, unsigned>> words{{QStringLiteral("PINK"), 0xFF00FF},
                                                {QStringLiteral("BLUE"), 0xFF0000},
                                                {QStringLiteral("GREEN"), 0xC000},
                                                {QStringLiteral("ORANGE"), 0x80FF}};
    // Puts two word and meaning pairs on each row: i = 3 goes to row 1, with the word in column 2
    // and its meaning in column 3. The meanings stay empty here, and lblColorCoding keeps them in
    // the order of the words for loadAntibioticLegend.
    for (int i = 0; i < words.size(); ++i) {
        auto* word = new QLabel(words[i].first, Frame4);
        word->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(bgr(words[i].second).name()));
        auto* meaning = named(new QLabel(Frame4), QStringLiteral("lblColorCoding_%1").arg(i));
        lblColorCoding << meaning;
        fonts->addWidget(word, i / 2, (i % 2) * 2);
        fonts->addWidget(meaning, i / 2, (i % 2) * 2 + 1);
    }
    Frame4->hide();
    row->addWidget(Frame4);

    QFont big = font();
    big.setPointSize(12);
    lblExecPackage = named(new QLabel(QStringLiteral("Executive Package"), top), QStringLiteral("lblExecPackage"));
    lblExecPackage->setFont(big);
    lblExecPackage->hide();
    row->addWidget(lblExecPackage);
    lblVIP = named(new QLabel(QStringLiteral("VIP"), top), QStringLiteral("lblVIP"));
    lblVIP->setFont(big);
    lblVIP->setAutoFillBackground(true);
    QPalette vip = lblVIP->palette();
    vip.setColor(QPalette::Window, bgr(0xC0C0FF));
    lblVIP->setPalette(vip);
    lblVIP->hide();
    row->addWidget(lblVIP);
    lblPrice = named(new QLabel(QStringLiteral("OUT PATIENT PRICE"), top), QStringLiteral("lblPrice"));
    lblPrice->setFont(big);
    lblPrice->setStyleSheet(QStringLiteral("color: red;"));
    lblPrice->hide();
    row->addWidget(lblPrice);
    row->addStretch();
    cmdPosted = commandButton(QStringLiteral("cmdPosted"), QStringLiteral("&List of Posted Medicines"),
                              QStringLiteral("Posted Mediciines"), top);
    row->addWidget(cmdPosted);
    return top;
}

QWidget* frmCommEntry::buildHeader() {
    const RequestHeader h = buildRequestHeader(this);
    fraPatInfo = h.fraPatInfo;
    // These labels are addressed by index throughout the class: 0 holds the hospital number, 2 the
    // patient's name, 5 the expected charge slip number and 7 the admission number, or the visit
    // number for an out-patient.
    lblPatInfo = h.lblPatInfo;
    txtDocCode = h.txtDocCode;
    cmdDocCode = h.cmdDocCode;
    lblTargetLocationCaption = h.lblTargetLocationCaption;
    lblTargetLocationID = h.lblTargetLocationID;
    lblRoomClass = h.lblRoomClass;
    lblMarkUp = h.lblMarkUp;
    chkSenior = h.chkSenior;
    txtDiscount = h.txtDiscount;
    lblRoomClass->hide();
    lblMarkUp->hide();
    chkSenior->setEnabled(false);
    // Typing is limited to digits, the percent sign and the apostrophe, so 12% can be entered but
    // 12.5 cannot. The empty box is acceptable too, so Enter still emits returnPressed there.
    txtDiscount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9%']*")), txtDiscount));
    connect(txtDiscount, &QLineEdit::returnPressed, this, &frmCommEntry::txtDiscount_DblClick);
    connect(txtDocCode, &QLineEdit::returnPressed, this, [this] {
        reportAndEnd(where("txtDocCode_KeyPress"), [this](ErrorScope& s) {
            s.line(100);
            cmdDocCode_Click();
        });
    });
    connect(cmdDocCode, &QPushButton::clicked, this, &frmCommEntry::cmdDocCode_Click);
    return fraPatInfo;
}

// Builds the whole window once. The grid and the lines must exist before the view and the cell
// editor that work on them, and the connections come last because they use nearly all the widgets.
void frmCommEntry::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildLegends());
    layout->addWidget(buildHeader());

    Frame1 = new QGroupBox(QStringLiteral("&List of Requests"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* lineBox = new QVBoxLayout(Frame1);
    grdItemList = new FlexGrid(Frame1);
    grdItemList->setObjectName(QStringLiteral("grdItemList"));
    grdItemList->setMouseTracking(true);
    // The filter is on the viewport because a Qt scroll area receives its mouse events there;
    // mouse tracking also delivers moves made with no button pressed.
    grdItemList->viewport()->installEventFilter(this);
    lineBox->addWidget(grdItemList);
    lines = new EntryLines(*m_variant.columns, this);
    linesView = new EntryGrid(grdItemList, lines, this);
    editor = new GridCellEditor(grdItemList, m_variant.window, this);
    // These are second pointers to the editor's own widgets, so hasUnsavedEdits and Form_Load can
    // reach the text being typed.
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;
    editor->switchColumn = col::SCDiscount;
    // Cancelled lines cannot be edited. The isLine test comes first because the grid also has rows
    // without a line behind them, such as the heading row.
    editor->rowLocked = [this](int row) { return lines->isLine(row) && lines->line(row).isCancelled(); };
    editor->setCommit(col::Issued, [this](const QString& typed) { commitQuantity(typed); });
    auto* legend = new QHBoxLayout;
    auto* mdrp = new QLabel(QStringLiteral("MDRP"), Frame1);
    mdrp->setStyleSheet(QStringLiteral("background-color: %1;").arg(mdrpColor().name()));
    auto* regular = new QLabel(QStringLiteral("Regular Price"), Frame1);
    auto* fixed = new QLabel(QStringLiteral("Fixed Price"), Frame1);
    fixed->setStyleSheet(QStringLiteral("color: red;"));
    legend->addWidget(mdrp);
    legend->addStretch();
    legend->addWidget(new QLabel(QStringLiteral("Price Type:"), Frame1));
    legend->addWidget(regular);
    legend->addWidget(fixed);
    lineBox->addLayout(legend);
    layout->addWidget(Frame1, 1);

    auto* buttons = new QHBoxLayout;
    cmdCancel = commandButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel Request"),
                              QStringLiteral("Cancel Request"), this);
    cmdDelay = commandButton(QStringLiteral("cmdDelay"), QStringLiteral("&Delay Request"),
                             QStringLiteral("Cancel Request"), this);
    cmdPrintBarcode = commandButton(QStringLiteral("cmdPrintBarcode"), QStringLiteral("Print &Barcode"), {}, this);
    cmdDrugProfile = commandButton(QStringLiteral("cmdDrugProfile"), QStringLiteral("Print &Drug Profile"),
                                   QStringLiteral("Print Posted Drugs"), this);
    cmdPrintPrescription = commandButton(QStringLiteral("cmdPrintPrescription"), QStringLiteral("&Print Prescription"),
                                         QStringLiteral("Print/Save Entry"), this);
    // Stays hidden until Form_Load shows it for out-patients at the sites that print prescriptions
    // from this window.
    cmdPrintPrescription->hide();
    cmdPrintSave = commandButton(QStringLiteral("cmdPrintSave"), QStringLiteral("&Print / Save"),
                                 QStringLiteral("Print/Save Entry"), this);
    cmdSave = commandButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), QStringLiteral("Save Entry"), this);
    cmdClose = commandButton(QStringLiteral("cmdClose"), QStringLiteral("E&xit"), QStringLiteral("Close this Window"),
                             this);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdDelay);
    buttons->addStretch();
    for (QPushButton* b : {cmdPrintBarcode, cmdDrugProfile, cmdPrintPrescription, cmdPrintSave, cmdSave, cmdClose})
        buttons->addWidget(b);
    // Enter belongs to the box that has the focus: no button of the window is pressed by it.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    layout->addLayout(buttons);

    // Below the client area: never seen at the window's size.
    auto* below = new QWidget(this);
    // Children of a hidden widget stay off the screen, so setVisible on lblVarnelo changes the
    // label's own state and nothing the user sees.
    below->hide();
    lblVarnelo = named(new QLabel(QStringLiteral("VARNELO  PATIENT"), below), QStringLiteral("lblVarnelo"));
    fraPrevious = new QGroupBox(QStringLiteral("&Previous Orders"), below);
    fraPrevious->setObjectName(QStringLiteral("fraPrevious"));
    flexMSHPrevious = new FlexGrid(fraPrevious);
    flexMSHPrevious->setObjectName(QStringLiteral("flexMSHPrevious"));
    flexMSHPrevious->setFixedWidth(twips(13800));
    chkOPPrice = new QCheckBox(QStringLiteral("Out-Patient Price"), below);
    chkOPPrice->setObjectName(QStringLiteral("chkOPPrice"));
    chkOPPrice->hide();

    connect(cmdClose, &QPushButton::clicked, this, &frmCommEntry::cmdClose_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCommEntry::cmdCancel_Click);
    connect(cmdDelay, &QPushButton::clicked, this, &frmCommEntry::cmdDelay_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCommEntry::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmCommEntry::cmdPrintSave_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &frmCommEntry::cmdPosted_Click);
    connect(cmdPrintBarcode, &QPushButton::clicked, this, &frmCommEntry::cmdPrintBarcode_Click);
    connect(cmdDrugProfile, &QPushButton::clicked, this, &frmCommEntry::cmdDrugProfile_Click);
    connect(cmdPrintPrescription, &QPushButton::clicked, this, &frmCommEntry::cmdPrintPrescription_Click);
    connect(grdItemList, &FlexGrid::DblClick, this, &frmCommEntry::grdItemList_DblClick);
    connect(editor, &GridCellEditor::spacePressed, this, &frmCommEntry::grdItemList_DblClick);
    connect(editor, &GridCellEditor::lookupRequested, this, &frmCommEntry::cmdEntry_Click);
    // Each move to another cell loads the profile of that row's drug and adjusts the buttons. The
    // drug lookup has its own error report, separate from the button changes after it.
    connect(editor, &GridCellEditor::cellEntered, this, [this] {
        reportAndEnd(where("grdItemList_EnterCell"), [this](ErrorScope& s) {
            s.line(100);
            if (lines->isLine(grdItemList->Row()))
                LoadListProfile(lblPatInfo[7]->text(), lines->line(grdItemList->Row()).itemCode,
                                qint16(grdItemList->Row()));
        });
        const int row = grdItemList->Row();
        // A line that is already cancelled cannot be cancelled again; on a row without a line the
        // button stays enabled.
        cmdCancel->setEnabled(!lines->isLine(row) || !lines->line(row).isCancelled());
        // This branch only turns the save buttons on. Turning them off is left to
        // refreshSaveButtons, which runs when the editor reports a focus change.
        if (lines->canSave(gCheckBarcode) && m_patientLoaded) {
            cmdPrintSave->setEnabled(true);
            cmdSave->setEnabled(true);
        }
        explainSaveButtons();
    });
    connect(editor, &GridCellEditor::focusHandled, this, &frmCommEntry::refreshSaveButtons);
}

// Saving needs a loaded patient and lines that may be saved. With barcode checking on, the
// in-patient window also needs the current line to be verified, so standing on the heading row
// disables both buttons even when every line could be saved.
void frmCommEntry::refreshSaveButtons() {
    const bool savable = m_patientLoaded && lines->canSave(gCheckBarcode);
    const int row = grdItemList->Row();
    // The out-patient window follows the lines alone, whatever the current line's scan.
    const bool verified = !gCheckBarcode || m_variant.outpatient() ||
                          (lines->isLine(row) && lines->line(row).barcodeCheck == BarcodeCheck::Verified);
    cmdSave->setEnabled(savable && verified);
    cmdPrintSave->setEnabled(savable && verified);
    explainSaveButtons();
}

namespace {
// What the pharmacist can change of a line.
bool sameEntry(const EntryLine& a, const EntryLine& b) {
    return a.itemCode == b.itemCode && a.issued == b.issued && a.dosage == b.dosage && a.remarks == b.remarks &&
           a.mark == b.mark && a.discounted == b.discounted && a.amount == b.amount;
}
}  // namespace

// Takes the copy that hasUnsavedEdits compares with. Grid rows start at 1 and the list at 0, so
// row 1 is stored at index 0.
void frmCommEntry::keepLoadedEntries() {
    m_loadedLines.clear();
    for (int row = 1; row < lines->Rows(); ++row) m_loadedLines << lines->line(row);
    m_loadedDoctor = txtDocCode->text();
}

// With no patient loaded the answer is false at once, so a copy left from an earlier patient is
// not consulted.
bool frmCommEntry::hasUnsavedEdits() const {
    if (!m_patientLoaded) return false;
    // Text typed into the open cell is not yet in the lines, so it has to be checked separately.
    if (txtEntry->isVisible() && txtEntry->isModified()) return true;
    // The counts must match before the loop, which indexes the copy by row: with three loaded
    // lines and a fourth added, 4 differs from 3 and the answer is true without reading past the
    // end of the list.
    if (txtDocCode->text() != m_loadedDoctor || lines->Rows() - 1 != m_loadedLines.size()) return true;
    for (int row = 1; row < lines->Rows(); ++row)
        if (!sameEntry(lines->line(row), m_loadedLines[row - 1])) return true;
    return false;
}

// Gives both buttons the reason why saving is blocked, or an empty text when no patient is loaded.
// It does not change whether they are enabled.
void frmCommEntry::explainSaveButtons() {
    const QString blocked = m_patientLoaded ? lines->saveBlockedText(gCheckBarcode) : QString();
    explainButton(cmdPrintSave, QStringLiteral("Print/Save Entry"), blocked);
    explainButton(cmdSave, QStringLiteral("Save Entry"), blocked);
}

// The header label is the source of the key, so this is empty from clearHeader until a loader
// fills label 7. For out-patients it returns the visit number.
QString frmCommEntry::admission() const { return lblPatInfo[7]->text().trimmed(); }

// Builds the pricing afresh from the current header on each call. Out-patients are priced by visit
// and the m_outPrice flag, in-patients by the mark-up parsed from the text of lblMarkUp, so that
// label is an input to the price and not only a display.
LinePricing frmCommEntry::pricing() const {
    constexpr PricedEntry entry = PricedEntry::WardRequest;
    if (m_variant.outpatient())
        return LinePricing(PricingContext::forVisit(entry, admission(), m_outPrice, m_locationID));
    return LinePricing(
        PricingContext::forAdmission(entry, admission(), leadingNumber(lblMarkUp->text()), m_locationID));
}

// Besides emptying the header, this enables the controls that setReadOnly or a non-senior patient
// disabled in the previous load. It must therefore run before the new patient is loaded, or it
// would undo that patient's restrictions.
void frmCommEntry::clearHeader() {
    for (QLabel* l : lblPatInfo) l->clear();
    txtDocCode->clear();
    lblTargetLocationID->clear();
    lblRoomClass->clear();
    lblMarkUp->clear();
    lblRoomClass->hide();
    lblMarkUp->hide();
    lblExecPackage->hide();
    lblVIP->hide();
    lblVarnelo->hide();
    Frame4->hide();
    txtDiscount->clear();
    chkSenior->setChecked(false);
    for (QWidget* w :
         {static_cast<QWidget*>(grdItemList), static_cast<QWidget*>(txtDocCode), static_cast<QWidget*>(cmdDocCode),
          static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdDelay), static_cast<QWidget*>(cmdPrintBarcode),
          static_cast<QWidget*>(cmdDrugProfile), static_cast<QWidget*>(cmdPrintSave), static_cast<QWidget*>(cmdSave),
          static_cast<QWidget*>(txtDiscount)})
        w->setEnabled(true);
}

void frmCommEntry::setReadOnly() {
    // Nothing of a refused or unknown patient may be edited or posted.
    editor->hideEditors();
    // The exit button and the list of posted medicines are left out, so the user can still look up
    // earlier postings and leave the window.
    for (QWidget* w :
         {static_cast<QWidget*>(grdItemList), static_cast<QWidget*>(txtDocCode), static_cast<QWidget*>(cmdDocCode),
          static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdDelay), static_cast<QWidget*>(cmdPrintBarcode),
          static_cast<QWidget*>(cmdDrugProfile), static_cast<QWidget*>(cmdPrintSave), static_cast<QWidget*>(cmdSave)})
        w->setEnabled(false);
}

// Clears the grid, editor and header first, then loads the patient and finally sets the buttons
// and widths. The window is reused, so whatever is not reset here carries over from the last
// patient.
void frmCommEntry::Form_Load() {
    reportAndEnd(where("Form_Load"), [this](ErrorScope& s) {
        // Each line's switches, master row and fixed prices are read once for the whole request.
        const ReadOnce reads(db());
        s.line(100);
        lines->reset();
        linesView->setUpColumns(col::Stock);
        // Emptying the lines moves the current cell, which may have opened the editor on the last patient's text.
        editor->hideEditors();
        txtEntry->clear();
        QVector<int> exempt = m_variant.exempt;
        // The copy is fitted to the column table plus one entry: a shorter list is filled up with
        // zeros and a longer one is cut, while the shared variant keeps its own list.
        exempt.resize(m_variant.columns->size() + 1);
        editor->configure(exempt,
                          {{col::Code, GridCellEditor::LookupButton, 0},
                           {col::Dosage, GridCellEditor::LookupButton, 8},
                           {col::Requested, GridCellEditor::Plain, 5},
                           {col::Issued, GridCellEditor::Spinner, 0}},
                          col::Code, col::Issued);
        editor->barcodeMode = gCheckBarcode;
        s.line(102);
        clearHeader();
        // Stays false until a loader accepts the patient, so cell events raised in between cannot
        // enable the save buttons.
        m_patientLoaded = false;
        m_senior = false;
        m_locationID = gLocationID;
        const bool qvx = gClientCode == QLatin1String("QVX") && !m_variant.outpatient();
        lblTargetLocationCaption->setVisible(qvx);
        lblTargetLocationID->setVisible(qvx);
        s.line(104);
        // The tests run from left to right, and loadPatientHeader reads what LoadInfo has just put
        // into gPatient, so it must not be called when LoadInfo fails.
        const bool loaded = m_variant.outpatient()
                                ? loadVisitHeader()
                                : !PatientID.isEmpty() && gPatient->LoadInfo(PatientID) && loadPatientHeader();
        // A refused patient ends the load here, yet open() still shows the window, with its
        // controls disabled.
        if (!loaded) {
            setReadOnly();
            return;
        }
        s.line(106);
        if (loadAntibioticLegend(Frame4, lblColorCoding)) MarkAntiBiotic();
        s.line(108);
        // For a senior citizen the lines cannot be cancelled, and the discount box stays enabled
        // as clearHeader left it.
        if (m_senior) {
            editor->hideEditors();
            cmdCancel->setEnabled(false);
        } else {
            cmdCancel->setEnabled(true);
            txtDiscount->setEnabled(false);
        }
        // Takes back the enabling done by clearHeader. Out-patients get a fresh decision from
        // refreshSaveButtons below, while in-patients wait for a cell or focus event.
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        explainSaveButtons();
        s.line(110);
        if (!m_variant.outpatient()) {
            Recordset vip = db().open(QStringLiteral("SELECT VIP FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"),
                                      {gPatient->AdmissionNumber});
            if (!vip.eof() && toBool(vip.value(QStringLiteral("VIP")))) lblVIP->show();
        }
        s.line(112);
        if (gCheckBarcode) {
            // The current cell is moved to the heading row first, so that opening on row 1 is a
            // real change of cell even if row 1 was already current.
            grdItemList->setCurrentCell(0, col::Code);
            editor->openOn(1, col::Code);
        }
        if (m_variant.outpatient()) {
            cmdPrintPrescription->setVisible(gClientCode == QLatin1String("ZIRE") ||
                                             PharmaSwitches().IsKeelmarHospital());
            refreshSaveButtons();
        }
        s.line(114);
        setColumnWidths();
        // Taken last, so that changes made to the lines during loading belong to the starting
        // state and are not reported as edits.
        keepLoadedEntries();
    });
}

// Returns false after telling the user that the bill is closed. Both billing checks come before
// the first label is filled, so a refused patient leaves the header empty. The patients-med tag
// only informs and does not stop the load.
bool frmCommEntry::loadPatientHeader() {
    PatientService& patient = *gPatient;
    const QString id = PatientID.trimmed();
    if (IsBilledToday(id)) {
        Prompt::message(QStringLiteral("Patient's bill has been closed today.  Please verify with Billing section."),
                        QStringLiteral("MESSAGE"), Prompt::Icon::Information);
        return false;
    }
    // 01/01/1900 is the date carried by a patient who is not billed. The comparison is on text, so
    // any other value, even the same day in another format, refuses the patient.
    if (patient.BilledDate != QLatin1String("01/01/1900")) {
        Prompt::message(QStringLiteral("Patient bill is closed.  You are not allowed to enter charges."),
                        QStringLiteral("MESSAGE"), Prompt::Icon::Information);
        return false;
    }
    Recordset med = db().open(QStringLiteral("SELECT PatientsMed FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?"), {id});
    if (!med.eof() && toBool(med.value(QStringLiteral("PatientsMed"))))
        Prompt::message(QStringLiteral("This patient is tagged under patients med."), QStringLiteral("Message"),
                        Prompt::Icon::Information);
    const QString package = GetExecutivePackage(id);
    lblExecPackage->setText(package);
    lblExecPackage->setVisible(!package.isEmpty());
    if (gVarneloEnabled) lblVarnelo->setVisible(IsVarneloPatient(id));

    lblPatInfo[7]->setText(patient.AdmissionNumber);
    lblPatInfo[0]->setText(patient.HospitalNumber);
    lblPatInfo[2]->setText(patient.PatientName);
    txtDocCode->setText(patient.DoctorID);
    lblPatInfo[3]->setText(QStringLiteral(" DR. ") + patient.Doctor);
    lblPatInfo[1]->setText(patient.StationID + QStringLiteral(" - ") + patient.Station);
    lblPatInfo[4]->setText(RequestedStationID + QStringLiteral(" (") + patient.RoomNumber + QStringLiteral(")"));
    lblPatInfo[8]->setText(patient.Company);
    lblPatInfo[9]->setText(patient.Age);
    lblPatInfo[10]->setText(patient.Sex.left(1));
    if (GetPharmaSwitch(QStringLiteral("18"))) cmdPrintBarcode->setVisible(true);

    showForecast(id);

    if (gSocializePricing) {
        Recordset room = db().call(QStringLiteral("Pharma_GetRoomClassAndMarkUp"), {patient.AdmissionNumber});
        // Without a room row the mark-up label stays empty and hidden. It is filled before
        // loadPendingLines because pricing() reads its text.
        if (!room.eof()) {
            lblMarkUp->setText(room.text(QStringLiteral("MarkUp")));
            lblRoomClass->setText(room.text(QStringLiteral("RoomClass")));
            lblMarkUp->show();
            lblRoomClass->show();
        }
    }
    applySeniorFlag(patient.SeniorCitizen);
    // Set before the lines are loaded, so that cell events raised while they arrive already find a
    // loaded patient.
    m_patientLoaded = true;
    loadPendingLines();
    return true;
}

// The account, price flag and blinking label are reset before the first return, so a visit that is
// not found does not keep the previous visit's price notice. Unlike the in-patient loader, it
// shows no message of its own when it fails.
bool frmCommEntry::loadVisitHeader() {
    m_account.clear();
    m_outPrice = false;
    TimerPrice->stop();
    lblPrice->hide();
    OutpatientService& visit = *gOutpatient;
    if (PatientID.trimmed().isEmpty() || !visit.Search(PatientID)) return false;
    lblPatInfo[7]->setText(visit.OPDNumber);
    lblPatInfo[0]->setText(visit.HospitalNumber);
    lblPatInfo[1]->setText(StationName);
    lblPatInfo[2]->setText(visit.PatientName);
    txtDocCode->setText(visit.DoctorCode);
    lblPatInfo[3]->setText(QStringLiteral(" DR. ") + visit.Doctor);
    lblPatInfo[4]->setText(RequestedStationID + QStringLiteral(" (OP)"));
    lblPatInfo[8]->setText(visit.AccountName);
    lblPatInfo[9]->setText(visit.Age);
    lblPatInfo[10]->setText(visit.Sex.left(1));
    m_account = visit.AccountNumber;
    // Must be known before the pending lines are loaded, because pricing() passes this flag on for
    // a visit.
    m_outPrice = isForOutPrice(m_account);
    if (m_outPrice) TimerPrice->start();
    showForecast(visit.OPDNumber);
    applySeniorFlag(visit.SeniorCitizen);
    m_patientLoaded = true;
    loadPendingLines();
    return true;
}

// Shows the charge slip number expected next. QVX takes it from the user's own slip, and switch 22
// makes it depend on the patient; otherwise one general number is shown. The key matters only in
// the switch 22 case.
void frmCommEntry::showForecast(const QString& patientKey) {
    const QString key = patientKey.trimmed();
    if (gClientCode == QLatin1String("QVX"))
        lblPatInfo[5]->setText(GetUserChargeSlip());
    else if (GetPharmaSwitch(QStringLiteral("22")))
        lblPatInfo[5]->setText(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(key));
    else
        lblPatInfo[5]->setText(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip());
}

// Sets the discount box and the check mark together with m_senior, which Form_Load reads later.
void frmCommEntry::applySeniorFlag(bool senior) {
    m_senior = senior;
    if (m_senior) {
        txtDiscount->setText(QString::number(gSeniorDiscountPercent));
        chkSenior->setChecked(true);
    } else {
        chkSenior->setChecked(false);
        txtDiscount->setEnabled(false);
        // Hides the stock column by giving it no width. This works because setUpColumns has
        // already run in the same load and setColumnWidths does not touch this column.
        grdItemList->setColWidth(col::Stock, 0);
    }
}

bool frmCommEntry::isForOutPrice(const QString& accountNumber) {
    ErrorScope scope(where("isForOutPrice"));
    try {
        scope.line(100);
        return IsForOutPrice(accountNumber);
    } catch (...) {
        scope.raise();
    }
}

// isHidden looks at the label's own state, so the label alternates on each one-second tick even
// while the window itself is not on screen; isVisible would then be false every time.
void frmCommEntry::TimerPrice_Timer() { lblPrice->setVisible(lblPrice->isHidden()); }

// Adds the width of the optional columns to the window's minimum. With supplier and PNF shown,
// grow is 2400 + 1000 + 2400 = 5800 and the minimum is 20005 twips; with neither it is 16605.
void frmCommEntry::setColumnWidths() {
    int grow = 0;
    if (PharmaSwitches().DisplaySupplierInCommunicationEntry(gClientCode)) {
        grdItemList->setColWidth(col::Supplier, 2400);
        grow += 2400;
    }
    if (PharmaSwitches().DisplayPNFInCommunicationEntry(gClientCode)) {
        grdItemList->setColWidth(col::PNF, 1000);
        grow += 1000;
    }
    grdItemList->setColWidth(col::GenericName, 2400);
    grow += 2400;
    setMinimumWidth(twips(14205 + grow));
}

void frmCommEntry::cmdClose_Click() {
    reportAndEnd(where("cmdClose_Click"), [this](ErrorScope& s) {
        s.line(100);
        // The question appears only when there are edits, and not at all when the program is
        // already exiting. A refusal returns before anything has changed.
        if (!gExitRequested && hasUnsavedEdits() && !confirmExitUnsaved()) return;
        // Set before done(), because open() returns this flag as soon as the dialog has ended.
        CancelledForm = true;
        editor->hideEditors();
        done(QDialog::Rejected);
    });
}

// Escape and the title bar's close button arrive here in Qt, so they get the same question as the
// exit button. cmdClose_Click ends with done(), since calling reject() from there would come
// straight back.
void frmCommEntry::reject() { cmdClose_Click(); }

// The event is still passed to QDialog, which needs it for its own handling.
bool frmCommEntry::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

// Runs each time the window becomes active, including on return from another window, so the grid
// colours are applied again then. The override cursor is taken back by one level for each call.
void frmCommEntry::Form_Activate() {
    QApplication::restoreOverrideCursor();
    if (!m_variant.outpatient()) colourNonMedicare();
}

void frmCommEntry::timerB_Timer() { blinkVipBadge(*lblVIP); }

}  // namespace tablora
