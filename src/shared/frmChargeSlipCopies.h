#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tablora {

// Number of charge slip copies: from the main menu (`fromMain`) it edits the
// workstation's stored number; from a printing window it returns the copies
// of one print in `NumCopies` (0 when closed without OK).
class frmChargeSlipCopies : public QDialog {
    Q_OBJECT
public:
    explicit frmChargeSlipCopies(QWidget* parent = nullptr);

    qint16 NumCopies = 0;
    bool fromMain = false;

    QLabel* Label1 = nullptr;
    QLineEdit* txtCopies = nullptr;
    QScrollBar* UpDown = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
};

}  // namespace tablora
