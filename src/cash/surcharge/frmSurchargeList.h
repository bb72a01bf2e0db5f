#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

class FlexGrid;

// "Surcharge": the surcharge slips by status, with reprint and revoke of an unpaid one.
class frmSurchargeList : public QDialog {
    Q_OBJECT
public:
    explicit frmSurchargeList(QWidget* parent = nullptr);

    QRadioButton* optSurcharge[3] = {};
    QLineEdit* txtSearch = nullptr;
    FlexGrid* fgSurchargeList = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdReprint = nullptr;

    void fillGrid();
    void cmdReprint_Click();
    void cmdRevoke_Click();

private:
    QString selectedNumber() const;
    void optSurcharge_Click(int index);
};

}  // namespace tablora
