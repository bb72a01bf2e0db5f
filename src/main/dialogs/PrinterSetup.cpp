#include "main/dialogs/PrinterSetup.h"
#include "platform/Prompt.h"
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

QString keptChoice(const QString& chosen) {
    return chosen.isEmpty() ? QString() : QStringLiteral(" The printer chosen before, %1, stays chosen.").arg(chosen);
}

// What the list leaves unsaid: why it is not there, or that it is empty; and what stays chosen.
QString serverNote(const InstalledPrinters& installed, const QString& chosen) {
    QString note;
    if (!installed.fault.isEmpty())
        note = installed.fault + QStringLiteral(", so no printer can be chosen now.");
    else if (installed.names.isEmpty())
        note = QStringLiteral("No printer is installed.");
    return note.isEmpty() ? note : note + keptChoice(chosen);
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
    if (m_listed && cboPrinter->currentIndex() >= 0 && !choose(cboPrinter->currentText())) return;
    accept();
}

// The printer picked is read again from the print server as it is chosen: one the server cannot confirm is
// told and not chosen, and the setup stays open.
bool PrinterSetup::choose(const QString& printer) {
    const InstalledPrinters now = listed();
    if (now.fault.isEmpty() && LabelPrinter::current().selectPrinter(printer, now.names)) return true;
    const QString why = now.fault.isEmpty()
                            ? QStringLiteral("The printer %1 is no longer installed, so it was not chosen.")
                                  .arg(printer)
                            : now.fault + QStringLiteral(", so the printer %1 was not chosen.").arg(printer);
    Prompt::message(why + keptChoice(LabelPrinter::current().DeviceName()), windowTitle(), Prompt::Icon::Exclamation);
    return false;
}

}  // namespace tablora
