#include "shared/frmListDrugs.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tablora {

frmListDrugs::frmListDrugs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmListDrugs"));
    setWindowTitle(QStringLiteral("Drug Searcher"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(twips(4050), twips(1395));
    Frame = new QGroupBox(QStringLiteral("Item List From"), this);
    Option1_0 = new QRadioButton(QStringLiteral("Regular Pharmacy"), Frame);
    Option1_0->setObjectName(QStringLiteral("Option1_0"));
    Option1_1 = new QRadioButton(QStringLiteral("Special Pharmacy"), Frame);
    Option1_1->setObjectName(QStringLiteral("Option1_1"));
    QFont bold = font();
    bold.setBold(true);
    Option1_0->setFont(bold);
    Option1_1->setFont(bold);
    auto* options = new QVBoxLayout(Frame);
    options->addWidget(Option1_0);
    options->addWidget(Option1_1);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame);
    layout->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Option1_0->installEventFilter(this);
    Option1_1->installEventFilter(this);
}

QString frmListDrugs::ChooseLocation(QWidget* parent) {
    if (!PharmaSwitches().IsKeelmarHospital()) return QString();
    frmListDrugs chooser(parent);
    Prompt::exec(&chooser);
    return chooser.locationId();
}

void frmListDrugs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Option1_0->setChecked(true);
    Option1_0->setFocus();
}

void frmListDrugs::Command1_Click() {
    m_locationId = Option1_0->isChecked() ? QStringLiteral("20") : QStringLiteral("109");
    accept();
}

// Any character key on an option confirms; the arrows only move the choice.
bool frmListDrugs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Escape) {
            Command1_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
