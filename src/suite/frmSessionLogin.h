#pragma once
#include <QDialog>

class QLineEdit;
class QLabel;

namespace tablora {

class SessionLogin;

// The suite's sign-in window: employee code and password, and where the
// databases are (this workstation's embedded files or a hospital's server).
class frmSessionLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmSessionLogin(SessionLogin& login, QWidget* parent = nullptr);

    QLineEdit* txtEmployeeCode = nullptr;
    QLineEdit* txtPassword = nullptr;

    void cmdOK_Click();
    void cmdConnection_Click();

private:
    void showTarget();
    SessionLogin& m_login;
    QLabel* lblServer = nullptr;
};

}  // namespace tablora
