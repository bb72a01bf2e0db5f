#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace tablora {

// Shows a number that was just saved (assessment, invoice, surcharge) in
// large red type.
class frmChargeslip : public QDialog {
    Q_OBJECT
public:
    explicit frmChargeslip(QWidget* parent = nullptr);

    QString Chargeslip;

    QLabel* lblChargeSlip = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
};

}  // namespace tablora
