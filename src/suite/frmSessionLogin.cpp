/*
 * Signs a user in: OK opens the database the stored settings name, if the session has none yet,
 * and then passes the code and password to the SessionLogin. The window is accepted only when that
 * sign-in succeeds; a failure shows its message and leaves the window open for another try. The
 * Connection button changes the settings and drops the session's database, so that the next OK
 * connects anew.
 */
#include "suite/frmSessionLogin.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "suite/ConnectionSettings.h"
#include "suite/SessionLogin.h"
#include "suite/frmConnection.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

// The SessionLogin is held by reference and must outlive the window.
frmSessionLogin::frmSessionLogin(SessionLogin& login, QWidget* parent) : QDialog(parent), m_login(login) {
    setObjectName(QStringLiteral("frmSessionLogin"));
    setWindowTitle(QStringLiteral("Sign In"));
    auto* form = new QFormLayout;
    txtEmployeeCode = new QLineEdit(this);
    txtEmployeeCode->setObjectName(QStringLiteral("txtEmployeeCode"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Employee Code"), txtEmployeeCode);
    form->addRow(QStringLiteral("Password"), txtPassword);
    lblServer = new QLabel(this);
    lblServer->setObjectName(QStringLiteral("lblServer"));
    lblServer->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* connection = buttons->addButton(QStringLiteral("C&onnection..."), QDialogButtonBox::ActionRole);
    connection->setObjectName(QStringLiteral("cmdConnection"));
    // The buttons are connected one by one, not through the box's accepted and rejected signals,
    // so OK closes the window only by way of cmdOK_Click.
    connect(ok, &QPushButton::clicked, this, &frmSessionLogin::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(connection, &QPushButton::clicked, this, &frmSessionLogin::cmdConnection_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblServer);
    layout->addWidget(buttons);
    showTarget();
}

// Loads the settings on each call, so the label also follows a change just saved in the connection
// dialog. For a server only the result of serverAndDatabase is shown, not the whole connection
// string, since nobody has signed in yet.
void frmSessionLogin::showTarget() {
    const ConnectionSettings s = ConnectionSettings::load();
    lblServer->setText(s.kind == ConnectionSettings::Kind::Odbc
                           ? QStringLiteral("Server: ") + ConnectionSettings::serverAndDatabase(s.odbcConnection)
                           : QStringLiteral("Database folder: ") + s.folder);
}

void frmSessionLogin::cmdOK_Click() {
    QString error;
    // A database already open is kept, so after a refused password the next try goes straight to
    // signIn. The settings are loaded at the click, which picks up what the connection dialog
    // saved meanwhile.
    if (!m_login.SQLConnection() && !m_login.connect(ConnectionSettings::load(), &error)) {
        Prompt::message(QStringLiteral("Unable to open the database.\r\n") + error, QStringLiteral("Sign In"),
                        Prompt::Icon::Critical);
        return;
    }
    if (!m_login.signIn(txtEmployeeCode->text(), txtPassword->text(), &error)) {
        Prompt::message(error, QStringLiteral("Sign In"), Prompt::Icon::Exclamation);
        // Only the password is cleared; the employee code stays for the next try.
        txtPassword->clear();
        txtPassword->setFocus();
        return;
    }
    accept();
}

void frmSessionLogin::cmdConnection_Click() {
    frmConnection dialog(this);
    // A cancelled dialog leaves both the open database and the label as they are.
    if (Prompt::exec(&dialog) == QDialog::Accepted) {
        // A new target: the next sign-in opens it.
        m_login.useDatabase(nullptr);
        showTarget();
    }
}

}  // namespace tablora
