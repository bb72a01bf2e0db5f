/*
 * Dialog for choosing which installed printer the program's LabelPrinter uses. The constructor
 * fills the list and preselects the current device; OK passes the chosen name to
 * LabelPrinter::current(), while Cancel closes without touching it.
 */
#include "main/PrinterSetup.h"
#include "platform/LabelPrinter.h"

#include <QComboBox>
#include <QDialogButtonBox>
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
    // findText gives -1 when the current device is not among the installed names, which clears the
    // selection addItems made on the first entry, so OK cannot switch printers unnoticed.
    cboPrinter->setCurrentIndex(cboPrinter->findText(LabelPrinter::current().DeviceName()));
    layout->addWidget(cboPrinter);
    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &PrinterSetup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PrinterSetup::cmdOK_Click() {
    // Without a selection the printer stays as it was, yet the dialog still ends as accepted.
    if (cboPrinter->currentIndex() >= 0) LabelPrinter::current().selectPrinter(cboPrinter->currentText());
    accept();
}

}  // namespace tablora
