#pragma once
// The process-wide state of the run: the signed-in user and workstation, the
// suite's components, the site's settings, and the results windows hand on.
#include <QString>
#include <QtGlobal>
#include <memory>

class QWidget;

namespace tablora {

class Database;
class SessionLogin;
class ChargeSlipPicker;
class OutpatientPicker;
class OptionsService;
class CompanyService;
class InpatientPicker;
class OutpatientPickerNoPrevious;
class DrugService;
class CompanyPicker;
class IssuedMedsService;
class DosageService;
class DosagePicker;
class DoctorService;
class DoctorPicker;
class DispenserService;
class CashDateService;
class CashInvoiceService;
class CashNumberService;
class OutpatientService;
class PatientService;
class DispenserPicker;
class SuiteComponent;
class clsPharmaSwitches;

// Signed-in user and workstation.
extern SessionLogin* gCurrentUser;
extern QString gUserCode;
extern QString gUserName;
extern QString gUserPosition;
extern QString gHostID;
extern QString gCheckerID;
extern QString gCheckerName;
extern QString gLocationID;
extern bool gCanProcessRequest;
extern bool gCanUnitDose;

// Run flags.
extern bool gFirstShiftPrompt;
extern bool gShiftChanged;
extern bool gExitRequested;
extern bool gReloadWorkList;
extern bool gDrugFound;
extern QString gStockCardInventoryTypes;
extern QString gStockCardLocationID;
extern qint16 gCommRefreshMinutes;
extern qint16 gSeniorDiscountPercent;
extern bool gBarcodeCancelRequest;
extern bool gBarcodeRetryScan;
extern QString gCashReportDate;
extern bool gCashSaleFirstActivation;
extern QString gLookupResult;

// Site settings.
extern QString gHospitalName;
extern QString gHospitalAddress;
extern QString gClientCode;
extern bool gByGeneric;
extern QString gECartLocationID;
extern bool gAllowZeroOnHand;
extern bool gAllowPriceChange;
extern bool gCompanyMarkup;
extern bool gOptDiscountType;
extern bool gValidateCardNumber;
extern bool gMarkUpGroup;
extern bool gEmpOutPrice;
extern bool gSocializePricing;
extern bool gOPDPrice;
extern qint16 gMaxReceiptEntry;
extern bool gEmpCreditLimit;
extern bool gShowAntibioticColor;
extern bool gPreNumberAssessment;
extern bool gPresetDiscPercent;
extern qint16 gDefaultDiscount;
extern bool gSeparateER;
extern bool gPackageRequest;
extern bool gVarneloEnabled;
extern bool gEmployeeDiscountPH;
extern bool gHasValidation;
extern bool gCheckBarcode;
extern bool gHMOMarkup;
extern bool gAutoDetectShift;
extern double gSeniorRate;
extern double gEmployeeRate;
extern double gVATRate;
extern double gCashSeniorRate;
extern double gCashEmployeeRate;
extern bool gInvSwitch103;
extern bool gInvSwitch104;
extern bool gInvSwitch106;

// The suite's components, created once at start-up.
extern ChargeSlipPicker* gChargeSlipList;
extern OutpatientPicker* gOutpatientList;
extern OptionsService* gOptions;
extern CompanyService* gCompany;
extern InpatientPicker* gInpatientList;
extern OutpatientPickerNoPrevious* gOutpatientListNoPrevious;
extern DrugService* gDrug;
extern CompanyPicker* gCompanyList;
extern IssuedMedsService* gIssuedMeds;
extern DosageService* gDosage;
extern DosagePicker* gDosageList;
extern DoctorService* gDoctor;
extern DoctorPicker* gDoctorList;
extern DispenserService* gDispenser;
extern CashDateService* gCashDate;
extern CashInvoiceService* gCashInvoice;
extern CashNumberService* gCashNumbers;
extern OutpatientService* gOutpatient;
extern PatientService* gPatient;
extern DispenserPicker* gDispenserList;
// DrugPicker, or GenericDrugPicker when the hospital lists drugs by generic name.
extern SuiteComponent* gDrugList;

extern QWidget* gMainForm;

// The shared switch object, created at its first use.
clsPharmaSwitches& PharmaSwitches();

// The run's connection (the sign-in component's).
Database& db();

// Creates the suite's components (the sign-in component included).
void registerDLLS();
// Releases the components and the shared objects (the main window's unload).
void releaseComponents();
// Puts every variable back to its start value (a new run; tests).
void resetProcessState();

}  // namespace tablora
