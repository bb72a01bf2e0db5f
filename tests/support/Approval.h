#pragma once
#include "app/frmDeletePassword.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tablora::test {

// A supervisor (department 00, rights A and S) who may approve with the access code.
inline void addSupervisor(Fixture& f, const QString& id, const QString& password = QStringLiteral("Secret1")) {
    f.exec(
        "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
        "VALUES (?, ?, '00', 'A', 'S')",
        {id, PasswordCipher(QStringLiteral("E"), kPasswordKey, password)});
}

// The next access-code window is answered by the supervisor, typed as a user would.
inline void approveNextAs(const QString& id, const QString& password = QStringLiteral("Secret1")) {
    Prompt::queueDialog([id, password](QDialog* d) {
        auto* access = static_cast<frmDeletePassword*>(d);
        access->txtUserID->setText(id);
        access->txtPassword->setText(password);
        QTest::mouseClick(access->cmdEnter, Qt::LeftButton);
    });
}

}  // namespace tablora::test
