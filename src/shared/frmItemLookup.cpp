#include "shared/frmItemLookup.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/SearchText.h"
#include "platform/WindowFont.h"
#include "shared/LookupKeys.h"
#include "shared/PagedList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

frmItemLookup& frmItemLookup::instance() {
    static RunInstance<frmItemLookup> dialog([] { return new frmItemLookup; });
    return dialog.get();
}

frmItemLookup::frmItemLookup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmItemLookup"));
    setWindowTitle(QStringLiteral("Product Search"));
    setFont(windowFont());
    resize(twips(10155), twips(5910));
    Label3 = new QLabel(QStringLiteral("Location"), this);
    txtLocation = new QLineEdit(this);
    txtLocation->setObjectName(QStringLiteral("txtLocation"));
    txtLocation->setReadOnly(true);
    Label1 = new QLabel(QStringLiteral("&Search"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    Label1->setBuddy(txtSearch);
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    grdLookup = new FlexGrid(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdOptions_1"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdOptions_0"));
    m_list = new PagedList(grdLookup);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label3, 0, 0);
    layout->addWidget(txtLocation, 0, 1, 1, 2);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(txtSearch, 1, 1);
    layout->addWidget(cmdSearch, 1, 2);
    layout->addWidget(grdLookup, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons, 3, 0, 1, 3);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { runUnhandled([this] { cmdSearch_Click(); }); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    wireLookupKeys({txtSearch, grdLookup, cmdSearch, cmdSelect, false,
                    [this] { runUnhandled([this] { cmdSearch_Click(); }); }, [this] { cmdSelect_Click(); }});
}

QString frmItemLookup::Show() {
    Form_Load();
    Prompt::exec(this);
    return m_chosen;
}

void frmItemLookup::Form_Load() {
    blnExactMatch = false;
    m_chosen.clear();
    txtLocation->setText(m_locationName);
    txtSearch->setText(SearchString);
    cmdSelect->setDefault(true);
    SearchItems(SearchString);
}

void frmItemLookup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtSearch->setFocus();
}

bool frmItemLookup::SearchItems(const QString& text) {
    const std::optional<QString> like = searchPrefixPattern(text);
    if (!like) {
        m_list->clear();
        grdLookup->setEnabled(false);
        cmdSelect->setEnabled(false);
        return false;
    }
    QString sql;
    QVariantList params;
    if (!m_locationCode.trimmed().isEmpty()) {
        sql = QStringLiteral(
            "Select TOP %1 A.ItemID as Code, A.ItemName As [Product Name], A.ItemDesc As Description, "
            "B.SupplierName As Supplier, Case when D.ItemStatus = 1 then 'Inactive' Else 'Active' end  As Status, "
            "A.Packing, C.ItemClassificationName From tbInvMaster A "
            "Left Outer Join tbInvent D ON A.ItemID = D.ItemID "
            "Left Outer Join tbInvSupplier B ON A.SupplierID = B.SupplierID "
            "Left Outer join tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID "
            "Where D.LocationID = ? and ((D.ItemStatus = 0 or D.ItemStatus is Null ) and (isnull(A.ItemStatus,0) = 0)) "
            "and ");
        params << m_locationCode;
    } else {
        sql = QStringLiteral(
            "Select TOP %1 A.ItemID as Code, A.ItemName As [Product Name], A.ItemDesc As Description, "
            "B.SupplierName As Supplier,Case when A.ItemStatus = 1 then 'Inactive' Else 'Active' End  As Status, "
            "A.Packing, C.ItemClassificationName From tbInvMaster A "
            "Left Outer Join tbInvSupplier B ON A.SupplierID = B.SupplierID "
            "Left Outer Join tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID "
            " Where ( A.ItemStatus = 0 or A.ItemStatus is Null ) and ");
    }
    if (isNumericText(text)) {
        sql += QStringLiteral(" A.ItemID = ? ");
        params << text.trimmed();
    } else {
        sql += QStringLiteral(" A.ItemName Like ? ");
        params << like->toUpper();
    }
    sql += QStringLiteral(" Order by A.ItemName, A.ItemDesc");

    const int rows = m_list->load([sql, params](int maxRows) { return db().open(sql.arg(maxRows), params); });
    grdLookup->setEnabled(rows > 0);
    cmdSelect->setEnabled(rows > 0);
    if (rows == 0) {
        m_list->clear();
        return false;
    }
    if (rows == 1) {
        blnExactMatch = true;
        SearchString = m_list->rows().rows().first().value(0).toString();
    }
    grdLookup->setCurrentCell(0, 0);
    const int widths[] = {1000, 3000, 2000, 3000, 2000, 2000};
    for (int c = 0; c < 6; ++c) grdLookup->setColWidth(c, widths[c]);
    return true;
}

void frmItemLookup::cmdSearch_Click() {
    if (SearchItems(txtSearch->text()))
        grdLookup->setFocus();
    else
        txtSearch->setFocus();
}

void frmItemLookup::cmdSelect_Click() {
    const int row = qMax(1, grdLookup->Row());
    if (row >= grdLookup->Rows()) return;
    m_chosen = grdLookup->TextMatrix(row, 0);
    ItemName = grdLookup->TextMatrix(row, 1);
    accept();
}

}  // namespace tablora
