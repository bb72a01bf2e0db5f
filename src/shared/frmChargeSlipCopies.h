#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class UpDownControl;

// Number of charge slip copies: from the main menu (`fromMain`) it edits the
// workstation's stored number; from a printing window it gives the copies of
// one print.
class frmChargeSlipCopies : public QDialog {
    Q_OBJECT
public:
    explicit frmChargeSlipCopies(QWidget* parent = nullptr);
    // The copies of one print the user chose; 0 when closed without OK.
    static int askCopies(QWidget* parent);

    bool fromMain = false;
    // The copies of one print given at the last showing; 0 when closed without OK.
    int copies() const { return m_copies; }

    QLabel* Label1 = nullptr;
    QLineEdit* txtCopies = nullptr;
    UpDownControl* UpDown = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    // The arrows step the count within what a print may have.
    void stepCopies(int step);
    int m_copies = 0;
};

}  // namespace tablora
