#include "main/dialogs/PrinterSetup.h"
#include "platform/Refusal.h"
#include "reports/engine/LabelPrinter.h"
#include "reports/engine/PrinterQueue.h"
#include "shared/CommandButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {

InstalledPrinters listed() {
    try {
        return printerQueue().installed();
    } catch (const Refusal&) {
        return {{}, {}, QStringLiteral("The wait for the print server was cancelled")};
    }
}

// What the list leaves unsaid: why it is not there, or that it is empty; and what stays chosen.
QString serverNote(const InstalledPrinters& installed, const QString& chosen) {
    QString note;
    if (!installed.fault.isEmpty())
        note = installed.fault + QStringLiteral(", so no printer can be chosen now.");
    else if (installed.names.isEmpty())
        note = QStringLiteral("No printer is installed.");
    if (!note.isEmpty() && !chosen.isEmpty())
        note += QStringLiteral(" The printer chosen before, %1, stays chosen.").arg(chosen);
    return note;
}

}  // namespace

PrinterSetup::PrinterSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrinterSetup"));
    setWindowTitle(QStringLiteral("Printer Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("&Name:"), this);
    layout->addWidget(caption);
    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    caption->setBuddy(cboPrinter);
    const InstalledPrinters installed = listed();
    m_listed = installed.fault.isEmpty();
    cboPrinter->addItems(installed.names);
    // None chosen: prints go to the system's default, which shows as the one in use.
    const QString chosen = LabelPrinter::current().DeviceName();
    // A list not read, or empty, still shows the printer chosen before.
    if (!chosen.isEmpty() && installed.names.isEmpty()) cboPrinter->addItem(chosen);
    cboPrinter->setCurrentIndex(cboPrinter->findText(chosen.isEmpty() ? installed.defaultName : chosen));
    layout->addWidget(cboPrinter);
    lblServer = new QLabel(serverNote(installed, chosen), this);
    lblServer->setObjectName(QStringLiteral("lblServer"));
    lblServer->setWordWrap(true);
    lblServer->setVisible(!lblServer->text().isEmpty());
    layout->addWidget(lblServer);
    const OkCancelButtons buttons = okCancelButtons(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    layout->addWidget(buttons.box);
    connect(cmdOK, &QPushButton::clicked, this, &PrinterSetup::cmdOK_Click);
}

void PrinterSetup::cmdOK_Click() {
    // A list that could not be read changes nothing: the printer chosen before stays.
    if (m_listed && cboPrinter->currentIndex() >= 0) LabelPrinter::current().selectPrinter(cboPrinter->currentText());
    accept();
}

}  // namespace tablora
