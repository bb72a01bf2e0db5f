#include "reports/dialogs/frmPostedDrugs.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/ReportCatalogue.h"
#include "reports/engine/frmView.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {

// The item's stock at the location at the end of the day, as the stock card keeps its balance: the
// stock now less what the card's lines since then moved (receipts, transfers in and returns came in;
// issues and transfers out went out).
double stockAtEndOf(const QString& itemId, const QString& locationId, const QDate& day, double now) {
    const QVariant movedSince = db().scalar(
        QStringLiteral("SELECT SUM(CASE WHEN SummaryCode IN ('PC', 'RR', 'TI') THEN ISNULL(Quantity, 0) "
                       "WHEN SummaryCode IN ('PH', 'TO') THEN -ISNULL(Quantity, 0) ELSE 0 END) FROM tbInvStockCard "
                       "WHERE ItemID = %1 AND LocationID = %1 AND TransDate >= ?")
            .arg(textKey()),
        {itemId, locationId, day.addDays(1)});
    return roundHalfAway(now - movedSince.toDouble(), kQuantityDecimals);
}

}  // namespace

frmPostedDrugs::frmPostedDrugs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPostedDrugs"));
    setWindowTitle(QStringLiteral("Drugs Consumption Report"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    buildLayout();
    cmdGenerate->setEnabled(false);
}

void frmPostedDrugs::buildLayout() {
    auto* find = new QGroupBox(QStringLiteral("Enter Drug Name or Drug Code"), this);
    txtFind = new QLineEdit(find);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setMaxLength(10);
    cmdFind = new QPushButton(QStringLiteral("..."), find);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    auto* findLayout = new QGridLayout(find);
    findLayout->addWidget(txtFind, 0, 0);
    findLayout->addWidget(cmdFind, 0, 1);
    const char* captions[] = {"Drug Name:", "Description:", "Generic:", "On Hand:"};
    for (int i = 0; i < 4; ++i) {
        findLayout->addWidget(new QLabel(QLatin1String(captions[i]), find), i + 1, 0);
        lblDrugName[i] = new QLabel(find);
        lblDrugName[i]->setObjectName(QStringLiteral("lblDrugName_%1").arg(i));
        findLayout->addWidget(lblDrugName[i], i + 1, 1);
    }
    lblDrugName[3]->setText(QStringLiteral("0"));
    auto* cutOff = new QGroupBox(QStringLiteral("Cut-off dates"), this);
    const QDate today = QDate::currentDate();
    dpStart = reportDatePicker(cutOff, QStringLiteral("dpStart"), today, true);
    dpEnd = reportDatePicker(cutOff, QStringLiteral("dpEnd"), today, true);
    auto* dates = new QGridLayout(cutOff);
    dates->addWidget(reportCaption(cutOff, QStringLiteral("&Start"), dpStart), 0, 0);
    dates->addWidget(dpStart, 0, 1);
    dates->addWidget(reportCaption(cutOff, QStringLiteral("&End"), dpEnd), 1, 0);
    dates->addWidget(dpEnd, 1, 1);
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Report"), this);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(find, 0, 0, 1, 2);
    grid->addWidget(cutOff, 1, 0, 1, 2);
    grid->addWidget(cmdGenerate, 2, 0);
    grid->addWidget(cmdClose, 2, 1);
    connect(cmdFind, &QPushButton::clicked, this, [this] { runShowingError([this] { cmdFind_Click(); }); });
    connect(txtFind, &QLineEdit::returnPressed, this, [this] { runShowingError([this] { cmdFind_Click(); }); });
    connect(txtFind, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = txtFind->cursorPosition();
        txtFind->setText(text.toUpper());
        txtFind->setCursorPosition(at);
        // The drug found last no longer matches the box: find again before a report.
        cmdGenerate->setEnabled(false);
    });
    connect(dpEnd, &QDateEdit::dateChanged, this, [this] { runShowingError([this] { showOnHand(); }); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

bool frmPostedDrugs::open(const QMap<QString, QString>&) {
    frmPostedDrugs dialog;
    Prompt::exec(&dialog);
    return false;
}

bool frmPostedDrugs::search(const QString& code) { return !code.isEmpty() && gDrug->Drug.SearchDrug(code); }

void frmPostedDrugs::cmdFind_Click() {
    const QString text = txtFind->text().trimmed();
    QString code = text;
    if (!search(code)) {
        code.clear();
        auto* list = dynamic_cast<DrugPickList*>(gDrugList);
        if (!isNumericText(text) && list) {
            code = list->ShowList(text);
            if (!code.isEmpty() && !search(code)) code.clear();
        }
    }
    if (code.isEmpty()) {
        Prompt::message(QStringLiteral("Drug code not found!"), QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
        txtFind->setFocus();
        return;
    }
    const auto& drug = gDrug->Drug;
    txtFind->setText(drug.DrugCode);
    lblDrugName[0]->setText(drug.DrugName);
    lblDrugName[1]->setText(drug.Description);
    lblDrugName[2]->setText(drug.GenericName);
    const QString supplier = db().scalar(QStringLiteral("SELECT s.SupplierName FROM tbInvMaster m JOIN tbInvSupplier s "
                                                        "ON s.SupplierID = m.SupplierID WHERE m.ItemID = %1")
                                             .arg(textKey()),
                                         {drug.DrugCode})
                                 .toString()
                                 .trimmed();
    strDrugName = drug.DrugName + u' ' + drug.Description;
    if (!supplier.isEmpty()) strDrugName += QStringLiteral(" (") + supplier + u')';
    // The stock on hand the report prints is the outlet's it covers.
    m_drugCode = drug.DrugCode;
    const bool stocked = gDrug->Drug.SearchDrug(m_drugCode, reportOutlet(false));
    m_onHandNow = stocked ? drug.Invent.StockOnHand : 0;
    showOnHand();
    cmdGenerate->setEnabled(true);
    cmdGenerate->setFocus();
}

void frmPostedDrugs::showOnHand() {
    if (m_drugCode.isEmpty()) return;
    lblDrugName[3]->setText(QString::number(stockAtEndOf(m_drugCode, reportOutlet(false), dpEnd->date(), m_onHandNow)));
}

void frmPostedDrugs::cmdGenerate_Click() {
    if (!checkReportPeriod(dpStart, dpEnd)) return;
    frmView& view = frmView::instance();
    view.WhatReport = 7;
    view.DrugCode = txtFind->text().trimmed();
    view.StartDate = reportDateText(dpStart->date());
    view.EndDate = reportDateText(dpEnd->date());
    view.DrugName = strDrugName;
    view.OnHand = lblDrugName[3]->text().trimmed();
    view.Checked = false;
    showReportWindow();
}

}  // namespace tablora
