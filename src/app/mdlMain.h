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
class DrugPickList;
class SuiteComponent;
class clsPharmaSwitches;

// Every value of the run with its start value; resetRunState() puts them all back.
struct RunValues {
    // Signed-in user and workstation.
    SessionLogin* gCurrentUser = nullptr;
    QString gUserCode;
    QString gUserName;
    QString gUserPosition;
    QString gHostID;
    // The working shift the shift window answered (0 before its first answer).
    qint16 gShift = 0;
    QString gCheckerID;
    QString gCheckerName;
    QString gLocationID;
    bool gCanProcessRequest = false;
    bool gCanUnitDose = false;

    // Run flags.
    bool gFirstShiftPrompt = false;
    bool gShiftChanged = false;
    // The data folder cannot be written: records are looked at, nothing is written at sign-in.
    bool gDataReadOnly = false;
    bool gExitRequested = false;
    QString gStockCardInventoryTypes;
    QString gStockCardLocationID;
    qint16 gCommRefreshMinutes = 0;
    qint16 gSeniorDiscountPercent = 0;

    // Site settings.
    QString gHospitalName;
    QString gHospitalAddress;
    QString gClientCode;
    bool gByGeneric = false;
    QString gECartLocationID;
    bool gAllowZeroOnHand = false;
    bool gAllowPriceChange = false;
    bool gCompanyMarkup = false;
    bool gOptDiscountType = false;
    bool gValidateCardNumber = false;
    bool gMarkUpGroup = false;
    bool gEmpOutPrice = false;
    bool gSocializePricing = false;
    bool gOPDPrice = false;
    qint16 gMaxReceiptEntry = 0;
    bool gEmpCreditLimit = false;
    bool gShowAntibioticColor = false;
    bool gPreNumberAssessment = false;
    bool gPresetDiscPercent = false;
    qint16 gDefaultDiscount = 0;
    bool gSeparateER = false;
    bool gPackageRequest = false;
    bool gVarneloEnabled = false;
    bool gEmployeeDiscountPH = false;
    bool gHasValidation = false;
    bool gCheckBarcode = false;
    bool gHMOMarkup = false;
    bool gAutoDetectShift = false;
    double gSeniorRate = 0;
    double gEmployeeRate = 0;
    double gVATRate = 0;
    bool gInvSwitch103 = false;
    bool gInvSwitch104 = false;
    bool gInvSwitch106 = false;

    // The suite's components, created once at start-up.
    ChargeSlipPicker* gChargeSlipList = nullptr;
    OutpatientPicker* gOutpatientList = nullptr;
    OptionsService* gOptions = nullptr;
    CompanyService* gCompany = nullptr;
    InpatientPicker* gInpatientList = nullptr;
    OutpatientPickerNoPrevious* gOutpatientListNoPrevious = nullptr;
    DrugService* gDrug = nullptr;
    CompanyPicker* gCompanyList = nullptr;
    IssuedMedsService* gIssuedMeds = nullptr;
    DosageService* gDosage = nullptr;
    DosagePicker* gDosageList = nullptr;
    DoctorService* gDoctor = nullptr;
    DoctorPicker* gDoctorList = nullptr;
    DispenserService* gDispenser = nullptr;
    CashDateService* gCashDate = nullptr;
    CashInvoiceService* gCashInvoice = nullptr;
    CashNumberService* gCashNumbers = nullptr;
    OutpatientService* gOutpatient = nullptr;
    PatientService* gPatient = nullptr;
    DispenserPicker* gDispenserList = nullptr;
    // DrugPicker, or GenericDrugPicker when the hospital lists drugs by generic name.
    SuiteComponent* gDrugList = nullptr;

    QWidget* gMainForm = nullptr;
};
extern RunValues gRunValues;

// The names the code uses.
inline SessionLogin*& gCurrentUser = gRunValues.gCurrentUser;
inline QString& gUserCode = gRunValues.gUserCode;
inline QString& gUserName = gRunValues.gUserName;
inline QString& gUserPosition = gRunValues.gUserPosition;
inline QString& gHostID = gRunValues.gHostID;
inline qint16& gShift = gRunValues.gShift;
inline QString& gCheckerID = gRunValues.gCheckerID;
inline QString& gCheckerName = gRunValues.gCheckerName;
inline QString& gLocationID = gRunValues.gLocationID;
inline bool& gCanProcessRequest = gRunValues.gCanProcessRequest;
inline bool& gCanUnitDose = gRunValues.gCanUnitDose;
inline bool& gFirstShiftPrompt = gRunValues.gFirstShiftPrompt;
inline bool& gShiftChanged = gRunValues.gShiftChanged;
inline bool& gDataReadOnly = gRunValues.gDataReadOnly;
inline bool& gExitRequested = gRunValues.gExitRequested;
inline QString& gStockCardInventoryTypes = gRunValues.gStockCardInventoryTypes;
inline QString& gStockCardLocationID = gRunValues.gStockCardLocationID;
inline qint16& gCommRefreshMinutes = gRunValues.gCommRefreshMinutes;
inline qint16& gSeniorDiscountPercent = gRunValues.gSeniorDiscountPercent;
inline QString& gHospitalName = gRunValues.gHospitalName;
inline QString& gHospitalAddress = gRunValues.gHospitalAddress;
inline QString& gClientCode = gRunValues.gClientCode;
// Whether this copy runs at the hospital of that client code.
inline bool clientIs(const char* code) { return gClientCode == QLatin1String(code); }
inline bool& gByGeneric = gRunValues.gByGeneric;
inline QString& gECartLocationID = gRunValues.gECartLocationID;
inline bool& gAllowZeroOnHand = gRunValues.gAllowZeroOnHand;
inline bool& gAllowPriceChange = gRunValues.gAllowPriceChange;
inline bool& gCompanyMarkup = gRunValues.gCompanyMarkup;
inline bool& gOptDiscountType = gRunValues.gOptDiscountType;
inline bool& gValidateCardNumber = gRunValues.gValidateCardNumber;
inline bool& gMarkUpGroup = gRunValues.gMarkUpGroup;
inline bool& gEmpOutPrice = gRunValues.gEmpOutPrice;
inline bool& gSocializePricing = gRunValues.gSocializePricing;
inline bool& gOPDPrice = gRunValues.gOPDPrice;
inline qint16& gMaxReceiptEntry = gRunValues.gMaxReceiptEntry;
inline bool& gEmpCreditLimit = gRunValues.gEmpCreditLimit;
inline bool& gShowAntibioticColor = gRunValues.gShowAntibioticColor;
inline bool& gPreNumberAssessment = gRunValues.gPreNumberAssessment;
inline bool& gPresetDiscPercent = gRunValues.gPresetDiscPercent;
inline qint16& gDefaultDiscount = gRunValues.gDefaultDiscount;
inline bool& gSeparateER = gRunValues.gSeparateER;
inline bool& gPackageRequest = gRunValues.gPackageRequest;
inline bool& gVarneloEnabled = gRunValues.gVarneloEnabled;
inline bool& gEmployeeDiscountPH = gRunValues.gEmployeeDiscountPH;
inline bool& gHasValidation = gRunValues.gHasValidation;
inline bool& gCheckBarcode = gRunValues.gCheckBarcode;
inline bool& gHMOMarkup = gRunValues.gHMOMarkup;
inline bool& gAutoDetectShift = gRunValues.gAutoDetectShift;
inline double& gSeniorRate = gRunValues.gSeniorRate;
inline double& gEmployeeRate = gRunValues.gEmployeeRate;
inline double& gVATRate = gRunValues.gVATRate;
inline bool& gInvSwitch103 = gRunValues.gInvSwitch103;
inline bool& gInvSwitch104 = gRunValues.gInvSwitch104;
inline bool& gInvSwitch106 = gRunValues.gInvSwitch106;
inline ChargeSlipPicker*& gChargeSlipList = gRunValues.gChargeSlipList;
inline OutpatientPicker*& gOutpatientList = gRunValues.gOutpatientList;
inline OptionsService*& gOptions = gRunValues.gOptions;
inline CompanyService*& gCompany = gRunValues.gCompany;
inline InpatientPicker*& gInpatientList = gRunValues.gInpatientList;
inline OutpatientPickerNoPrevious*& gOutpatientListNoPrevious = gRunValues.gOutpatientListNoPrevious;
inline DrugService*& gDrug = gRunValues.gDrug;
inline CompanyPicker*& gCompanyList = gRunValues.gCompanyList;
inline IssuedMedsService*& gIssuedMeds = gRunValues.gIssuedMeds;
inline DosageService*& gDosage = gRunValues.gDosage;
inline DosagePicker*& gDosageList = gRunValues.gDosageList;
inline DoctorService*& gDoctor = gRunValues.gDoctor;
inline DoctorPicker*& gDoctorList = gRunValues.gDoctorList;
inline DispenserService*& gDispenser = gRunValues.gDispenser;
inline CashDateService*& gCashDate = gRunValues.gCashDate;
inline CashInvoiceService*& gCashInvoice = gRunValues.gCashInvoice;
inline CashNumberService*& gCashNumbers = gRunValues.gCashNumbers;
inline OutpatientService*& gOutpatient = gRunValues.gOutpatient;
inline PatientService*& gPatient = gRunValues.gPatient;
inline DispenserPicker*& gDispenserList = gRunValues.gDispenserList;
inline SuiteComponent*& gDrugList = gRunValues.gDrugList;
inline QWidget*& gMainForm = gRunValues.gMainForm;

// The run's drug pick-list; a run without one is an error of the named window.
DrugPickList& drugPickList(const QString& window);

// The shared switch object, created at its first use.
clsPharmaSwitches& PharmaSwitches();

// The run's connection (the sign-in component's).
Database& db();

// Creates the suite's components (the sign-in component included).
void registerDLLS();
// Releases the components and the shared objects (the main window's unload).
void releaseComponents();
// Clears everything of the run: kept windows and records, the components and
// every value (a new run; tests).
void resetRunState();

}  // namespace tablora
