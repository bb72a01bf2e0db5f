-- STATION: what the nursing stations send to the pharmacy.

CREATE TABLE IF NOT EXISTS tbNurseSetup (
    FIELD TEXT NOT NULL PRIMARY KEY,
    Value TEXT
);

-- Ward requests, one row per requested item. A row is pending (open) while RecordStatus is null, '' or ' ':
-- the work queue lists a patient while one of his rows is pending. The pharmacy closes a row when it
-- posts it (RecordStatus 'P', the charge slip in RefNum, ProcessBy and ProcessDate) or cancels it
-- (RecordStatus 'R'); delaying a line writes nothing, so a delayed line stays pending.
CREATE TABLE IF NOT EXISTS tbNurseCommunicationFile (
    CommunicationID INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNumber TEXT,
    IDNum TEXT,
    HospNum TEXT,
-- 'I' in-patient, 'O' out-patient.
    InOut TEXT,
    RevenueID TEXT DEFAULT 'PH',
    ItemID TEXT,
-- 1 when ItemID holds a generic code rather than an item.
    IsGeneric INTEGER DEFAULT 0,
    Quantity REAL DEFAULT 0,
    DosageID TEXT,
    Remarks TEXT,
    DoctorID TEXT,
    Amount NUMERIC DEFAULT 0,
    StationID TEXT,
    RoomID TEXT,
    TargetLocationID TEXT,
    isStat INTEGER DEFAULT 0,
-- Requesting nurse.
    UserID TEXT,
    RequestDate TEXT,
    RecordStatus TEXT,
    RefNum TEXT,
    ProcessBy TEXT,
    ProcessDate TEXT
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
    RequestNumber TEXT,
    IdNum TEXT,
    HospNum TEXT,
    InOut TEXT,
    IsHomeMed INTEGER DEFAULT 1,
    ItemID TEXT,
    DosageID TEXT,
    Quantity REAL DEFAULT 0,
    Remarks TEXT,
    DoctorID TEXT,
    Amount NUMERIC DEFAULT 0,
    StationID TEXT,
    TargetLocationID TEXT,
    UserID TEXT,
    RequestDate TEXT,
-- 'P' once fully issued.
    RecordStatus TEXT,
    ReferenceNum TEXT
);
CREATE INDEX IF NOT EXISTS ixNurseHomeMeds_Patient ON tbNurseHomeMeds(IdNum, ItemID);
CREATE INDEX IF NOT EXISTS ixNurseHomeMeds_Status ON tbNurseHomeMeds(RecordStatus, IsHomeMed);

-- Unit-dose orders. RecordStatus 'R' = discontinued on the station, PharmaStatus 'R' = discontinued by the pharmacy.
CREATE TABLE IF NOT EXISTS tbNurseUnitDose (
    UnitDoseID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum TEXT,
    ItemID TEXT,
    DosageID TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Remarks TEXT,
    DoctorID TEXT,
    StationID TEXT,
    UserID TEXT,
    OrderDate TEXT,
    RecordStatus TEXT,
    DiscDate TEXT,
    DiscBy TEXT,
    PharmaStatus TEXT,
    PharmaStatusBy TEXT,
    PharmaStatusDate TEXT
);
CREATE INDEX IF NOT EXISTS ixNurseUnitDose_Patient ON tbNurseUnitDose(IdNum, ItemID);
CREATE INDEX IF NOT EXISTS ixNurseUnitDose_Station ON tbNurseUnitDose(StationID, RecordStatus);

-- Transcribed orders of a doctor awaiting a cash sale.
CREATE TABLE IF NOT EXISTS tbNurseTranscription (
    TranscriptionID INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNum TEXT,
    IDNum TEXT,
    HospNum TEXT,
    RoomID TEXT,
    RevenueID TEXT DEFAULT 'PH',
    ItemID TEXT,
    Quantity REAL DEFAULT 0,
    DosageID TEXT,
    Remarks TEXT,
    DoctorID TEXT,
    RefNumber TEXT,
    UserID TEXT,
    TransDate TEXT,
-- 'R' revoked, 'P' sold.
    RecordStatus TEXT,
    RevokeBy TEXT,
    RevokeDate TEXT
);
CREATE INDEX IF NOT EXISTS ixNurseTranscription_Patient ON tbNurseTranscription(IDNum, RevenueID);
CREATE INDEX IF NOT EXISTS ixNurseTranscription_RequestNum ON tbNurseTranscription(RequestNum);

-- Discharge notices sent to each department, and their clearance.
CREATE TABLE IF NOT EXISTS tbNurseDischargeNotice (
    NoticeID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT,
    RevenueID TEXT DEFAULT 'PH',
    NoticeDate TEXT,
    OrderedDate TEXT,
    DischargeNurse TEXT,
    Remarks TEXT,
-- Who cleared the notice, when and why.
    UserID TEXT,
    ClearDate TEXT,
    ClearRemarks TEXT
);
CREATE INDEX IF NOT EXISTS ixNurseDischargeNotice_Patient ON tbNurseDischargeNotice(IDNum, RevenueID);
CREATE INDEX IF NOT EXISTS ixNurseDischargeNotice_Open ON tbNurseDischargeNotice(RevenueID, ClearDate);

-- Indexes a later one above serves as well: dropped from folders made before it.
DROP INDEX IF EXISTS ixNurseCommunicationFile_Status;
DROP INDEX IF EXISTS ixNurseCommunicationFile_Pending;
DROP INDEX IF EXISTS ixNurseCommunicationFile_PendingPatients;
