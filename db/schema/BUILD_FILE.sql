-- BUILD_FILE: build files of the suite (companies, rooms, doctors, stations, dosages, discount and revenue codes).

-- Companies and charge accounts.
CREATE TABLE IF NOT EXISTS tbCoCompany (
    AccountNum VARCHAR(30) NOT NULL PRIMARY KEY,
    Company VARCHAR(150),
    Address VARCHAR(150),
-- 'I' in-patient prices, 'S' employee advances, 'Y' employee, 'FB' fringe benefit, 'P' HMO.
    Class VARCHAR(10),
    CreditLimit NUMERIC DEFAULT 0,
-- Account charged at out-patient prices.
    OutPrice INTEGER DEFAULT 0,
    BusinessClass VARCHAR(150),
    Status VARCHAR(10) DEFAULT 'A'
);
CREATE INDEX IF NOT EXISTS ixCoCompany_Company ON tbCoCompany(Company);
CREATE INDEX IF NOT EXISTS ixCoCompany_Class ON tbCoCompany(Class);

CREATE TABLE IF NOT EXISTS tbCoRoomClass (
    RoomClassID VARCHAR(30) NOT NULL PRIMARY KEY,
    RoomClass VARCHAR(10),
-- Mark-up of in-patient prices in percent (socialised pricing).
    MarkUp REAL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbCoRoom (
    RoomID VARCHAR(30) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    RoomClassID VARCHAR(30),
    StationID VARCHAR(30),
    Status VARCHAR(10) DEFAULT 'A'
);
CREATE INDEX IF NOT EXISTS ixCoRoom_StationID ON tbCoRoom(StationID);

CREATE TABLE IF NOT EXISTS tbCoDoctor (
    doctorid VARCHAR(30) NOT NULL PRIMARY KEY,
    LastName VARCHAR(150),
    FirstName VARCHAR(150),
    MiddleName VARCHAR(150),
    Specialization VARCHAR(150),
    PRC VARCHAR(30),
    PTR VARCHAR(30),
    TIN VARCHAR(30),
-- S2 licence (dangerous drugs) and its expiry.
    s2number VARCHAR(30),
    s2expiry DATETIME,
    Status VARCHAR(10) DEFAULT 'A'
);
CREATE INDEX IF NOT EXISTS ixCoDoctor_Name ON tbCoDoctor(LastName, FirstName);

CREATE TABLE IF NOT EXISTS tbCoBusinessClass (
    Code VARCHAR(30) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    isMedicine INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbCoDiscountRates (
    DiscountCode VARCHAR(30) NOT NULL,
    RevenueID VARCHAR(30) NOT NULL,
    Rate REAL DEFAULT 0,
    ChargeAtCost INTEGER DEFAULT 0,
    PRIMARY KEY (DiscountCode, RevenueID)
);

CREATE TABLE IF NOT EXISTS tbCoRevenueCode (
    RevenueID VARCHAR(30) NOT NULL PRIMARY KEY,
    ItemName VARCHAR(150),
-- 'D' discount codes.
    LGRP VARCHAR(30),
    CashierActive VARCHAR(10),
    PHActive VARCHAR(10),
    RecordStatus VARCHAR(10) DEFAULT 'A'
);

-- Nursing stations. LocationID is the pharmacy location their requests go to.
CREATE TABLE IF NOT EXISTS tbCoStation (
    StationID VARCHAR(30) NOT NULL PRIMARY KEY,
    Station VARCHAR(30),
    Status VARCHAR(10) DEFAULT 'A',
    LocationID VARCHAR(30)
);

CREATE TABLE IF NOT EXISTS tbDbImage (
    IDKey VARCHAR(30) NOT NULL,
    FieldName VARCHAR(100) NOT NULL,
    DbImage BLOB,
    PRIMARY KEY (IDKey, FieldName)
);

-- Dosage frequencies, Frequency is the quantity a day that fills the request line.
CREATE TABLE IF NOT EXISTS tbCoDosage (
    DosageID VARCHAR(30) NOT NULL PRIMARY KEY,
    Frequency INTEGER DEFAULT 0,
    Description VARCHAR(150)
);

-- Executive packages printed on charge slips.
CREATE TABLE IF NOT EXISTS tbCoPackage (
    PackageID VARCHAR(30) NOT NULL PRIMARY KEY,
    Package VARCHAR(150),
    Status VARCHAR(10) DEFAULT 'A'
);

-- Patients covered by the Varnelo programme.
CREATE TABLE IF NOT EXISTS tbCoVarneloPatient (
    IDNum VARCHAR(30) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(30),
    Varnelo INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbCoMedicareType (
    MedicareType VARCHAR(30) NOT NULL PRIMARY KEY,
    Description VARCHAR(150)
);
