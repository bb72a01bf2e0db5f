#include "reports/dialogs/frmPDEA.h"
#include "app/ItemLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"
#include "shared/frmItemSearch.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
const char* const kTag = "Tag";
}

frmPDEA::frmPDEA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPDEA"));
    setWindowTitle(QStringLiteral("PDEA REPORT"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    txtDRUG = new QLineEdit(this);
    txtDRUG->setObjectName(QStringLiteral("txtDRUG"));
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    const QDate today = QDate::currentDate();
    dtStartDate = reportDatePicker(this, QStringLiteral("dtStartDate"), today, false);
    DTEndDate = reportDatePicker(this, QStringLiteral("DTEndDate"), today, false);
    dtStartDate->setAccessibleName(QStringLiteral("Starting Date"));
    DTEndDate->setAccessibleName(QStringLiteral("Ending Date"));
    cmdOK = new QPushButton(QStringLiteral("Generate Report"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Drug Name/Code:"), this), 0, 0);
    grid->addWidget(txtDRUG, 0, 1, 1, 2);
    grid->addWidget(cmdSearch, 0, 3);
    grid->addWidget(dtStartDate, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 1, 1);
    grid->addWidget(DTEndDate, 1, 2);
    grid->addWidget(cmdOK, 2, 2, 1, 2);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(txtDRUG, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    // A look-up edited afterwards no longer names the item: it must be looked up again.
    connect(txtDRUG, &QLineEdit::textEdited, this, [this] { txtDRUG->setProperty(kTag, QString()); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

bool frmPDEA::open(const QMap<QString, QString>&) {
    frmPDEA dialog;
    Prompt::exec(&dialog);
    return false;
}

bool frmPDEA::FindPDEAItem(const QString& code) {
    Recordset rs = db().open(GetPDEAQuery() + QStringLiteral(" and b.itemid = %1 order by b.itemname ").arg(textKey()),
                             {code});
    if (rs.eof()) return false;
    txtDRUG->setText(rs.text(QStringLiteral("ItemName")) + u' ' + rs.text(QStringLiteral("ItemDesc")));
    txtDRUG->setProperty(kTag, rs.text(QStringLiteral("ItemID")));
    return true;
}

void frmPDEA::cmdSearch_Click() {
    const QString text = txtDRUG->text().trimmed();
    if (!text.isEmpty() && isNumericText(text) && FindPDEAItem(text)) return;
    frmItemSearch search(this);
    search.strITEMCODE = text;
    search.target = txtDRUG;
    search.Show();
}

void frmPDEA::cmdOK_Click() {
    if (txtDRUG->text().trimmed().isEmpty() || txtDRUG->property(kTag).toString().isEmpty()) {
        Prompt::message(QStringLiteral("No item selected!"), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
        return;
    }
    if (dtStartDate->date() > DTEndDate->date()) {
        Prompt::message(QStringLiteral("Invalid date!"), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
        return;
    }
    frmView& view = frmView::instance();
    view.WhatReport = 87;
    view.StartDate = reportDateText(dtStartDate->date());
    view.EndDate = reportDateText(DTEndDate->date());
    view.ItemID = txtDRUG->property(kTag).toString();
    view.ItemName = txtDRUG->text();
    close();
    view.show();
    view.raise();
}

}  // namespace tablora
