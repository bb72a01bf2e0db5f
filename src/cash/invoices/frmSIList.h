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
    // The row the window closed on.
    struct Row {
        QString refnum;
        double totalAmount = 0;
        double totalDiscount = 0;
        QString transDate;
        QString payee;
    };

    explicit frmSIList(QWidget* parent = nullptr);
    // Shows the cashier's invoices; the row current when the window closed.
    static Row ask(QWidget* parent);
    const Row& chosen() const { return m_chosen; }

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
    Row m_chosen;
};

}  // namespace tablora
