#include "main/PrinterSetup.h"
#include "platform/LabelPrinter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

PrinterSetup::PrinterSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrinterSetup"));
    setWindowTitle(QStringLiteral("Print Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("&Name:"), this);
    layout->addWidget(caption);
    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    caption->setBuddy(cboPrinter);
    cboPrinter->addItems(LabelPrinter::installedPrinters());
    cboPrinter->setCurrentIndex(cboPrinter->findText(LabelPrinter::current().DeviceName()));
    layout->addWidget(cboPrinter);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &PrinterSetup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PrinterSetup::cmdOK_Click() {
    if (cboPrinter->currentIndex() >= 0) LabelPrinter::current().selectPrinter(cboPrinter->currentText());
    accept();
}

}  // namespace tablora
