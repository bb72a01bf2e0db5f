#include "shared/frmItemLookup.h"
#include "database/Dialect.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/WindowFont.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tablora {

frmItemLookup& frmItemLookup::instance() {
    static RunInstance<frmItemLookup> dialog([] { return new frmItemLookup; });
    return dialog.get();
}

frmItemLookup::frmItemLookup(QWidget* parent)
    : SearchDialog({QStringLiteral("frmItemLookup"), 10155, 5910, QStringLiteral("&Search"), QStringLiteral("&Close"),
                    /*downMovesToList*/ false, 0, 1},
                   parent) {
    setWindowTitle(QStringLiteral("Product Search"));
    setFont(windowFont());
    Label3 = new QLabel(QStringLiteral("Location"), this);
    txtLocation = new QLineEdit(this);
    txtLocation->setObjectName(QStringLiteral("txtLocation"));
    txtLocation->setReadOnly(true);
    m_layout->addWidget(Label3, 0, 0);
    m_layout->addWidget(txtLocation, 0, 1, 1, 2);
}

frmItemLookup::Item frmItemLookup::Show() {
    m_chosenName.clear();
    Form_Load();
    Prompt::exec(this);
    return {m_chosen, m_chosen.isEmpty() ? QString() : m_chosenName};
}

void frmItemLookup::Form_Load() {
    txtLocation->setText(m_locationName);
    startSearch();
}

PagedQuery frmItemLookup::matches(const QString& text, const QString& like) {
    QString sql;
    QVariantList params;
    if (!m_locationCode.trimmed().isEmpty()) {
        sql =
            QStringLiteral(
                "Select TOP %1 A.ItemID as Code, A.ItemName As [Product Name], A.ItemDesc As Description, "
                "B.SupplierName As Supplier, Case when D.ItemStatus = 1 then 'Inactive' Else 'Active' end  As Status, "
                "A.Packing, C.ItemClassificationName From tbInvMaster A "
                "Left Outer Join tbInvent D ON A.ItemID = D.ItemID "
                "Left Outer Join tbInvSupplier B ON A.SupplierID = B.SupplierID "
                "Left Outer join tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID "
                "Where D.LocationID = ") +
            textKey() +
            QStringLiteral(" and ((D.ItemStatus = 0 or D.ItemStatus is Null ) and (isnull(A.ItemStatus,0) = 0)) and ");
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
        sql += QStringLiteral(" A.ItemID = %1 ").arg(textKey());
        params << text.trimmed();
    } else {
        sql += QStringLiteral(" A.ItemName Like %1 ").arg(textKey());
        params << like.toUpper();
    }
    // By name and description, then by code, which tells apart the items of one name.
    return {sql,
            params,
            {QStringLiteral("ISNULL(A.ItemName, '')"), QStringLiteral("ISNULL(A.ItemDesc, '')"),
             QStringLiteral("A.ItemID")},
            {QStringLiteral("Product Name"), QStringLiteral("Description"), QStringLiteral("Code")}};
}

void frmItemLookup::listed(int rows) {
    if (rows == 0) {
        m_list->clear();
        return;
    }
    const int widths[] = {1000, 3000, 2000, 3000, 2000, 2000};
    for (int c = 0; c < 6; ++c) grdLookup->setColWidth(c, widths[c]);
}

void frmItemLookup::chosen(int row) { m_chosenName = grdLookup->TextMatrix(row, 1); }

}  // namespace tablora
