#include "app/mdlMain.h"
#include "app/clsPharmaSwitches.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/RunState.h"
#include "suite/CashDateService.h"
#include "suite/CashInvoiceService.h"
#include "suite/CashNumberService.h"
#include "suite/ChargeSlipPicker.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/InpatientPicker.h"
#include "suite/IssuedMedsService.h"
#include "suite/OptionsService.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientPickerNoPrevious.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"

#include <QWidget>

namespace tablora {

RunValues gRunValues;

namespace {
std::unique_ptr<clsPharmaSwitches> g_switches;

template <class T>
void release(T*& p) {
    delete p;
    p = nullptr;
}
}  // namespace

clsPharmaSwitches& PharmaSwitches() {
    if (!g_switches) g_switches = std::make_unique<clsPharmaSwitches>();
    return *g_switches;
}

Database& db() {
    Database* d = gCurrentUser ? gCurrentUser->SQLConnection() : nullptr;
    if (!d)
        throw AppError(3704, QStringLiteral("ADODB.Connection"),
                       QStringLiteral("Operation is not allowed when the object is closed."));
    return *d;
}

void registerDLLS() {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.registerDLLS"));
    try {
        scope.line(100);
        gChargeSlipList = new ChargeSlipPicker;
        scope.line(102);
        gOutpatientList = new OutpatientPicker;
        scope.line(104);
        gOptions = new OptionsService;
        scope.line(106);
        gCompany = new CompanyService;
        scope.line(108);
        gInpatientList = new InpatientPicker;
        scope.line(110);
        gOutpatientListNoPrevious = new OutpatientPickerNoPrevious;
        scope.line(112);
        gCurrentUser = new SessionLogin;
        scope.line(114);
        gDrug = new DrugService;
        scope.line(116);
        gCompanyList = new CompanyPicker;
        scope.line(120);
        gIssuedMeds = new IssuedMedsService;
        scope.line(122);
        gDosage = new DosageService;
        scope.line(124);
        gDosageList = new DosagePicker;
        scope.line(126);
        gDoctor = new DoctorService;
        scope.line(128);
        gDoctorList = new DoctorPicker;
        scope.line(130);
        gDispenser = new DispenserService;
        scope.line(132);
        gCashDate = new CashDateService;
        scope.line(134);
        gCashInvoice = new CashInvoiceService;
        scope.line(136);
        gCashNumbers = new CashNumberService;
        scope.line(138);
        gOutpatient = new OutpatientService;
        scope.line(140);
        gPatient = new PatientService;
        scope.line(142);
        gDispenserList = new DispenserPicker;
    } catch (...) {
        scope.raise();
    }
}

void releaseComponents() {
    release(gChargeSlipList);
    release(gOutpatientList);
    release(gOptions);
    release(gCompany);
    release(gInpatientList);
    release(gOutpatientListNoPrevious);
    release(gDrug);
    release(gCompanyList);
    release(gIssuedMeds);
    release(gDosage);
    release(gDosageList);
    release(gDoctor);
    release(gDoctorList);
    release(gDispenser);
    release(gCashDate);
    release(gCashInvoice);
    release(gCashNumbers);
    release(gOutpatient);
    release(gPatient);
    release(gDispenserList);
    release(gDrugList);
    release(gCurrentUser);
    g_switches.reset();
}

void resetRunState() {
    clearRegisteredRunState();
    releaseComponents();
    gRunValues = RunValues();
}

DrugPickList& drugPickList(const QString& window) {
    auto* list = dynamic_cast<DrugPickList*>(gDrugList);
    if (!list) throw AppError(91, window, QStringLiteral("Object variable not set"));
    return *list;
}

}  // namespace tablora
