#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;
class Recordset;

// "Sales Invoice": the cashier's sales invoices, or those a search finds; the
// row current when the window closes is its result.
class frmSIList : public QDialog {
    Q_OBJECT
public:
    explicit frmSIList(QWidget* parent = nullptr);

    QString refnum;
    double TotalAmount = 0;
    double TotalDiscount = 0;
    QString TransDate;
    QString Payee;

    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdFind = nullptr;
    FlexGrid* grdSIList = nullptr;
    QPushButton* cmdSelect = nullptr;

    void Form_Load();
    void cmdFind_Click();
    void cmdSelect_Click();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillSIGrid(Recordset rows);
    void takeCurrentRow();
};

}  // namespace tablora
