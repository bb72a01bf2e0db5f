-- BUILD_FILE: build files of the suite (companies, rooms, doctors, stations, dosages, discount and revenue codes).

-- Companies and charge accounts.
CREATE TABLE IF NOT EXISTS tbCoCompany (
    AccountNum TEXT NOT NULL PRIMARY KEY,
    Company TEXT,
    Address TEXT,
-- 'I' in-patient prices, 'S' employee advances, 'Y' employee, 'FB' fringe benefit, 'P' HMO.
    Class TEXT,
    CreditLimit NUMERIC DEFAULT 0,
-- Account charged at out-patient prices.
    OutPrice INTEGER DEFAULT 0,
    BusinessClass TEXT,
    Status TEXT DEFAULT 'A'
);
CREATE INDEX IF NOT EXISTS ixCoCompany_Company ON tbCoCompany(Company);
CREATE INDEX IF NOT EXISTS ixCoCompany_Class ON tbCoCompany(Class);

CREATE TABLE IF NOT EXISTS tbCoRoomClass (
    RoomClassID TEXT NOT NULL PRIMARY KEY,
    RoomClass TEXT,
-- Mark-up of in-patient prices in percent (socialised pricing).
    MarkUp REAL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbCoRoom (
    RoomID TEXT NOT NULL PRIMARY KEY,
    Description TEXT,
    RoomClassID TEXT,
    StationID TEXT,
    Status TEXT DEFAULT 'A'
);
CREATE INDEX IF NOT EXISTS ixCoRoom_StationID ON tbCoRoom(StationID);

CREATE TABLE IF NOT EXISTS tbCoDoctor (
    doctorid TEXT NOT NULL PRIMARY KEY,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    Specialization TEXT,
    PRC TEXT,
    PTR TEXT,
    TIN TEXT,
-- S2 licence (dangerous drugs) and its expiry.
    s2number TEXT,
    s2expiry TEXT,
    Status TEXT DEFAULT 'A'
);
CREATE INDEX IF NOT EXISTS ixCoDoctor_Name ON tbCoDoctor(LastName, FirstName);

CREATE TABLE IF NOT EXISTS tbCoBusinessClass (
    Code TEXT NOT NULL PRIMARY KEY,
    Description TEXT,
    isMedicine INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbCoDiscountRates (
    DiscountCode TEXT NOT NULL,
    RevenueID TEXT NOT NULL,
    Rate REAL DEFAULT 0,
    ChargeAtCost INTEGER DEFAULT 0,
    PRIMARY KEY (DiscountCode, RevenueID)
);

CREATE TABLE IF NOT EXISTS tbCoRevenueCode (
    RevenueID TEXT NOT NULL PRIMARY KEY,
    ItemName TEXT,
-- 'D' discount codes.
    LGRP TEXT,
    CashierActive TEXT,
    PHActive TEXT,
    RecordStatus TEXT DEFAULT 'A'
);

-- Nursing stations. LocationID is the pharmacy location their requests go to.
CREATE TABLE IF NOT EXISTS tbCoStation (
    StationID TEXT NOT NULL PRIMARY KEY,
    Station TEXT,
    Status TEXT DEFAULT 'A',
    LocationID TEXT
);

CREATE TABLE IF NOT EXISTS tbDbImage (
    IDKey TEXT NOT NULL,
    FieldName TEXT NOT NULL,
    DbImage BLOB,
    PRIMARY KEY (IDKey, FieldName)
);

-- Dosage frequencies, Frequency is the quantity a day that fills the request line.
CREATE TABLE IF NOT EXISTS tbCoDosage (
    DosageID TEXT NOT NULL PRIMARY KEY,
    Frequency INTEGER DEFAULT 0,
    Description TEXT
);

-- Executive packages printed on charge slips.
CREATE TABLE IF NOT EXISTS tbCoPackage (
    PackageID TEXT NOT NULL PRIMARY KEY,
    Package TEXT,
    Status TEXT DEFAULT 'A'
);

-- Patients covered by the Varnelo programme.
CREATE TABLE IF NOT EXISTS tbCoVarneloPatient (
    IDNum TEXT NOT NULL PRIMARY KEY,
    HospNum TEXT,
    Varnelo INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbCoMedicareType (
    MedicareType TEXT NOT NULL PRIMARY KEY,
    Description TEXT
);
