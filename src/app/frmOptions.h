#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tablora {

// Edits the senior-citizen discount and the ward-request list's refresh rate.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

    QLineEdit* txtSCDiscount = nullptr;
    QLineEdit* txtRefreshRate = nullptr;
    QPushButton* cmdOK = nullptr;

    void Form_Load();
    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tablora
