-- RADIOLOGY: the radiology module keeps the HMO class of each patient, the pharmacy only asks it.

-- Class 'P' marks an HMO patient.
CREATE TABLE IF NOT EXISTS tbRadPatientClass (
    IdNum VARCHAR(30) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(30),
    AccountNum VARCHAR(30),
    Class VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ixRadPatientClass_HospNum ON tbRadPatientClass(HospNum);
