/*
 * Opens the take-home entry window for one patient and prices the pending lines into its grid.
 * open() copies the caller's properties into the window instance, Form_Load clears what the
 * previous opening left, and then the patient header and the pending lines are loaded in that
 * order, because pricing reads the markup and discount back from header widgets. Drugs pass
 * through the shared gDrug->Drug: a search fills it and takeDrug copies it onto a line, so no
 * other search may come between the two. writeAmount then prices the line, and a refused load
 * check empties the grid again.
 */
#include "dispensing/takehome/frmCommEntryPres.h"
#include "app/GridUtils.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/PatientChecks.h"
#include "app/PriceLookups.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/takehome/TakeHomeGrid.h"
#include "dispensing/takehome/TakeHomePosting.h"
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
#include "suite/PatientService.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tablora {

namespace {
const CommEntryShape kTakeHomeShape{QStringLiteral("frmCommEntryPres"),
                                    QStringLiteral("Communication File Entry"),
                                    QStringLiteral("flexMSEntry"),
                                    &takeHomeColumns(),
                                    thcol::Code,
                                    thcol::Dosage,
                                    thcol::Issued,
                                    thcol::SCDiscount,
                                    QStringLiteral("&Print"),
                                    11000,
                                    /*scanGatesSave*/ true,
                                    /*tipShowsMark*/ false,
                                    QStringLiteral("prescription"),
                                    /*lastFixedPriceColumn*/ 23,
                                    /*mdrpColumn*/ -1};
}  // namespace

// flexMSEntry is a second name for the grid that the base class supplies through lineGrid(), so it
// can be bound only after the CommEntryFrame part is constructed. The window does not create a
// grid of its own.
frmCommEntryPres::frmCommEntryPres(QWidget* parent) : CommEntryFrame(kTakeHomeShape, parent), flexMSEntry(lineGrid()) {
    // Out of sight, the posted-list button still answers its access key; Tab passes it by.
    cmdPosted->setFixedSize(0, 0);
    cmdPosted->setFocusPolicy(Qt::NoFocus);
    buildCommandRow();
    connect(txtDocCode, &QLineEdit::returnPressed, this, &frmCommEntryPres::cmdDocCode_Click);
    connect(flexMSEntry, &FlexGrid::DblClick, this, &frmCommEntryPres::flexMSEntry_DblClick);
    // Space pressed in the cell editor runs the same handler as a double click on the grid, so a
    // change to flexMSEntry_DblClick affects both.
    connect(editor, &GridCellEditor::spacePressed, this, &frmCommEntryPres::flexMSEntry_DblClick);
    resize(twips(11250), twips(6090));
}

// The same window serves each opening in a run. Whatever one patient leaves in its members is
// still there at the next call, so a new member that depends on the patient needs a reset in
// Form_Load or clearHeader.
frmCommEntryPres& frmCommEntryPres::instance() {
    static RunInstance<frmCommEntryPres> window([] { return new frmCommEntryPres(gMainForm); });
    return window.get();
}

// The properties must be stored before Form_Load, which reads PatientID and isHomeMed while
// loading. isHomeMed turns on only for the exact text "True"; a missing key or another spelling
// such as "true" leaves it off.
bool frmCommEntryPres::open(const QMap<QString, QString>& properties) {
    frmCommEntryPres& w = instance();
    w.isHomeMed = properties.value(QStringLiteral("isHomeMed")) == QLatin1String("True");
    w.RequestedStationID = properties.value(QStringLiteral("RequestedStationID")).trimmed();
    w.PatientID = properties.value(QStringLiteral("PatientID")).trimmed();
    w.Form_Load();
    Prompt::exec(&w);
    return w.CancelledForm;
}

// cmdPinrtPresSave and the hidden cmdPrintSave belong to one handler, cmdPrintSave_Click. The
// barcode button starts hidden and is shown by loadPatientHeader, once a patient has been read.
void frmCommEntryPres::buildCommandRow() {
    cmdPinrtPresSave = commandButton(QStringLiteral("cmdPinrtPresSave"), QStringLiteral("Print/Save"),
                                     QStringLiteral("Save Entry"), this);
    cmdPrintBarCode = commandButton(QStringLiteral("cmdPrintBarCode"), QStringLiteral("Print &Barcode"), {}, this);
    cmdPrintSave->hide();
    cmdPrintBarCode->hide();
    addCommandRow({cmdCancel},
                  {cmdPrintBarCode, cmdPrintSave, cmdPrintPrescription, cmdPinrtPresSave, cmdSave, cmdClose});
    chainTab({cmdPrintPrescription, cmdPinrtPresSave, cmdSave, cmdClose, cmdCancel, cmdPrintSave, cmdPrintBarCode});
    connect(cmdPinrtPresSave, &QPushButton::clicked, this, &frmCommEntryPres::cmdPrintSave_Click);
    connect(cmdPrintBarCode, &QPushButton::clicked, this, &frmCommEntryPres::cmdPrintBarCode_Click);
}

// The pricing is built anew on each call from the admission, the markup label and the location, so
// it follows the header as it stands. Pricing a line before lblMarkUp is filled would use whatever
// the label held then.
LinePricing frmCommEntryPres::pricing() const {
    return LinePricing(PricingContext::forTakeHome(admission(), leadingNumber(lblMarkUp->text()), m_locationID));
}

// m_previousOf names the order list that the previous-orders grid shows. It is cleared together
// with the grid and its recordset, so that the key never outlives the rows it describes.
void frmCommEntryPres::clearHeader() {
    clearFrame();
    txtDiscount->setEnabled(true);
    for (QLabel* l : lblColorCoding) l->clear();
    flexMSHPrevious->Clear();
    m_previous = Recordset();
    m_previousOf.clear();
}

// The order matters: editors are closed before the lines are reset, the columns are set up before
// headers and editors, and the header is cleared before a patient is loaded. The buttons are
// settled last, when the lines that survived the checks are known.
void frmCommEntryPres::Form_Load() {
    editor->hideEditors();
    editor->restart();
    lines->reset();
    linesView->setUpColumns(thcol::Remarks);
    setTakeHomeHeaders(*flexMSEntry, gClientCode == QLatin1String("KOVIRA"));
    QVector<int> exempt{0, 2, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25};
    // The list names 18 columns, and resize pads it to 26 entries with zeros. Column 0 is already
    // listed, so the padding exempts no further column.
    exempt.resize(26);
    editor->configure(exempt,
                      {{thcol::Code, GridCellEditor::LookupButton, 0},
                       {thcol::Dosage, GridCellEditor::LookupButton, 8},
                       {thcol::Issued, GridCellEditor::Spinner, 0},
                       {thcol::FixedCharge, GridCellEditor::Plain, 0}},
                      thcol::Code, thcol::Issued, 25);
    editor->barcodeMode = gCheckBarcode;
    clearHeader();
    m_patientLoaded = m_senior = m_saved = m_closing = false;
    m_approverId.clear();
    m_locationID = gLocationID;
    showTargetLocation(gClientCode == QLatin1String("QVX"));
    // With an empty PatientID, or one that LoadInfo does not accept, this block is skipped and the
    // window opens with a cleared header and no lines.
    if (!PatientID.isEmpty() && gPatient->LoadInfo(PatientID)) {
        // The load reads each look-up once, and the lines' drugs together.
        const ReadOnce reads(db());
        m_patientLoaded = true;
        loadPatientHeader();
        loadPendingLines();
        // A refusal is told and the lines are dropped, while the patient header stays on view. The
        // window still opens, but with nothing to post.
        if (const Refusal refused = firstRefusal(loadChecks())) {
            refused.tell();
            lines->reset();
        }
    }
    // The discount column can be hidden only here, after loadPatientHeader has set m_senior from
    // the patient.
    if (!m_senior) flexMSEntry->setColWidth(thcol::SCDiscount, 0);
    if (loadAntibioticLegend(Frame4, lblColorCoding)) MarkAntiBiotic();
    settleCommands();
    showVipBadge();
    if (gCheckBarcode && lines->isLine(1)) {
        flexMSEntry->setCurrentCell(0, thcol::Code);
        editor->openOn(1, thcol::Code);
    }
}

// Reads the patient that LoadInfo has just placed in gPatient. It must run before
// loadPendingLines: for a senior it puts the discount percent in txtDiscount, and writeAmount
// takes the discount of each line from that box.
void frmCommEntryPres::loadPatientHeader() {
    const PatientService& patient = *gPatient;
    fillPatientHeader(patient.AdmissionNumber.trimmed(), QString());
    cmdPrintBarCode->setVisible(GetPharmaSwitch(QStringLiteral("18")));
    m_senior = patient.SeniorCitizen;
    chkSenior->setChecked(m_senior);
    if (m_senior) txtDiscount->setText(QString::number(gSeniorDiscountPercent));
}

// Joins two readings of the same requests: the home-medicine rows, which give the key and the
// quantities, and the listed prescriptions, which give dosage, remarks and nurse. A listed row
// without a partner, without a standing home-medicine row or without a drug at this location is
// left out.
void frmCommEntryPres::loadPendingLines() {
    QList<PendingHomeMed> pending = pendingHomeMeds(PatientID);
    QList<qint64> keys;
    for (const PendingHomeMed& h : pending) keys << h.key;
    m_homeMedsAtLoad = homeMedsAsTheyStand(keys, PatientID);
    const QHash<qint64, EarlierRow>& homeMeds = m_homeMedsAtLoad;
    Recordset rs = db().call(QStringLiteral("Drug_ListPendingPrescription"), {PatientID, isHomeMed ? 1 : 0});
    lblTargetLocationID->setText(
        gClientCode == QLatin1String("QVX") && !rs.eof() ? rs.text(QStringLiteral("TargetLocationID")) : QString());
    QStringList codes;
    // The codes are gathered through a second Recordset, because the main loop below still has to
    // start at the first row of rs.
    for (Recordset listed = rs; !listed.eof(); listed.MoveNext()) codes << listed.text(QStringLiteral("Drug Code"));
    gDrug->Drug.ReadDrugs(codes, m_locationID);
    QVector<EntryLine> loaded;
    QList<qint64> finished;
    for (; !rs.eof(); rs.MoveNext()) {
        // The listed line is the first pending row of its request and item not yet listed.
        const QString request = rs.text(QStringLiteral("RequestNumber")).trimmed();
        const QString item = rs.text(QStringLiteral("Drug Code")).trimmed();
        const auto own = std::find_if(pending.begin(), pending.end(), [&](const PendingHomeMed& h) {
            return h.requestNumber == request && h.itemId == item;
        });
        if (own == pending.end()) continue;
        const qint64 key = own->key;
        // A matched row is taken out so that it serves one listed line only. If a request holds
        // the same item twice, the first listed line takes the first pending row and the second
        // takes the next; a third would find none and be skipped.
        pending.erase(own);
        if (!homeMeds.contains(key)) continue;
        // A row with nothing left (the ward lowered it to what was issued) waits for nothing more: it is closed.
        if (homeMeds[key].left() <= 0) {
            finished << key;
            continue;
        }
        const EarlierRow& homeMed = homeMeds[key];
        if (!gDrug->Drug.SearchDrug(rs.text(QStringLiteral("Drug Code")), m_locationID)) continue;
        EntryLine line;
        line.number = QString::number(loaded.size() + 1);
        line.dosage = rs.text(QStringLiteral("Dosage"));
        // requested keeps the whole quantity and issued only what is left, while servedBefore
        // holds the units already given. writeAmount needs all three to charge just the remaining
        // part.
        line.requested = homeMed.whole;
        line.issued = homeMed.left();
        line.earlierRowKey = key;
        line.servedBefore = homeMed.served;
        line.remarks = rs.text(QStringLiteral("Remarks"));
        line.requestNumber = rs.text(QStringLiteral("RequestNumber"));
        line.nurse = rs.text(QStringLiteral("clsCurrentUser"));
        line.requestDate = rs.text(QStringLiteral("Request Date"));
        line.oldAmount = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        takeDrug(line);
        // takeDrug fills itemCode, so the requested code can be copied only after it. takeDrug
        // also sets the drug's own barcode, which is cleared next and, in barcode mode, replaced
        // by the one from the listed row.
        line.requestedCode = line.itemCode;
        line.barcode.clear();
        if (gCheckBarcode) {
            line.barcode = rs.text(QStringLiteral("Barcode"));
            line.barcodeCheck = BarcodeCheck::Open;
            line.numberPicture = CellPicture::Uncheck;
        }
        writeAmount(line);
        loaded.append(line);
    }
    // This comes before the return for an empty list, so finished rows are closed even when no
    // line remains to be shown.
    if (!finished.isEmpty()) closeFinishedHomeMeds(finished, PatientID);
    if (loaded.isEmpty()) return;
    lines->setLines(loaded);
    QApplication::restoreOverrideCursor();
    lblPatInfo[6]->setText(lines->headerTotalText());
    flexMSEntry->setCurrentCell(0, thcol::Code);
    showProfileOf(1);
}

// Copies the drug that the last successful SearchDrug left in gDrug->Drug, so the caller must
// search first. Quantities and amount are not touched; call writeAmount afterwards. A fixed charge
// other than zero marks the line as fixed price.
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
    line.fixedCharge = ReadItemFacts(drug.DrugCode, line.stockedAt(m_locationID)).fixedCharge.toDouble();
    line.fixedPrice = *line.fixedCharge != 0;
    line.barcode = drug.Invent.Barcode;
}

void frmCommEntryPres::writeAmount(EntryLine& line) const {
    const UnitCharge charge = pricing().unitCharge(line.itemCode, line.unitPrice.value_or(0),
                                                   line.fixedCharge.value_or(0));
    // The part issued now charges what the units served with it charge less what was charged before.
    const EarlierRow row{line.requested.value_or(0), line.servedBefore};
    // For a plain price of 2.50 with 4 units served before and 6 issued now, 10 units cost 25.00,
    // the first 4 cost 10.00, and this part is charged 15.00.
    const Currency amount = row.partAt(charge, line.issuedQuantity());
    line.servedBeforeAmount = row.servedAt(charge);
    // A discounted line takes its discount again on the new amount, running on from the units before.
    putAmount(line, amount, leadingNumber(txtDiscount->text()));
}

void frmCommEntryPres::MarkAntiBiotic() { markAntibiotics(*flexMSEntry, *lines, 2); }

bool frmCommEntryPres::IsMedicareItem(const QString& itemCode) { return m_medicare.covers(itemCode); }

// The key is cleared first and set again only when the grid is filled, so a failed load leaves no
// key claiming that these orders are shown. Redrawing is switched back on in the error path too;
// otherwise the grid would stay frozen.
void frmCommEntryPres::LoadListProfile(const QString& admissionNumber, const QString& itemCode, qint16 row) {
    ErrorScope scope(where("LoadListProfile"));
    try {
        scope.line(100);
        m_previousOf.clear();
        flexMSHPrevious->setRedraw(false);
        showPreviousOrders(*flexMSHPrevious, m_previous, admissionNumber, itemCode);
        ColorGrid(*flexMSHPrevious, true);
        flexMSHPrevious->setRedraw(true);
        m_previousOf = previousKey(admissionNumber, itemCode, row);
    } catch (...) {
        flexMSHPrevious->setRedraw(true);
        scope.raise();
    }
}

QString frmCommEntryPres::TotalCharges() const { return lines->totalText(); }

bool frmCommEntryPres::canSave() const { return lines->canSave(gCheckBarcode); }

// Rows are counted from 1. A line whose item code is only spaces counts as empty.
bool frmCommEntryPres::checkUnPrinted() const {
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& l = lines->line(row);
        if (!l.isCancelled() && !l.posted && !l.itemCode.trimmed().isEmpty()) return true;
    }
    return false;
}

// Asks only when there is something to lose: after a save, or when the lines could not be saved as
// they stand, the window closes without a question.
bool frmCommEntryPres::closeGuard() {
    if (m_saved || !canSave()) return true;
    return confirmExitUnsaved(Prompt::Icon::Question);
}

void frmCommEntryPres::cmdClose_Click() {
    reportAndEnd(where("cmdClose_Click"), [this](ErrorScope& s) {
        s.line(100);
        CancelledForm = true;
        if (!closeGuard()) return;
        editor->hideEditors();
        done(QDialog::Rejected);
    });
}

// Tints columns 1 to 19 of the lines whose item is not covered by Medicare; lines without an item
// are passed over. It runs on activation, so the lines must already be loaded.
void frmCommEntryPres::Form_Activate() {
    QApplication::restoreOverrideCursor();
    for (int r = 1; r < lines->Rows(); ++r) {
        if (lines->line(r).itemCode.isEmpty() || IsMedicareItem(lines->line(r).itemCode)) continue;
        for (int c = 1; c <= 19; ++c) flexMSEntry->setCellBackColor(r, c, bgr(0xC0E0FF));
    }
}

}  // namespace tablora
