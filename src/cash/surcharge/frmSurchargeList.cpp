/*
 * Shows surcharge slips filtered by status and search text, and acts on the selected row. fillGrid
 * is the one place that queries and rebuilds the grid; a status click, each change of the search
 * text and a finished revoke attempt all lead to it. Reprint and revoke get their slip through
 * selectedNumber, which also decides whether their buttons are enabled as the selection moves. The
 * constructor loads no rows, so whoever opens the dialog must call fillGrid or click a status
 * button first.
 */
#include "cash/surcharge/frmSurchargeList.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "cash/surcharge/Surcharge.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "reports/engine/PrintOutcome.h"
#include "shared/clsCashInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
// Status values sent to the search procedure, indexed like optSurcharge and its captions: 0
// Unpaid, 1 Paid, 2 Revoked. The three must keep the same order.
const char* const kTags[3] = {"", "1", "R"};
}

frmSurchargeList::frmSurchargeList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSurchargeList"));
    setWindowTitle(QStringLiteral("Surcharge"));
    auto* layout = new QVBoxLayout(this);
    auto* options = new QHBoxLayout;
    const char* captions[3] = {"Unpaid", "Paid", "Revoked"};
    for (int i = 0; i < 3; ++i) {
        // Sharing one parent makes the radio buttons exclusive, so checking one unchecks the
        // others.
        optSurcharge[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        optSurcharge[i]->setObjectName(QStringLiteral("optSurcharge%1").arg(i));
        options->addWidget(optSurcharge[i]);
        connect(optSurcharge[i], &QRadioButton::clicked, this,
                [this, i] { runUnhandled([this, i] { optSurcharge_Click(i); }); });
    }
    // setChecked() does not emit clicked, so no query runs during construction.
    optSurcharge[0]->setChecked(true);
    layout->addLayout(options);
    layout->addWidget(new QLabel(QStringLiteral("Search by Chargeslip or ORNumber:"), this));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    layout->addWidget(txtSearch);
    fgSurchargeList = new FlexGrid(this);
    fgSurchargeList->setObjectName(QStringLiteral("fgSurchargeList"));
    fgSurchargeList->setFiguresShownWhole();
    layout->addWidget(fgSurchargeList, 1);
    auto* buttons = new QHBoxLayout;
    cmdRevoke = new QPushButton(QStringLiteral("REVOKE"), this);
    cmdRevoke->setObjectName(QStringLiteral("cmdRevoke"));
    cmdReprint = new QPushButton(QStringLiteral("REPRINT"), this);
    cmdReprint->setObjectName(QStringLiteral("cmdReprint"));
    for (QPushButton* b : {cmdRevoke, cmdReprint}) {
        // Keeps Enter in the search box from pressing REVOKE or REPRINT.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    resize(396, 511);
    // The list's handlers trap nothing: a failure ends the program after its message.
    const auto unhandled = [this](void (frmSurchargeList::*handler)()) {
        // The handler pointer is captured by value because the connected slot outlives the
        // constructor's locals.
        return [this, handler] { runUnhandled([this, handler] { (this->*handler)(); }); };
    };
    connect(txtSearch, &QLineEdit::textChanged, this, unhandled(&frmSurchargeList::fillGrid));
    connect(cmdRevoke, &QPushButton::clicked, this, unhandled(&frmSurchargeList::cmdRevoke_Click));
    connect(cmdReprint, &QPushButton::clicked, this, unhandled(&frmSurchargeList::cmdReprint_Click));
    connect(fgSurchargeList, &FlexGrid::RowColChange, this, [this] {
        const bool row = !selectedNumber().isEmpty();
        cmdRevoke->setEnabled(row);
        cmdReprint->setEnabled(row);
    });
}

// Both actions are offered for unpaid slips only; for the other two statuses the buttons are
// hidden, not just disabled.
void frmSurchargeList::optSurcharge_Click(int index) {
    cmdRevoke->setVisible(index == 0);
    cmdReprint->setVisible(index == 0);
    fillGrid();
}

// Rebuilds the grid from the checked status and the trimmed search text. Afterwards the first row
// is selected, whatever was selected before.
void frmSurchargeList::fillGrid() {
    QString tag;
    for (int i = 0; i < 3; ++i)
        if (optSurcharge[i]->isChecked()) {
            tag = QString::fromLatin1(kTags[i]);
            break;
        }
    Recordset rs = db().call(QStringLiteral("sp_Pharma_SearchSurcharge"), {tag, txtSearch->text().trimmed()});
    const QStringList names{"ChargeSlip", "ORNumber", "ItemsPrice", "Percentage", "Amount", "TransDate"};
    // Six named columns plus the blank column 0 make seven.
    fgSurchargeList->setCols(names.size() + 1);
    // Drops the old data rows and keeps the heading row, to which AddItem then appends.
    fgSurchargeList->setRows(1);
    // The leading bar gives column 0 an empty heading, so ChargeSlip falls in column 1, where
    // selectedNumber reads it.
    fgSurchargeList->setFormatString(u'|' + names.join(u'|'));
    fgSurchargeList->setColWidth(0, 300);
    for (; !rs.eof(); rs.MoveNext()) {
        // The empty first cell fills column 0; without it every value would sit one column too far
        // left.
        QStringList cells{QString()};
        for (const QString& n : names) cells << rs.text(n);
        fgSurchargeList->AddItem(cells.join(u'\t'));
    }
    // Row 0 is the heading. Three slips give Rows() == 4 and select row 1; no slips give Rows() ==
    // 1 and select row 0, which selectedNumber treats as no selection.
    fgSurchargeList->setRow(fgSurchargeList->Rows() > 1 ? 1 : 0);
    const bool any = fgSurchargeList->Rows() > 1;
    // Set directly, so the buttons are right even if selecting the row raises no RowColChange.
    cmdRevoke->setEnabled(any);
    cmdReprint->setEnabled(any);
}

// Returns an empty string when the heading row is current, and callers take that as nothing
// selected. Column 1 is the first of fillGrid's names, so reordering them changes what this
// returns.
QString frmSurchargeList::selectedNumber() const {
    const int row = fgSurchargeList->Row();
    return row >= 1 ? fgSurchargeList->TextMatrix(row, 1).trimmed() : QString();
}

void frmSurchargeList::cmdReprint_Click() {
    const QString number = selectedNumber();
    if (number.isEmpty()) return;
    if (Prompt::message(QStringLiteral("Reprint Chargeslip#: ") + number, QStringLiteral("Tablora"),
                        Prompt::Icon::Question, Prompt::Buttons::OkCancel) != Prompt::Answer::Ok)
        return;
    // The second argument differs from the first printing in frmSurcharge, which passes an empty
    // string there.
    printOrTell(QStringLiteral("slip"), [&] { PrintSurChargeslip(number, QStringLiteral("Reprint")); });
}

void frmSurchargeList::cmdRevoke_Click() {
    const QString number = selectedNumber();
    if (number.isEmpty()) return;
    if (Prompt::askBeforeDestroying(QStringLiteral("Revoke Chargeslip #: ") + number, QStringLiteral("Tablora"),
                                    Prompt::Icon::Question, Prompt::Buttons::OkCancel) != Prompt::Answer::Ok)
        return;
    // Kept apart from runWrite's own result: the write can go through without an error and still
    // revoke nothing.
    bool revoked = false;
    // A false result ends the handler here, with neither message below and the grid left as it
    // was.
    if (!runWrite(QStringLiteral("prjTablora.frmSurchargeList.cmdRevoke_Click"),
                  [&] { revoked = RevokeSurcharge(number); }))
        return;
    // When nothing was revoked, the reason is looked up by slip number after the attempt, outside
    // runWrite.
    if (revoked)
        Prompt::message(QStringLiteral("Surcharge revoked."), QStringLiteral("Tablora"), Prompt::Icon::Information);
    else
        Prompt::message(
            QStringLiteral("Surcharge ") + number + QStringLiteral(" was not revoked: ") + notRevokedReason(number),
            QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    // Runs after either message, so the list is read again even when the slip was not revoked. The
    // status and search text still apply.
    fillGrid();
}

}  // namespace tablora
