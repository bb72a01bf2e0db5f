#include "cash/invoices/frmSIList.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "cash/invoices/InvoiceGrid.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

frmSIList::frmSIList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSIList"));
    setWindowTitle(QStringLiteral("Sales Invoice"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdFind = new QPushButton(QStringLiteral("Find"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setAutoDefault(false);
    search->addWidget(new QLabel(QStringLiteral("Search"), this));
    search->addWidget(txtSearch, 1);
    search->addWidget(cmdFind);
    layout->addLayout(search);
    auto* frame = new QGroupBox(QStringLiteral("Sales Invoice List"), this);
    auto* inner = new QVBoxLayout(frame);
    grdSIList = new FlexGrid(frame);
    grdSIList->setObjectName(QStringLiteral("grdSIList"));
    grdSIList->setFiguresShownWhole();
    inner->addWidget(grdSIList);
    layout->addWidget(frame, 1);
    cmdSelect = new QPushButton(QStringLiteral("Select Sales Invoice"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setAutoDefault(false);
    layout->addWidget(cmdSelect);
    resize(720, 380);
    txtSearch->installEventFilter(this);
    const auto guarded = [this](const char* name, void (frmSIList::*slot)()) {
        return [this, name, slot] {
            reportAndEnd(QStringLiteral("prjTablora.frmSIList.") + QLatin1String(name), [this, slot](ErrorScope& s) {
                s.line(100);
                (this->*slot)();
            });
        };
    };
    connect(cmdFind, &QPushButton::clicked, this, guarded("cmdFind_Click", &frmSIList::cmdFind_Click));
    connect(cmdSelect, &QPushButton::clicked, this, guarded("cmdSelect_Click", &frmSIList::cmdSelect_Click));
    connect(grdSIList, &FlexGrid::DblClick, this, guarded("cmdSelect_Click", &frmSIList::cmdSelect_Click));
}

void frmSIList::Form_Load() {
    reportAndEnd(QStringLiteral("prjTablora.frmSIList.Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        FillSIGrid(db().call(QStringLiteral("sp_Inv_SI_List"), {gUserCode}));
    });
}

void frmSIList::cmdFind_Click() {
    FillSIGrid(db().call(QStringLiteral("sp_Inv_SI_Search"), {txtSearch->text().trimmed()}));
}

void frmSIList::FillSIGrid(Recordset rows) {
    QVector<QStringList> shown;
    for (; !rows.eof(); rows.MoveNext()) {
        QStringList row;
        for (int c = 0; c < 5; ++c) row << rows.value(c).toString();
        // Amounts in two decimals, without grouping, so they read back as numbers.
        for (int c : {2, 3}) row[c] = Money2(rows.value(c).toDouble());
        shown << row;
    }
    showInvoiceRows(*grdSIList, QStringLiteral("SI Number|Payee|>Amount|>Discount|Transaction Date"),
                    {1500, 2500, 1500, 1500, 2200}, shown);
}

void frmSIList::takeCurrentRow() {
    const int row = grdSIList->Row() >= 1 ? grdSIList->Row() : 1;
    const auto cell = [this, row](int column) { return grdSIList->TextMatrix(row, column).trimmed(); };
    m_chosen = {cell(0), ValOrZero(cell(2)), ValOrZero(cell(3)), cell(4), cell(1)};
}

frmSIList::Row frmSIList::ask(QWidget* parent) {
    frmSIList list(parent);
    list.Form_Load();
    Prompt::exec(&list);
    return list.chosen();
}

void frmSIList::cmdSelect_Click() { accept(); }

// However the window closes, it answers the row that is current then.
void frmSIList::done(int result) {
    takeCurrentRow();
    QDialog::done(result);
}

bool frmSIList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            txtSearch->setText(typedUpper(txtSearch->text()));
            cmdFind->click();
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isLower()) {
            txtSearch->insert(typedUpper(text));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
