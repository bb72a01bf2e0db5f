-- STATION: what the nursing stations send to the pharmacy.

CREATE TABLE IF NOT EXISTS tbNurseSetup (
    FIELD VARCHAR(100) NOT NULL PRIMARY KEY,
    Value VARCHAR(100)
);

-- Ward requests, one row per requested item. A row is pending (open) while RecordStatus is null, '' or ' ':
-- the work queue lists a patient while one of his rows is pending. The pharmacy closes a row when it
-- posts it (RecordStatus 'P', the charge slip in RefNum, ProcessBy and ProcessDate) or cancels it
-- (RecordStatus 'R'); delaying a line writes nothing, so a delayed line stays pending.
CREATE TABLE IF NOT EXISTS tbNurseCommunicationFile (
    CommunicationID INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNumber VARCHAR(30),
    IDNum VARCHAR(30),
    HospNum VARCHAR(30),
-- 'I' in-patient, 'O' out-patient.
    InOut VARCHAR(10),
    RevenueID VARCHAR(30) DEFAULT 'PH',
    ItemID VARCHAR(30),
-- 1 when ItemID holds a generic code rather than an item.
    IsGeneric INTEGER DEFAULT 0,
    Quantity REAL DEFAULT 0,
    DosageID VARCHAR(30),
    Remarks VARCHAR(100),
    DoctorID VARCHAR(30),
    Amount NUMERIC DEFAULT 0,
    StationID VARCHAR(30),
    RoomID VARCHAR(30),
    TargetLocationID VARCHAR(30),
    isStat INTEGER DEFAULT 0,
-- Requesting nurse.
    UserID VARCHAR(30),
    RequestDate DATETIME,
    RecordStatus VARCHAR(10),
    RefNum VARCHAR(30),
    ProcessBy VARCHAR(30),
    ProcessDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixNurseCommunicationFile_Patient ON tbNurseCommunicationFile(IDNum, StationID);
CREATE INDEX IF NOT EXISTS ixNurseCommunicationFile_Item ON tbNurseCommunicationFile(IDNum, ItemID);
-- Only the pending rows, written as the pending rule above: the monitors count them and the work queue lists
-- them without reading the posted ones. A statement uses it when it states the rule in these same words.
-- It holds every column the work queue reads of the lines, so the list reads the index alone, a patient and
-- station at a time.
CREATE INDEX IF NOT EXISTS ixNurseCommunicationFile_PendingQueue ON tbNurseCommunicationFile(RevenueID, InOut,
    IDNum, StationID, RecordStatus, RequestDate, isStat, RoomID)
    WHERE RecordStatus IS NULL OR RecordStatus = '' OR RecordStatus = ' ';
CREATE INDEX IF NOT EXISTS ixNurseCommunicationFile_RequestNumber ON tbNurseCommunicationFile(RequestNumber);

-- Take-home medicines (IsHomeMed 1) and refills (IsHomeMed 0).
CREATE TABLE IF NOT EXISTS tbNurseHomeMeds (
    HomeMedsID INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNumber VARCHAR(30),
    IdNum VARCHAR(30),
    HospNum VARCHAR(30),
    InOut VARCHAR(10),
    IsHomeMed INTEGER DEFAULT 1,
    ItemID VARCHAR(30),
    DosageID VARCHAR(30),
    Quantity REAL DEFAULT 0,
    Remarks VARCHAR(100),
    DoctorID VARCHAR(30),
    Amount NUMERIC DEFAULT 0,
    StationID VARCHAR(30),
    TargetLocationID VARCHAR(30),
    UserID VARCHAR(30),
    RequestDate DATETIME,
-- 'P' once fully issued.
    RecordStatus VARCHAR(10),
    ReferenceNum VARCHAR(30)
);
CREATE INDEX IF NOT EXISTS ixNurseHomeMeds_Patient ON tbNurseHomeMeds(IdNum, ItemID);
CREATE INDEX IF NOT EXISTS ixNurseHomeMeds_Status ON tbNurseHomeMeds(RecordStatus, IsHomeMed);

-- Unit-dose orders. RecordStatus 'R' = discontinued on the station, PharmaStatus 'R' = discontinued by the pharmacy.
CREATE TABLE IF NOT EXISTS tbNurseUnitDose (
    UnitDoseID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum VARCHAR(30),
    ItemID VARCHAR(30),
    DosageID VARCHAR(30),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Remarks VARCHAR(100),
    DoctorID VARCHAR(30),
    StationID VARCHAR(30),
    UserID VARCHAR(30),
    OrderDate DATETIME,
    RecordStatus VARCHAR(10),
    DiscDate DATETIME,
    DiscBy VARCHAR(30),
    PharmaStatus VARCHAR(10),
    PharmaStatusBy VARCHAR(30),
    PharmaStatusDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixNurseUnitDose_Patient ON tbNurseUnitDose(IdNum, ItemID);
CREATE INDEX IF NOT EXISTS ixNurseUnitDose_Station ON tbNurseUnitDose(StationID, RecordStatus);

-- Transcribed orders of a doctor awaiting a cash sale.
CREATE TABLE IF NOT EXISTS tbNurseTranscription (
    TranscriptionID INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNum VARCHAR(30),
    IDNum VARCHAR(30),
    HospNum VARCHAR(30),
    RoomID VARCHAR(30),
    RevenueID VARCHAR(30) DEFAULT 'PH',
    ItemID VARCHAR(30),
    Quantity REAL DEFAULT 0,
    DosageID VARCHAR(30),
    Remarks VARCHAR(100),
    DoctorID VARCHAR(30),
    RefNumber VARCHAR(30),
    UserID VARCHAR(30),
    TransDate DATETIME,
-- 'R' revoked, 'P' sold.
    RecordStatus VARCHAR(10),
    RevokeBy VARCHAR(30),
    RevokeDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixNurseTranscription_Patient ON tbNurseTranscription(IDNum, RevenueID);
CREATE INDEX IF NOT EXISTS ixNurseTranscription_RequestNum ON tbNurseTranscription(RequestNum);

-- Discharge notices sent to each department, and their clearance.
CREATE TABLE IF NOT EXISTS tbNurseDischargeNotice (
    NoticeID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum VARCHAR(30),
    RevenueID VARCHAR(30) DEFAULT 'PH',
    NoticeDate DATETIME,
    OrderedDate DATETIME,
    DischargeNurse VARCHAR(150),
    Remarks VARCHAR(100),
-- Who cleared the notice, when and why.
    UserID VARCHAR(30),
    ClearDate DATETIME,
    ClearRemarks VARCHAR(255)
);
CREATE INDEX IF NOT EXISTS ixNurseDischargeNotice_Patient ON tbNurseDischargeNotice(IDNum, RevenueID);
-- The notices not yet cleared: each stored form of the empty date is sought on its own, clearance date first.
CREATE INDEX IF NOT EXISTS ixNurseDischargeNotice_Uncleared ON tbNurseDischargeNotice(ClearDate, RevenueID);
-- The notices of a day.
CREATE INDEX IF NOT EXISTS ixNurseDischargeNotice_NoticeDate ON tbNurseDischargeNotice(NoticeDate);

-- Indexes a later one above serves as well: dropped from folders made before it.
DROP INDEX IF EXISTS ixNurseCommunicationFile_Status;
DROP INDEX IF EXISTS ixNurseCommunicationFile_Pending;
DROP INDEX IF EXISTS ixNurseCommunicationFile_PendingPatients;
DROP INDEX IF EXISTS ixNurseDischargeNotice_Open;
