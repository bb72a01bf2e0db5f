#include "main/dialogs/PrinterSetup.h"
#include "reports/engine/LabelPrinter.h"
#include "reports/engine/PrinterQueue.h"
#include "shared/CommandButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

PrinterSetup::PrinterSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrinterSetup"));
    setWindowTitle(QStringLiteral("Printer Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("&Name:"), this);
    layout->addWidget(caption);
    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    caption->setBuddy(cboPrinter);
    const InstalledPrinters installed = printerQueue().installed();
    cboPrinter->addItems(installed.names);
    // None chosen: prints go to the system's default, which shows as the one in use.
    const QString chosen = LabelPrinter::current().DeviceName();
    cboPrinter->setCurrentIndex(cboPrinter->findText(chosen.isEmpty() ? installed.defaultName : chosen));
    layout->addWidget(cboPrinter);
    const OkCancelButtons buttons = okCancelButtons(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    layout->addWidget(buttons.box);
    connect(cmdOK, &QPushButton::clicked, this, &PrinterSetup::cmdOK_Click);
}

void PrinterSetup::cmdOK_Click() {
    if (cboPrinter->currentIndex() >= 0) LabelPrinter::current().selectPrinter(cboPrinter->currentText());
    accept();
}

}  // namespace tablora
