#include "reports/dialogs/frmReportFilter.h"
#include "app/mdlMain.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"
#include "shared/frmItemLookup.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

frmReportFilter::frmReportFilter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmReportFilter"));
    setWindowTitle(QStringLiteral("List of Corrected Items"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    txtItemCode = new QLineEdit(this);
    txtItemCode->setObjectName(QStringLiteral("txtItemCode"));
    cmdItemSearch = new QPushButton(QStringLiteral("..."), this);
    cmdItemSearch->setObjectName(QStringLiteral("cmdItemSearch"));
    txtItemName = new QLineEdit(this);
    txtItemName->setObjectName(QStringLiteral("txtItemName"));
    txtItemName->setReadOnly(true);
    const QDate today = QDate::currentDate();
    dpStartDate = reportDatePicker(this, QStringLiteral("dpStartDate"), today, false);
    dpEndDate = reportDatePicker(this, QStringLiteral("dpEndDate"), today, false);
    dpStartDate->setAccessibleName(QStringLiteral("Starting Date"));
    dpEndDate->setAccessibleName(QStringLiteral("Ending Date"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Item:"), this), 0, 0);
    grid->addWidget(txtItemCode, 0, 1);
    grid->addWidget(cmdItemSearch, 0, 2);
    grid->addWidget(txtItemName, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Date Range:"), this), 2, 0);
    grid->addWidget(dpStartDate, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("TO"), this), 2, 2);
    grid->addWidget(dpEndDate, 2, 3);
    grid->addWidget(cmdOK, 3, 2);
    grid->addWidget(cmdCancel, 3, 3);
    connect(cmdItemSearch, &QPushButton::clicked, this, [this] { cmdItemSearch_Click(); });
    connect(txtItemCode, &QLineEdit::returnPressed, this, [this] { cmdItemSearch_Click(); });
    // An edited code no longer names the item shown.
    connect(txtItemCode, &QLineEdit::textEdited, this, [this] {
        if (!itemResolved()) txtItemName->clear();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

bool frmReportFilter::open(const QMap<QString, QString>&) {
    frmReportFilter dialog;
    Prompt::exec(&dialog);
    return false;
}

bool frmReportFilter::itemResolved() const {
    const QString code = txtItemCode->text().trimmed();
    return code.isEmpty() || code == m_resolvedCode;
}

void frmReportFilter::cmdItemSearch_Click() {
    frmItemLookup& lookup = frmItemLookup::instance();
    lookup.setLocationCode(gLocationID);
    lookup.SearchString = txtItemCode->text();
    const frmItemLookup::Item item = lookup.Show();
    if (item.code.isEmpty()) return;
    m_resolvedCode = item.code;
    txtItemCode->setText(item.code);
    txtItemName->setText(item.name);
}

void frmReportFilter::cmdOK_Click() {
    if (!itemResolved()) cmdItemSearch_Click();
    if (!itemResolved()) return;
    frmView& view = frmView::instance();
    view.ItemID = txtItemCode->text().trimmed();
    view.StartDate = reportDateText(dpStartDate->date());
    view.EndDate = reportDateText(dpEndDate->date());
    view.WhatReport = 95;
    showReportWindow();
}

}  // namespace tablora
