#pragma once
// An in-patient with a senior card, for the posted list's writes.
#include "app/mdlMain.h"
#include "suite/DrugService.h"
#include "suite/InpatientPicker.h"
#include "suite/PatientService.h"
#include "support/Fixture.h"

namespace tablora::test {

constexpr const char* kPostedListPatient = "2026000101";

inline void seedPostedListPatient(Fixture& f) {
    gPatient = new PatientService;
    gInpatientList = new InpatientPicker;
    gDrug = new DrugService;
    f.connect({gPatient, gInpatientList, gDrug});
    f.exec(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex, SeniorCitizenID, SCBookletNumber) "
        "VALUES ('H1', 'SANTOS', 'ANA', 'FEMALE', 'SC-77', 'B-9')");
    f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum) VALUES (?, 'H1', 'H1')",
           {kPostedListPatient});
    f.exec("INSERT INTO PATIENT_DATA..tbPatient2 (IdNum, PatientsMed) VALUES (?, 0)", {kPostedListPatient});
    f.exec(
        "INSERT INTO BILLING..tbAssessmentNum (assessmentnum, PreNumberAssessment, CMAdviseNum, CMNumber) "
        "VALUES (0, 5, 0, 0)");
}

}  // namespace tablora::test
