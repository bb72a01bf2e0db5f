#pragma once
// A supervisor signed in, with four employees of whom 1002 has rights stored,
// for the user-setting editor's tests.
#include "app/frmUserSetting.h"
#include "app/mdlMain.h"
#include "platform/FlexGrid.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"

#include <QTest>

namespace tablora::test {

// Only a supervisor opens the editor: the tests work as one.
struct UserSettingFixture : Fixture {
    UserSettingFixture() { gCurrentUser->takeOver("1001", "SANTIAGO, ROBERTO", "SUPERVISOR"); }

    void employees() {
        exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES ('1001', '5B', '15', 'A', 'S'), ('1002', '5B', '15', 'U', 'U'), ('1003', '5B', '15', 'U', 'U'), "
            "('2001', '5B', '20', 'U', 'U')");
        exec(
            "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES "
            "('1001', 'SANTIAGO', 'ROBERTO'), ('1002', 'PASCUAL', 'ANGELICA'), ('1003', 'D''ANGELO', 'MARIA'), "
            "('2001', 'GONZALES', 'TERESA')");
        exec(
            "INSERT INTO tbPharmaUserSettings (EmployeeID, canManualPosting, canProcessRequest, canUnitDose, "
            "canReturned, canCorrection, canViewPostedMeds, canDrugInquiry, canVerification, canViewReport, "
            "canViewIncomeReport, canViewListofCorectedReports) VALUES ('1002', 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1)");
    }

    // The rights stored for the employee: the nine boxes, then the income and corrected reports'.
    QString storedRights(const QString& code) {
        return scalar(
                   "SELECT canManualPosting || canProcessRequest || canUnitDose || canReturned || canCorrection || "
                   "canViewPostedMeds || canDrugInquiry || canVerification || canViewReport || '/' || "
                   "ifnull(canViewIncomeReport, '') || ifnull(canViewListofCorectedReports, '') "
                   "FROM tbPharmaUserSettings WHERE EmployeeID = ?",
                   {code})
            .toString();
    }
};

// The grid row that holds the employee code.
inline int rowOf(const FlexGrid& grid, const QString& code) {
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, 1) == code) return r;
    return -1;
}

inline void clickEmployee(frmUserSetting& w, const QString& code) {
    const int row = rowOf(*w.grdList, code);
    QVERIFY(row > 0);
    QTest::mouseClick(w.grdList->viewport(), Qt::LeftButton, {},
                      w.grdList->visualItemRect(w.grdList->item(row - 1, 1)).center());
}

}  // namespace tablora::test
