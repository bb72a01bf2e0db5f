#pragma once
#include "cash/invoices/SalesInvoices.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;

// "Sales Invoice Cancellation": finds a sales invoice through the list,
// reverses its stock-card lines and marks it cancelled.
class frmSICancellation : public QDialog {
    Q_OBJECT
public:
    explicit frmSICancellation(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    QLineEdit* txtSINumber = nullptr;
    QPushButton* cmdFind = nullptr;
    QLabel* lblPayeeName = nullptr;
    FlexGrid* grdItemList = nullptr;
    QLabel* lblTotalAmount = nullptr;
    QLabel* lblTotalDiscount = nullptr;
    QPushButton* cmdCancelSI = nullptr;
    QPushButton* cmdClose = nullptr;

    // The column's leading numbers added up, "#,##0.00".
    QString computeTotal(int column) const;
    void ClearCancellation();
    void cmdFind_Click();
    void cmdCancelSI_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillItemGrid();
    // The invoice the lines were loaded for; the cancellation acts on it alone.
    QString mLoadedNumber;
    QVector<InvoiceLine> mLines;
};

}  // namespace tablora
