#pragma once
#include <QDialog>
#include <QMap>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tablora {

// "PDEA REPORT": one dangerous drug and a period, report 87.
class frmPDEA : public QDialog {
    Q_OBJECT
public:
    explicit frmPDEA(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    QLineEdit* txtDRUG = nullptr;  // the chosen item's id is its "Tag" property
    QPushButton* cmdSearch = nullptr;
    QDateEdit* dtStartDate = nullptr;
    QDateEdit* DTEndDate = nullptr;
    QPushButton* cmdOK = nullptr;

    // Resolves a typed code among the dangerous drugs; false leaves the box as it is.
    bool FindPDEAItem(const QString& code);
    void cmdSearch_Click();
    void cmdOK_Click();
};

}  // namespace tablora
