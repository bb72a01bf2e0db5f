#include "shared/frmChargeSlipCopies.h"
#include "app/ChargeSlipNumbering.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/WindowFont.h"
#include "shared/entry/GridCellEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace tablora {
namespace {

const QString kApplication = QStringLiteral("Rizira Vovude");
const QString kSection = QStringLiteral("Settings");
const QString kKey = QStringLiteral("ChargeSlipCopies");

}  // namespace

frmChargeSlipCopies::frmChargeSlipCopies(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmChargeSlipCopies"));
    setWindowTitle(QStringLiteral("ChargeslipCopies"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(windowFont());
    setFixedSize(twips(3960), twips(675));

    Label1 = new QLabel(QStringLiteral("# of Copies:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(90), twips(90), twips(1800), twips(375));

    txtCopies = new QLineEdit(this);
    txtCopies->setObjectName(QStringLiteral("txtCopies"));
    txtCopies->setGeometry(twips(1980), twips(120), twips(555), twips(375));
    txtCopies->setReadOnly(true);
    txtCopies->setMaxLength(2);

    UpDown = new UpDownControl(this);
    UpDown->setGeometry(twips(2670), twips(150), twips(255), twips(375));
    connect(UpDown, &UpDownControl::UpClick, this, [this] { stepCopies(1); });
    connect(UpDown, &UpDownControl::DownClick, this, [this] { stepCopies(-1); });

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(3030), twips(150), twips(855), twips(405));
    connect(cmdOK, &QPushButton::clicked, this, &frmChargeSlipCopies::cmdOK_Click);
}

void frmChargeSlipCopies::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) runUnhandled([this] { Form_Load(); });
}

int frmChargeSlipCopies::askCopies(QWidget* parent) {
    frmChargeSlipCopies dialog(parent);
    Prompt::exec(&dialog);
    return dialog.copies();
}

void frmChargeSlipCopies::Form_Load() {
    m_copies = 0;
    const int copies = fromMain ? GetChargeSlipCopies() : 1;
    txtCopies->setText(QString::number(copies));
}

void frmChargeSlipCopies::stepCopies(int step) {
    const int copies = toInt16(numericValue(txtCopies->text())) + step;
    txtCopies->setText(QString::number(qBound(int(kMinChargeSlipCopies), copies, int(kMaxChargeSlipCopies))));
}

void frmChargeSlipCopies::cmdOK_Click() {
    runUnhandled([this] {
        if (fromMain)
            SaveSetting(kApplication, kSection, kKey, txtCopies->text());
        else
            m_copies = toInt16(numericValue(txtCopies->text()));
        accept();
    });
}

void frmChargeSlipCopies::done(int result) {
    if (result == QDialog::Rejected) m_copies = 0;
    fromMain = false;
    QDialog::done(result);
}

}  // namespace tablora
