#include "cash/invoices/frmSISequence.h"
#include "app/Messages.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "cash/assessment/frmCashEntry.h"
#include "cash/invoices/SalesInvoices.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "shared/CommandButton.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
const QString kOnlyNumbers = QStringLiteral("This entry can only contain numbers.");
const QString kCaption = QStringLiteral("The OR number");
}  // namespace

frmSISequence::frmSISequence(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSISequence"));
    setWindowTitle(QStringLiteral("OR Sequence"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* form = new QFormLayout(this);
    txtCashier = new QLineEdit(this);
    txtCashier->setObjectName(QStringLiteral("txtCashier"));
    txtCashier->setReadOnly(true);
    txtCashier->setEnabled(false);
    txtORNumber = new QLineEdit(this);
    txtORNumber->setObjectName(QStringLiteral("txtORNumber"));
    holdWidth(txtORNumber, kCaption, {kSISequenceDigits});
    txtCashier->setMinimumWidth(220);
    form->addRow(QStringLiteral("Cashier"), txtCashier);
    form->addRow(QStringLiteral("OR Number"), txtORNumber);
    const OkCancelButtons buttons = okCancelButtons(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    form->addRow(buttons.box);
    connect(txtORNumber, &QLineEdit::textEdited, this, &frmSISequence::txtORNumber_Change);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmSISequence.cmdOK_Click"), [this](ErrorScope& s) {
            s.line(100);
            cmdOK_Click();
        });
    });
}

bool frmSISequence::open(const QMap<QString, QString>&) {
    const std::optional<QString> number = ask(gMainForm);
    if (!number) return false;
    frmCashEntry& window = frmCashEntry::instance();
    window.setSISequenceNumber(*number);
    if (!window.isVisible()) frmCashEntry::open({{QStringLiteral("isTransNote"), QStringLiteral("False")}});
    return false;
}

std::optional<QString> frmSISequence::ask(QWidget* parent) {
    frmSISequence dialog(parent);
    dialog.Form_Load();
    if (Prompt::exec(&dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.number();
}

void frmSISequence::Form_Load() {
    reportAndEnd(QStringLiteral("prjTablora.frmSISequence.Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        txtCashier->setText(gUserName);
        txtORNumber->setText(getSISequence());
    });
}

void frmSISequence::txtORNumber_Change() {
    // A number too long for its box is refused as it is typed, and told so there.
    if (siSequenceFault(txtORNumber->text()) == SISequenceFault::NotNumber) ShowInfo(kOnlyNumbers);
}

void frmSISequence::cmdOK_Click() {
    const QString typed = txtORNumber->text();
    const SISequenceFault fault = siSequenceFault(typed);
    if (fault != SISequenceFault::None) {
        // Only the number proposed can be longer than the box takes: the stored sequence's next.
        if (fault == SISequenceFault::TooLong)
            acceptTypedFields({{typed, kCaption, kSISequenceDigits}});
        else
            ShowInfo(kOnlyNumbers);
        txtORNumber->setFocus();
        return;
    }
    if (checkSISequence(typed)) {
        Prompt::message(QStringLiteral("SI Sequence Number already used."), QStringLiteral("Tablora"),
                        Prompt::Icon::None);
        txtORNumber->setFocus();
        return;
    }
    m_number = typed;
    accept();
}

}  // namespace tablora
