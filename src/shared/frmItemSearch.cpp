#include "shared/frmItemSearch.h"
#include "app/ItemLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/SearchText.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

frmItemSearch::frmItemSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmItemSearch"));
    setWindowTitle(QStringLiteral("Item Search"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(8415), twips(5760));
    txtItemCode = new QLineEdit(this);
    txtItemCode->setObjectName(QStringLiteral("txtItemCode"));
    cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    fgItems = new FlexGrid(this);
    fgItems->setObjectName(QStringLiteral("fgItems"));
    fgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdSELECT = new QPushButton(QStringLiteral("Select"), this);
    cmdSELECT->setObjectName(QStringLiteral("cmdSELECT"));
    cmdSearch->setAutoDefault(false);
    cmdSELECT->setAutoDefault(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(txtItemCode, 0, 0);
    layout->addWidget(cmdSearch, 0, 1);
    layout->addWidget(fgItems, 1, 0, 1, 2);
    layout->addWidget(cmdSELECT, 2, 1);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { runUnhandled([this] { cmdSearch_Click(); }); });
    connect(txtItemCode, &QLineEdit::returnPressed, this, [this] { runUnhandled([this] { cmdSearch_Click(); }); });
    connect(cmdSELECT, &QPushButton::clicked, this, [this] { cmdSELECT_Click(); });
    connect(fgItems, &FlexGrid::DblClick, this, [this] { cmdSELECT_Click(); });
}

int frmItemSearch::Show() {
    txtItemCode->setText(strITEMCODE);
    search();
    return Prompt::exec(this);
}

void frmItemSearch::cmdSearch_Click() { search(); }

void frmItemSearch::search() {
    const QString base = GetPDEAQuery();
    const QString t = txtItemCode->text().trimmed();
    QVariantList params;
    QString sql = base;
    if (t.isEmpty()) {
        sql += QStringLiteral(" order by b.itemname ");
    } else if (isNumericText(t)) {
        sql += QStringLiteral("  and b.itemid = %1 order by b.itemname ").arg(textKey());
        params << t;
    } else {
        const std::optional<QString> like = searchContainsPattern(t);
        if (!like) return;
        sql += QStringLiteral(" and b.itemname like %1 order by b.itemname ").arg(textKey());
        params << *like;
    }
    const Recordset rs = db().open(sql, params);
    fgItems->clear();
    fgItems->setCols(qMax(3, rs.fieldCount()));
    for (int c = 0; c < rs.fieldCount(); ++c) fgItems->setTextMatrix(0, c, rs.fieldNames()[c]);
    fgItems->setRows(rs.isEmpty() ? 2 : rs.RecordCount() + 1);
    for (int r = 0; r < rs.RecordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c) fgItems->setTextMatrix(r + 1, c, rs.rows()[r][c].toString());
    fgItems->setColWidth(1, 3345);
    fgItems->setColWidth(2, 3345);
    fgItems->setCurrentCell(0, 0);
}

void frmItemSearch::cmdSELECT_Click() {
    const int row = qMax(1, fgItems->Row());
    if (row >= fgItems->Rows() || fgItems->TextMatrix(row, 0).isEmpty()) return;
    if (target) {
        target->setText(fgItems->TextMatrix(row, 1) + u' ' + fgItems->TextMatrix(row, 2));
        target->setProperty("Tag", fgItems->TextMatrix(row, 0));
    }
    accept();
}

}  // namespace tablora
