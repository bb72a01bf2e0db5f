#include "shared/frmChargeslip.h"
#include "app/clsPharmaSwitches.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/WindowFont.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tablora {

frmChargeslip::frmChargeslip(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmChargeslip"));
    setWindowTitle(QStringLiteral("Chargeslip Number"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(windowFont());
    setFixedSize(twips(7050), twips(2370));

    lblChargeSlip = new QLabel(this);
    lblChargeSlip->setObjectName(QStringLiteral("lblChargeSlip"));
    lblChargeSlip->setGeometry(twips(60), twips(30), twips(6945), twips(1770));
    lblChargeSlip->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblChargeSlip->setAlignment(Qt::AlignCenter);
    lblChargeSlip->setStyleSheet(QStringLiteral("color: red;"));
    lblChargeSlip->setFont(QFont(QStringLiteral("Segoe UI"), 36));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(2820), twips(1875), twips(1275), twips(405));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmChargeslip::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) runUnhandled([this] { Form_Load(); });
}

void frmChargeslip::Form_Load() {
    // A number per patient is longer: the label and the window widen for it.
    if (GetPharmaSwitch(QStringLiteral("22"))) {
        QFont font = lblChargeSlip->font();
        font.setPointSize(48);
        lblChargeSlip->setFont(font);
        lblChargeSlip->resize(twips(8220), lblChargeSlip->height());
        setFixedWidth(twips(8430));
        cmdOK->move(twips(3255), cmdOK->y());
    }
    lblChargeSlip->setText(Chargeslip);
}

}  // namespace tablora
