#include "cash/assessment/frmCashEntry.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/UnsettledSave.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashGrid.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/WindowFont.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <optional>

namespace tablora {

namespace {
const QString kWindow = QStringLiteral("frmCashEntry");
QString handlerName(const char* name) { return QStringLiteral("prjTablora.frmCashEntry.") + QLatin1String(name); }

template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QLineEdit* edit(const char* name, QWidget* parent, int maxLength = 0) {
    auto* e = named(new QLineEdit(parent), name);
    if (maxLength) e->setMaxLength(maxLength);
    return e;
}

QPushButton* button(const char* name, const QString& caption, const QString& tip, QWidget* parent) {
    auto* b = named(new QPushButton(caption, parent), name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* amountBox(const char* name, QWidget* parent, bool locked) {
    QLineEdit* e = edit(name, parent);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(locked);
    return e;
}

// Letters typed into a box appear in upper case; a shortcut (Ctrl+V) is no letter typed.
bool typeUpperCase(QLineEdit* box, QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isLower() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    box->insert(typedUpper(text));
    return true;
}
}  // namespace

frmCashEntry::frmCashEntry(QWidget* parent) : QDialog(parent) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Assessment Entry"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowFont());
    buildLayout();
    connectHandlers();
}

frmCashEntry::~frmCashEntry() {
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

frmCashEntry& frmCashEntry::instance() {
    static RunInstance<frmCashEntry> window([] { return new frmCashEntry(gMainForm); });
    return window.get();
}

bool frmCashEntry::open(const QMap<QString, QString>& properties) {
    frmCashEntry& w = instance();
    w.isTransNote = properties.value(QStringLiteral("isTransNote")) == QLatin1String("True");
    w.Form_Load();
    // The cashier types the first item's code at once.
    w.goToCode(1);
    Prompt::exec(&w);
    return false;
}

QWidget* frmCashEntry::buildCustomer() {
    Frame4 = named(new QGroupBox(QStringLiteral("&1. Transaction Information"), this), "Frame4");
    auto* grid = new QGridLayout(Frame4);
    lblCaption = named(new QLabel(QStringLiteral("WALK-IN"), Frame4), "lblCaption");
    QFont big = font();
    big.setPointSize(16);
    big.setBold(true);
    lblCaption->setFont(big);
    chkInPatient = named(new QCheckBox(QStringLiteral("In-Patient"), Frame4), "chkInPatient");
    chkOutPatient = named(new QCheckBox(QStringLiteral("Out-Patient"), Frame4), "chkOutPatient");
    chkDialysis = named(new QCheckBox(QStringLiteral("Dialysis Patient / Senior Citizen"), Frame4), "chkDialysis");
    chkVarnelo = named(new QCheckBox(QStringLiteral("Varnelo"), Frame4), "chkVarnelo");
    chkDialysis->hide();
    chkVarnelo->hide();
    auto* types = new QHBoxLayout;
    types->addWidget(lblCaption);
    for (QCheckBox* c : {chkInPatient, chkOutPatient, chkDialysis, chkVarnelo}) types->addWidget(c);
    types->addStretch();
    grid->addLayout(types, 0, 0, 1, 6);

    fraMasterInfo = named(new QGroupBox(Frame4), "fraMasterInfo");
    auto* master = new QGridLayout(fraMasterInfo);
    txtIdNumber = edit("txtIdNumber", fraMasterInfo);
    txtHospNum = edit("txtHospNum", fraMasterInfo);
    txtHospNum->setReadOnly(true);
    txtRoom = edit("txtRoom", fraMasterInfo);
    txtRoom->setReadOnly(true);
    lblHospitalPlan = named(new QLabel(fraMasterInfo), "lblHospitalPlan");
    lblMarkUp = named(new QLabel(fraMasterInfo), "lblMarkUp");
    lblMarkUp->setStyleSheet(QStringLiteral("color: red;"));
    lblHospitalPlan->hide();
    lblMarkUp->hide();
    auto* idCaption = new QLabel(QStringLiteral("&Admission # :"), fraMasterInfo);
    idCaption->setBuddy(txtIdNumber);
    master->addWidget(idCaption, 0, 0);
    master->addWidget(txtIdNumber, 0, 1);
    master->addWidget(new QLabel(QStringLiteral("Hospital # : "), fraMasterInfo), 0, 2);
    master->addWidget(txtHospNum, 0, 3);
    master->addWidget(new QLabel(QStringLiteral("Room :"), fraMasterInfo), 0, 4);
    master->addWidget(txtRoom, 0, 5);
    master->addWidget(lblHospitalPlan, 0, 6);
    master->addWidget(lblMarkUp, 0, 7);
    grid->addWidget(fraMasterInfo, 1, 0, 1, 6);

    txtPatName = edit("txtPatName", Frame4, 80);
    lblAge = named(new QLabel(Frame4), "lblAge");
    lblAge->setFrameShape(QFrame::Panel);
    lblAge->setMinimumWidth(40);
    lblRefNum = named(new QLabel(QStringLiteral("Assessment # : "), Frame4), "Label2_4");
    txtRefNum = edit("txtRefNum", Frame4);
    txtRefNum->setReadOnly(true);
    txtRefNum->setAlignment(Qt::AlignCenter);
    txtRefNum->setStyleSheet(QStringLiteral("color: blue;"));
    lblRefNum->hide();
    txtRefNum->hide();
    grid->addWidget(new QLabel(QStringLiteral("Patient / Business Name"), Frame4), 2, 0);
    grid->addWidget(txtPatName, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Age"), Frame4), 2, 3);
    grid->addWidget(lblAge, 2, 4);
    auto* refNum = new QHBoxLayout;
    refNum->addWidget(lblRefNum);
    refNum->addWidget(txtRefNum);
    grid->addLayout(refNum, 2, 5);

    txtDoctorID = edit("txtDoctorID", Frame4, 80);
    cmdDocCode = button("cmdDocCode", QStringLiteral("..."), {}, Frame4);
    cmdDocCode->setFixedWidth(24);
    txtDoctor = edit("txtDoctor", Frame4, 80);
    auto* doctor = new QHBoxLayout;
    doctor->addWidget(txtDoctorID);
    doctor->addWidget(cmdDocCode);
    doctor->addWidget(txtDoctor, 1);
    grid->addWidget(new QLabel(QStringLiteral("Requesting Doctor"), Frame4), 3, 0);
    grid->addLayout(doctor, 3, 1, 1, 2);
    lblS2Number = named(new QLabel(QStringLiteral("S2#"), Frame4), "lblS2Number");
    txtS2Number = edit("txtS2Number", Frame4);
    txtSCNumber = edit("txtSCNumber", Frame4);
    txtSCNumber->setReadOnly(true);
    txtSCNumber->hide();
    txtGSISNumber = edit("txtGSISNumber", Frame4);
    txtGSISNumber->hide();
    grid->addWidget(lblS2Number, 3, 3);
    grid->addWidget(txtS2Number, 3, 4);
    lblSCPWDID = named(new QLabel(QStringLiteral("SC/PWD ID"), Frame4), "lblSCPWDID");
    txtSCPWDID = edit("txtSCPWDID", Frame4);
    grid->addWidget(lblSCPWDID, 4, 3);
    grid->addWidget(txtSCPWDID, 4, 4);
    grid->addWidget(buildCard(), 5, 0, 1, 6);
    fraClass = named(new QGroupBox(QStringLiteral("Employee Discount Type"), Frame4), "fraClass");
    cboClassEmployee = named(new QComboBox(fraClass), "cboClassEmployee");
    (new QHBoxLayout(fraClass))->addWidget(cboClassEmployee);
    fraClass->hide();
    return Frame4;
}

QWidget* frmCashEntry::buildCard() {
    Frame5 = named(new QGroupBox(QStringLiteral("CARD INFO"), Frame4), "Frame5");
    auto* row = new QHBoxLayout(Frame5);
    txtTovanCard = edit("txtTovanCard", Frame5);
    cmdSearchCard = button("cmdSearchCard", QStringLiteral("..."), {}, Frame5);
    txtCardHolder = edit("txtCardHolder", Frame5);
    cmdCard = button("cmdCard", QStringLiteral("Register Card"), {}, Frame5);
    lblCardType = named(new QLabel(Frame5), "lblCardType");
    lblCardTypeID = named(new QLabel(Frame5), "lblCardTypeID");
    for (QLabel* l : {lblCardType, lblCardTypeID}) l->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(new QLabel(QStringLiteral("Card # : "), Frame5));
    for (QWidget* w : std::initializer_list<QWidget*>{txtTovanCard, cmdSearchCard, txtCardHolder, cmdCard, lblCardType,
                                                      lblCardTypeID}) {
        row->addWidget(w);
        if (!qobject_cast<QLabel*>(w)) w->setEnabled(false);
    }
    return Frame5;
}

QWidget* frmCashEntry::buildLines() {
    Frame1 = named(new QGroupBox(QStringLiteral("&2. Drug List"), this), "Frame1");
    auto* box = new QVBoxLayout(Frame1);
    grdItemList = named(new FlexGrid(Frame1), "grdItemList");
    box->addWidget(grdItemList);
    lines = new EntryLines(cashColumns(), this);
    describeSaves(this, [this] { return enteredDocument(txtPatName->text().trimmed(), *lines); });
    assessment = std::make_unique<CashAssessment>(*lines, m_locationID);
    presenter = std::make_unique<CashEntryPresenter>(*this, *assessment, *lines, m_locationID);
    linesView = new EntryGrid(grdItemList, lines, this);
    linesView->setItemMarks(colourCodeCell(cashcol::Code));
    editor = new GridCellEditor(linesView, kWindow, this);
    editor->halfEvenSpin = true;
    txtEntry = editor->txtEntry;
    cmdEntry = editor->cmdEntry;
    UpDown = editor->UpDown;
    txtEntry->installEventFilter(this);
    editor->setQuantityCommit(cashcol::Quantity, [this](const QString& typed) { presenter->commitQuantity(typed); });
    editor->setCommit(cashcol::Amount, [this](const QString&) {
        editor->acceptAndMoveRight();
        presenter->ComputeAllDiscounts();
    });
    auto* legend = new QHBoxLayout;
    lblLegend = named(new QLabel(QStringLiteral("LEGEND:"), Frame1), "lblLegend");
    lblRegular = named(new QLabel(QStringLiteral("Regular Price"), Frame1), "Label3");
    lblFixed = named(new QLabel(QStringLiteral("Fixed Price"), Frame1), "Label4");
    lblMDRP = named(new QLabel(QStringLiteral("MDRP"), Frame1), "Label5");
    lblVATExempt = named(new QLabel(QStringLiteral("VAT Exempt"), Frame1), "lblVATExempt");
    const auto paint = [](QLabel* l, const QColor& c) {
        l->setStyleSheet(QStringLiteral("background-color: %1; padding: 2px;").arg(c.name()));
    };
    paint(lblRegular, systemColor(SystemColor::InfoBackground));
    paint(lblFixed, fixedPriceMark());
    paint(lblMDRP, mdrpMark());
    paint(lblVATExempt, vatExemptMark());
    lblVATExempt->hide();
    for (QLabel* l : {lblLegend, lblRegular, lblFixed, lblMDRP, lblVATExempt}) legend->addWidget(l);
    legend->addStretch();
    box->addLayout(legend);
    return Frame1;
}

QWidget* frmCashEntry::buildAmounts() {
    auto* frame = named(new QGroupBox(QStringLiteral("&3. Amount"), this), "Frame3");
    auto* grid = new QGridLayout(frame);
    txtDiscount = amountBox("txtDiscount", frame, true);
    txtTotal = amountBox("txtTotal", frame, true);
    txtRefund = amountBox("txtRefund", frame, false);
    txtAmountNetRefund = amountBox("txtAmountNetRefund", frame, true);
    lblRefund = named(new QLabel(QStringLiteral("Refund"), frame), "lblRefund");
    lblNetOfRefund = named(new QLabel(QStringLiteral("Net of Refund"), frame), "lblNetOfRefund");
    grid->addWidget(new QLabel(QStringLiteral("Discount"), frame), 0, 0);
    grid->addWidget(txtDiscount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Net of Discount"), frame), 1, 0);
    grid->addWidget(txtTotal, 1, 1);
    grid->addWidget(lblRefund, 2, 0);
    grid->addWidget(txtRefund, 2, 1);
    grid->addWidget(lblNetOfRefund, 3, 0);
    grid->addWidget(txtAmountNetRefund, 3, 1);
    return frame;
}

QWidget* frmCashEntry::buildDiscounts() {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    chkTypeA = named(new QCheckBox(QStringLiteral("4. Discounts"), area), "chkTypeA");
    TypeA = named(new QGroupBox(QStringLiteral("4.Discounts"), area), "TypeA");
    TypeA->setEnabled(false);
    auto* a = new QGridLayout(TypeA);
    cboClass = named(new QComboBox(TypeA), "cboClass");
    cmbA = named(new QComboBox(TypeA), "cmbA");
    cmbA->setEditable(true);
    cmdApplyA = button("cmdApplyA", QStringLiteral("A&pply"), {}, TypeA);
    a->addWidget(new QLabel(QStringLiteral("Discount Type"), TypeA), 0, 0);
    a->addWidget(cboClass, 0, 1);
    a->addWidget(new QLabel(QStringLiteral("Percent"), TypeA), 1, 0);
    a->addWidget(cmbA, 1, 1);
    a->addWidget(cmdApplyA, 1, 2);
    column->addWidget(chkTypeA);
    column->addWidget(TypeA);

    TypeB = named(new QGroupBox(QStringLiteral("Discount Types"), area), "TypeB");
    auto* b = new QGridLayout(TypeB);
    optNone = named(new QRadioButton(QStringLiteral("None"), TypeB), "optNone");
    optSeniorCitizen = named(new QRadioButton(QStringLiteral("Senior Citizen"), TypeB), "optSeniorCitizen");
    optManual = named(new QRadioButton(QStringLiteral("Others"), TypeB), "optManual");
    b->addWidget(optNone, 0, 0);
    b->addWidget(optSeniorCitizen, 0, 1);
    b->addWidget(optManual, 0, 2);
    fraOthers = named(new QGroupBox(TypeB), "fraOthers");
    auto* others = new QHBoxLayout(fraOthers);
    cboOthers = named(new QComboBox(fraOthers), "cboOthers");
    txtDscRate = edit("txtDscRate", fraOthers);
    txtDscRate->setReadOnly(true);
    txtDscRate->setMaximumWidth(70);
    cmdComputeDisc = button("cmdComputeDisc", QStringLiteral("A&pply"), {}, fraOthers);
    others->addWidget(new QLabel(QStringLiteral("Discount Type:"), fraOthers));
    others->addWidget(cboOthers, 1);
    others->addWidget(txtDscRate);
    others->addWidget(cmdComputeDisc);
    b->addWidget(fraOthers, 1, 0, 1, 3);
    TypeB->hide();
    column->addWidget(TypeB);
    return area;
}

void frmCashEntry::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildCustomer());
    layout->addWidget(buildLines(), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildAmounts());
    bottom->addWidget(buildDiscounts());
    Frame2 = named(new QGroupBox(QStringLiteral("Checker"), this), "Frame2");
    auto* checker = new QHBoxLayout(Frame2);
    txtCheckerID = edit("txtCheckerID", Frame2, 80);
    cmdSearch = button("cmdSearch", QStringLiteral("..."), {}, Frame2);
    cmdSearch->setFixedWidth(24);
    txtCheckerName = edit("txtCheckerName", Frame2, 80);
    txtCheckerName->setReadOnly(true);
    checker->addWidget(txtCheckerID);
    checker->addWidget(cmdSearch);
    checker->addWidget(txtCheckerName, 1);
    bottom->addWidget(Frame2, 1);
    layout->addLayout(bottom);

    auto* buttons = new QHBoxLayout;
    cmdClearRow = button("cmdClearRow", QStringLiteral("C&lear Row"), QStringLiteral("Cancel Request"), this);
    cmdClearAll = button("cmdClearAll", QStringLiteral("Clear &All"), QStringLiteral("Clear all entries"), this);
    cmdPrintPreview = button("cmdPrintPreview", QStringLiteral("Pre&view"), QStringLiteral("Print/Save Entry"), this);
    cmdPrintSave = button("cmdPrintSave", QStringLiteral("Save && &Print"), QStringLiteral("Print/Save Entry"), this);
    cmdSave = button("cmdSave", QStringLiteral("&Save"), QStringLiteral("Save Entry"), this);
    cmdClose = button("cmdClose", QStringLiteral("Close"), {}, this);
    editor->setSaveButtons({cmdPrintPreview, cmdPrintSave, cmdSave});
    buttons->addWidget(cmdClearRow);
    buttons->addWidget(cmdClearAll);
    buttons->addStretch();
    for (QPushButton* b : {cmdPrintPreview, cmdPrintSave, cmdSave, cmdClose}) buttons->addWidget(b);
    layout->addLayout(buttons);
    setMinimumSize(twips(17430), twips(9900));
    holdWidths();
}

// Each box a save writes holds at most what every place it lands takes.
void frmCashEntry::holdWidths() {
    const QString assess = QStringLiteral("Pharma_GlobalAssess");
    const QString stockCard = QStringLiteral("Drug_AddStockCard");
    const QString print = QStringLiteral("tbPharmaChargePrint");
    holdWidth(
        txtPatName, QStringLiteral("The patient or business name"),
        {parameterWidth(assess, QStringLiteral("@NAME")), parameterWidth(stockCard, QStringLiteral("@strCashName")),
         columnWidth(QStringLiteral("tbInvSalesInvoice"), QStringLiteral("Payee"))});
    holdWidth(txtDoctorID, QStringLiteral("The doctor's code"),
              {parameterWidth(assess, QStringLiteral("@DOCTORID")),
               parameterWidth(stockCard, QStringLiteral("@strRequestByID"))});
    holdWidth(txtCheckerID, QStringLiteral("The checker's code"),
              {parameterWidth(assess, QStringLiteral("@CHECKERID"))});
    holdWidth(txtSCNumber, QStringLiteral("The SC number"), {parameterWidth(assess, QStringLiteral("@SCNUMBER"))});
    holdWidth(txtGSISNumber, QStringLiteral("The GSIS number"),
              {parameterWidth(assess, QStringLiteral("@GSISNUMBER"))});
    holdWidth(txtTovanCard, QStringLiteral("The card number"), {parameterWidth(assess, QStringLiteral("@CARDNUM"))});
    holdWidth(txtSCPWDID, QStringLiteral("The SC/PWD ID"), {columnWidth(print, QStringLiteral("SCPWDID"))});
    holdWidth(txtS2Number, QStringLiteral("The S2 number"), {columnWidth(print, QStringLiteral("S2ID"))});
}

void frmCashEntry::connectModel() {
    const auto readCustomer = [this] { presenter->readCustomer(); };
    for (QCheckBox* box : {chkInPatient, chkOutPatient, chkDialysis, chkVarnelo})
        connect(box, &QCheckBox::toggled, this, readCustomer);
    connect(txtIdNumber, &QLineEdit::textChanged, this, readCustomer);
    // A list tells its new index before its new text; its handler, and so the model, follow the index.
    const auto chosen = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(cboClassEmployee, chosen, this, readCustomer);
    const auto readDiscount = [this] { presenter->readDiscountControls(); };
    connect(chkTypeA, &QCheckBox::toggled, this, readDiscount);
    for (QRadioButton* option : {optNone, optSeniorCitizen, optManual})
        connect(option, &QRadioButton::toggled, this, readDiscount);
    for (QComboBox* list : {cboClass, cboOthers}) connect(list, chosen, this, readDiscount);
    connect(cmbA, &QComboBox::currentTextChanged, this, readDiscount);
    connect(txtDscRate, &QLineEdit::textChanged, this, readDiscount);
    readCustomer();
    presenter->readDiscountControls();
}

void frmCashEntry::connectHandlers() {
    connectModel();
    // The commands that store the assessment (save, or print it) keep the cashier's lines when the store fails.
    const auto handle = [this](auto* sender, auto signal, const char* name, auto* target, auto slot,
                               std::optional<LineCommand> stores = std::nullopt) {
        connect(sender, signal, this, [this, name, target, slot, stores] {
            const auto body = [target, slot](ErrorScope& s) {
                s.line(100);
                (target->*slot)();
            };
            stores ? runEntrySave(*editor, handlerName(name), body, {}, *stores)
                   : reportAndEnd(handlerName(name), body);
        });
    };
    const auto on = [this, handle](auto* sender, auto signal, const char* name, void (frmCashEntry::*slot)(),
                                   std::optional<LineCommand> stores = std::nullopt) {
        handle(sender, signal, name, this, slot, stores);
    };
    CashEntryPresenter* p = presenter.get();
    using P = CashEntryPresenter;
    on(cmdClose, &QPushButton::clicked, "cmdClose_Click", &frmCashEntry::cmdClose_Click);
    on(cmdClearAll, &QPushButton::clicked, "cmdClearAll_Click", &frmCashEntry::cmdClearAll_Click);
    handle(cmdClearRow, &QPushButton::clicked, "cmdClearRow_Click", p, &P::cmdClearRow_Click);
    on(cmdSave, &QPushButton::clicked, "cmdSave_Click", &frmCashEntry::cmdSave_Click, LineCommand::Save);
    on(cmdPrintSave, &QPushButton::clicked, "cmdPrintSave_Click", &frmCashEntry::cmdPrintSave_Click, LineCommand::Save);
    on(cmdPrintPreview, &QPushButton::clicked, "cmdPrintPreview_Click", &frmCashEntry::cmdPrintPreview_Click,
       LineCommand::Print);
    handle(chkInPatient, &QCheckBox::toggled, "chkInPatient_Click", p, &P::chkInPatient_Click);
    handle(chkOutPatient, &QCheckBox::toggled, "chkOutPatient_Click", p, &P::chkOutPatient_Click);
    handle(chkDialysis, &QCheckBox::toggled, "chkDialysis_Click", p, &P::chkDialysis_Click);
    handle(chkVarnelo, &QCheckBox::toggled, "chkVarnelo_Click", p, &P::chkVarnelo_Click);
    handle(chkTypeA, &QCheckBox::toggled, "chkTypeA_Click", p, &P::chkTypeA_Click);
    handle(cboClass, qOverload<int>(&QComboBox::currentIndexChanged), "cboClass_Click", p, &P::cboClass_Click);
    handle(cboOthers, qOverload<int>(&QComboBox::currentIndexChanged), "cboOthers_Click", p, &P::cboOthers_Click);
    handle(cmdApplyA, &QPushButton::clicked, "cmdApplyA_Click", p, &P::cmdApply_Click);
    handle(cmdComputeDisc, &QPushButton::clicked, "cmdComputeDisc_Click", p, &P::cmdApply_Click);
    handle(cmdSearch, &QPushButton::clicked, "cmdSearch_Click", p, &P::cmdSearch_Click);
    handle(cmdDocCode, &QPushButton::clicked, "cmdDocCode_Click", p, &P::cmdDocCode_Click);
    handle(grdItemList, &FlexGrid::DblClick, "grdItemList_DblClick", p, &P::grdItemList_DblClick);
    handle(editor, &GridCellEditor::lookupRequested, "cmdEntry_Click", p, &P::cmdEntry_Click);
    const auto option = [this, p](QRadioButton* b, const char* name, void (CashEntryPresenter::*slot)()) {
        connect(b, &QRadioButton::toggled, this, [p, name, slot](bool checked) {
            if (!checked) return;
            reportAndEnd(handlerName(name), [p, slot](ErrorScope& s) {
                s.line(100);
                (p->*slot)();
            });
        });
    };
    option(optNone, "optNone_Click", &P::optNone_Click);
    option(optSeniorCitizen, "optSeniorCitizen_Click", &P::optSeniorCitizen_Click);
    option(optManual, "optManual_Click", &P::optManual_Click);
    for (QRadioButton* b : {optNone, optSeniorCitizen, optManual}) b->installEventFilter(this);
    const auto refresh = [this] {
        const int row = grdItemList->Row();
        cmdClearRow->setEnabled(lines->isLine(row) && !lines->line(row).isBlank());
        showAmountInBox();
    };
    connect(editor, &GridCellEditor::cellEntered, this, refresh);
    connect(editor, &GridCellEditor::focusHandled, this, refresh);
    connect(txtTotal, &QLineEdit::textChanged, this, [p] { p->RecomputeAmountNetRefund(); });
    connect(txtRefund, &QLineEdit::editingFinished, this, [this, p] {
        const QWidget* next = QApplication::focusWidget();
        p->txtRefund_LostFocus(next == cmdSave || next == cmdPrintSave);
    });
    txtIdNumber->installEventFilter(this);
    txtPatName->installEventFilter(this);
    connect(txtIdNumber, &QLineEdit::textEdited, this, [this] {
        txtPatName->clear();
        txtHospNum->clear();
    });
    mnuEditSequenceNumbers = new QAction(QStringLiteral("Edit Sequence Numbers"), this);
    mnuEditSequenceNumbers->setObjectName(QStringLiteral("mnuEditSequenceNumbers"));
    mnuEditSequenceNumbers->setShortcut(Qt::Key_F1);
    addAction(mnuEditSequenceNumbers);
    on(mnuEditSequenceNumbers, &QAction::triggered, "mnuEditSequenceNumbers_Click",
       &frmCashEntry::mnuEditSequenceNumbers_Click);
    mnuChangeSISequenceNum = new QAction(QStringLiteral("Change SI Sequence Number"), this);
    mnuChangeSISequenceNum->setObjectName(QStringLiteral("mnuChangeSISequenceNum"));
    mMenus = new QMenuBar(this);
    mMenus->addAction(mnuChangeSISequenceNum);
    mMenus->hide();
    layout()->setMenuBar(mMenus);
    handle(mnuChangeSISequenceNum, &QAction::triggered, "mnuChangeSISequenceNum_Click", p,
           &P::mnuChangeSISequenceNum_Click);
}

// The focus leaves the enabled id box for another control of this window.
bool frmCashEntry::leavesTheBox(const QFocusEvent* event) const {
    const Qt::FocusReason reason = event->reason();
    return fraMasterInfo->isEnabled() && isVisible() && !mLookingUp && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::PopupFocusReason;
}

bool frmCashEntry::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtEntry && type == QEvent::FocusIn) {
        const int c = grdItemList->Col();
        txtEntry->setReadOnly(c == cashcol::Amount || c == cashcol::CardDiscount);
    } else if (watched == txtEntry && type == QEvent::KeyPress) {
        // A quantity is read whole when committed: what is not a plain quantity is refused then.
        if (grdItemList->Col() == cashcol::Code) return typeUpperCase(txtEntry, static_cast<QKeyEvent*>(event));
    } else if (watched == txtIdNumber && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        return typeUpperCase(txtIdNumber, key);
    } else if (watched == txtIdNumber && type == QEvent::FocusOut && leavesTheBox(static_cast<QFocusEvent*>(event))) {
        reportAndEnd(QStringLiteral("prjTablora.frmCashEntry.txtIdNumber_Validate"), [this](ErrorScope& s) {
            s.line(100);
            // The pick-list the look-up opens takes the focus too: one look-up at a time.
            const QScopedValueRollback<bool> busy(mLookingUp, true);
            bool notFound = false;
            presenter->ValidateIDNum(notFound, 1);
            if (notFound) txtIdNumber->setFocus();
        });
    } else if (watched == txtPatName && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            grdItemList->setRow(1);
            grdItemList->setCol(cashcol::Code);
            grdItemList->setFocus();
            return true;
        }
        return typeUpperCase(txtPatName, key);
    } else if (watched == txtPatName && type == QEvent::FocusOut && txtPatName->text().isEmpty()) {
        txtPatName->setText(QStringLiteral("CASH"));
    } else if (type == QEvent::FocusIn && qobject_cast<QRadioButton*>(watched)) {
        txtEntry->hide();
    }
    return QDialog::eventFilter(watched, event);
}

void frmCashEntry::setSISequenceNumber(const QString& number) {
    m_siSequenceNumber = number;
    setWindowTitle(QStringLiteral("Assessment Entry - SI") + number);
}

void frmCashEntry::Form_Load() {
    reportAndEnd(handlerName("Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        mLoading = true;
        editor->configure({2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28},
                          {{cashcol::Code, GridCellEditor::LookupButton, 0},
                           {cashcol::Quantity, GridCellEditor::Spinner, 0},
                           {cashcol::Amount, GridCellEditor::Plain, 0}},
                          cashcol::Code, cashcol::Amount, 25);
        s.line(102);
        presenter->fillDiscountLists();
        ClearAll(true);
        showSeniorId(false);
        const bool s2 = GetPharmaSwitch(QStringLiteral("201"));
        lblS2Number->setVisible(s2);
        txtS2Number->setVisible(s2);
        lblVATExempt->setVisible(gInvSwitch106);
        Frame5->setVisible(gValidateCardNumber);
        s.line(104);
        lblRefNum->setVisible(gPreNumberAssessment);
        txtRefNum->setVisible(gPreNumberAssessment);
        if (gPreNumberAssessment) {
            mRefNum = preNumberText(currentPreNumber());
            txtRefNum->setText(mRefNum);
        }
        s.line(106);
        TypeB->setVisible(gOptDiscountType);
        chkTypeA->setVisible(!gOptDiscountType);
        TypeA->setVisible(!gOptDiscountType);
        for (QLabel* l : {lblLegend, lblRegular, lblFixed}) l->setVisible(gOptDiscountType);
        chkDialysis->setVisible(clientIs("GUFA") || clientIs("SOVI"));
        chkDialysis->setText(clientIs("SOVI") ? QStringLiteral("In-Patient Price")
                                              : QStringLiteral("Dialysis Patient / Senior Citizen"));
        txtCheckerID->setText(gCheckerID);
        txtCheckerName->setText(gCheckerName);
        s.line(108);
        if (gOptDiscountType && !clientIs("RAQU") && gDefaultDiscount == 3) optSeniorCitizen->setChecked(true);
        chkVarnelo->setVisible(gVarneloEnabled);
        Frame2->setVisible(!clientIs("KOVIRA"));
        mLoading = false;
        const bool standAlone = PharmaSwitches().PharmacyCashStandAlone();
        chkInPatient->setVisible(!standAlone);
        mMenus->setVisible(standAlone);
        if (standAlone)
            setSISequenceNumber(m_siSequenceNumber);
        else
            setWindowTitle(QStringLiteral("Assessment Entry"));
        for (QWidget* w : std::initializer_list<QWidget*>{lblRefund, txtRefund, lblNetOfRefund, txtAmountNetRefund})
            w->setVisible(standAlone);
        SetGenericNameColWidth();
    });
}

void frmCashEntry::setGrid() {
    editor->hideEditors();
    lines->reset(39);
    linesView->setUpColumns(cashcol::UOM);
    grdItemList->setColWidth(cashcol::GenericName, 2500);
}

void frmCashEntry::SetGenericNameColWidth() {
    grdItemList->setColWidth(cashcol::GenericName, 2500);
    setMinimumWidth(twips(17430 + 2500));
}

void frmCashEntry::ClearAll(bool clearTotals) {
    setGrid();
    if (clearTotals) {
        txtTotal->clear();
        txtDiscount->clear();
    }
    // The refund belongs to the customer being cleared, and so does what is left of the total.
    txtRefund->clear();
    presenter->RecomputeAmountNetRefund();
    grdItemList->setRow(1);
    grdItemList->setCol(cashcol::Code);
    txtIdNumber->setText(QStringLiteral("ASSESS"));
    txtHospNum->setText(QStringLiteral("CASH"));
    txtPatName->setText(QStringLiteral("CASH"));
    chkInPatient->setChecked(false);
    chkOutPatient->setChecked(false);
    txtSCNumber->clear();
    for (QLineEdit* e : {txtTovanCard, txtCardHolder}) e->clear();
    for (QLabel* l : {lblCardTypeID, lblCardType}) l->clear();
    clearMarkUp();
    if (clientIs("KEJ")) txtGSISNumber->clear();
    ClearInfo();
    if (cboOthers->count() > 0) cboOthers->setCurrentIndex(0);
    txtDscRate->setText(QStringLiteral("0"));
    presenter->newCustomer();
}

void frmCashEntry::ClearInfo() {
    cmdPrintSave->setEnabled(true);
    txtIdNumber->clear();
    txtHospNum->clear();
    if (assessment->customer.isPatient()) {
        txtPatName->clear();
        fraMasterInfo->setEnabled(true);
        txtPatName->setEnabled(false);
        txtIdNumber->setFocus();
        return;
    }
    lblCaption->setText(QStringLiteral("WALK-IN"));
    txtIdNumber->setText(QStringLiteral("ASSESS"));
    txtHospNum->setText(QStringLiteral("CASH"));
    txtPatName->setText(QStringLiteral("CASH"));
    txtDoctorID->clear();
    txtDoctor->clear();
    txtRoom->clear();
    lblAge->clear();
    fraMasterInfo->setEnabled(false);
    txtPatName->setEnabled(true);
    if (gVarneloEnabled) {
        lblHospitalPlan->hide();
        chkVarnelo->setChecked(false);
        chkVarnelo->show();
        if (!mLoading && txtPatName->isVisible()) txtPatName->setFocus();
    }
}

void frmCashEntry::cmdClose_Click() {
    if (mayClose()) done(QDialog::Accepted);
}

void frmCashEntry::reject() {
    reportAndEnd(handlerName("Close_Click"), [this](ErrorScope& s) {
        s.line(100);
        cmdClose_Click();
    });
}

bool frmCashEntry::mayClose() {
    if (gExitRequested || !assessment->canSave()) return true;
    return confirmExitUnsaved();
}

void frmCashEntry::cmdClearAll_Click() { ClearAll(true); }

}  // namespace tablora
