#pragma once
#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

class BoxCheck;
class ListGrid;

// "Stock Card": the header of one item at one location and its movements
// over a period, newest or oldest first, printed in a tabular or plain layout.
class frmStockCard : public QDialog {
    Q_OBJECT
public:
    explicit frmStockCard(QWidget* parent = nullptr);

    QComboBox* cboLocation = nullptr;  // location names; the chosen id is locationTag
    QLineEdit* txtProdCode = nullptr;
    QLineEdit* txtProdName = nullptr;
    QLineEdit* txtLastInvCount = nullptr;
    QLineEdit* txtOnHand = nullptr;
    QLineEdit* txtAveCons = nullptr;
    QLineEdit* txtAveCost = nullptr;
    QLineEdit* txtListCost = nullptr;
    QDateEdit* txtStartDate = nullptr;
    QDateEdit* txtEndDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    ListGrid* grdStock = nullptr;
    QRadioButton* optDESC = nullptr;
    QRadioButton* optASC = nullptr;
    QCheckBox* chkTabular = nullptr;
    QPushButton* cmdPrint = nullptr;
    QString locationTag;

    // Fills a location list by the first flag that holds (see the statements).
    void LoadLocation(QComboBox* objLocation, bool blnDispensingArea, bool blnLoadDefault, bool blnWarehouse,
                      bool blnForPO, bool blnSelective);
    // Whether the named location may be used; its id and warehouse flag come back.
    bool ValidateLocation(const QString& lstrLocation, QString& lstrLocationID, bool& lblnWarehouse,
                          bool blnCheckRight);

    // Leaving the location box: false keeps the focus there.
    bool cboLocation_Validate();
    void txtProdCode_Validate();
    void cmdOK_Click();
    void cmdPrint_Click();
    // The statement of the last listing.
    QString lastStatement() const { return m_lastStatement; }

private:
    void buildLayout();
    void Form_Load();
    // The item's header at the chosen location; false, the header cleared, when the location does not stock it.
    bool loadHeader();
    void clearHeader();
    void clearGrid();
    // The location and product boxes, checked again by a command run from within them.
    std::vector<BoxCheck*> m_boxChecks;
    QString m_lastStatement;
};

}  // namespace tablora
