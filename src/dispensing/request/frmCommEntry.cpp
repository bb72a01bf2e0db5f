/*
 * Builds, loads and closes the dialog in which a patient's pending medicine requests are
 * processed. One window is reused for one patient after another: open() sets the patient,
 * Form_Load clears what the last one left and loads the header and lines, and the modal run ends
 * with CancelledForm as the answer. The variant given at construction decides between the
 * in-patient and out-patient paths throughout. A patient who cannot be loaded leaves the window
 * read-only. After a successful load a copy of the lines is kept, and closing compares against it
 * to find unsaved edits.
 */
#include "dispensing/request/frmCommEntry.h"
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/Messages.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/request/CommEntryGrid.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace tablora {

namespace {
QLabel* namedLabel(QLabel* label, const QString& name) {
    label->setObjectName(name);
    return label;
}

// Used while the base class is being constructed, before any member of this window exists, so it
// works from its argument alone.
CommEntryShape requestShape(const CommEntryVariant& variant) {
    return {variant.window, variant.caption, QStringLiteral("grdItemList"), variant.columns, col::Code, col::Dosage,
            col::Issued, col::SCDiscount, QStringLiteral("&Print / Save"), 13800,
            // The out-patient window follows the lines alone, whatever the current line's scan.
            /*scanGatesSave*/ !variant.outpatient(), /*tipShowsMark*/ true, QStringLiteral("request"),
            variant.lastFixedPriceColumn, /*mdrpColumn*/ col::Code};
}
}  // namespace

frmCommEntry::frmCommEntry(QWidget* parent) : frmCommEntry(CommEntryVariant::inpatient(), parent) {}

frmCommEntry::frmCommEntry(const CommEntryVariant& variant, QWidget* parent)
    : CommEntryFrame(requestShape(variant), parent), grdItemList(lineGrid()), m_variant(variant) {
    buildLegends();
    buildPriceLegend();
    buildCommandRow();
    chkOPPrice = new QCheckBox(QStringLiteral("Out-Patient Price"), this);
    chkOPPrice->setObjectName(QStringLiteral("chkOPPrice"));
    chkOPPrice->hide();
    lblRoomClass->hide();
    lblMarkUp->hide();
    chkSenior->setEnabled(false);
    // Digits, percent signs and apostrophes can be typed in any order and number, and the box may
    // be empty. The pattern does not ensure a valid percentage.
    txtDiscount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9%']*")), txtDiscount));
    connect(txtDiscount, &QLineEdit::returnPressed, this, &frmCommEntry::txtDiscount_DblClick);
    connect(txtDocCode, &QLineEdit::returnPressed, this, [this] {
        reportAndEnd(where("txtDocCode_KeyPress"), [this](ErrorScope& s) {
            s.line(100);
            cmdDocCode_Click();
        });
    });
    connect(grdItemList, &FlexGrid::DblClick, this, &frmCommEntry::grdItemList_DblClick);
    // The space bar in the cell editor does the same as a double click on the grid.
    connect(editor, &GridCellEditor::spacePressed, this, &frmCommEntry::grdItemList_DblClick);
    TimerPrice = new QTimer(this);
    TimerPrice->setObjectName(QStringLiteral("TimerPrice"));
    TimerPrice->setInterval(1000);
    // The timer fires every second, so an error in it is dropped; reporting it could bring up a
    // message at each tick.
    connect(TimerPrice, &QTimer::timeout, this, [this] { ignoreErrors([this] { TimerPrice_Timer(); }); });
    // This has to come last, because it hides controls that the build methods above create.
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

// The same window serves one patient after another, so any state that Form_Load does not reset is
// carried over to the next.
frmCommEntry& frmCommEntry::instance() {
    static RunInstance<frmCommEntry> window([] { return new frmCommEntry(gMainForm); });
    return window.get();
}

// The properties are set before Form_Load, which reads PatientID; one missing from the map becomes
// an empty string. Note the sense of the result: true means that the window was cancelled, false
// that it was saved.
bool frmCommEntry::open(const QMap<QString, QString>& properties) {
    frmCommEntry& w = instance();
    w.RequestedStationID = properties.value(QStringLiteral("RequestedStationID"));
    w.PatientID = properties.value(QStringLiteral("PatientID"));
    w.Form_Load();
    Prompt::exec(&w);
    return w.CancelledForm;
}

// Only part of this row is made here. Frame4, the package and VIP labels and the Posted button are
// already there and are just moved into it, and the row then goes to the top of the frame.
void frmCommEntry::buildLegends() {
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    Label2 = namedLabel(new QLabel(QStringLiteral("Legend :"), top), QStringLiteral("Label2"));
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
    row->addWidget(Frame4);
    row->addWidget(lblExecPackage);
    row->addWidget(lblVIP);

    lblPrice = namedLabel(new QLabel(QStringLiteral("OUT PATIENT PRICE"), top), QStringLiteral("lblPrice"));
    QFont big = font();
    big.setPointSize(12);
    lblPrice->setFont(big);
    lblPrice->setStyleSheet(QStringLiteral("color: red;"));
    lblPrice->hide();
    row->addWidget(lblPrice);
    row->addStretch();
    row->addWidget(cmdPosted);
    frameLayout()->insertWidget(0, top);
}

void frmCommEntry::buildPriceLegend() {
    auto* legend = new QHBoxLayout;
    auto* mdrp = new QLabel(QStringLiteral("MDRP"), Frame1);
    mdrp->setStyleSheet(QStringLiteral("background-color: %1;").arg(mdrpMark().name()));
    auto* regular = new QLabel(QStringLiteral("Regular Price"), Frame1);
    auto* fixed = new QLabel(QStringLiteral("Fixed Price"), Frame1);
    fixed->setStyleSheet(QStringLiteral("color: red;"));
    legend->addWidget(mdrp);
    legend->addStretch();
    legend->addWidget(new QLabel(QStringLiteral("Price Type:"), Frame1));
    legend->addWidget(regular);
    legend->addWidget(fixed);
    lineBox()->addLayout(legend);
}

void frmCommEntry::buildCommandRow() {
    cmdDelay = commandButton(QStringLiteral("cmdDelay"), QStringLiteral("&Delay Request"),
                             QStringLiteral("Cancel Request"), this);
    cmdPrintBarcode = commandButton(QStringLiteral("cmdPrintBarcode"), QStringLiteral("Print &Barcode"), {}, this);
    cmdDrugProfile = commandButton(QStringLiteral("cmdDrugProfile"), QStringLiteral("Print &Drug Profile"),
                                   QStringLiteral("Print Posted Drugs"), this);
    // Hidden for both variants at first; Form_Load shows it again for out-patients at certain
    // sites.
    cmdPrintPrescription->hide();
    const QList<QPushButton*> left{cmdCancel, cmdDelay};
    const QList<QPushButton*> right{cmdPrintBarcode, cmdDrugProfile, cmdPrintPrescription,
                                    cmdPrintSave,    cmdSave,        cmdClose};
    addCommandRow(left, right);
    chainTab(right);
    // The Tab key runs through the right-hand buttons first and goes from Close on to the two on
    // the left.
    tabAfter(cmdClose, {cmdCancel, cmdDelay});
    // Enter belongs to the box that has the focus: no button of the window is pressed by it.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    connect(cmdDelay, &QPushButton::clicked, this, &frmCommEntry::cmdDelay_Click);
    connect(cmdPrintBarcode, &QPushButton::clicked, this, &frmCommEntry::cmdPrintBarcode_Click);
    connect(cmdDrugProfile, &QPushButton::clicked, this, &frmCommEntry::cmdDrugProfile_Click);
}

namespace {
// What the pharmacist can change of a line.
bool sameEntry(const EntryLine& a, const EntryLine& b) {
    // Only these fields count as an edit. Stock, for one, is left out, so a recomputed stock
    // figure does not bring up the question about unsaved entries.
    return a.itemCode == b.itemCode && a.issued == b.issued && a.dosage == b.dosage && a.remarks == b.remarks &&
           a.mark == b.mark && a.discounted == b.discounted && a.amount == b.amount;
}
}  // namespace

void frmCommEntry::keepLoadedEntries() {
    m_loadedLines.clear();
    for (int row = 1; row < lines->Rows(); ++row) m_loadedLines << lines->line(row);
    m_loadedDoctor = txtDocCode->text();
}

bool frmCommEntry::hasUnsavedEdits() const {
    // Without a loaded patient there is nothing to lose, so a read-only window closes without a
    // question.
    if (!m_patientLoaded) return false;
    // Text still in the open cell editor has not reached its line yet, so comparing the lines
    // alone would miss it.
    if (txtEntry->isVisible() && txtEntry->isModified()) return true;
    // Rows() includes the heading, so 4 rows mean 3 lines. The count is compared before the loop,
    // which keeps the index into the loaded lines within range.
    if (txtDocCode->text() != m_loadedDoctor || lines->Rows() - 1 != m_loadedLines.size()) return true;
    for (int row = 1; row < lines->Rows(); ++row)
        if (!sameEntry(lines->line(row), m_loadedLines[row - 1])) return true;
    return false;
}

// An out-patient line is priced by the visit and the out-patient price flag, an in-patient line by
// the admission and its mark-up. The mark-up is read from the text of lblMarkUp, so that label
// must stay filled although it is hidden.
LinePricing frmCommEntry::pricing(const EntryLine& line) const {
    constexpr PricedEntry entry = PricedEntry::WardRequest;
    const QString location = line.stockedAt(m_locationID);
    if (m_variant.outpatient()) return LinePricing(PricingContext::forVisit(entry, admission(), m_outPrice, location));
    return LinePricing(PricingContext::forAdmission(entry, admission(), leadingNumber(lblMarkUp->text()), location));
}

// Undoes setReadOnly for the next patient. The discount box is enabled here too, because
// applySeniorFlag disables it for a patient who is no senior citizen.
void frmCommEntry::clearHeader() {
    clearFrame();
    for (QWidget* w :
         {static_cast<QWidget*>(grdItemList), static_cast<QWidget*>(txtDocCode), static_cast<QWidget*>(cmdDocCode),
          static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdDelay), static_cast<QWidget*>(cmdPrintBarcode),
          static_cast<QWidget*>(cmdDrugProfile), static_cast<QWidget*>(cmdPrintSave), static_cast<QWidget*>(cmdSave),
          static_cast<QWidget*>(txtDiscount)})
        w->setEnabled(true);
}

// The Close button is not among the disabled controls, so the user can still leave the window.
void frmCommEntry::setReadOnly() {
    // Nothing of a refused or unknown patient may be edited or posted.
    editor->hideEditors();
    for (QWidget* w :
         {static_cast<QWidget*>(grdItemList), static_cast<QWidget*>(txtDocCode), static_cast<QWidget*>(cmdDocCode),
          static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdDelay), static_cast<QWidget*>(cmdPrintBarcode),
          static_cast<QWidget*>(cmdDrugProfile), static_cast<QWidget*>(cmdPrintSave), static_cast<QWidget*>(cmdSave)})
        w->setEnabled(false);
}

// Clears first, then loads, then settles what depends on the loaded lines. The steps after the
// header run only when a patient was loaded; otherwise the window goes read-only and the rest is
// skipped.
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
        // The list is padded with zeros to one entry more than there are columns. The zeros only
        // repeat column 0, which both variants exempt already.
        exempt.resize(m_variant.columns->size() + 1);
        editor->configure(exempt,
                          {{col::Code, GridCellEditor::LookupButton, 0},
                           {col::Dosage, GridCellEditor::LookupButton, 8},
                           {col::Requested, GridCellEditor::Plain, 5},
                           {col::Issued, GridCellEditor::Spinner, 0}},
                          col::Code, col::Issued);
        editor->barcodeMode = gCheckBarcode;
        s.line(102);
        // Must come before the header is loaded: applySeniorFlag may disable the discount box, and
        // enabling it afterwards would undo that.
        clearHeader();
        // Stays false until a header loader has passed its checks, so hasUnsavedEdits does not
        // compare a refused patient with the copy kept for the last one.
        m_patientLoaded = false;
        m_senior = false;
        m_locationID = gLocationID;
        showTargetLocation(gClientCode == QLatin1String("QVX") && !m_variant.outpatient());
        s.line(104);
        // For an admission, an empty ID is not looked up at all, and LoadInfo has to succeed first
        // because loadPatientHeader reads the patient it filled.
        const bool loaded = m_variant.outpatient()
                                ? loadVisitHeader()
                                : !PatientID.isEmpty() && gPatient->LoadInfo(PatientID) && loadPatientHeader();
        if (!loaded) {
            setReadOnly();
            return;
        }
        s.line(106);
        if (loadAntibioticLegend(Frame4, lblColorCoding)) MarkAntiBiotic();
        s.line(108);
        settleCommands();
        s.line(110);
        if (!m_variant.outpatient()) showVipBadge();
        s.line(112);
        // With barcodes the window opens ready to scan: the first line becomes current and the
        // editor opens on its code cell.
        if (gCheckBarcode) {
            grdItemList->setCurrentCell(0, col::Code);
            editor->openOn(1, col::Code);
        }
        if (m_variant.outpatient())
            cmdPrintPrescription->setVisible(gClientCode == QLatin1String("ZIRE") ||
                                             PharmaSwitches().IsKeelmarHospital());
        s.line(114);
        setColumnWidths();
        // The copy is taken after everything else, so changes made by the loading itself do not
        // count as the user's edits.
        keepLoadedEntries();
    });
}

// The checks run before the header is filled, so a refused patient's details are not put on the
// screen.
bool frmCommEntry::loadPatientHeader() {
    PatientService& patient = *gPatient;
    const QString id = PatientID.trimmed();
    if (loadRefused()) return false;
    fillPatientHeader(id, QStringLiteral(" DR. "));
    if (GetPharmaSwitch(QStringLiteral("18"))) cmdPrintBarcode->setVisible(true);
    showForecast(id);
    applySeniorFlag(patient.SeniorCitizen);
    m_patientLoaded = true;
    loadPendingLines();
    return true;
}

bool frmCommEntry::loadVisitHeader() {
    m_account.clear();
    // The price flag, its timer and its label are reset before the search, so a visit that is not
    // found or is refused does not keep the last patient's flashing price notice.
    m_outPrice = false;
    TimerPrice->stop();
    lblPrice->hide();
    OutpatientService& visit = *gOutpatient;
    // The conditions run from left to right: an empty number is not searched for, and the checks
    // run only on a visit that was found.
    if (PatientID.trimmed().isEmpty() || !visit.Search(PatientID) || loadRefused()) return false;
    // The values go in by position, so their order must follow the fields of the patient record.
    // An out-patient has no room, and "OP" stands in its place.
    m_patient = {visit.OPDNumber,
                 visit.HospitalNumber,
                 visit.PatientName,
                 QStringLiteral("OP"),
                 visit.AccountNumber,
                 QString(),
                 visit.Age,
                 visit.Sex.left(1),
                 StationName,
                 visit.AccountName,
                 QString()};
    lblPatInfo[7]->setText(visit.OPDNumber);
    lblPatInfo[0]->setText(visit.HospitalNumber);
    lblPatInfo[1]->setText(m_patient.station);
    lblPatInfo[2]->setText(visit.PatientName);
    txtDocCode->setText(visit.DoctorCode);
    showDoctor(QStringLiteral(" DR. ") + visit.Doctor);
    lblPatInfo[4]->setText(roomText());
    lblPatInfo[8]->setText(m_patient.accountName);
    lblPatInfo[9]->setText(visit.Age);
    lblPatInfo[10]->setText(visit.Sex.left(1));
    m_account = visit.AccountNumber;
    // Set before loadPendingLines, because pricing() passes this flag on and a line priced during
    // loading would otherwise miss it.
    m_outPrice = isForOutPrice(m_account);
    if (m_outPrice) TimerPrice->start();
    showForecast(visit.OPDNumber);
    applySeniorFlag(visit.SeniorCitizen);
    m_patientLoaded = true;
    loadPendingLines();
    return true;
}

// Shows the slip number expected for this request, taken from the user's own slip, by patient when
// switch 22 is on, or without a patient key. It is a forecast: Save hands it to the posting and
// afterwards puts the number actually used into the same label.
void frmCommEntry::showForecast(const QString& patientKey) {
    const QString key = patientKey.trimmed();
    if (gClientCode == QLatin1String("QVX"))
        m_forecastSlip = GetUserChargeSlip();
    else if (GetPharmaSwitch(QStringLiteral("22")))
        m_forecastSlip = gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(key);
    else
        m_forecastSlip = gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip();
    lblPatInfo[5]->setText(m_forecastSlip);
}

// A senior citizen gets the standard discount percentage filled in and the box ticked. For others
// the discount box is locked, and it stays so until clearHeader runs at the next load.
void frmCommEntry::applySeniorFlag(bool senior) {
    m_senior = senior;
    if (m_senior) {
        txtDiscount->setText(QString::number(gSeniorDiscountPercent));
        chkSenior->setChecked(true);
    } else {
        chkSenior->setChecked(false);
        txtDiscount->setEnabled(false);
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

// Each tick turns the label on or off, which makes it flash. isHidden looks at the label's own
// state, so the change does not depend on whether the window around it is visible.
void frmCommEntry::TimerPrice_Timer() { lblPrice->setVisible(lblPrice->isHidden()); }

// Widens the window by the width of the extra columns. With supplier and PNF both shown it grows
// by 2400 + 1000 + 2400 = 5800, giving a minimum of 20005 twips; with neither it is 16605.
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
        // When the whole program is closing, nothing is asked and the window goes at once.
        // Otherwise unsaved edits need a confirmation, and declining it leaves everything as it
        // is.
        if (!gExitRequested && hasUnsavedEdits() && !confirmExitUnsaved()) return;
        CancelledForm = true;
        // The editors are put away before the dialog ends, since the same window is shown again
        // for the next patient.
        editor->hideEditors();
        done(QDialog::Rejected);
    });
}

// Takes back an override cursor set before the window came up. Only the in-patient grid gets the
// non-Medicare colours, as the out-patient layout hides their legend.
void frmCommEntry::Form_Activate() {
    QApplication::restoreOverrideCursor();
    if (!m_variant.outpatient()) colourNonMedicare();
}

}  // namespace tablora
