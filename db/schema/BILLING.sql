-- BILLING: cash assessments, their counters, cash credit advice and the billing-side views the pharmacy asks.

-- One row per assessed line, a document is all rows of one RefNum ('PH...' assessment, 'SU...' surcharge).
CREATE TABLE IF NOT EXISTS tbCashAssessment (
    AssessmentID INTEGER PRIMARY KEY AUTOINCREMENT,
    RefNum VARCHAR(30),
    Name VARCHAR(150),
    ItemID VARCHAR(30),
    RevenueID VARCHAR(30),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    DepartmentID VARCHAR(30),
    userid VARCHAR(30),
    IDNum VARCHAR(30),
    HospNum VARCHAR(30),
    DoctorID VARCHAR(30),
-- Name of the doctor as written for a walk-in customer.
    Doctor VARCHAR(150),
    Description VARCHAR(150),
    UnitPrice NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    DiscountType VARCHAR(30),
    DiscountName VARCHAR(150),
    DiscountRate REAL DEFAULT 0,
    CheckerID VARCHAR(80),
    SCNumber VARCHAR(50),
    CardNum VARCHAR(50),
    Shift VARCHAR(10),
    CardTypeID VARCHAR(30),
    CardDiscount NUMERIC DEFAULT 0,
    CashPrice NUMERIC DEFAULT 0,
    MDRP NUMERIC DEFAULT 0,
    Varnelo INTEGER DEFAULT 0,
    GSISNumber VARCHAR(30),
    LocationID VARCHAR(30),
    VATExempt INTEGER DEFAULT 0,
    TaxableAmount NUMERIC DEFAULT 0,
    VatAmount NUMERIC DEFAULT 0,
-- Surcharge percentage on 'SU' documents.
    Percentage REAL DEFAULT 0,
-- Official receipt, not null once the cashier collected it.
    ORNumber VARCHAR(30),
    TransDate DATETIME,
-- 'R' revoked.
    RecordStatus VARCHAR(10),
    Remarks VARCHAR(100)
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
    RevenueID VARCHAR(30) DEFAULT 'PH',
    AdviseNo VARCHAR(30),
    ORNumber VARCHAR(30),
    Payee VARCHAR(150),
    ItemID VARCHAR(30),
    UnitPrice NUMERIC DEFAULT 0,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    userid VARCHAR(30),
    DiscountType VARCHAR(30),
    Discount NUMERIC DEFAULT 0,
    VatAmount NUMERIC DEFAULT 0,
    VATExempt INTEGER DEFAULT 0,
    DiscountRate REAL DEFAULT 0,
    LineNo INTEGER,
    TransDate DATETIME,
-- Blank while the advice is open.
    RecordStatus VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ixCashCreditAdvise_OR ON tbCashCreditAdvise(ORNumber, ItemID);
CREATE INDEX IF NOT EXISTS ixCashCreditAdvise_AdviseNo ON tbCashCreditAdvise(AdviseNo);
-- The advices of a period, which the reports read with the posted lines.
CREATE INDEX IF NOT EXISTS ixCashCreditAdvise_TransDate ON tbCashCreditAdvise(TransDate);

CREATE TABLE IF NOT EXISTS tbCashCommunication (
    CashCommunicationID INTEGER PRIMARY KEY AUTOINCREMENT,
    Refnum VARCHAR(30),
    IDNum VARCHAR(30),
    TransDate DATETIME,
    RecordStatus VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ixCashCommunication_Refnum ON tbCashCommunication(Refnum);

-- Billing flags. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbHospitalInfo (
    HospitalInfoID INTEGER PRIMARY KEY AUTOINCREMENT,
    ActivateCashierRegularVATDeduction INTEGER
);

-- Billing stand on a patient: may the pharmacy charge, and is the patient cleared for discharge.
CREATE TABLE IF NOT EXISTS tbBillPatientStatus (
    IDNum VARCHAR(30) NOT NULL PRIMARY KEY,
-- 'I' in-patient, 'O' out-patient.
    PatientType VARCHAR(10),
-- 0 = cash basis only.
    OkeyCharge INTEGER DEFAULT 1,
    ClearanceDate DATETIME,
    ClearedBy VARCHAR(30),
    Remarks VARCHAR(100)
);

-- Lines posted to a patient's bill from outside the cashier (the pharmacy's discount credits).
CREATE TABLE IF NOT EXISTS tbBillCharges (
    BillChargeID INTEGER PRIMARY KEY AUTOINCREMENT,
    PatientType VARCHAR(10),
    IDNum VARCHAR(30),
    HospNum VARCHAR(30),
    RefNum VARCHAR(30),
    RevenueID VARCHAR(30),
    ItemID VARCHAR(30),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    UserID VARCHAR(30),
    RoomID VARCHAR(30),
-- 'D' debit, 'C' credit.
    DrCr VARCHAR(10),
    ARCode VARCHAR(30),
    RequestDocID VARCHAR(30),
    TransDate DATETIME
);
-- What billing holds of a document: its charges, and each line's credit of its document and patient.
CREATE INDEX IF NOT EXISTS ixBillCharges_Document ON tbBillCharges(RefNum, IDNum, DrCr);
CREATE INDEX IF NOT EXISTS ixBillCharges_IDNum ON tbBillCharges(IDNum);

-- Name searches of the cash-transaction and assessment lists.
CREATE INDEX IF NOT EXISTS ixCashAssessment_NameNoCase ON tbCashAssessment(Name COLLATE NOCASE);

-- Indexes a later one above serves as well: dropped from folders made before it.
DROP INDEX IF EXISTS ixBillCharges_RefNum;
