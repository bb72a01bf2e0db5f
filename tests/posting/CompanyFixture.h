#pragma once
// A signed-in run with the suite's components, an admitted company patient,
// an out-patient visit of a company account and items with list costs, for
// the company-medicine windows' tests.
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/company/frmEntryMarkup.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPickerNoPrevious.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/PickLists.h"
#include "support/SourcePaths.h"

#include <QLineEdit>
#include <QTest>

namespace tablora::test {

class CompanyFixture : public Fixture {
public:
    static constexpr const char* kAdmission = "2026000301";
    static constexpr const char* kVisit = "2026000311B";

    CompanyFixture() {
        atTheCounter();
        useSourceReports();
        gDrug = new DrugService;
        gPatient = new PatientService;
        gOutpatient = new OutpatientService;
        gDosage = new DosageService;
        gDosageList = new DosagePicker;
        gDoctor = new DoctorService;
        gDoctorList = new DoctorPicker;
        gDrugList = new DrugPicker;
        gInpatientList = new InpatientPicker;
        gOutpatientListNoPrevious = new OutpatientPickerNoPrevious;
        gCompany = new CompanyService;
        gCompanyList = new CompanyPicker;
        connect({gDrug, gPatient, gOutpatient, gDosage, gDosageList, gDoctor, gDoctorList, gDrugList, gInpatientList,
                 gOutpatientListNoPrevious, gCompany, gCompanyList});
        exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('NS1', 'NURSE STATION 1')");
        exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, StationID) VALUES ('101', 'ROOM 101', 'NS1')");
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D1', 'SANTOS', 'ANA')");
        exec(
            "INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Frequency, Description) VALUES ('TID', 3, 'THREE TIMES A "
            "DAY')");
        exec(
            "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class, OutPrice) VALUES "
            "('C01', 'O''HARA SHIPPING', 'I', 0), ('C02', 'FAIR PRICE CORP', 'I', 1), ('S01', 'STAFF ADVANCES', 'S', "
            "0)");
        exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, AccountNum) "
            "VALUES ('H1', 'O''BRIEN', 'MARK', 'T', 'MALE', '1980-05-05', 'C01'), "
            "('H2', 'CRUZ', 'LINA', 'M', 'FEMALE', '1990-01-01', 'C01')");
        exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID) VALUES (?, 'H1', "
            "'C01', 'D1', '101')",
            {kAdmission});
        exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, DoctorID) "
            "VALUES (?, 'H2', 'C01', '2026-12-12 08:00:00', 'D1')",
            {kVisit});
        item("101", "PARACETAMOL", "500 MG", 80, 50);
        item("102", "AMOXICILLIN", "500 MG", 10.37, 4);
        item("103", "CEFUROXIME", "750 MG", 20, 100);
    }

    void item(const QString& id, const QString& name, const QString& desc, double listCost, double onHand) {
        exec("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemStatus, ListCost) VALUES (?, ?, ?, 0, ?)",
             {id, name, desc, listCost});
        exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES (?, '20', ?, "
            "99, 12.5)",
            {id, onHand});
    }
};

// Opens the editor on a line's cell and commits the text as Enter would.
inline void commitCell(frmEntryMarkup& w, int row, int c, const QString& text) {
    w.flexMSEntry->setCurrentCell(row - 1, c);
    w.editor->openOn(row, c);
    w.txtEntry->setText(text);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

// Item, dosage and quantity of a line.
inline void enterLine(frmEntryMarkup& w, int row, const QString& code, const QString& quantity) {
    commitCell(w, row, 1, code);
    commitCell(w, row, 3, QStringLiteral("TID"));
    commitCell(w, row, 4, quantity);
}

// The text of the slips printed while it lives.
struct PrintedSlips {
    QStringList texts;
    PrintedSlips() {
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    ~PrintedSlips() { setPrintSink({}); }
};

}  // namespace tablora::test
