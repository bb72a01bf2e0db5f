/*
 * Runs the entry of one surcharge as a dialog with two states: idle, where only the top buttons
 * respond, and entry, where the frame below them is open. ResetEntry alone switches between the
 * two, for the constructor, NEW, CANCEL and the end of a save. During entry a typed price or a
 * picked percent refreshes the shown amount, but a save reads price and percent afresh and does
 * not use that amount. A saved slip is shown, then printed, and the form goes idle. REVOKE and
 * Browse both open the list dialog and differ in how they prepare it.
 */
#include "cash/surcharge/frmSurcharge.h"
#include "app/SaveFailure.h"
#include "cash/surcharge/Surcharge.h"
#include "cash/surcharge/frmSurchargeList.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/engine/PrintOutcome.h"
#include "shared/frmChargeslip.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tablora {

frmSurcharge::frmSurcharge(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSurcharge"));
    setWindowTitle(QStringLiteral("Surcharge"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cmdNew = new QPushButton(QStringLiteral("NEW"), this);
    cmdRevoke = new QPushButton(QStringLiteral("REVOKE"), this);
    cmdBrowse = new QPushButton(QStringLiteral("&Browse"), this);
    frameSurcharge = new QWidget(this);
    auto* form = new QFormLayout(frameSurcharge);
    txtChargeSlip = new QLineEdit(frameSurcharge);
    txtAmount = new QLineEdit(frameSurcharge);
    // Digits and one point: the items price is always a plain number.
    txtAmount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}(\\.\\d{0,2})?")), txtAmount));
    cbPercent = new QComboBox(frameSurcharge);
    // Twenty entries, 5 to 100. The text itself is later parsed as the percentage, so an entry
    // must stay a bare number without a percent sign.
    for (int p = 5; p <= 100; p += 5) cbPercent->addItem(QString::number(p));
    txtTotalAmount = new QLineEdit(frameSurcharge);
    txtTotalAmount->setReadOnly(true);
    form->addRow(QStringLiteral("Charge Slip No.:"), txtChargeSlip);
    form->addRow(QStringLiteral("Items Price:"), txtAmount);
    form->addRow(QStringLiteral("Surcharge %:"), cbPercent);
    form->addRow(QStringLiteral("Surcharge Amount:"), txtTotalAmount);
    cmdSave = new QPushButton(QStringLiteral("ASSESS && PRINT"), frameSurcharge);
    cmdCancel = new QPushButton(QStringLiteral("CANCEL"), frameSurcharge);
    auto* actions = new QHBoxLayout;
    actions->addWidget(cmdSave);
    actions->addWidget(cmdCancel);
    form->addRow(actions);
    for (QPushButton* b : {cmdNew, cmdRevoke, cmdBrowse}) top->addWidget(b);
    layout->addLayout(top);
    layout->addWidget(frameSurcharge);
    const char* names[] = {"cmdNew", "cmdRevoke", "cmdBrowse", "cmdSave", "cmdCancel"};
    int i = 0;
    // Same order as the names array: i pairs each button with its object name.
    for (QPushButton* b : {cmdNew, cmdRevoke, cmdBrowse, cmdSave, cmdCancel}) {
        b->setObjectName(QString::fromLatin1(names[i++]));
        // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise press
        // one of them.
        b->setAutoDefault(false);
    }
    txtChargeSlip->setObjectName(QStringLiteral("txtChargeSlip"));
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    cbPercent->setObjectName(QStringLiteral("cbPercent"));
    txtTotalAmount->setObjectName(QStringLiteral("txtTotalAmount"));
    resize(492, 258);
    connect(cmdNew, &QPushButton::clicked, this, &frmSurcharge::cmdNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSurcharge::cmdCancel_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        runSave(QStringLiteral("prjTablora.frmSurcharge.cmdSave_Click"), [this](ErrorScope& s) {
            s.line(100);
            cmdSave_Click();
        });
    });
    // Opening the list reads it; like the list's own handlers, these trap nothing.
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { runUnhandled([this] { cmdRevoke_Click(); }); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { runUnhandled([this] { mnuBrowse_Click(); }); });
    connect(txtAmount, &QLineEdit::textChanged, this, &frmSurcharge::ComputeSurcharge);
    // With no price typed there is nothing to compute, and ComputeSurcharge would answer with its
    // message. This also covers ResetEntry, which moves the percentage after emptying the price.
    connect(cbPercent, &QComboBox::currentIndexChanged, this, [this] {
        if (!txtAmount->text().isEmpty()) ComputeSurcharge();
    });
    // The form opens idle. The signals are already connected here, so this relies on ResetEntry's
    // own guards to stay silent.
    ResetEntry(QString(), false);
}

// Clears the form for either state; entry says whether the frame opens. The price has to be
// emptied before the percentage is set back: in the other order the index change would recompute
// from the old price and fill in an amount.
void frmSurcharge::ResetEntry(const QString& chargeSlip, bool entry) {
    txtChargeSlip->setText(chargeSlip);
    // Disabled on its own, so it stays locked even when the frame around it is enabled: the number
    // comes from the save, not from the user.
    txtChargeSlip->setEnabled(false);
    {
        // Emptying the price is no edit of it: no recompute, no message.
        const QSignalBlocker quiet(txtAmount);
        txtAmount->clear();
    }
    txtTotalAmount->clear();
    cmdRevoke->setEnabled(!entry);
    // The last entry, index 19 of 20, is 100 percent.
    cbPercent->setCurrentIndex(cbPercent->count() - 1);
    // Disabling the frame disables the fields, ASSESS & PRINT and CANCEL with it, so a save can
    // only start after NEW.
    frameSurcharge->setEnabled(entry);
}

// Refreshes the displayed amount only. A price of zero or less clears it, so no amount from an
// earlier price stays on view.
void frmSurcharge::ComputeSurcharge() {
    const double price = ValOrZero(txtAmount->text());
    if (price > 0) {
        txtTotalAmount->setText(Money2(surchargeAmount(price, ValOrZero(cbPercent->currentText()))));
        return;
    }
    Prompt::message(QStringLiteral("Quantity must be greater than zero."), QStringLiteral("Tablora"),
                    Prompt::Icon::Information);
    txtTotalAmount->clear();
}

void frmSurcharge::cmdNew_Click() {
    ResetEntry(QStringLiteral("NEW"), true);
    // Has to follow ResetEntry: a disabled widget does not accept the focus, and the price is
    // disabled until its frame opens.
    txtAmount->setFocus();
}

void frmSurcharge::cmdCancel_Click() { ResetEntry(QString(), false); }

void frmSurcharge::cmdSave_Click() {
    const double price = ValOrZero(txtAmount->text().trimmed());
    // Checked again because the button is enabled as soon as NEW is pressed, when the price is
    // still empty and no change of text has been checked.
    if (!(price > 0)) {
        Prompt::message(QStringLiteral("Quantity must be greater than zero."), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        txtAmount->setFocus();
        return;
    }
    const QString number = SaveSurcharge(price, ValOrZero(cbPercent->currentText()));
    // No number means no slip to show or print. The entry stays as typed, unlike after a completed
    // save.
    if (number.isEmpty()) return;
    frmChargeslip shown(this);
    shown.Chargeslip = number;
    Prompt::exec(&shown);
    // The surcharge is already stored at this point, so the text passed along gives its number and
    // the place to find it again. The lambda holds number by reference and must run before this
    // method returns.
    printAfterSave({QStringLiteral("The surcharge was saved under charge slip ") + number,
                    QStringLiteral("the surcharge list (Browse)")},
                   [&] { PrintSurChargeslip(number, QString()); });
    ResetEntry(QString(), false);
}

void frmSurcharge::cmdRevoke_Click() {
    frmSurchargeList list(this);
    // The button is checked already, but click() still emits clicked, which setChecked() would
    // not, and that signal loads the grid. The other two statuses are then locked, since the list
    // offers its revoke button for Unpaid only.
    list.optSurcharge[0]->click();
    list.optSurcharge[1]->setEnabled(false);
    list.optSurcharge[2]->setEnabled(false);
    Prompt::exec(&list);
}

void frmSurcharge::mnuBrowse_Click() {
    frmSurchargeList list(this);
    // The list's constructor reads nothing, so the grid is filled here before the dialog shows.
    // All three statuses stay selectable.
    list.fillGrid();
    Prompt::exec(&list);
}

// Blocks until the dialog is closed and reports true however it was closed; the properties are
// ignored.
bool frmSurcharge::open(const QMap<QString, QString>&) {
    frmSurcharge window;
    Prompt::exec(&window);
    return true;
}

}  // namespace tablora
