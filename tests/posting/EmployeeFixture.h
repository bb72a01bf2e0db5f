#pragma once
// A signed-in run at the counter with an employee's visit, two items, the
// employee accounts and a discount, for the employee-medicine window's tests.
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/frmEmployee.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/OutpatientPickerNoPrevious.h"
#include "suite/OutpatientService.h"
#include "support/Fixture.h"

#include <QLineEdit>
#include <QTest>

namespace tablora::test {

// An employee with a visit, two items, the employee accounts and a discount.
class EmployeeFixture : public Fixture {
public:
    EmployeeFixture() {
        db().setHostId(QStringLiteral("WS-TEST"));
        db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
        Prompt::setScripted(true);
        gClientCode = QStringLiteral("ZOB");
        gLocationID = QStringLiteral("20");
        gHasValidation = false;
        gEmpCreditLimit = false;
        gEmpOutPrice = false;
        gMarkUpGroup = false;
        gAllowZeroOnHand = false;
        gByGeneric = false;
        gShowAntibioticColor = false;
        gEmployeeRate = 0;
        gVATRate = 0;
        gDrug = new DrugService;
        gDosage = new DosageService;
        gDosageList = new DosagePicker;
        gDrugList = new DrugPicker;
        gOutpatient = new OutpatientService;
        gCompany = new CompanyService;
        gCompanyList = new CompanyPicker;
        gOutpatientListNoPrevious = new OutpatientPickerNoPrevious;
        const QString cs = db().connectionString();
        for (SuiteComponent* c :
             std::initializer_list<SuiteComponent*>{gDrug, gDosage, gDosageList, gDrugList, gOutpatient, gCompany,
                                                    gCompanyList, gOutpatientListNoPrevious})
            c->InitConnection(cs);
        exec(
            "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class, CreditLimit) VALUES "
            "('E100', 'HOSPITAL EMPLOYEES', 'Y', 1000), ('F100', 'FRINGE BENEFITS', 'FB', 500), "
            "('S100', 'EMPLOYEE ADVANCES', 'S', 0)");
        exec(
            "INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Frequency, Description) VALUES ('TID', 3, 'THREE TIMES A "
            "DAY')");
        exec("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES ('ED', 'EMPLOYEE DISCOUNT')");
        exec(
            "INSERT INTO tbPharmaDiscounts (Discount, TypeA, DiscountCode, DiscountName) VALUES (10, 1, 'ED', "
            "'EMPLOYEE')");
        exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, AccountNum) "
            "VALUES ('H7', 'LUNA', 'ROSA', 'M', 'FEMALE', '1985-01-01', 'S100'), "
            "('H8', 'LUMBAO', 'PEDRO', 'C', 'MALE', '1979-01-01', 'E100')");
        exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate) "
            "VALUES ('5001B', 'H7', 'S100', '2026-12-12')");
        exec("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES (?, 41)", {gUserCode});
        item("100001", "PARACETAMOL", "500 MG", 12.5, 500);
        item("100002", "AMOXICILLIN", "500 MG", 20, 100);
    }

    void item(const QString& id, const QString& name, const QString& desc, double price, double onHand) {
        exec("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemStatus) VALUES (?, ?, ?, 0)", {id, name, desc});
        exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES (?, '20', ?, ?, "
            "?)",
            {id, onHand, price, price});
    }
};

// Opens the window and takes the visit as an employee account ("No" to the fringe question).
inline void openOnVisit(frmEmployee& w, const QString& account = QStringLiteral("E100")) {
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtIDNum->setText(QStringLiteral("5001B"));
    w.txtAcctNum->setText(account);
    Prompt::queueAnswer(Prompt::Answer::No);
    w.cmdHospNum_Click();
}

inline void commitCell(frmEmployee& w, int row, int c, const QString& text) {
    w.flexMSEntry->setCurrentCell(row - 1, c);
    w.editor->openOn(row, c);
    w.txtEntry->setText(text);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

}  // namespace tablora::test
