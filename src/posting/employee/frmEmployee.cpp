// frmEmployee: layout, load, the patient and account of the entry, totals and closing.
#include "posting/employee/frmEmployee.h"
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/Messages.h"
#include "app/TypedText.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/frmEmployeeList.h"
#include "posting/posted/frmListPostedEM.h"
#include "posting/posted/frmListPostedOP.h"
#include "shared/ValueLabel.h"
#include "shared/clsPatient.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/OutpatientPickerNoPrevious.h"
#include "suite/OutpatientService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
const QString kWindow = QStringLiteral("frmEmployee");
const QString kNoAccount = QStringLiteral("Account code doesn't exists.");
constexpr int kGridWidthTwips = 10230;

// Names a widget within the expression that creates it. The names are more than labels: Form_Load
// finds two of the widgets by them.
template <typename T>
T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The qualified name reaches the shared function. Unqualified, the call would find this one, which
// takes its parameters in another order.
QLabel* valueLabel(QWidget* parent, const QString& name) { return tablora::valueLabel(name, parent, 90); }

QString total(Currency value) {
    return QStringLiteral(" ") + formatNumber(value.toDouble(), QStringLiteral("#####00.00"));
}
}  // namespace

frmEmployee::frmEmployee(QWidget* parent) : QDialog(parent) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Employee Medicines"));
    buildLayout();
}

// The window sits in a static holder, so an opening may meet the state the last one left.
// Form_Load therefore resets it each time.
frmEmployee& frmEmployee::instance() {
    static RunInstance<frmEmployee> window([] { return new frmEmployee(gMainForm); });
    return window.get();
}

// Returns false whatever the user did in the window; a caller cannot tell from it whether an entry
// was saved.
bool frmEmployee::openWindow() {
    frmEmployee& w = instance();
    w.Form_Load();
    Prompt::exec(&w);
    return false;
}

// The order of construction matters. The grid view takes the lines and the cell editor takes the
// grid view, so they are created in that sequence, and buildCommands hands the save buttons to the
// editor, so it has to run after the editor exists.
void frmEmployee::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    auto* frame = new QGroupBox(QStringLiteral("&List of Requests"), this);
    auto* lineBox = new QVBoxLayout(frame);
    auto* mdrp = named(new QLabel(QStringLiteral("MDRP"), frame), QStringLiteral("lblMDRP"));
    mdrp->setStyleSheet(QStringLiteral("background-color: #FF80FF;"));
    lineBox->addWidget(mdrp, 0, Qt::AlignLeft);
    flexMSEntry = named(new FlexGrid(frame), QStringLiteral("flexMSEntry"));
    flexMSEntry->setMinimumHeight(300);
    lineBox->addWidget(flexMSEntry);
    layout->addWidget(frame);
    lines = new EntryLines(employeeColumns(kGridWidthTwips), this);
    // The function runs later and reads the patient and the lines as they stand at that moment,
    // not as they are while the layout is built.
    describeSaves(this, [this] { return enteredDocument(partyOf(m_patient), *lines); });
    linesView = new EntryGrid(flexMSEntry, lines, this);
    linesView->setItemMarks(colourCodeCell(empcol::Code));
    editor = new GridCellEditor(linesView, kWindow, this);
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    editor->setQuantityCommit(empcol::Quantity, [this](const QString& typed) { commitQuantity(typed); });
    editor->setCommit(empcol::Remarks, [this](const QString& typed) { commitRemarks(typed); });
    connect(editor, &GridCellEditor::lookupRequested, this, &frmEmployee::cmdEntry_Click);
    connect(editor, &GridCellEditor::cellEntered, this, &frmEmployee::refreshButtons);
    connect(editor, &GridCellEditor::focusHandled, this, &frmEmployee::refreshButtons);
    layout->addWidget(buildTotals());
    layout->addWidget(buildCommands());
    Frame4 = buildAntibioticLegend(this, QStringLiteral("LEGEND: Grid Font Color"), false, lblColorCoding);
    Frame4->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    layout->addWidget(Frame4);
    resize(1000, 640);
}

QWidget* frmEmployee::buildHeader() {
    auto* box = new QGroupBox(QStringLiteral("Patient Information"), this);
    auto* grid = new QGridLayout(box);
    txtIDNum = named(new QLineEdit(box), QStringLiteral("txtIDNum"));
    cmdHospNum = named(new QPushButton(QStringLiteral("..."), box), QStringLiteral("cmdHospNum"));
    // The labels are used by position. In lblPatInfo 0 is the patient's name, 1 the hospital
    // number, 2 the sex and 3 the age. In lblAccount 0 is the account's name, 1 the date employed
    // and 2 the charge slip number. Changing the order means changing takeVisit,
    // takeMasterPatient, takeAccount, IsSaved and PrintSave too.
    for (int i = 0; i < 4; ++i) lblPatInfo << valueLabel(box, QStringLiteral("lblPatInfo_%1").arg(i));
    for (int i = 0; i < 3; ++i) lblAccount << valueLabel(box, QStringLiteral("lblAccount_%1").arg(i));
    chkFringe = named(new QCheckBox(QStringLiteral("Fringe Benefit?"), box), QStringLiteral("chkFringe"));
    txtAcctNum = named(new QLineEdit(box), QStringLiteral("txtAcctNum"));
    cmdAcctNum = named(new QPushButton(QStringLiteral("..."), box), QStringLiteral("cmdAcctNum"));
    cmdPosted = named(new QPushButton(QStringLiteral("Posted &Medicines"), box), QStringLiteral("cmdPosted"));
    cmdPostedEM = named(new QPushButton(QStringLiteral("&Employee Medicines"), box), QStringLiteral("cmdPostedEM"));
    lblCreditLimit = named(new QLabel(QStringLiteral("Credit Limit:"), box), QStringLiteral("lblCreditLimit"));
    lblCredit = valueLabel(box, QStringLiteral("lblCredit"));
    lblCreditTotal = named(new QLabel(QStringLiteral("Total Medicine Charges:"), box),
                           QStringLiteral("lblCreditTotal"));
    lblTotalCredit = valueLabel(box, QStringLiteral("lblTotalCredit"));
    // Enter in a box runs the box's own look-up, never a button's as well.
    for (QPushButton* b : {cmdHospNum, cmdAcctNum, cmdPosted, cmdPostedEM}) b->setAutoDefault(false);
    auto* opd = new QLabel(QStringLiteral("&OPD No."), box);
    opd->setBuddy(txtIDNum);
    auto* account = new QLabel(QStringLiteral("&Account No."), box);
    account->setBuddy(txtAcctNum);
    grid->addWidget(opd, 0, 0);
    grid->addWidget(txtIDNum, 0, 1);
    grid->addWidget(cmdHospNum, 0, 2);
    grid->addWidget(lblPatInfo[0], 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Charge Slip"), box), 0, 6);
    grid->addWidget(lblAccount[2], 0, 7);
    grid->addWidget(new QLabel(QStringLiteral("Hospital No."), box), 1, 0);
    grid->addWidget(lblPatInfo[1], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sex"), box), 1, 3);
    grid->addWidget(lblPatInfo[2], 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Age"), box), 1, 5);
    grid->addWidget(lblPatInfo[3], 1, 6);
    grid->addWidget(cmdPosted, 1, 7);
    grid->addWidget(account, 2, 0);
    grid->addWidget(txtAcctNum, 2, 1);
    grid->addWidget(cmdAcctNum, 2, 2);
    grid->addWidget(lblAccount[0], 2, 3, 1, 3);
    grid->addWidget(chkFringe, 2, 6);
    grid->addWidget(cmdPostedEM, 2, 7);
    // takeAccount still fills the date employed, but the label is hidden and has no cell in the
    // layout.
    lblAccount[1]->hide();
    grid->addWidget(lblCreditLimit, 3, 0);
    grid->addWidget(lblCredit, 3, 1);
    grid->addWidget(lblCreditTotal, 3, 3);
    grid->addWidget(lblTotalCredit, 3, 4);
    connect(cmdHospNum, &QPushButton::clicked, this, &frmEmployee::cmdHospNum_Click);
    connect(txtIDNum, &QLineEdit::returnPressed, this, &frmEmployee::cmdHospNum_Click);
    typeCapitals(txtIDNum);
    typeCapitals(txtAcctNum);
    connect(txtAcctNum, &QLineEdit::returnPressed, this, [this] {
        reportAndEnd(employeeWhere("txtAcctNum_KeyPress"), [this](ErrorScope&) {
            // A Yes that ticks the box has already run the look-up through the toggled signal, so
            // the direct call is made for a No.
            if (!askFringe()) cmdAcctNum_Click();
        });
    });
    connect(cmdAcctNum, &QPushButton::clicked, this, &frmEmployee::cmdAcctNum_Click);
    // toggled fires for changes made by code as well as by the user. askFringe relies on that, and
    // Form_Load holds it back with m_settingFringe.
    connect(chkFringe, &QCheckBox::toggled, this, &frmEmployee::chkFringe_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &frmEmployee::cmdPosted_Click);
    connect(cmdPostedEM, &QPushButton::clicked, this, &frmEmployee::cmdPostedEM_Click);
    return box;
}

QWidget* frmEmployee::buildTotals() {
    auto* row = new QWidget(this);
    auto* box = new QHBoxLayout(row);
    chkTypeA = named(new QCheckBox(QStringLiteral("Discount Type &A"), row), QStringLiteral("chkTypeA"));
    TypeA = named(new QGroupBox(row), QStringLiteral("TypeA"));
    auto* typeBox = new QHBoxLayout(TypeA);
    cmbA = named(new QComboBox(TypeA), QStringLiteral("cmbA"));
    cmbA->setMinimumWidth(240);
    cmdApplyA = named(new QPushButton(QStringLiteral("A&pply"), TypeA), QStringLiteral("cmdApplyA"));
    cmdApplyA->setAutoDefault(false);
    typeBox->addWidget(cmbA);
    typeBox->addWidget(cmdApplyA);
    txtDiscount = named(new QLineEdit(row), QStringLiteral("txtDiscount"));
    txtDiscount->setReadOnly(true);
    txtDiscount->setFixedWidth(80);
    Frame5 = named(new QGroupBox(QStringLiteral("Price Basis"), row), QStringLiteral("Frame5"));
    auto* basis = new QVBoxLayout(Frame5);
    optUnitCost = named(new QRadioButton(QStringLiteral("Unit Cost"), Frame5), QStringLiteral("optUnitCost"));
    optIN = named(new QRadioButton(QStringLiteral("Out-Patient Selling Price"), Frame5), QStringLiteral("optIN"));
    basis->addWidget(optUnitCost);
    basis->addWidget(optIN);
    lblGross = valueLabel(row, QStringLiteral("lblGross"));
    lblDiscount = valueLabel(row, QStringLiteral("lblDiscount"));
    lblNet = valueLabel(row, QStringLiteral("lblNet"));
    box->addWidget(chkTypeA);
    box->addWidget(TypeA);
    // Alt+S is Save's: the read-only discount box has no key of its own.
    auto* discountCaption = named(new QLabel(QStringLiteral("Discount"), row), QStringLiteral("lblDiscountCaption"));
    box->addWidget(discountCaption);
    box->addWidget(txtDiscount);
    // Form_Load looks up lblPercent and lblDiscountCaption by name to hide them at QVX, so the
    // names here and there must stay the same.
    box->addWidget(named(new QLabel(QStringLiteral("%"), row), QStringLiteral("lblPercent")));
    box->addWidget(Frame5);
    box->addStretch();
    const std::pair<const char*, QLabel*> totals[] = {
        {"Gross ", lblGross}, {"Discount", lblDiscount}, {"Net Amt.", lblNet}};
    for (const auto& [caption, label] : totals) {
        box->addWidget(new QLabel(QLatin1String(caption), row));
        box->addWidget(label);
    }
    // toggled also fires when ClearAll unticks the box, which is how the discount is taken off the
    // lines then. The two price options use clicked, which setChecked does not emit, so choosing
    // the default basis in Form_Load runs neither handler.
    connect(chkTypeA, &QCheckBox::toggled, this, &frmEmployee::chkTypeA_Click);
    connect(cmdApplyA, &QPushButton::clicked, this, &frmEmployee::cmdApplyA_Click);
    connect(optUnitCost, &QRadioButton::clicked, this, &frmEmployee::optUnitCost_Click);
    connect(optIN, &QRadioButton::clicked, this, &frmEmployee::optIN_Click);
    return row;
}

QWidget* frmEmployee::buildCommands() {
    auto* row = new QWidget(this);
    auto* box = new QHBoxLayout(row);
    cmdClearRow = named(new QPushButton(QStringLiteral("&Cancel Request"), row), QStringLiteral("cmdClearRow"));
    cmdPrintSave = named(new QPushButton(QStringLiteral("Save and &Print"), row), QStringLiteral("cmdPrintSave"));
    cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), row), QStringLiteral("cmdSave"));
    cmdSave->setToolTip(QStringLiteral("Save Entry"));
    cmdClose = named(new QPushButton(QStringLiteral("E&xit"), row), QStringLiteral("cmdClose"));
    // Push buttons in a dialog react to Enter unless this is switched off; here Enter pressed
    // while typing could otherwise cancel a request, save or close.
    for (QPushButton* b : {cmdClearRow, cmdPrintSave, cmdSave, cmdClose}) {
        b->setAutoDefault(false);
        box->addWidget(b);
    }
    connect(cmdClearRow, &QPushButton::clicked, this, &frmEmployee::cmdClearRow_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEmployee::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmEmployee::cmdPrintSave_Click);
    // reject is virtual, so this reaches frmEmployee::reject and its question about unsaved lines.
    // Escape and the window's close button take the same way.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    editor->setSaveButtons({cmdPrintSave, cmdSave});
    return row;
}

// Brings the window to its first state at each opening. The grid's columns are configured before
// ClearAll fills the lines, and the boxes are enabled or disabled after it. A visit named in
// PatientID is taken at the very end, because ClearAll would wipe it and the disabled boxes would
// undo what takeVisit enables.
void frmEmployee::Form_Load() {
    reportAndEnd(employeeWhere("Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        m_locationID = gLocationID;
        // The remarks may be as long as the stock card's Remarks column, whose width is read here,
        // so the text typed fits the row it is posted to.
        editor->configure(
            {empcol::Description, empcol::Stock, empcol::Amount, empcol::DiscountMark, empcol::FixedEmployeePrice,
             empcol::RateA, empcol::BrandName, empcol::UOM},
            {{empcol::Code, GridCellEditor::LookupButton, 0},
             {empcol::Dosage, GridCellEditor::Plain, 0},
             {empcol::Quantity, GridCellEditor::Plain, 0},
             {empcol::Remarks, GridCellEditor::Plain,
              columnWidth(QStringLiteral("tbInvStockCard"), QStringLiteral("Remarks")), GridCellEditor::Typing::Text}},
            empcol::Code, empcol::Quantity, 8);
        s.line(102);
        // Unticking a box left ticked would otherwise run chkFringe_Click, which starts an account
        // look-up before the window has been shown.
        m_settingFringe = true;
        chkFringe->setChecked(false);
        m_settingFringe = false;
        // Set before ClearAll, because lines repriced there follow rules(), which reads this
        // choice.
        optUnitCost->setChecked(true);
        ClearAll();
        txtIDNum->setEnabled(true);
        m_patientTaken = false;
        s.line(104);
        cmdClearRow->setEnabled(false);
        txtAcctNum->setEnabled(true);
        cmdAcctNum->setEnabled(true);
        txtDiscount->setEnabled(false);
        TypeA->setEnabled(false);
        cmdApplyA->setEnabled(false);
        loadDiscountList();
        txtDiscount->setText(QStringLiteral("0.00"));
        s.line(106);
        // QVX gives its own employee rate, so the Type A controls are hidden and the credit
        // figures shown; at the other sites it is the reverse. The price basis has a meaning at
        // KOVIRA alone.
        const bool qvx = rules().qvx();
        for (QWidget* w : std::initializer_list<QWidget*>{TypeA, chkTypeA, txtDiscount,
                                                          findChild<QLabel*>(QStringLiteral("lblDiscountCaption")),
                                                          findChild<QLabel*>(QStringLiteral("lblPercent"))})
            w->setVisible(!qvx);
        for (QWidget* w : {lblCreditLimit, lblCredit, lblCreditTotal, lblTotalCredit}) w->setVisible(qvx);
        Frame5->setVisible(rules().kovira());
        loadAntibioticLegend(Frame4, lblColorCoding);
        s.line(108);
        if (!PatientID.trimmed().isEmpty()) takeVisit(PatientID.trimmed());
    });
}

// Fills the box with entries such as "20% | ED | EMPLOYEE DISCOUNT", highest rate first, after a
// blank one that stands for no discount. TypeADiscount::parse reads the rate and the code back out
// of this text, so the order of the parts and the bars between them must match it.
void frmEmployee::loadDiscountList() {
    cmbA->clear();
    cmbA->addItem(QString());
    Recordset rs = db().open(
        QStringLiteral("SELECT Discount, ISNULL(DiscountCode, '') AS DiscountCode, "
                       "ISNULL(DiscountName, '') AS DiscountName FROM tbPharmaDiscounts "
                       "WHERE TypeA = 1 ORDER BY Discount DESC"));
    for (; !rs.eof(); rs.MoveNext())
        cmbA->addItem(plainNumber(rs.value(QStringLiteral("Discount")).toDouble()) + QStringLiteral("% | ") +
                      rs.text(QStringLiteral("DiscountCode")) + QStringLiteral(" | ") +
                      rs.text(QStringLiteral("DiscountName")));
    cmbA->setCurrentIndex(0);
}

EmployeeRules frmEmployee::rules() const {
    // Built anew at each call, so a change of the price option counts from the next pricing on.
    // Away from KOVIRA the basis has no effect, as unitCost() asks for the site first.
    return {SitePriceSettings::current(), optIN->isChecked() ? PriceBasis::OutPatientSelling : PriceBasis::UnitCost};
}

// Tries the typed number as a visit, then the patient list, then the registration of a new visit,
// and gives up when all three leave the number empty. master becomes true through the list alone;
// the number is then a hospital number and goes to takeMasterPatient, while a visit number goes to
// takeVisit.
void frmEmployee::cmdHospNum_Click() {
    reportAndEnd(employeeWhere("cmdHospNum_Click"), [this](ErrorScope& s) {
        s.line(100);
        isNewOPD = false;
        QString id = txtIDNum->text().trimmed();
        bool master = false;
        if (!gOutpatient->Search(id)) {
            id = gOutpatientListNoPrevious->ShowList(txtIDNum->text());
            master = gOutpatientListNoPrevious->MasterOrRegistered;
        }
        if (id.isEmpty()) {
            s.line(102);
            id = frmEmployeeList::registerVisit(txtIDNum->text().trimmed());
        }
        if (id.isEmpty()) return;
        s.line(104);
        if (master)
            takeMasterPatient(id);
        else
            takeVisit(id);
    });
}

// Takes a patient who has no visit yet. m_visit stays empty and isNewOPD is set, which makes
// IsSaved send NEWOPD; the posting then supplies the visit number. A hospital number that is not
// found leaves the window as it was.
void frmEmployee::takeMasterPatient(const QString& hospitalNumber) {
    clsPatient patient;
    if (!patient.Search(hospitalNumber)) return;
    txtIDNum->setText(QStringLiteral("NEW"));
    txtIDNum->setEnabled(false);
    m_visit.clear();
    // The fields are filled by position, here and in takeVisit, so a field added in the middle of
    // WindowPatient would shift the ones after it.
    m_patient = {QStringLiteral("NEW"), patient.HospitalNumber, patient.PatientName, QString(), QString(), QString(),
                 patient.Age,           patient.Sex.left(1),    QString(),           QString(), QString()};
    lblPatInfo[0]->setText(QStringLiteral(" ") + patient.PatientName);
    lblPatInfo[1]->setText(QStringLiteral(" ") + patient.HospitalNumber);
    lblPatInfo[2]->setText(QStringLiteral(" ") + patient.Sex.left(1));
    lblPatInfo[3]->setText(QStringLiteral(" ") + patient.Age);
    // This is a forecast. The number that counts is the one the posting gives, and IsSaved writes
    // it over this label.
    lblAccount[2]->setText(DocumentNumber(DocumentKind::ChargeSlip, QStringLiteral("NEW")).forecast());
    askFringe();
    m_patientTaken = true;
    isNewOPD = true;
    flexMSEntry->setEnabled(true);
    txtDiscount->setEnabled(true);
    if (txtAcctNum->isEnabled()) txtAcctNum->setFocus();
    flexMSEntry->setFocus();
}

// Searches again even when the caller has just found the visit, because the number may also come
// from the list, a registration or PatientID, and the lines below read the fields of gOutpatient
// that belong to this visit. When nothing is found the grid is closed to typing.
void frmEmployee::takeVisit(const QString& opdNumber) {
    if (!gOutpatient->Search(opdNumber)) {
        Prompt::message(QStringLiteral("Hospital Number not found."), QString(), Prompt::Icon::Exclamation);
        if (txtIDNum->isEnabled()) txtIDNum->setFocus();
        flexMSEntry->setEnabled(false);
        return;
    }
    txtIDNum->setText(gOutpatient->OPDNumber);
    m_visit = gOutpatient->OPDNumber;
    const OutpatientService& visit = *gOutpatient;
    m_patient = {visit.OPDNumber,
                 visit.HospitalNumber,
                 visit.PatientName,
                 QString(),
                 visit.AccountNumber,
                 QString(),
                 visit.Age,
                 visit.Sex.left(1),
                 QString(),
                 visit.AccountName,
                 QString()};
    lblPatInfo[0]->setText(QStringLiteral(" ") + gOutpatient->PatientName);
    lblPatInfo[1]->setText(QStringLiteral(" ") + gOutpatient->HospitalNumber);
    lblPatInfo[2]->setText(QStringLiteral(" ") + gOutpatient->Sex.left(1));
    lblPatInfo[3]->setText(QStringLiteral(" ") + gOutpatient->Age);
    m_slipPatient = txtIDNum->text().trimmed();
    lblAccount[2]->setText(DocumentNumber(DocumentKind::ChargeSlip, m_slipPatient).forecast());
    // A Yes that changes the box looks the account up through chkFringe_Click; after a No the
    // look-up is called here.
    if (!askFringe()) cmdAcctNum_Click();
    // The patient counts as taken even when the account look-up was abandoned. IsValidated stops a
    // save without an account.
    m_patientTaken = true;
    flexMSEntry->setEnabled(true);
    txtAcctNum->setEnabled(true);
    cmdAcctNum->setEnabled(true);
    txtDiscount->setEnabled(true);
    txtIDNum->setEnabled(false);
    // The look-up above may have ended without an account; the cursor then waits in that box
    // instead of the grid.
    if (txtAcctNum->text().trimmed().isEmpty())
        txtAcctNum->setFocus();
    else
        flexMSEntry->setFocus();
}

// Setting the box runs chkFringe_Click when the answer differs from its present state. By the time
// this returns, the account may therefore have been dropped and another one chosen, and callers
// must not rely on account values read before the call.
bool frmEmployee::askFringe() {
    const bool fringe = Prompt::message(QStringLiteral("Is this a fringe benefit?"), QStringLiteral("IMPORTANT"),
                                        Prompt::Icon::None, Prompt::Buttons::YesNo) == Prompt::Answer::Yes;
    chkFringe->setChecked(fringe);
    return fringe;
}

void frmEmployee::chkFringe_Click() {
    if (m_settingFringe) return;
    reportAndEnd(employeeWhere("chkFringe_Click"), [this](ErrorScope&) {
        // Fringe and ordinary employee accounts are of different classes, so the account held so
        // far cannot stand under the new setting.
        dropAccount();
        cmdAcctNum_Click();
    });
}

QString frmEmployee::accountClass() const {
    // The class filters the search and the account list, and accountRefusal compares the stored
    // account with it.
    return chkFringe->isChecked() ? QStringLiteral("FB") : QStringLiteral("Y");
}

void frmEmployee::cmdAcctNum_Click() {
    reportAndEnd(employeeWhere("cmdAcctNum_Click"), [this](ErrorScope& s) {
        s.line(100);
        const QString cls = accountClass();
        QString code = txtAcctNum->text().trimmed();
        // For a fringe benefit the list is shown even when a code is typed. Otherwise it appears
        // when the typed code is not found in the class.
        if (chkFringe->isChecked() || !gCompany->Search(code, cls)) code = gCompanyList->ShowList(code, cls);
        s.line(102);
        if (code.trimmed().isEmpty()) {
            dropAccount();
            if (txtAcctNum->isEnabled()) txtAcctNum->setFocus();
            return;
        }
        // The code may have come from the list, so this search loads the chosen account into
        // gCompany, from which takeAccount copies it.
        if (!gCompany->Search(code, cls)) {
            ShowInfo(kNoAccount);
            if (txtAcctNum->isEnabled()) txtAcctNum->setFocus();
            return;
        }
        s.line(104);
        takeAccount();
        // The checks read m_account, so the account has to be taken first and is dropped again
        // when one of them refuses it.
        if (!loadPasses(loadChecks())) {
            dropAccount();
            if (txtAcctNum->isEnabled()) txtAcctNum->setFocus();
            return;
        }
        if (flexMSEntry->isEnabled()) flexMSEntry->setFocus();
    });
}

// Copies the account that gCompany holds at this moment, so it must follow directly on a
// successful search. m_account is trimmed because accountResolved compares it with a trimmed code.
void frmEmployee::takeAccount() {
    m_account = gCompany->CompanyCode.trimmed();
    txtAcctNum->setText(gCompany->CompanyCode);
    lblAccount[0]->setText(QStringLiteral(" ") + gCompany->CompanyName);
    lblAccount[1]->setText(QStringLiteral(" ") + gCompany->DateEmployed);
    loadCredit(m_account);
}

bool frmEmployee::accountResolved() {
    if (!resolveAccount(*txtAcctNum, accountClass(), Refusal(kNoAccount))) return false;
    // Typed over without Enter: the entry is the typed account's, its credit included.
    if (gCompany->CompanyCode.trimmed() != m_account) takeAccount();
    return true;
}

Refusal frmEmployee::accountRefusal() const {
    // Reads the class of the account anew, so an account that no longer fits the fringe box, or
    // none at all, is refused at the posting as well as on the window.
    if (!m_account.isEmpty() && GetAccountClass(m_account) == accountClass()) return {};
    return Refusal(kNoAccount);
}

// Clears the code, the labels and the credit figures together, so no limit of an earlier account
// stays in view.
void frmEmployee::dropAccount() {
    m_account.clear();
    txtAcctNum->clear();
    lblAccount[0]->clear();
    lblAccount[1]->clear();
    loadCredit(QString());
}

void frmEmployee::loadCredit(const QString& account) {
    // The figures always belong to the account on the window; a limit that
    // applies is checked against them at the save.
    m_creditLimit.reset();
    m_yearCharges.reset();
    // A fringe account has its figures read even where no limit applies; creditRefusal does not
    // test them there. Without an account both stay empty.
    if (!account.isEmpty() && (creditLimitApplies() || chkFringe->isChecked())) {
        m_creditLimit = GetCreditLimit(account);
        m_yearCharges = GetChargesAccount(account);
    }
    showCredit();
}

void frmEmployee::showCredit() {
    // No figure and a figure of 0 differ: an empty value leaves the label blank, while a limit of
    // 0 is shown as a number.
    const auto text = [](const std::optional<Currency>& v) {
        return v ? formatNumber(v->toDouble(), QStringLiteral("#####00.00")) : QString();
    };
    lblCredit->setText(text(m_creditLimit));
    lblTotalCredit->setText(text(m_yearCharges));
}

void frmEmployee::cmdPosted_Click() {
    reportAndEnd(employeeWhere("cmdPosted_Click"),
                 [this](ErrorScope&) { frmListPostedOP::ShowFor(txtIDNum->text().trimmed()); });
}

void frmEmployee::cmdPostedEM_Click() {
    reportAndEnd(employeeWhere("cmdPostedEM_Click"), [this](ErrorScope&) {
        frmListPostedEM list(this);
        // This list goes by the hospital number, whereas cmdPosted_Click passes what stands in the
        // OPD box.
        list.HospNum = m_patient.hospitalNumber.trimmed();
        list.PatientName = m_patient.name.trimmed();
        list.Form_Load();
        Prompt::exec(&list);
    });
}

EmployeeTotals frmEmployee::totals() const { return employeeTotals(*lines); }

// The labels count the lines that can be posted, so a line still without a dosage adds nothing
// yet. The same totals give the discount sent to billing and the net held against the limit.
void frmEmployee::refreshTotals() {
    const EmployeeTotals t = totals();
    lblGross->setText(total(t.gross()));
    lblDiscount->setText(total(t.discount));
    lblNet->setText(total(t.net));
}

bool frmEmployee::canSave() const { return canSaveEmployeeLines(*lines); }

void frmEmployee::refreshButtons() {
    // One savable line is enough to enable the buttons. IsValidated is stricter and refuses the
    // entry while another filled line is incomplete.
    const bool savable = m_patientTaken && canSave();
    cmdPrintSave->setEnabled(savable);
    cmdSave->setEnabled(savable);
    const int row = flexMSEntry->Row();
    // The row is tested with isLine first, since the grid's current row need not be a line and
    // must not be read as one.
    cmdClearRow->setEnabled(lines->isLine(row) && !lines->line(row).isBlank());
}

// Empties the entry after a posted save and at each opening. The fringe box and the price option
// keep their state here; Form_Load resets those. The grid stays disabled until a patient is taken.
void frmEmployee::ClearAll() {
    for (QLabel* l : lblPatInfo) l->clear();
    lines->reset(kEmployeeLines);
    linesView->setUpColumns(empcol::Remarks);
    for (int row = 1; row < lines->Rows(); ++row)
        lines->edit(row, [row](EntryLine& l) { l.number = QStringLiteral(" %1").arg(row); });
    // The entry starts on the first line's code; the row numbers are never edited.
    flexMSEntry->setCurrentCell(0, empcol::Code);
    flexMSEntry->setEnabled(false);
    txtIDNum->clear();
    txtDiscount->setText(QStringLiteral("0"));
    for (QLabel* l : lblAccount) l->clear();
    // Clearing the discount reprices the emptied lines; the totals are then emptied.
    chkTypeA->setChecked(false);
    for (QLabel* l : {lblGross, lblDiscount, lblNet}) l->clear();
    txtEntry->clear();
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    editor->hideEditors();
    editor->restart();
    // With these reset, refreshButtons keeps the save buttons off and saveCommand returns at once
    // until another patient is taken.
    isNewOPD = false;
    m_patientTaken = false;
    m_visit.clear();
    m_patient = WindowPatient();
    dropAccount();
}

// Asks before closing when at least one line could be saved; lines still incomplete are dropped
// without a question. If the user stays, returning before QDialog::reject keeps the window open
// with its entry untouched.
void frmEmployee::reject() {
    reportAndEnd(employeeWhere("Form_QueryUnload"), [this](ErrorScope&) {
        if (canSave() && !confirmExitUnsaved()) {
            cmdClose->setFocus();
            return;
        }
        editor->hideEditors();
        // The class name is needed here: a plain reject() would call this method again.
        QDialog::reject();
    });
}

}  // namespace tablora
