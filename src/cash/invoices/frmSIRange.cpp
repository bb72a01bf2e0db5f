#include "cash/invoices/frmSIRange.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

frmSIRange::frmSIRange(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSIRange"));
    setWindowTitle(QStringLiteral("Report Range"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Sales Invoice"), this);
    auto* grid = new QGridLayout(frame);
    txtStart = new QLineEdit(frame);
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtEnd = new QLineEdit(frame);
    txtEnd->setObjectName(QStringLiteral("txtEnd"));
    chkSummary = new QCheckBox(QStringLiteral("Summary"), frame);
    chkSummary->setObjectName(QStringLiteral("chkSummary"));
    grid->addWidget(new QLabel(QStringLiteral("Start"), frame), 0, 0);
    grid->addWidget(txtStart, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("End"), frame), 1, 0);
    grid->addWidget(txtEnd, 1, 1);
    grid->addWidget(chkSummary, 2, 1);
    layout->addWidget(frame);
    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdOK, cmdClose}) b->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmSIRange.cmdOK_Click"), [this](ErrorScope& s) {
            s.line(100);
            cmdOK_Click();
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmSIRange::open(const QMap<QString, QString>&) {
    frmSIRange window(gMainForm);
    Prompt::exec(&window);
    return false;
}

void frmSIRange::cmdOK_Click() {
    frmView& view = frmView::instance();
    view.WhatReport = chkSummary->isChecked() ? 99 : 98;
    view.RangeStart = txtStart->text().trimmed();
    view.RangeEnd = txtEnd->text().trimmed();
    showReportWindow();
}

}  // namespace tablora
