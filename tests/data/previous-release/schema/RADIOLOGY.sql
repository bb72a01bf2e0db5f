-- RADIOLOGY: the radiology module keeps the HMO class of each patient, the pharmacy only asks it.

-- Class 'P' marks an HMO patient.
CREATE TABLE IF NOT EXISTS tbRadPatientClass (
    IdNum TEXT NOT NULL PRIMARY KEY,
    HospNum TEXT,
    AccountNum TEXT,
    Class TEXT
);
CREATE INDEX IF NOT EXISTS ixRadPatientClass_HospNum ON tbRadPatientClass(HospNum);
