#pragma once
// A signed-in run with the suite's components, one admitted in-patient, one
// out-patient visit and a master-file patient, for the manual posting windows.
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientPickerNoPrevious.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "support/Fixture.h"
#include "support/SourcePaths.h"

#include <QStringList>

namespace tablora::test {

class ManualFixture : public Fixture {
public:
    static constexpr const char* kAdmission = "2026000301";
    static constexpr const char* kVisit = "OPD0001";

    ManualFixture() {
        atTheCounter();
        useSourceReports();
        gECartLocationID = QStringLiteral("21");
        gDrug = new DrugService;
        gPatient = new PatientService;
        gDosage = new DosageService;
        gDosageList = new DosagePicker;
        gDoctor = new DoctorService;
        gDoctorList = new DoctorPicker;
        gDrugList = new DrugPicker;
        gInpatientList = new InpatientPicker;
        gOutpatient = new OutpatientService;
        gOutpatientList = new OutpatientPicker;
        gOutpatientListNoPrevious = new OutpatientPickerNoPrevious;
        gCompany = new CompanyService;
        gCompanyList = new CompanyPicker;
        connect({gDrug, gPatient, gDosage, gDosageList, gDoctor, gDoctorList, gDrugList, gInpatientList, gOutpatient,
                 gOutpatientList, gOutpatientListNoPrevious, gCompany, gCompanyList});
        exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('NS1', 'NURSE STATION 1')");
        exec("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('W', 'WARD', 25)");
        exec(
            "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID) VALUES ('101', 'ROOM 101', "
            "'W', 'NS1')");
        exec(
            "INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D1', 'SANTOS', 'ANA'), ('D2', "
            "'REYES', 'JOSE')");
        exec(
            "INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Frequency, Description) VALUES ('TID', 3, 'THREE TIMES A "
            "DAY'), ('OD', 1, 'ONCE')");
        exec("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class) VALUES ('EMP', 'EMPLOYEES', 'S')");
        exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, AccountNum) "
            "VALUES "
            "('H1', 'O''BRIEN', 'MARK', 'T', 'MALE', '1980-05-05', 'H1'), ('H2', 'LIM', 'ROSA', 'C', 'FEMALE', "
            "'1990-01-01', ''), "
            "('H3', 'TAN', 'LEO', 'B', 'MALE', '1970-01-01', 'EMP')");
        exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID, LastName, FirstName) "
            "VALUES (?, 'H1', 'H1', 'D2', '101', 'O''BRIEN', 'MARK'), ('2026000302', 'H2', 'H2', 'D1', '101', 'LIM', "
            "'ROSA')",
            {kAdmission});
        exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, DoctorID, LastName, "
            "FirstName) "
            "VALUES (?, 'H1', 'H1', '2026-12-12 08:00:00', 'D1', 'O''BRIEN', 'MARK'), "
            "('OPD0002', 'H2', 'H2', '2026-12-12 08:30:00', 'D2', 'LIM', 'ROSA')",
            {kVisit});
        item("10001", "PARACETAMOL", "500 MG", 10, 50);
        item("10002", "AMOXICILLIN", "500 MG", 4, 100);
        item("00077", "CEFUROXIME", "750 MG", 100.5, 20);
        setPrintSink([this](Report& r) { printed << r.document().text(); });
    }
    ~ManualFixture() { setPrintSink({}); }

    void item(const QString& id, const QString& name, const QString& desc, double price, double onHand) {
        exec("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemStatus) VALUES (?, ?, ?, 0)", {id, name, desc});
        exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES (?, '20', ?, ?, "
            "?)",
            {id, onHand, price, price * 1.2});
    }

    // Texts of the slips printed since the fixture started.
    QStringList printed;
};

}  // namespace tablora::test
