-- PATIENT_DATA: patients, admissions, out-patient visits and the hospital information record.
-- Admission numbers end in a digit, out-patient visit numbers end in a letter.

-- Patient master, one row per hospital number.
CREATE TABLE IF NOT EXISTS tbMaster (
    HospNum VARCHAR(30) NOT NULL PRIMARY KEY,
    LastName VARCHAR(150),
    FirstName VARCHAR(150),
    MiddleName VARCHAR(150),
    Sex VARCHAR(10),
    BirthDate DATETIME,
    CivilStatusID VARCHAR(30),
    HouseStreet VARCHAR(150),
    Barangay VARCHAR(150),
    Address VARCHAR(150),
    ZipCode VARCHAR(30),
    ContactNo VARCHAR(30),
-- Own (master) charge account of the patient.
    AccountNum VARCHAR(30),
    SeniorCitizenID VARCHAR(30),
    SCBookletNumber VARCHAR(30)
);
CREATE INDEX IF NOT EXISTS ixMaster_Name ON tbMaster(LastName, FirstName, MiddleName);

-- In-patient admissions.
CREATE TABLE IF NOT EXISTS tbPatient (
    IDNum VARCHAR(30) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(30),
-- Charge account, equal to HospNum when the patient pays, 'VA' for a VA account.
    AccountNum VARCHAR(30),
    AdmDate DATETIME,
-- Attending doctor.
    DoctorID VARCHAR(30),
    RoomID VARCHAR(30),
-- Date the bill was closed, null while not billed.
    BillingDate DATETIME,
-- Discharge date, null (or 1900-01-01) while admitted.
    DCRDate DATETIME,
    LateCharges INTEGER DEFAULT 0,
    PharmaSeniorDiscounted INTEGER DEFAULT 0,
-- Executive package (BUILD_FILE.tbCoPackage).
    PackageID VARCHAR(30),
-- Medicare type (BUILD_FILE.tbCoMedicareType).
    MedicareType VARCHAR(30),
-- Cached from the master for the name searches of the lists.
    LastName VARCHAR(150),
    FirstName VARCHAR(150),
    MiddleName VARCHAR(150),
    RecordStatus VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ixPatient_HospNum ON tbPatient(HospNum);
CREATE INDEX IF NOT EXISTS ixPatient_Name ON tbPatient(LastName, FirstName);
CREATE INDEX IF NOT EXISTS ixPatient_RoomID ON tbPatient(RoomID);
CREATE INDEX IF NOT EXISTS ixPatient_DCRDate ON tbPatient(DCRDate);
-- The admissions of a period.
CREATE INDEX IF NOT EXISTS ixPatient_AdmDate ON tbPatient(AdmDate);

-- Out-patient visits.
CREATE TABLE IF NOT EXISTS tbOutPatient (
    IDNum VARCHAR(30) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(30),
-- Equal to HospNum when the patient pays.
    AccountNum VARCHAR(30),
    AdmDate DATETIME,
    DoctorID VARCHAR(30),
    ClinicID VARCHAR(30),
-- Emergency-room number, 0 or null when the visit did not come through the ER.
    ERNum INTEGER DEFAULT 0,
    LateCharges INTEGER DEFAULT 0,
    PharmaSeniorDiscounted INTEGER DEFAULT 0,
    dcrdate DATETIME,
-- 'C' for visits registered from the pharmacy.
    OPDType VARCHAR(10),
    UserID VARCHAR(30),
    LastName VARCHAR(150),
    FirstName VARCHAR(150),
    MiddleName VARCHAR(150),
    RecordStatus VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ixOutPatient_HospNum ON tbOutPatient(HospNum);
CREATE INDEX IF NOT EXISTS ixOutPatient_Name ON tbOutPatient(LastName, FirstName);
CREATE INDEX IF NOT EXISTS ixOutPatient_AdmDate ON tbOutPatient(AdmDate);

-- Admission tags.
CREATE TABLE IF NOT EXISTS tbPatient2 (
    IdNum VARCHAR(30) NOT NULL PRIMARY KEY,
    PatientsMed INTEGER DEFAULT 0,
    VIP INTEGER DEFAULT 0
);

-- Hospital information record. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbHospitalInfo (
    HospitalInfoID INTEGER PRIMARY KEY AUTOINCREMENT,
    Company VARCHAR(150),
    Address1 VARCHAR(150),
    Address2 VARCHAR(150),
-- Site code. An empty code is a hospital without site-specific behaviour.
    ClientName VARCHAR(150),
    ByGeneric INTEGER,
    ExDiscCashSupply INTEGER,
    AllowZeroOnHand INTEGER,
    AllowPriceChange INTEGER,
    CompanyMarkup INTEGER,
    isPharmaOptDiscountType INTEGER,
    isValidateCardNumber INTEGER,
    isMarkUpGroup INTEGER,
    isEmpOutPrice INTEGER,
    PHECartLocID VARCHAR(30),
    SeniorDiscount REAL,
    CashEmployeeDiscount REAL,
    CashEmployeeDiscount2 REAL,
    Seafarer INTEGER,
-- Idle seconds before the lock screen.
    PHCSRIdleTime INTEGER
);

-- Number series of new visits (one row per kind).
CREATE TABLE IF NOT EXISTS tbPatientIDCounter (
    Kind VARCHAR(30) NOT NULL PRIMARY KEY,
    LastNumber INTEGER NOT NULL DEFAULT 0
);

-- Name searches of the patient pick-list ("LIKE 'ABC%'") need indexes of the same letter case rule.
CREATE INDEX IF NOT EXISTS ixPatient_LastNameNoCase ON tbPatient(LastName COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS ixOutPatient_LastNameNoCase ON tbOutPatient(LastName COLLATE NOCASE);
