#pragma once
#include <QDialog>
#include <QMap>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tablora {

// "BUILD FILE": the cash, employee and senior-citizen discount percentages
// and the VAT percentage the whole program uses.
class frmBuildDiscount : public QDialog {
    Q_OBJECT
public:
    explicit frmBuildDiscount(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    QLineEdit* txtCash = nullptr;
    QLineEdit* txtEmployee = nullptr;
    QLineEdit* txtSC = nullptr;
    QLineEdit* txtVAT = nullptr;
    QPushButton* cmdSave = nullptr;

    void Form_Load();
    // Stores the four rates and reloads them into the running program; false after its message.
    bool SaveDiscount();
    void cmdSave_Click();
};

}  // namespace tablora
