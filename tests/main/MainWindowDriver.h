#pragma once
// The main window on a fixture's database, driven as the pharmacist does.
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/frmPharma.h"
#include "platform/FlexGrid.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"

#include <QTest>
#include <QTreeWidget>

namespace tablora::test {

// The signed-in user's sign-in row as a sign-in finds it: active, in the session's department,
// without the supervisor mark. Every command reads it again; a row the test wrote stays as it is.
inline void signInRow() {
    Database& db = *gCurrentUser->SQLConnection();
    Database::EmbeddedOnly testSql(db);
    Database::SettingUp testRows(db);
    const QString department = gCurrentUser->PasswordDeptCode;
    db.execute(
        QStringLiteral("INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, DepartmentID, Right_Code1, Right_Code2) "
                       "SELECT ?, ?, 'U', 'U' WHERE NOT EXISTS (SELECT 1 FROM PASSWORD..tbPasswordMain WHERE "
                       "EmployeeId = ? AND DepartmentID = ?)"),
        {gUserCode, department, gUserCode, department});
}

// Every right of the pharmacy's for the user.
inline void allRights(Fixture& f, const QString& user = QStringLiteral("1001")) {
    f.exec(
        "INSERT INTO tbPharmaUserSettings (EmployeeID, canProcessRequest, canUnitDose, canManualPosting, canReturned, "
        "canCorrection, canViewPostedMeds, canDrugInquiry, canVerification, canViewReport) VALUES (?, 1, 1, 1, 1, 1, "
        "1, 1, 1, 1)",
        {user});
}

// The main window as the signed-in user opens it.
inline void openMainWindow(frmPharma& w) {
    signInRow();
    // A fixture that made the patient service already keeps it.
    if (!gPatient) gPatient = new PatientService;
    gPatient->InitConnection(gCurrentUser->SQLConnection()->connectionString());
    w.Form_Load();
    w.show();
}

inline void clickNode(frmPharma& w, const QString& key) {
    QTreeWidgetItem* item = w.node(key);
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    w.treCategory->scrollToItem(item);
    QTest::mouseClick(w.treCategory->viewport(), Qt::LeftButton, {}, w.treCategory->visualItemRect(item).center());
}

inline void doubleClickRow(frmPharma& w, int row) {
    w.flexMSHList->setRow(row);
    const QRect cell = w.flexMSHList->visualRect(w.flexMSHList->model()->index(row - 1, 2));
    QTest::mouseDClick(w.flexMSHList->viewport(), Qt::LeftButton, {}, cell.center());
}

inline QStringList listColumn(const frmPharma& w, int c) {
    QStringList out;
    for (int r = 1; r < w.flexMSHList->Rows(); ++r) out << w.flexMSHList->TextMatrix(r, c);
    return out;
}

}  // namespace tablora::test
