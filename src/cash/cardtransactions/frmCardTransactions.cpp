/*
 * Collects a date range, a card type and a card, and hands them to the shared report window. The
 * two search buttons run lookups that fill an identifier together with its description, and a
 * lookup that returns false changes nothing. Generating copies the choices into the single frmView
 * instance and then shows it, so the values must be set before that call. Search and generate
 * clicks run through one error-reporting wrapper built in the constructor.
 */
#include "cash/cardtransactions/frmCardTransactions.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"
#include "shared/clsCardNumber.h"
#include "shared/clsCardType.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
// Boxes made with enabled set to false cannot be typed in; they only display what a search puts
// there.
QLineEdit* box(const char* name, QWidget* parent, bool enabled = true) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setEnabled(enabled);
    return b;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    // The lookup buttons are recognised by their caption and kept narrow to sit beside their box;
    // the others take their natural width.
    if (caption == QLatin1String("...")) b->setFixedWidth(28);
    return b;
}
}  // namespace

frmCardTransactions::frmCardTransactions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCardTransactions"));
    setWindowTitle(QStringLiteral("Card Transactions"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    dpStartDate = reportDatePicker(this, QStringLiteral("dpStartDate"), QDate::currentDate(), false);
    dpEndDate = reportDatePicker(this, QStringLiteral("dpEndDate"), QDate::currentDate(), false);
    txtCardTypeID = box("txtCardTypeID", this);
    cmdSearchCardType = button("cmdSearchCardType", QStringLiteral("..."), this);
    txtCardType = box("txtCardType", this, false);
    txtTovanCard = box("txtTovanCard", this, false);
    cmdSearchCard = button("cmdSearchCard", QStringLiteral("..."), this);
    txtCardHolder = box("txtCardHolder", this, false);
    auto* startLabel = new QLabel(QStringLiteral("&Starting Date"), this);
    // The ampersand in the caption makes an Alt shortcut, and the buddy is the control that
    // receives the focus when it is used.
    startLabel->setBuddy(dpStartDate);
    auto* endLabel = new QLabel(QStringLiteral("&Ending Date"), this);
    endLabel->setBuddy(dpEndDate);
    grid->addWidget(startLabel, 0, 0);
    grid->addWidget(dpStartDate, 0, 1, 1, 3);
    grid->addWidget(endLabel, 1, 0);
    grid->addWidget(dpEndDate, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Card Type:"), this), 2, 0);
    grid->addWidget(txtCardTypeID, 2, 1);
    grid->addWidget(cmdSearchCardType, 2, 2);
    grid->addWidget(txtCardType, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Card # : "), this), 3, 0);
    grid->addWidget(txtTovanCard, 3, 1);
    grid->addWidget(cmdSearchCard, 3, 2);
    grid->addWidget(txtCardHolder, 3, 3);
    auto* buttons = new QHBoxLayout;
    cmdGenerate = button("cmdGenerate", QStringLiteral("&Generate Report"), this);
    cmdClose = button("cmdClose", QStringLiteral("&Close"), this);
    buttons->addStretch();
    buttons->addWidget(cmdGenerate);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 4, 0, 1, 4);
    // Turns a click method into a handler that runs inside reportAndEnd under the method's name.
    // The inner lambda copies name and slot, because it is called long after this function has
    // returned. Copying the name pointer is enough, as the callers pass string literals, which
    // last for the whole run.
    const auto guarded = [this](const char* name, void (frmCardTransactions::*slot)()) {
        return [this, name, slot] {
            reportAndEnd(QStringLiteral("prjTablora.frmCardTransactions.") + QLatin1String(name),
                         [this, slot](ErrorScope& s) {
                             s.line(100);
                             (this->*slot)();
                         });
        };
    };
    connect(cmdSearchCardType, &QPushButton::clicked, this,
            guarded("cmdSearchCardType_Click", &frmCardTransactions::cmdSearchCardType_Click));
    connect(cmdSearchCard, &QPushButton::clicked, this,
            guarded("cmdSearchCard_Click", &frmCardTransactions::cmdSearchCard_Click));
    connect(cmdGenerate, &QPushButton::clicked, this,
            guarded("cmdGenerate_Click", &frmCardTransactions::cmdGenerate_Click));
    // Closing goes straight to QDialog's own reject and needs no wrapper, as no code of this class
    // runs.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmCardTransactions::open(const QMap<QString, QString>&) {
    frmCardTransactions window(gMainForm);
    // Runs before the window is shown, so the dates and boxes are set by the time the user sees
    // them. The result is false however the window is closed.
    window.Form_Load();
    Prompt::exec(&window);
    return false;
}

void frmCardTransactions::Form_Load() {
    dpStartDate->setDate(QDate::currentDate());
    dpEndDate->setDate(QDate::currentDate());
    for (QLineEdit* b : {txtCardTypeID, txtCardType, txtTovanCard, txtCardHolder}) b->clear();
}

void frmCardTransactions::cmdSearchCardType_Click() {
    clsCardType type;
    // The text already in the box is passed as the search term. On false the function leaves both
    // boxes alone, so an earlier choice survives.
    if (!type.SearchCardType(txtCardTypeID->text().trimmed())) return;
    // The box is rewritten with the code of the type found, replacing whatever was typed, so code
    // and description belong to the same type.
    txtCardTypeID->setText(QString::number(type.Code));
    txtCardType->setText(type.Description);
}

void frmCardTransactions::cmdSearchCard_Click() {
    clsCardNumber card;
    // The card box is disabled, so the term is either empty or the code of the card found before.
    if (!card.SearchCardType(txtTovanCard->text().trimmed())) return;
    txtTovanCard->setText(card.Code);
    txtCardHolder->setText(card.Description);
}

void frmCardTransactions::cmdGenerate_Click() {
    // The report window is one shared instance that keeps its fields between uses. Every field set
    // here is therefore assigned on each run, even when a box is empty; skipping an empty one
    // would leave the previous card or type in the next report.
    frmView& view = frmView::instance();
    view.WhatReport = 59;
    view.StartDate = reportDateText(dpStartDate->date());
    view.EndDate = reportDateText(dpEndDate->date());
    // The card number can come only from a search, while the type may also be typed by hand and is
    // passed on as it stands, less the outer spaces.
    view.CardNum = txtTovanCard->text().trimmed();
    view.CardTypeID = txtCardTypeID->text().trimmed();
    showReportWindow();
}

}  // namespace tablora
