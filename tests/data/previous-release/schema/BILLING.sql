-- BILLING: cash assessments, their counters, cash credit advice and the billing-side views the pharmacy asks.

-- One row per assessed line, a document is all rows of one RefNum ('PH...' assessment, 'SU...' surcharge).
CREATE TABLE IF NOT EXISTS tbCashAssessment (
    AssessmentID INTEGER PRIMARY KEY AUTOINCREMENT,
    RefNum TEXT,
    Name TEXT,
    ItemID TEXT,
    RevenueID TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    DepartmentID TEXT,
    userid TEXT,
    IDNum TEXT,
    HospNum TEXT,
    DoctorID TEXT,
-- Name of the doctor as written for a walk-in customer.
    Doctor TEXT,
    Description TEXT,
    UnitPrice NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    DiscountType TEXT,
    DiscountName TEXT,
    DiscountRate REAL DEFAULT 0,
    CheckerID TEXT,
    SCNumber TEXT,
    CardNum TEXT,
    Shift TEXT,
    CardTypeID TEXT,
    CardDiscount NUMERIC DEFAULT 0,
    CashPrice NUMERIC DEFAULT 0,
    MDRP NUMERIC DEFAULT 0,
    Varnelo INTEGER DEFAULT 0,
    GSISNumber TEXT,
    LocationID TEXT,
    VATExempt INTEGER DEFAULT 0,
    TaxableAmount NUMERIC DEFAULT 0,
    VatAmount NUMERIC DEFAULT 0,
-- Surcharge percentage on 'SU' documents.
    Percentage REAL DEFAULT 0,
-- Official receipt, not null once the cashier collected it.
    ORNumber TEXT,
    TransDate TEXT,
-- 'R' revoked.
    RecordStatus TEXT,
    Remarks TEXT
);
CREATE INDEX IF NOT EXISTS ixCashAssessment_RefNum ON tbCashAssessment(RefNum, ItemID);
CREATE INDEX IF NOT EXISTS ixCashAssessment_IdNum ON tbCashAssessment(IDNum);
CREATE INDEX IF NOT EXISTS ixCashAssessment_ORNumber ON tbCashAssessment(ORNumber);
CREATE INDEX IF NOT EXISTS ixCashAssessment_TransDate ON tbCashAssessment(TransDate);
CREATE INDEX IF NOT EXISTS ixCashAssessment_CardNum ON tbCashAssessment(CardNum, ItemID);

-- One-row counter table of assessment, credit advice and credit memo numbers.
CREATE TABLE IF NOT EXISTS tbAssessmentNum (
    AssessmentNumID INTEGER PRIMARY KEY AUTOINCREMENT,
    assessmentnum INTEGER DEFAULT 0,
    PreNumberAssessment INTEGER DEFAULT 0,
    CMAdviseNum INTEGER DEFAULT 0,
    CMNumber INTEGER DEFAULT 0
);

-- Cash credit advice lines (returns of paid items against a receipt).
CREATE TABLE IF NOT EXISTS tbCashCreditAdvise (
    CreditAdviseID INTEGER PRIMARY KEY AUTOINCREMENT,
    RevenueID TEXT DEFAULT 'PH',
    AdviseNo TEXT,
    ORNumber TEXT,
    Payee TEXT,
    ItemID TEXT,
    UnitPrice NUMERIC DEFAULT 0,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    userid TEXT,
    DiscountType TEXT,
    Discount NUMERIC DEFAULT 0,
    VatAmount NUMERIC DEFAULT 0,
    VATExempt INTEGER DEFAULT 0,
    DiscountRate REAL DEFAULT 0,
    LineNo INTEGER,
    TransDate TEXT,
-- Blank while the advice is open.
    RecordStatus TEXT
);
CREATE INDEX IF NOT EXISTS ixCashCreditAdvise_OR ON tbCashCreditAdvise(ORNumber, ItemID);
CREATE INDEX IF NOT EXISTS ixCashCreditAdvise_AdviseNo ON tbCashCreditAdvise(AdviseNo);

CREATE TABLE IF NOT EXISTS tbCashCommunication (
    CashCommunicationID INTEGER PRIMARY KEY AUTOINCREMENT,
    Refnum TEXT,
    IDNum TEXT,
    TransDate TEXT,
    RecordStatus TEXT
);
CREATE INDEX IF NOT EXISTS ixCashCommunication_Refnum ON tbCashCommunication(Refnum);

-- Billing flags. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbHospitalInfo (
    HospitalInfoID INTEGER PRIMARY KEY AUTOINCREMENT,
    ActivateCashierRegularVATDeduction INTEGER
);

-- Billing stand on a patient: may the pharmacy charge, and is the patient cleared for discharge.
CREATE TABLE IF NOT EXISTS tbBillPatientStatus (
    IDNum TEXT NOT NULL PRIMARY KEY,
-- 'I' in-patient, 'O' out-patient.
    PatientType TEXT,
-- 0 = cash basis only.
    OkeyCharge INTEGER DEFAULT 1,
    ClearanceDate TEXT,
    ClearedBy TEXT,
    Remarks TEXT
);

-- Lines posted to a patient's bill from outside the cashier (the pharmacy's discount credits).
CREATE TABLE IF NOT EXISTS tbBillCharges (
    BillChargeID INTEGER PRIMARY KEY AUTOINCREMENT,
    PatientType TEXT,
    IDNum TEXT,
    HospNum TEXT,
    RefNum TEXT,
    RevenueID TEXT,
    ItemID TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    UserID TEXT,
    RoomID TEXT,
-- 'D' debit, 'C' credit.
    DrCr TEXT,
    ARCode TEXT,
    RequestDocID TEXT,
    TransDate TEXT
);
CREATE INDEX IF NOT EXISTS ixBillCharges_RefNum ON tbBillCharges(RefNum);
CREATE INDEX IF NOT EXISTS ixBillCharges_IDNum ON tbBillCharges(IDNum);

-- Name searches of the cash-transaction and assessment lists.
CREATE INDEX IF NOT EXISTS ixCashAssessment_NameNoCase ON tbCashAssessment(Name COLLATE NOCASE);
