/*
 * Runs the window where a patient's standing unit-dose orders are listed, edited, by-passed or
 * discontinued before they are saved. open() gives the patient to the one shared window, Form_Load
 * clears and refills it, and LoadUnitDoseList turns the ward's orders into entry lines, keeping
 * the order behind each line in m_orders under the line's row. The grid, its cell editor and the
 * buttons all work on that one set of lines, and refreshButtons derives from it what may be
 * pressed. m_discontinued outlives a reload, so choosing another drug type does not lose the
 * discontinued marks.
 */
#include "dispensing/unitdose/frmUDEntry.h"
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/Messages.h"
#include "app/PatientChecks.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "dispensing/unitdose/UnitDoseGrid.h"
#include "dispensing/unitdose/UnitDosePosting.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/WindowFont.h"
#include "shared/CommandButton.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/DrugService.h"
#include "suite/PatientService.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
const QString kWindow = QStringLiteral("frmUDEntry");
}  // namespace

frmUDEntry::frmUDEntry(QWidget* parent) : QDialog(parent) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Automatic Dispensing ( Unit Dose )"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Set before the layout is built, because buildLayout copies this font and enlarges the copy
    // for the banner.
    setFont(windowFont());
    buildLayout();
    // Needs the buttons and the editor that buildLayout creates, so it cannot come earlier.
    connectSignals();
    // There are 1440 twips to the inch, so this is about 7.3 by 5.2 inches.
    resize(twips(10500), twips(7470));
}

// Later calls get the same window with whatever it last held, which is why Form_Load has to reset
// its state.
frmUDEntry& frmUDEntry::instance() {
    static RunInstance<frmUDEntry> window([] { return new frmUDEntry(gMainForm); });
    return window.get();
}

bool frmUDEntry::open(const QMap<QString, QString>& properties) {
    frmUDEntry& w = instance();
    // Set before Form_Load, which looks the patient up by it. A missing property gives an empty
    // string, and the patient boxes then stay blank.
    w.PatientID = properties.value(QStringLiteral("PatientID"));
    w.Form_Load();
    Prompt::exec(&w);
    // The same answer however the window was closed: it does not tell the caller whether anything
    // was saved.
    return false;
}

QWidget* frmUDEntry::buildHeader() {
    fraPatInfo = new QGroupBox(QStringLiteral("Patient Information"), this);
    fraPatInfo->setObjectName(QStringLiteral("fraPatInfo"));
    auto* grid = new QGridLayout(fraPatInfo);
    for (int i = 0; i <= 9; ++i) {
        auto* label = new QLabel(fraPatInfo);
        label->setObjectName(QStringLiteral("lblPatInfo_%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The "Drug Type" frame beside Age and Sex must not stretch their boxes.
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Appended in order, so the position in lblPatInfo equals the number in the object name.
        // Form_Load fills the boxes by that number.
        lblPatInfo << label;
    }
    // Each entry names the box, its grid row, the column of its caption and the columns the box
    // spans. For Name, {2, 1, 0, 3} puts the caption in row 1, column 0 and lblPatInfo[2] beside
    // it over columns 1 to 3.
    const struct {
        int index, row, col, span;
        const char* caption;
    } places[] = {{7, 0, 0, 1, "&Admission No."},
                  {0, 0, 2, 1, "Hospital No."},
                  {5, 0, 4, 1, "Charge Slip"},
                  {6, 0, 6, 1, "Total Charges"},
                  {2, 1, 0, 3, "Name"},
                  {3, 1, 4, 3, "Doctor"},
                  {1, 2, 0, 3, "Station"},
                  {4, 2, 4, 3, "Room No."},
                  {8, 3, 0, 1, "Age"},
                  {9, 3, 2, 1, "Sex"}};
    for (const auto& p : places) {
        auto* caption = new QLabel(QString::fromLatin1(p.caption), fraPatInfo);
        // A QLabel treats the & in its text as a shortcut mark only when it has a buddy; otherwise
        // the sign itself would show.
        caption->setBuddy(lblPatInfo[p.index]);
        grid->addWidget(caption, p.row, p.col);
        grid->addWidget(lblPatInfo[p.index], p.row, p.col + 1, 1, p.span);
    }
    auto* kind = new QGroupBox(QStringLiteral("Drug Type"), fraPatInfo);
    auto* kinds = new QHBoxLayout(kind);
    // Both radio buttons have the same parent, which makes Qt keep just one of them checked.
    Option1 = new QRadioButton(QStringLiteral("&All"), kind);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("&For Unit Dose Only"), kind);
    Option2->setObjectName(QStringLiteral("Option2"));
    kinds->addWidget(Option1);
    kinds->addWidget(Option2);
    grid->addWidget(kind, 3, 4, 1, 4);
    return fraPatInfo;
}

void frmUDEntry::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    lblVarnelo = new QLabel(QStringLiteral("VARNELO  PATIENT"), this);
    lblVarnelo->setObjectName(QStringLiteral("lblVarnelo"));
    lblVarnelo->setAlignment(Qt::AlignCenter);
    QFont big = font();
    big.setPointSize(12);
    lblVarnelo->setFont(big);
    lblVarnelo->setStyleSheet(QStringLiteral("background-color: #c0ffff;"));
    lblVarnelo->hide();
    layout->addWidget(lblVarnelo);
    auto* requests = new QGroupBox(QStringLiteral("&List of Requests"), this);
    auto* lineBox = new QVBoxLayout(requests);
    flexMSEntry = new FlexGrid(requests);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    flexMSEntry->setMouseTracking(true);
    // Mouse moves go to the viewport and not to the grid, so eventFilter has to watch the viewport
    // to keep the remarks tooltip current.
    flexMSEntry->viewport()->installEventFilter(this);
    lineBox->addWidget(flexMSEntry);
    layout->addWidget(requests, 2);
    // The model comes first, then the view over it, then the editor over the view, since each is
    // built from the one before.
    lines = new EntryLines(unitDoseColumns(), this);
    // Captures the window and not its data, so the description is made from the patient and lines
    // as they are when it is asked for.
    describeSaves(this, [this] { return enteredDocument(partyOf(m_patient), *lines); });
    linesView = new EntryGrid(flexMSEntry, lines, this);
    editor = new GridCellEditor(linesView, kWindow, this);
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;
    txtEntry->setStyleSheet(QStringLiteral("background-color: yellow;"));
    // Locks the lines that this save will not issue. A discontinued line is not locked here, and
    // the heading row is ruled out before a mark is read.
    editor->rowLocked = [this](int row) {
        return lines->isLine(row) &&
               (lines->line(row).mark == LineMark::IssuedToday || lines->line(row).mark == LineMark::ByPassed);
    };
    // Only these two columns commit typed text through the form; Code and Dosage are given lookup
    // buttons in Form_Load, whose requests go to cmdEntry_Click.
    editor->setQuantityCommit(udcol::Issued, [this](const QString& typed) { commitQuantity(typed); });
    editor->setCommit(udcol::Remarks, [this](const QString& typed) { commitRemark(typed); });
    auto* previous = new QGroupBox(QStringLiteral("&Previous Orders"), this);
    auto* previousBox = new QVBoxLayout(previous);
    flexMSHPrevious = new FlexGrid(previous);
    flexMSHPrevious->setObjectName(QStringLiteral("flexMSHPrevious"));
    previousBox->addWidget(flexMSHPrevious);
    layout->addWidget(previous, 1);

    auto* buttons = new QHBoxLayout;
    cmdCancel = commandButton(QStringLiteral("cmdCancel"), QStringLiteral("&By-Pass Request"), this);
    cmdDiscontinue = commandButton(QStringLiteral("cmdDiscontinue"), QStringLiteral("&Discontinue"), this);
    cmdPosted = commandButton(QStringLiteral("cmdPosted"), QStringLiteral("&List of Posted Medicines"), this);
    cmdPrintBarcode = commandButton(QStringLiteral("cmdPrintBarcode"), QStringLiteral("Print &Barcode"), this);
    cmdDrugProfile = commandButton(QStringLiteral("cmdDrugProfile"), QStringLiteral("Print &Drug Profile"), this);
    cmdPrintSave = commandButton(QStringLiteral("cmdPrintSave"), QStringLiteral("&Print"), this);
    cmdSave = commandButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdClose = commandButton(QStringLiteral("cmdClose"), QStringLiteral("E&xit"), this);
    editor->setSaveButtons({cmdPrintSave, cmdSave});
    for (QPushButton* b : {cmdCancel, cmdDiscontinue, cmdPosted}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {cmdPrintBarcode, cmdDrugProfile, cmdPrintSave, cmdSave, cmdClose}) buttons->addWidget(b);
    layout->addLayout(buttons);
}

void frmUDEntry::connectSignals() {
    connect(cmdClose, &QPushButton::clicked, this, &frmUDEntry::cmdClose_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmUDEntry::cmdCancel_Click);
    connect(cmdDiscontinue, &QPushButton::clicked, this, &frmUDEntry::cmdDiscontinue_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmUDEntry::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmUDEntry::cmdPrintSave_Click);
    connect(cmdPrintBarcode, &QPushButton::clicked, this, &frmUDEntry::cmdPrintBarcode_Click);
    connect(cmdDrugProfile, &QPushButton::clicked, this, &frmUDEntry::cmdDrugProfile_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &frmUDEntry::cmdPosted_Click);
    // Choosing a drug kind reloads the lines from the database: a failure is reported as every handler's.
    connect(Option1, &QRadioButton::clicked, this, [this] {
        reportAndEnd(udEntryHandler("Option1_Click"), [this](ErrorScope& s) {
            s.line(100);
            // An empty filter lists drugs of every kind.
            LoadUnitDoseList(QString());
        });
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        reportAndEnd(udEntryHandler("Option2_Click"), [this](ErrorScope& s) {
            s.line(100);
            // Lists only the orders whose drug has this value in OralOrInjectible.
            LoadUnitDoseList(QStringLiteral("O"));
        });
    });
    connect(editor, &GridCellEditor::lookupRequested, this, &frmUDEntry::cmdEntry_Click);
    connect(editor, &GridCellEditor::focusHandled, this, &frmUDEntry::refreshButtons);
    connect(editor, &GridCellEditor::cellEntered, this, [this] {
        reportAndEnd(udEntryHandler("flexMSEntry_EnterCell"), [this](ErrorScope& s) {
            s.line(100);
            const int row = flexMSEntry->Row();
            // The current row may be the heading, which has no item to show previous orders for.
            if (!lines->isLine(row)) return;
            LoadListProfile(admission(), lines->line(row).itemCode, row);
            refreshButtons();
        });
    });
}

// The save buttons depend on the whole list, so they are set before the row is looked at. The
// other two depend on the current line and keep their last state when the current row is not a
// line.
void frmUDEntry::refreshButtons() {
    const int row = flexMSEntry->Row();
    const bool on = !AllByPassed() && canSave();
    cmdSave->setEnabled(on);
    cmdPrintSave->setEnabled(on);
    if (!lines->isLine(row)) return;
    const LineMark mark = lines->line(row).mark;
    cmdCancel->setEnabled(mark != LineMark::IssuedToday && mark != LineMark::ByPassed);
    cmdDiscontinue->setEnabled(mark != LineMark::Discontinued);
}

// Comes from the patient Form_Load found, not from the PatientID handed to open(), so it is empty
// when no patient was loaded.
QString frmUDEntry::admission() const { return m_patient.patientId.trimmed(); }

// Takes the reused window back to its starting state before it loads: flags, editors, boxes,
// patient and banner. What is not reset here would carry over from the patient shown before.
void frmUDEntry::Form_Load() {
    isSaved = isPrintRequested = isSaveDone = isPrinted = false;
    editor->hideEditors();
    editor->restart();
    // The first list holds the columns up to Remarks that get no editor in the second: Number,
    // Description, Requested, Stock and Amount. The limit for Remarks is read from the schema, so
    // it follows the width of the stock-card column.
    editor->configure(
        {0, 2, 4, 6, 7},
        {{udcol::Code, GridCellEditor::LookupButton, 10},
         {udcol::Dosage, GridCellEditor::LookupButton, 8},
         {udcol::Issued, GridCellEditor::Spinner, 5},
         {udcol::Remarks, GridCellEditor::Plain,
          columnWidth(QStringLiteral("tbInvStockCard"), QStringLiteral("Remarks")), GridCellEditor::Typing::Text}},
        udcol::Code, udcol::Remarks, 5);
    for (QLabel* l : lblPatInfo) l->clear();
    m_patient = WindowPatient();
    lblVarnelo->hide();
    PatientService& patient = *gPatient;
    // The patient boxes are filled only when the patient is found; otherwise they keep the blank
    // state set above.
    if (!PatientID.isEmpty() && patient.LoadInfo(PatientID)) {
        const QString blank = QStringLiteral(" ");
        m_patient = admittedPatient(patient, patient.RoomNumber + QStringLiteral(" - ") + patient.Room);
        lblPatInfo[7]->setText(blank + patient.AdmissionNumber);
        lblPatInfo[0]->setText(blank + patient.HospitalNumber);
        // Only a forecast for display. The posting takes the real number when it saves, so the
        // slip saved may carry another one.
        m_slipShown = DocumentNumber(DocumentKind::ChargeSlip, {}, true).forecast();
        lblPatInfo[5]->setText(blank + m_slipShown);
        lblPatInfo[2]->setText(blank + patient.PatientName);
        lblPatInfo[3]->setText(blank + patient.Doctor);
        lblPatInfo[1]->setText(blank + m_patient.station);
        lblPatInfo[4]->setText(blank + m_patient.roomShown);
        lblPatInfo[8]->setText(blank + patient.Age);
        lblPatInfo[9]->setText(blank + patient.Sex.left(1));
        if (gVarneloEnabled) lblVarnelo->setVisible(IsVarneloPatient(patient.AdmissionNumber));
    }
    // Must be emptied before the list is loaded, or the load would look up the previous patient's
    // discontinued orders in it.
    m_discontinued.clear();
    // setChecked does not send clicked, so the handler of Option2 does not run and the list has to
    // be loaded explicitly below.
    Option2->setChecked(true);
    LoadUnitDoseList(QStringLiteral("O"));
    // A refusal is told and empties the list, but the window still opens with the patient's
    // details.
    if (const Refusal refused = firstRefusal(loadChecks())) {
        refused.tell();
        lines->reset();
    }
    // Off after every load, even with lines that could be saved, until refreshButtons next runs.
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    // For this client code the banner shows whatever the patient check above decided, so this has
    // to come after it.
    if (gClientCode == QLatin1String("KOVIRA")) lblVarnelo->show();
}

// Rebuilds the lines from the ward's orders, for one kind of drug or, with an empty filter, for
// all. Edits made to the lines before are lost; only the discontinued marks are put back.
void frmUDEntry::LoadUnitDoseList(const QString& filter) {
    flexMSEntry->setRedraw(false);
    editor->hideEditors();
    lines->reset();
    // Cleared together with the lines, because its keys are row numbers and an old entry would tie
    // a new line to the wrong order.
    m_orders.clear();
    linesView->setUpColumns(udcol::Remarks);
    bool anyLine = false;
    QVector<EntryLine> loaded;
    DrugService::DrugObject& drug = gDrug->Drug;
    // The orders' drugs are read in one statement, and each search of them is answered from it.
    const ReadOnce reads(db());
    const Recordset orders = drug.ListUnitDose(PatientID);
    QStringList codes;
    // Each loop walks its own copy and leaves orders unmoved, so the second loop can go through
    // the same records again.
    for (Recordset rs = orders; !rs.eof(); rs.MoveNext()) codes << rs.text(QStringLiteral("DrugCode"));
    drug.ReadDrugs(codes, gLocationID);
    for (Recordset rs = orders; !rs.eof(); rs.MoveNext()) {
        // Leaves the found drug's values in drug, from which the rest of the pass fills the line.
        // An order whose drug is not found gets no line.
        if (!drug.SearchDrug(rs.text(QStringLiteral("DrugCode")), gLocationID)) continue;
        // With the filter "O", a drug of kind "O" gives true and the others are dropped below.
        // With the empty filter nothing is dropped, but a drug of kind "O" gives false, and that
        // makes its order once per day.
        const bool filteredKind = filter == drug.OralOrInjectible;
        if (!filteredKind && !filter.isEmpty()) continue;
        anyLine = true;
        if (rs.text(QStringLiteral("RecordStatus")).trimmed() == QLatin1String("R")) continue;
        const bool issuedToday = IsIssuedToday(PatientID, drug.DrugCode);
        EntryLine line;
        // Counts the lines kept, not the orders read, so skipped orders leave no gaps in the
        // numbering.
        line.number = QString::number(loaded.size() + 1);
        line.itemCode = drug.DrugCode;
        line.description = drug.DrugName + u' ' + drug.Description;
        line.dosage = rs.text(QStringLiteral("DosageID"));
        // The quantity ordered is offered as the quantity to issue, which the user may then
        // change.
        line.issued = rs.value(QStringLiteral("Quantity")).toDouble();
        line.stock = drug.Invent.StockOnHand;
        line.unitPrice = drug.Invent.SellingPriceIn;
        line.amount = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        line.remarks = issuedToday ? QStringLiteral("--Issued--") : rs.text(QStringLiteral("Remark"));
        // A drug issued today gets the remark in either case, but the mark that locks its line
        // only when it is not of the filtered kind. Under the filter "O" it can therefore be
        // issued again the same day.
        if (issuedToday && !filteredKind) line.mark = LineMark::IssuedToday;
        const UnitDoseOrder order = unitDoseOrder(rs, !filteredKind);
        // Comes after the issued-today mark, so that an order the user discontinued keeps that
        // mark when both apply.
        if (m_discontinued.contains(order.id)) line.mark = LineMark::Discontinued;
        loaded.append(line);
        // Done after the append, so the size is the line's own row: the first line gives 1,
        // matching the rows of EntryLines.
        m_orders.insert(int(loaded.size()), order);
    }
    if (!loaded.isEmpty()) {
        lines->setLines(loaded);
        lblPatInfo[6]->setText(TotalCharges());
        flexMSEntry->setCurrentCell(0, udcol::Code);
    }
    if (anyLine) LoadListProfile(admission(), lines->line(1).itemCode, 1);
    flexMSEntry->setRedraw(true);
    flexMSEntry->setEnabled(anyLine);
    if (anyLine) txtEntry->setText(flexMSEntry->Text());
}

// Fills the lower grid with the previous orders of one item. The row serves only to see whether
// that line is discontinued, in which case a closing entry says when and by whom.
void frmUDEntry::LoadListProfile(const QString& admissionNumber, const QString& itemCode, int row) {
    flexMSHPrevious->setRedraw(false);
    const bool any = showPreviousOrders(*flexMSHPrevious, m_previous, admissionNumber, itemCode);
    if (any && lines->isLine(row) && lines->line(row).mark == LineMark::Discontinued) {
        Recordset rs = db().call(QStringLiteral("Drug_DiscontinueInfo"),
                                 {admissionNumber.trimmed(), itemCode.trimmed()});
        // Without a record of who discontinued it, the entry still says that it was.
        if (rs.eof()) {
            flexMSHPrevious->AddItem(QStringLiteral("Discontinued"));
        } else {
            const QString by = QStringLiteral("Discontinued by ") + rs.text(QStringLiteral("clsCurrentUser"));
            // Tabs part the cells: the date goes in the first, and the same text in each of the
            // four after it.
            flexMSHPrevious->AddItem(QStringList{rs.text(QStringLiteral("DiscDate")), by, by, by, by}.join(u'\t'));
        }
    }
    ColorGrid(*flexMSHPrevious, true);
    flexMSHPrevious->setRedraw(true);
}

bool frmUDEntry::AllByPassed() const { return allByPassed(*lines); }

int frmUDEntry::EntryCheck() const { return entryCheck(*lines); }

bool frmUDEntry::CanSaveRow(int row) const { return lines->isLine(row) && unitDoseCanSaveRow(lines->line(row)); }

// Counts discontinued orders on their own, because their lines may be missing from the list shown,
// for instance after the drug type was changed. They still have to be ended by a save.
bool frmUDEntry::canSave() const { return unitDoseCanSave(*lines) || !m_discontinued.isEmpty(); }

QString frmUDEntry::TotalCharges() const { return lines->totalText(); }

// Asks only when closing would lose something: not when every line is issued or by-passed, nothing
// can be saved, the save is done, or the window is closing for another user. Any answer but Yes
// keeps it open.
bool frmUDEntry::closeGuard() {
    if (AllByPassed() || !canSave() || isSaved || ClosingForAnotherUser::active()) return true;
    return Prompt::askBeforeDestroying(QStringLiteral("Data will not be saved, do you wish to exit?"),
                                       QStringLiteral("Tablora"), Prompt::Icon::Question,
                                       Prompt::Buttons::YesNo) == Prompt::Answer::Yes;
}

void frmUDEntry::cmdClose_Click() {
    reportAndEnd(udEntryHandler("cmdClose_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (!closeGuard()) return;
        editor->hideEditors();
        // Calls done() and not reject(), because reject() is overridden to come back to this
        // handler and would call it without end.
        done(QDialog::Rejected);
    });
}

// Qt sends the Escape key and the title bar's close button here, so they go through the same
// question as the Exit button.
void frmUDEntry::reject() { cmdClose_Click(); }

// Shows the remark of the current row, not of the row under the pointer. The event is passed on,
// so the grid still handles the move itself.
bool frmUDEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexMSEntry->viewport() && event->type() == QEvent::MouseMove && lines->isLine(flexMSEntry->Row()))
        flexMSEntry->setToolTip(QStringLiteral("REMARKS: ") +
                                lines->line(flexMSEntry->Row()).text(EntryField::Remarks));
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
