#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;

// "Item Search": finds a dangerous-drug item by code or by any part of its
// name and writes it into the report dialog's item box (name and description
// as its text, the code as its "Tag" property).
class frmItemSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmItemSearch(QWidget* parent = nullptr);

    QString strITEMCODE;
    // The item box of the dangerous-drug report dialog that receives the choice.
    QLineEdit* target = nullptr;

    QLineEdit* txtItemCode = nullptr;
    QPushButton* cmdSearch = nullptr;
    FlexGrid* fgItems = nullptr;
    QPushButton* cmdSELECT = nullptr;

    // Loads (searching strITEMCODE) and shows the window modally.
    int Show();
    void cmdSearch_Click();
    void cmdSELECT_Click();

private:
    void search();
};

}  // namespace tablora
