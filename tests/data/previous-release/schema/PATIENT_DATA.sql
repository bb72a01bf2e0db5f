-- PATIENT_DATA: patients, admissions, out-patient visits and the hospital information record.
-- Admission numbers end in a digit, out-patient visit numbers end in a letter.

-- Patient master, one row per hospital number.
CREATE TABLE IF NOT EXISTS tbMaster (
    HospNum TEXT NOT NULL PRIMARY KEY,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    Sex TEXT,
    BirthDate TEXT,
    CivilStatusID TEXT,
    HouseStreet TEXT,
    Barangay TEXT,
    Address TEXT,
    ZipCode TEXT,
    ContactNo TEXT,
-- Own (master) charge account of the patient.
    AccountNum TEXT,
    SeniorCitizenID TEXT,
    SCBookletNumber TEXT
);
CREATE INDEX IF NOT EXISTS ixMaster_Name ON tbMaster(LastName, FirstName, MiddleName);

-- In-patient admissions.
CREATE TABLE IF NOT EXISTS tbPatient (
    IDNum TEXT NOT NULL PRIMARY KEY,
    HospNum TEXT,
-- Charge account, equal to HospNum when the patient pays, 'VA' for a VA account.
    AccountNum TEXT,
    AdmDate TEXT,
-- Attending doctor.
    DoctorID TEXT,
    RoomID TEXT,
-- Date the bill was closed, null while not billed.
    BillingDate TEXT,
-- Discharge date, null (or 1900-01-01) while admitted.
    DCRDate TEXT,
    LateCharges INTEGER DEFAULT 0,
    PharmaSeniorDiscounted INTEGER DEFAULT 0,
-- Executive package (BUILD_FILE.tbCoPackage).
    PackageID TEXT,
-- Medicare type (BUILD_FILE.tbCoMedicareType).
    MedicareType TEXT,
-- Cached from the master for the name searches of the lists.
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RecordStatus TEXT
);
CREATE INDEX IF NOT EXISTS ixPatient_HospNum ON tbPatient(HospNum);
CREATE INDEX IF NOT EXISTS ixPatient_Name ON tbPatient(LastName, FirstName);
CREATE INDEX IF NOT EXISTS ixPatient_RoomID ON tbPatient(RoomID);
CREATE INDEX IF NOT EXISTS ixPatient_DCRDate ON tbPatient(DCRDate);

-- Out-patient visits.
CREATE TABLE IF NOT EXISTS tbOutPatient (
    IDNum TEXT NOT NULL PRIMARY KEY,
    HospNum TEXT,
-- Equal to HospNum when the patient pays.
    AccountNum TEXT,
    AdmDate TEXT,
    DoctorID TEXT,
    ClinicID TEXT,
-- Emergency-room number, 0 or null when the visit did not come through the ER.
    ERNum INTEGER DEFAULT 0,
    LateCharges INTEGER DEFAULT 0,
    PharmaSeniorDiscounted INTEGER DEFAULT 0,
    dcrdate TEXT,
-- 'C' for visits registered from the pharmacy.
    OPDType TEXT,
    UserID TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RecordStatus TEXT
);
CREATE INDEX IF NOT EXISTS ixOutPatient_HospNum ON tbOutPatient(HospNum);
CREATE INDEX IF NOT EXISTS ixOutPatient_Name ON tbOutPatient(LastName, FirstName);
CREATE INDEX IF NOT EXISTS ixOutPatient_AdmDate ON tbOutPatient(AdmDate);

-- Admission tags.
CREATE TABLE IF NOT EXISTS tbPatient2 (
    IdNum TEXT NOT NULL PRIMARY KEY,
    PatientsMed INTEGER DEFAULT 0,
    VIP INTEGER DEFAULT 0
);

-- Hospital information record. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbHospitalInfo (
    HospitalInfoID INTEGER PRIMARY KEY AUTOINCREMENT,
    Company TEXT,
    Address1 TEXT,
    Address2 TEXT,
-- Site code. An empty code is a hospital without site-specific behaviour.
    ClientName TEXT,
    ByGeneric INTEGER,
    ExDiscCashSupply INTEGER,
    AllowZeroOnHand INTEGER,
    AllowPriceChange INTEGER,
    CompanyMarkup INTEGER,
    isPharmaOptDiscountType INTEGER,
    isValidateCardNumber INTEGER,
    isMarkUpGroup INTEGER,
    isEmpOutPrice INTEGER,
    PHECartLocID TEXT,
    SeniorDiscount REAL,
    CashEmployeeDiscount REAL,
    CashEmployeeDiscount2 REAL,
    Seafarer INTEGER,
-- Idle seconds before the lock screen.
    PHCSRIdleTime INTEGER
);

-- Number series of new visits (one row per kind).
CREATE TABLE IF NOT EXISTS tbPatientIDCounter (
    Kind TEXT NOT NULL PRIMARY KEY,
    LastNumber INTEGER NOT NULL DEFAULT 0
);

-- Name searches of the patient pick-list ("LIKE 'ABC%'") need indexes of the same letter case rule.
CREATE INDEX IF NOT EXISTS ixPatient_LastNameNoCase ON tbPatient(LastName COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS ixOutPatient_LastNameNoCase ON tbOutPatient(LastName COLLATE NOCASE);
