/*
 * Lets the user edit the stored connection settings: the constructor loads them into the fields,
 * and cmdOK_Click builds a new set from the fields, saves it and closes the window. The password
 * is handled apart from the connection string: it is taken out before the string is shown, kept in
 * m_storedPassword, and put back when the settings are saved. Cancel closes the window without
 * saving.
 */
#include "suite/frmConnection.h"
#include "platform/AppError.h"
#include "suite/ConnectionSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tablora {

frmConnection::frmConnection(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmConnection"));
    setWindowTitle(QStringLiteral("Connection"));
    const ConnectionSettings s = ConnectionSettings::load();
    optEmbedded = new QRadioButton(QStringLiteral("This workstation's database"), this);
    optEmbedded->setObjectName(QStringLiteral("optEmbedded"));
    optOdbc = new QRadioButton(QStringLiteral("Hospital server (ODBC)"), this);
    optOdbc->setObjectName(QStringLiteral("optOdbc"));
    txtFolder = new QLineEdit(s.folder, this);
    txtFolder->setObjectName(QStringLiteral("txtFolder"));
    // The window opens before anyone signs in: the stored password is never shown.
    m_storedPassword = ConnectionSettings::passwordOf(s.odbcConnection);
    txtOdbc = new QLineEdit(ConnectionSettings::withoutPassword(s.odbcConnection), this);
    txtOdbc->setObjectName(QStringLiteral("txtOdbc"));
    txtOdbc->setPlaceholderText(
        QStringLiteral("DRIVER={FreeTDS};SERVER=host;PORT=1433;DATABASE=INVENTORY;UID=user;TDS_Version=7.4"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // Tells that a password is stored while the field's text stays empty, which cmdOK_Click reads
    // as no change.
    if (!m_storedPassword.isEmpty()) txtPassword->setPlaceholderText(QStringLiteral("(stored; type to change)"));
    (s.kind == ConnectionSettings::Kind::Odbc ? optOdbc : optEmbedded)->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(optEmbedded);
    form->addRow(QStringLiteral("Folder"), txtFolder);
    form->addRow(optOdbc);
    form->addRow(QStringLiteral("Connection string"), txtOdbc);
    form->addRow(QStringLiteral("Password"), txtPassword);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmConnection::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(560, sizeHint().height());
}

// The password is looked for in three places, in this order: the masked field, the connection
// string as typed, and the stored one. With the field empty and none in the string, the stored
// password goes back in, even if the server in the string was changed.
void frmConnection::cmdOK_Click() {
    ConnectionSettings s;
    s.kind = optOdbc->isChecked() ? ConnectionSettings::Kind::Odbc : ConnectionSettings::Kind::Embedded;
    s.folder = txtFolder->text().trimmed();
    // A folder of blanks only is empty once trimmed and also becomes the default one.
    if (s.folder.isEmpty()) s.folder = ConnectionSettings::defaultFolder();
    const QString typed = txtOdbc->text().trimmed();
    // Not trimmed, unlike the folder and the string: a blank at either end can belong to the
    // password.
    QString password = txtPassword->text();
    if (password.isEmpty()) password = ConnectionSettings::passwordOf(typed);
    if (password.isEmpty()) password = m_storedPassword;
    // An emptied string is saved empty, without the stored password being added to it.
    s.odbcConnection = typed.isEmpty() ? QString() : ConnectionSettings::withPassword(typed, password);
    // A settings file that cannot be saved (a link in its place) is told, and the window stays.
    runUnhandled([&] {
        s.save();
        // Must follow the save: the sign-in window takes an accepted dialog to mean a new target
        // and drops its connection.
        accept();
    });
}

}  // namespace tablora
