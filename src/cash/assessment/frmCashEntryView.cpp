// frmCashEntry as the presenter's view: what the cashier set, and what the window shows, asks and moves.
#include "cash/assessment/frmCashEntry.h"
#include "app/TypedText.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/DiscountTables.h"
#include "platform/FlexGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tablora {

namespace {
// Selects the entry when the list has it.
void choose(QComboBox* list, const QString& entry) {
    // findText gives -1 when the list has no such entry, and the list then keeps its current
    // choice instead of going blank.
    const int index = list->findText(entry);
    if (index >= 0) list->setCurrentIndex(index);
}

// A blank entry first, then the entries.
void fill(QComboBox* list, const QStringList& entries) {
    // The blank lands at index 0, and clearClassDiscount relies on that: it picks index 0 to mean
    // no class. Adding it after the entries would make that call choose a real class.
    list->clear();
    list->addItem(QString());
    list->addItems(entries);
}
}  // namespace

CustomerBoxes frmCashEntry::customerBoxes() const {
    // The values fill CustomerBoxes by position, so their order here must follow the order of its
    // fields. Two neighbouring check boxes swapped would still compile.
    return {chkInPatient->isChecked(), chkOutPatient->isChecked(), chkDialysis->isChecked(),
            chkVarnelo->isChecked(),   txtIdNumber->text(),        cboClassEmployee->currentText()};
}

void frmCashEntry::tick(Box box, bool ticked) {
    // The Box value is used as an index, so this array must keep the order of the enumerators. A
    // Box with value 2, for example, reaches chkDialysis. A new enumerator needs its check box
    // added at the same place, or the index runs past the array.
    QCheckBox* boxes[] = {chkInPatient, chkOutPatient, chkDialysis, chkVarnelo};
    boxes[int(box)]->setChecked(ticked);
}

void frmCashEntry::showVarneloBox(bool shown) { chkVarnelo->setVisible(shown); }

void frmCashEntry::showCaption(const QString& caption) { lblCaption->setText(caption); }

void frmCashEntry::showIdNumber(const QString& idNumber) { txtIdNumber->setText(idNumber); }

void frmCashEntry::showPatient(const ShownPatient& patient) {
    txtIdNumber->setText(patient.idNumber);
    txtPatName->setText(patient.name);
    txtHospNum->setText(patient.hospNumber);
    txtRoom->setText(patient.room);
    lblAge->setText(patient.age);
}

void frmCashEntry::clearPatient() {
    // The room and the age keep their text here; showPatient overwrites them with the next
    // patient.
    for (QLineEdit* box : {txtIdNumber, txtHospNum, txtPatName}) box->clear();
}

void frmCashEntry::focusIdNumber() { txtIdNumber->setFocus(); }

void frmCashEntry::showMarkUp(const QString& markUp) {
    lblMarkUp->setText(markUp);
    lblMarkUp->show();
}

void frmCashEntry::clearMarkUp() {
    lblMarkUp->clear();
    lblMarkUp->hide();
}

void frmCashEntry::showHospitalPlan(const QString& plan, bool shown) {
    lblHospitalPlan->setText(plan);
    lblHospitalPlan->setVisible(shown);
}

QString frmCashEntry::checkerCode() const { return txtCheckerID->text(); }

void frmCashEntry::showCheckerCode(const QString& code) { txtCheckerID->setText(code); }

void frmCashEntry::showCheckerName(const QString& name) { txtCheckerName->setText(name); }

QString frmCashEntry::doctorCode() const { return txtDoctorID->text(); }

void frmCashEntry::showDoctor(const QString& code, const QString& name) {
    txtDoctorID->setText(code);
    txtDoctor->setText(name);
}

void frmCashEntry::focusDoctorCode() {
    if (txtDoctorID->isEnabled()) txtDoctorID->setFocus();
}

int frmCashEntry::currentRow() const { return grdItemList->Row(); }

int frmCashEntry::currentColumn() const { return grdItemList->Col(); }

void frmCashEntry::focusLines() { grdItemList->setFocus(); }

void frmCashEntry::goToCode(int row) {
    // The current cell moves even while the grid is disabled; only the focus depends on its being
    // enabled.
    grdItemList->setRow(row);
    grdItemList->setCol(cashcol::Code);
    if (grdItemList->isEnabled()) grdItemList->setFocus();
}

void frmCashEntry::allowClearRow(bool allowed) { cmdClearRow->setEnabled(allowed); }

QString frmCashEntry::typedEntry() const { return txtEntry->text(); }

void frmCashEntry::showTyped(const QString& text) { txtEntry->setText(text); }

void frmCashEntry::keepTyping() {
    // The entry box floats over a cell and may be closed; the focus goes back to it only while it
    // is on screen.
    if (txtEntry->isVisible()) txtEntry->setFocus();
}

void frmCashEntry::acceptTyped() { editor->acceptAndMoveRight(); }

void frmCashEntry::closeTyping() { editor->hideEditors(); }

DiscountChoice frmCashEntry::discountControls() const {
    DiscountChoice c;
    // The senior citizen button is tested first, then the manual one, and anything else counts as
    // None. So the state with no button checked reads the same as optNone.
    c.option = optSeniorCitizen->isChecked() ? DiscountChoice::Option::SeniorCitizen
               : optManual->isChecked()      ? DiscountChoice::Option::Others
                                             : DiscountChoice::Option::None;
    c.typeA = chkTypeA->isChecked();
    c.classText = cboClass->currentText();
    c.percentText = cmbA->currentText();
    c.othersText = cboOthers->currentText();
    c.rateText = txtDscRate->text();
    return c;
}

void frmCashEntry::showDiscountLists(const DiscountLists& lists) {
    // Clearing and refilling a combo box emits index changes, which would look like the cashier
    // choosing a discount. The blockers hold back the signals of these two lists until the
    // function returns; cmbA is not blocked and still emits its own.
    const QSignalBlocker classBlock(cboClass), othersBlock(cboOthers);
    cmbA->clear();
    cmbA->addItems(lists.percents);
    fill(cboClass, lists.classes);
    // The others list is optional: without one, cboOthers keeps its entries and its choice.
    if (lists.others) fill(cboOthers, *lists.others);
}

void frmCashEntry::showTotals(const QString& total, const QString& discount) {
    txtTotal->setText(total);
    txtDiscount->setText(discount);
    // This follows the new totals because a box open over an amount cell would otherwise go on
    // showing the amount from before the recalculation.
    showAmountInBox();
}

void frmCashEntry::clearTotal() { txtTotal->clear(); }

QString frmCashEntry::totalText() const { return txtTotal->text(); }

void frmCashEntry::showAmountInBox() {
    // Both conditions matter: on another column the box holds something the cashier is typing,
    // which must not be overwritten with an amount.
    if (grdItemList->Col() == cashcol::Amount && txtEntry->isVisible())
        txtEntry->setText(lines->text(grdItemList->Row(), cashcol::Amount));
}

void frmCashEntry::showVatColumns(bool shown) {
    // A width of 0 is how a column is hidden, so the width also tells whether the columns are
    // showing now.
    const int width = shown ? 1128 : 0;
    // Compared before the widths are set, since afterwards both sides would agree. With the
    // columns hidden, a call with true gives false != true, so the box is reopened on its cell; a
    // second call with true gives true != true, and the open box is left alone.
    const bool moved = (grdItemList->ColWidth(cashcol::VAT) > 0) != shown;
    grdItemList->setColWidth(cashcol::VAT, width);
    grdItemList->setColWidth(cashcol::Taxable, width);
    // The open box follows its cell when columns appear or go.
    if (moved && txtEntry->isVisible()) editor->openOn(grdItemList->Row(), grdItemList->Col());
}

void frmCashEntry::chooseNoDiscount() {
    if (!optNone->isChecked()) optNone->setChecked(true);
}

void frmCashEntry::tickClassDiscount(bool ticked) { chkTypeA->setChecked(ticked); }

void frmCashEntry::allowClassDiscount(bool allowed) { chkTypeA->setEnabled(allowed); }

void frmCashEntry::enableClassDiscount(bool enabled) {
    TypeA->setEnabled(enabled);
    cmdApplyA->setEnabled(enabled);
}

void frmCashEntry::clearClassDiscount() {
    // Index 0 is the blank entry that fill puts first. The percentage is cleared as edit text, so
    // the list behind cmbA stays filled.
    cboClass->setCurrentIndex(0);
    cmbA->setEditText(QString());
}

void frmCashEntry::chooseClass(const QString& entry) { choose(cboClass, entry); }

void frmCashEntry::showClassPercent(const QString& percent) { cmbA->setEditText(percent); }

void frmCashEntry::showOthers(bool shown) {
    // The frame is only enabled or disabled, while the rate box and its button are hidden. The
    // list is shown when needed but not hidden here.
    fraOthers->setEnabled(shown);
    txtDscRate->setVisible(shown);
    cmdComputeDisc->setVisible(shown);
    if (shown) cboOthers->show();
}

void frmCashEntry::allowSeniorNumber(bool allowed) {
    txtSCNumber->setReadOnly(!allowed);
    // A number left in a read-only box could no longer be removed by the cashier, so withdrawing
    // the permission also empties it.
    if (!allowed) txtSCNumber->clear();
}

void frmCashEntry::showSeniorId(bool shown) {
    txtSCPWDID->setVisible(shown);
    lblSCPWDID->setVisible(shown);
}

void frmCashEntry::showDiscountRate(const QString& rate) { txtDscRate->setText(rate); }

void frmCashEntry::focusDiscountType() { cboOthers->setFocus(); }

void frmCashEntry::focusPercent() { cmbA->setFocus(); }

QString frmCashEntry::refundText() const { return txtRefund->text(); }

void frmCashEntry::showRefund(const QString& refund) { txtRefund->setText(refund); }

void frmCashEntry::focusRefund() { txtRefund->setFocus(); }

void frmCashEntry::showNetOfRefund(const QString& net) { txtAmountNetRefund->setText(net); }

// Goes through nameAsKept rather than reading txtPatName, so the payee matches the name the save
// writes.
QString frmCashEntry::payee() const { return nameAsKept().trimmed(); }

}  // namespace tablora
