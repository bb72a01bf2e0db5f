#include "suite/frmConnection.h"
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
    txtOdbc = new QLineEdit(s.odbcConnection, this);
    txtOdbc->setObjectName(QStringLiteral("txtOdbc"));
    txtOdbc->setPlaceholderText(QStringLiteral(
        "DRIVER={FreeTDS};SERVER=host;PORT=1433;DATABASE=INVENTORY;UID=user;PWD=password;TDS_Version=7.4"));
    (s.kind == ConnectionSettings::Kind::Odbc ? optOdbc : optEmbedded)->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(optEmbedded);
    form->addRow(QStringLiteral("Folder"), txtFolder);
    form->addRow(optOdbc);
    form->addRow(QStringLiteral("Connection string"), txtOdbc);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmConnection::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(560, sizeHint().height());
}

void frmConnection::cmdOK_Click() {
    ConnectionSettings s;
    s.kind = optOdbc->isChecked() ? ConnectionSettings::Kind::Odbc : ConnectionSettings::Kind::Embedded;
    s.folder = txtFolder->text().trimmed();
    if (s.folder.isEmpty()) s.folder = ConnectionSettings::defaultFolder();
    s.odbcConnection = txtOdbc->text().trimmed();
    s.save();
    accept();
}

}  // namespace tablora
