#pragma once
#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace tablora {

// Chooses where the databases are: embedded files or a SQL Server through ODBC.
class frmConnection : public QDialog {
    Q_OBJECT
public:
    explicit frmConnection(QWidget* parent = nullptr);

    QRadioButton* optEmbedded = nullptr;
    QRadioButton* optOdbc = nullptr;
    QLineEdit* txtFolder = nullptr;
    QLineEdit* txtOdbc = nullptr;
    // Masked and empty: left so, the stored password stays.
    QLineEdit* txtPassword = nullptr;

    void cmdOK_Click();

private:
    QString m_storedPassword;
};

}  // namespace tablora
