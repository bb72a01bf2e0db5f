#include "cash/frmEntryCash.h"
#include "app/HospitalSettings.h"
#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "cash/CashSaleNumbers.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/clsDrugInfo.h"
#include "shared/frmOverStock.h"
#include "suite/DrugPicker.h"
#include "suite/PatientService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
const QString kTitle = QStringLiteral("Tablora");
constexpr int kCode = 1;
constexpr int kQuantity = 4;
// The drug record is always read at the pharmacy's own location.
const QString kPharmacy = QStringLiteral("20");

QString money(double value) { return formatNumber(value, QStringLiteral("#########0.00")); }
QString total(double value) { return formatNumber(value, QStringLiteral("##,###,##0.00")); }

DrugPickList& drugList() {
    auto* list = dynamic_cast<DrugPickList*>(gDrugList);
    if (!list) throw AppError(91, QStringLiteral("frmEntryCash"), QStringLiteral("Object variable not set"));
    return *list;
}

QComboBox* rateList(QWidget* parent, bool typeA) {
    auto* box = new QComboBox(parent);
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(Discount, 0) AS Discount FROM tbPharmaDiscounts WHERE ") +
                             (typeA ? QStringLiteral("TypeA = 1") : QStringLiteral("TypeB = 1")) +
                             QStringLiteral(" ORDER BY Discount"));
    for (; !rs.eof(); rs.MoveNext())
        box->addItem(plainNumber(rs.value(QStringLiteral("Discount")).toDouble()) + QLatin1Char('%'));
    return box;
}
}  // namespace

frmEntryCash::frmEntryCash(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEntryCash"));
    setWindowTitle(QStringLiteral("Pharmacy Cash Sales"));
    buildLayout();
}

bool frmEntryCash::open(const QMap<QString, QString>& properties) {
    frmEntryCash w;
    w.IDNum = properties.value(QStringLiteral("IDNum"));
    w.RoomID = properties.value(QStringLiteral("RoomID"));
    w.Form_Load();
    Prompt::exec(&w);
    return !w.EntrySaved;
}

void frmEntryCash::buildLayout() {
    auto* info = new QGroupBox(QStringLiteral("&1. Transaction Information"), this);
    auto* infoGrid = new QGridLayout(info);
    lblPatName = new QLabel(info);
    lblDoctor = new QLabel(info);
    lblCSSlip = new QLabel(info);
    infoGrid->addWidget(new QLabel(QStringLiteral("Name"), info), 0, 0);
    infoGrid->addWidget(lblPatName, 0, 1);
    infoGrid->addWidget(new QLabel(QStringLiteral("Doctor"), info), 1, 0);
    infoGrid->addWidget(lblDoctor, 1, 1);
    infoGrid->addWidget(new QLabel(QStringLiteral("Cash Slip #"), info), 0, 2);
    infoGrid->addWidget(lblCSSlip, 0, 3);

    auto* drugs = new QGroupBox(QStringLiteral("&2. List of Drugs "), this);
    auto* drugBox = new QVBoxLayout(drugs);
    flexMSEntry = new FlexGrid(drugs);
    flexMSEntry->setCols(26);
    flexMSEntry->setFormatString(QStringLiteral("<# |<Code |<Product Description |>Unit Price |>Quantity |>Stock |>Amount "
                                                "|<Remarks |<OldUnitPrice |<OldAmount |<IP Price  | | | | | | | |<Dosage "
                                                "|<Remarks |<Mark"));
    for (int c = 7; c <= 25; ++c)
        if (c != 18 && c != 19) flexMSEntry->setColWidth(c, 0);
    txtEntry = new QLineEdit(drugs);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    drugBox->addWidget(flexMSEntry);
    drugBox->addWidget(txtEntry);

    auto* discounts = new QGroupBox(this);
    auto* discBox = new QGridLayout(discounts);
    chkTypeA = new QCheckBox(QStringLiteral("Discount Type &A"), discounts);
    cmbA = rateList(discounts, true);
    cmdApplyA = new QPushButton(QStringLiteral("A&pply"), discounts);
    chkTypeB = new QCheckBox(QStringLiteral("Discount Type &B"), discounts);
    cmbB1 = rateList(discounts, false);
    cmbB2 = rateList(discounts, false);
    cmdApplyB = new QPushButton(QStringLiteral("App&ly"), discounts);
    lblDiscount = new QLabel(discounts);
    discBox->addWidget(chkTypeA, 0, 0);
    discBox->addWidget(cmbA, 0, 1);
    discBox->addWidget(cmdApplyA, 0, 3);
    discBox->addWidget(chkTypeB, 1, 0);
    discBox->addWidget(cmbB1, 1, 1);
    discBox->addWidget(cmbB2, 1, 2);
    discBox->addWidget(cmdApplyB, 1, 3);
    discBox->addWidget(new QLabel(QStringLiteral("Discount:"), discounts), 2, 0);
    discBox->addWidget(lblDiscount, 2, 1);

    auto* cash = new QGroupBox(QStringLiteral("&3. Cash Entry"), this);
    auto* cashGrid = new QGridLayout(cash);
    txtCash = new QLineEdit(cash);
    lblTotal = new QLabel(cash);
    lblChange = new QLabel(cash);
    cashGrid->addWidget(new QLabel(QStringLiteral("Tendered Cash"), cash), 0, 0);
    cashGrid->addWidget(txtCash, 0, 1);
    cashGrid->addWidget(new QLabel(QStringLiteral("Total Amount"), cash), 1, 0);
    cashGrid->addWidget(lblTotal, 1, 1);
    cashGrid->addWidget(new QLabel(QStringLiteral("Change"), cash), 2, 0);
    cashGrid->addWidget(lblChange, 2, 1);

    auto* remarks = new QGroupBox(QStringLiteral("Remarks "), this);
    txtRemarks = new QPlainTextEdit(remarks);
    (new QVBoxLayout(remarks))->addWidget(txtRemarks);

    cmdPrintSave = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    cmdClose = new QPushButton(QStringLiteral("&E&xit"), this);
    cmdClose->setToolTip(QStringLiteral("Close this Window"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrintSave);
    buttons->addWidget(cmdClose);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(discounts);
    bottom->addWidget(cash);
    bottom->addWidget(remarks);
    auto* main = new QVBoxLayout(this);
    main->addWidget(info);
    main->addWidget(drugs, 1);
    main->addLayout(bottom);
    main->addLayout(buttons);
    resize(1000, 640);

    connect(flexMSEntry, &FlexGrid::EnterCell, this, [this] { txtEntry->setText(flexMSEntry->Text()); });
    connect(txtEntry, &QLineEdit::returnPressed, this, &frmEntryCash::confirmEntry);
    connect(chkTypeA, &QCheckBox::toggled, this, [this](bool on) { chooseType(true, on); });
    connect(chkTypeB, &QCheckBox::toggled, this, [this](bool on) { chooseType(false, on); });
    connect(cmdApplyA, &QPushButton::clicked, this, &frmEntryCash::applyDiscount);
    connect(cmdApplyB, &QPushButton::clicked, this, &frmEntryCash::applyDiscount);
    connect(txtCash, &QLineEdit::returnPressed, this, &frmEntryCash::takeCash);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmEntryCash::cmdPrintSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmEntryCash::Form_Load() {
    EntrySaved = false;
    showCaption();
    gCashSeniorRate = GetDiscountRate(1);
    showNumbers();
    if (gPatient->LoadInfo(IDNum)) {
        lblPatName->setText(gPatient->PatientName);
        lblDoctor->setText(gPatient->Doctor);
        lines = ListTranscription(IDNum, RoomID);
        txtRemarks->setPlainText(TranscriptionOrders(IDNum));
    }
    if (lines.isEmpty()) lines.resize(30);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbA, cmdApplyA, cmbB1, cmbB2, cmdApplyB}) w->setEnabled(false);
    showLines();
    flexMSEntry->setRow(1);
    flexMSEntry->setCol(kCode);
    txtEntry->setText(flexMSEntry->Text());
}

void frmEntryCash::takeCash() {
    const auto amount = [](const QString& text) { return leadingNumber(QString(text).remove(QLatin1Char(','))); };
    if (amount(txtCash->text()) < amount(lblTotal->text())) {
        Prompt::message(QStringLiteral("Amount is greater than tendered cash."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Exclamation);
        txtCash->setFocus();
        return;
    }
    showTotals();
    if (cmdPrintSave->isEnabled()) cmdPrintSave->setFocus();
}

void frmEntryCash::showCaption() {
    static const QStringList shifts{QStringLiteral(" (First Shift)"), QStringLiteral(" (Second Shift)"),
                                    QStringLiteral(" (Third Shift)")};
    const int shift = frmShift::Shift;
    setWindowTitle(QStringLiteral("Pharmacy Cash Sales") + (shift >= 1 && shift <= 3 ? shifts[shift - 1] : QString()));
}

void frmEntryCash::showNumbers() {
    const CashNumbers n = GetCashNumbers();
    const QString slip = cashSlipNumber(n.cash);
    UpdateNumberGroup(slip, QStringLiteral("PH%1").arg(n.drug), QStringLiteral("SC%1").arg(n.nonDrug), gCashReportDate);
    lblCSSlip->setText(QLatin1Char(' ') + slip);
}

void frmEntryCash::showLines() {
    flexMSEntry->setRows(lines.size() + 1);
    for (int i = 0; i < lines.size(); ++i) {
        const CashSaleLine& l = lines[i];
        const int r = i + 1;
        const bool priced = !l.unresolved && !l.code.isEmpty();
        flexMSEntry->setTextMatrix(r, 0, QString::number(r));
        flexMSEntry->setTextMatrix(r, 1, l.code);
        flexMSEntry->setTextMatrix(r, 2, l.description);
        flexMSEntry->setTextMatrix(r, 3, priced ? money(l.unitPrice) : QString());
        flexMSEntry->setTextMatrix(r, 4, l.quantity > 0 ? plainNumber(l.quantity) : QString());
        flexMSEntry->setTextMatrix(r, 5, priced ? plainNumber(l.stock) : QString());
        flexMSEntry->setTextMatrix(r, 6, priced ? money(l.amount) : QString());
        flexMSEntry->setTextMatrix(r, 12, l.discounted ? QStringLiteral("*") : QString());
        flexMSEntry->setTextMatrix(r, 16, l.classification);
        flexMSEntry->setTextMatrix(r, 18, l.dosage);
        flexMSEntry->setTextMatrix(r, 19, l.remarks);
        flexMSEntry->setTextMatrix(r, 20, l.unresolved ? QStringLiteral("*") : QString());
        flexMSEntry->setTextMatrix(r, 21, l.requestNum);
        flexMSEntry->setTextMatrix(r, 25, l.discount > 0 ? money(l.discount) : QString());
    }
    showTotals();
}

void frmEntryCash::showTotals() {
    lblTotal->setText(total(totalCharges(lines)));
    const double discount = totalDiscount(lines);
    lblDiscount->setText(discount > 0 ? total(discount) : QString());
    lblChange->setText(changeText(txtCash->text(), lblTotal->text()));
    cmdPrintSave->setEnabled(canSave(lines));
}

void frmEntryCash::confirmEntry() {
    const int index = flexMSEntry->Row() - 1;
    if (index < 0 || index >= lines.size()) return;
    if (flexMSEntry->Col() == kCode) confirmCode(index);
    else if (flexMSEntry->Col() == kQuantity) confirmQuantity(index);
}

void frmEntryCash::confirmCode(int index) {
    if (!lines[index].unresolved) {
        Prompt::message(QStringLiteral("Drug code not found."), kTitle, Prompt::Icon::Information);
        return;
    }
    const QString code = drugList().ShowList({}, kPharmacy).trimmed();
    for (int i = 0; i < lines.size(); ++i)
        if (i != index && !code.isEmpty() && lines[i].code.trimmed() == code) {
            Prompt::message(QStringLiteral("The same medicine was already requested"), kTitle, Prompt::Icon::Exclamation);
            return;
        }
    clsDrugInfo& drug = clsDrugInfo::shared();
    if (code.isEmpty() || !drug.Search(code, kPharmacy)) {
        Prompt::message(QStringLiteral("Drug code not found."), kTitle, Prompt::Icon::Information);
        return;
    }
    if (!drug.Active) {
        Prompt::message(drug.DrugName + QLatin1Char(' ') + drug.Description + QStringLiteral(" was set to inactive."),
                        QStringLiteral("MESSAGE"), Prompt::Icon::Information);
        txtEntry->clear();
        return;
    }
    takeItem(lines[index], code, drug, appliedDiscount());
    showLines();
    flexMSEntry->setCol(kQuantity);
    txtEntry->setText(flexMSEntry->Text());
}

bool frmEntryCash::stockAllows(int index, double quantity) {
    if (lines[index].stock >= quantity) return true;
    frmOverStock overStock(this);
    Prompt::exec(&overStock);
    return overStock.Choice != QLatin1String("X");
}

void frmEntryCash::confirmQuantity(int index) {
    double quantity = 0;
    if (!readQuantity(txtEntry->text(), &quantity) || !(quantity > 0)) {
        Prompt::message(QStringLiteral("Quantity is invalid."), kTitle, Prompt::Icon::Information);
        return;
    }
    if (!stockAllows(index, quantity)) return;
    priceLine(lines[index], quantity, appliedDiscount());
    showLines();
    if (index + 1 < lines.size()) flexMSEntry->setRow(index + 2);
    flexMSEntry->setCol(kCode);
    txtEntry->setText(flexMSEntry->Text());
}

SaleDiscount frmEntryCash::chosenDiscount() const {
    return {chkTypeA->isChecked(), discountRate(cmbA->currentText()), discountRate(cmbB1->currentText()),
            discountRate(cmbB2->currentText())};
}

std::optional<SaleDiscount> frmEntryCash::appliedDiscount() const { return m_applied; }

void frmEntryCash::applyDiscount() {
    m_applied = chosenDiscount();
    ComputeAllDiscounts(lines, *m_applied);
    showLines();
}

void frmEntryCash::chooseType(bool typeA, bool on) {
    QCheckBox* other = typeA ? chkTypeB : chkTypeA;
    if (on && other->isChecked()) other->setChecked(false);
    const QVector<QWidget*> controls = typeA ? QVector<QWidget*>{cmbA, cmdApplyA} : QVector<QWidget*>{cmbB1, cmbB2, cmdApplyB};
    for (QWidget* w : controls) w->setEnabled(on);
    if (!on) {
        m_applied.reset();
        RemoveDiscounts(lines);
        showLines();
    }
}

void frmEntryCash::cmdPrintSave_Click() {
    if (std::all_of(lines.cbegin(), lines.cend(), [](const CashSaleLine& l) { return l.blank(); })) {
        Prompt::message(QStringLiteral("You have no entries yet."), QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
        return;
    }
    if (!canSave(lines)) {
        Prompt::message(QStringLiteral("You have incomplete entry in line # ") + NoSaveRows(lines),
                        QStringLiteral("WARNING"), Prompt::Icon::Critical);
        return;
    }
    if ((chkTypeA->isChecked() || chkTypeB->isChecked()) &&
        Prompt::message(QStringLiteral("Please make sure than the discount rate was applied to the entries.  You can do "
                                       "this by clicking the APPLY button.  Do you wish to save your entries now?"),
                        kTitle, Prompt::Icon::Critical, Prompt::Buttons::YesNo) != Prompt::Answer::Yes) {
        (chkTypeA->isChecked() ? cmdApplyA : cmdApplyB)->setFocus();
        return;
    }
    cmdPrintSave->setEnabled(false);
    const QStringList slips =
        PostCashSale({lblPatName->text(), lblDoctor->text(), lblDiscount->text(), frmShift::Shift}, lines);
    PrintCashReceipt(slips);
    EntrySaved = true;
    accept();
}

void frmEntryCash::closeEvent(QCloseEvent* event) {
    if (!EntrySaved && !gExitRequested && canSave(lines) &&
        Prompt::message(QStringLiteral("You have unsaved entry.  Do you wish to exit?"), kTitle,
                        Prompt::Icon::Information, Prompt::Buttons::YesNo) == Prompt::Answer::No) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace tablora
