/*
 * Owns the one RunValues object and the suite's components that it points to. registerDLLS creates
 * the components, db() reaches the connection through the sign-in component among them, and
 * releaseComponents deletes them and sets their pointers to null. resetRunState does the full
 * clearing, after which registerDLLS has to run again before db() can answer.
 */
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

// The names in the header are references to this object's members, so it is reset by assignment in
// place and they stay valid.
RunValues gRunValues;

namespace {
std::unique_ptr<clsPharmaSwitches> g_switches;

// Setting the pointer to null makes a second release harmless, since deleting null does nothing.
template <class T>
void release(T*& p) {
    delete p;
    p = nullptr;
}

// Registering again replaces a component; the one before it is deleted.
template <class T>
void create(T*& p) {
    // Released first, so if the constructor throws, the pointer is null and does not refer to the
    // deleted component.
    release(p);
    p = new T;
}
}  // namespace

clsPharmaSwitches& PharmaSwitches() {
    if (!g_switches) g_switches = std::make_unique<clsPharmaSwitches>();
    return *g_switches;
}

// A missing sign-in component and one without a connection end in the same error 3704, so callers
// need no null check.
Database& db() {
    Database* d = gCurrentUser ? gCurrentUser->SQLConnection() : nullptr;
    if (!d)
        throw AppError(3704, QStringLiteral("ADODB.Connection"),
                       QStringLiteral("Operation is not allowed when the object is closed."));
    return *d;
}

// Each line number is set just before its step, so a throwing constructor leaves the scope at the
// step that failed. Components created before it remain, and later ones are not touched. gDrugList
// is not created here, though releaseComponents deletes it.
void registerDLLS() {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.registerDLLS"));
    try {
        scope.line(100);
        create(gChargeSlipList);
        scope.line(102);
        create(gOutpatientList);
        scope.line(104);
        create(gOptions);
        scope.line(106);
        create(gCompany);
        scope.line(108);
        create(gInpatientList);
        scope.line(110);
        create(gOutpatientListNoPrevious);
        scope.line(112);
        create(gCurrentUser);
        scope.line(114);
        create(gDrug);
        scope.line(116);
        create(gCompanyList);
        scope.line(120);
        create(gIssuedMeds);
        scope.line(122);
        create(gDosage);
        scope.line(124);
        create(gDosageList);
        scope.line(126);
        create(gDoctor);
        scope.line(128);
        create(gDoctorList);
        scope.line(130);
        create(gDispenser);
        scope.line(132);
        create(gCashDate);
        scope.line(134);
        create(gCashInvoice);
        scope.line(136);
        create(gCashNumbers);
        scope.line(138);
        create(gOutpatient);
        scope.line(140);
        create(gPatient);
        scope.line(142);
        create(gDispenserList);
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
    // The sign-in component goes after the others, so the connection it supplies to db() is still
    // reachable while they are deleted.
    release(gCurrentUser);
    g_switches.reset();
}

void resetRunState() {
    clearRegisteredRunState();
    // Has to come before the assignment below, which sets the pointers to null and would leak
    // components still alive.
    releaseComponents();
    gRunValues = RunValues();
}

DrugPickList& drugPickList(const QString& window) {
    // A dynamic_cast of null gives null, so a list not yet created and a component that is no
    // DrugPickList both raise error 91.
    auto* list = dynamic_cast<DrugPickList*>(gDrugList);
    if (!list) throw AppError(91, window, QStringLiteral("Object variable not set"));
    return *list;
}

}  // namespace tablora
